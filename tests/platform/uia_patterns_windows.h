// The two UI Automation patterns the Windows tests call, as the UI
// Automation reference declares them (the MinGW-w64 headers of this system
// carry the element interfaces but not the patterns').
#pragma once

#include <windows.h>
#include <ole2.h>

// Declared at namespace scope, with external linkage: the objects come
// from the provider, and an interface local to a test file would let the
// compiler assume that no other code implements it.
MIDL_INTERFACE("54fcb24b-e18e-47a2-b4d3-eccbe77599a2")
InvokePattern : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};
inline const IID kInvokeIID = {0x54fcb24b, 0xe18e, 0x47a2, {0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2}};
MIDL_INTERFACE("c7935180-6fb3-4201-b174-7df73adbf64a")
ValuePattern : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* value) = 0;
};
inline const IID kValueIID = {0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};
