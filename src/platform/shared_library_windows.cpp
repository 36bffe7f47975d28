// Windows side of the run-time library loader: LoadLibraryExW and GetProcAddress.
#include <windows.h>

#include "platform/shared_library.h"

namespace tidewell::platform {

SharedLibrary OpenSharedLibrary(const std::string& name) {
    std::wstring wide;
    if (int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.c_str(), -1, nullptr, 0); n > 0) {
        wide.resize(static_cast<size_t>(n));
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.c_str(), -1, wide.data(), n);
    }
    if (wide.empty()) return {nullptr, name + ": not a valid library name"};
    // The system's folder only: never the working folder or the program's,
    // where anyone could leave a library of the same name.
    HMODULE h = LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (h) return {reinterpret_cast<void*>(h), std::nullopt};
    const DWORD code = GetLastError();
    char text[512] = {0};
    DWORD len = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                               sizeof text, nullptr);
    while (len > 0 && (text[len - 1] == '\r' || text[len - 1] == '\n' || text[len - 1] == ' ')) text[--len] = '\0';
    return {nullptr, name + ": " + (len > 0 ? std::string(text) : "error " + std::to_string(code))};
}

void* SharedLibrarySymbol(const SharedLibrary& library, const char* name) {
    if (!library.handle) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library.handle), name));
}

}  // namespace tidewell::platform
