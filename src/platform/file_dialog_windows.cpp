// Windows file dialogs: the common item dialogs (IFileSaveDialog,
// IFileOpenDialog), modal to the calling thread's active window.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

#include "platform/file_dialog.h"
#include "platform/files.h"

namespace tidewell::platform {

namespace {

// Goes through PathFromUTF8, so the UTF-8 text reaches the dialog's wide-string calls unchanged;
// an empty string stays empty, which the callers test before each setter.
std::wstring wide(const std::string& s) { return PathFromUTF8(s).wstring(); }

// Builds the Reason of an Unavailable result, e.g. "CoCreateInstance" with hr 0x80040154 gives
// "CoCreateInstance failed (0x80040154)"; snprintf cuts off anything past 63 characters.
std::string hresultText(const char* what, HRESULT hr) {
    char buf[64];
    snprintf(buf, sizeof buf, "%s failed (0x%08lX)", what, static_cast<unsigned long>(hr));
    return buf;
}

// Releases a COM interface at the end of the scope.
template <typename T>
struct Held {
    // Filled through &p by the call that creates the object; while it stays null there is nothing
    // to release.
    T* p = nullptr;
    ~Held() {
        if (p) p->Release();
    }
    T* operator->() const { return p; }
};

FileDialogResult show(const FileDialogRequest& r, bool save) {
    // The event thread is a single-threaded apartment; one already set up
    // as another kind cannot host the dialog.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(init)) return {FileDialogStatus::Unavailable, "", hresultText("CoInitializeEx", init)};
    // Made only after a successful CoInitializeEx, so each CoUninitialize pairs with one. Being
    // declared before dialog and item, it is destroyed after them, so their Release calls come
    // before COM is shut down.
    struct Uninit {
        ~Uninit() { CoUninitialize(); }
    } uninit;

    Held<IFileDialog> dialog;
    // Both interfaces derive from IFileDialog, so one Held serves the save and the open dialog.
    HRESULT hr = save ? CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                         reinterpret_cast<void**>(&dialog.p))
                      : CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                         reinterpret_cast<void**>(&dialog.p));
    if (FAILED(hr) || !dialog.p) return {FileDialogStatus::Unavailable, "", hresultText("CoCreateInstance", hr)};

    // Starts from the dialog's own defaults. A save asks before overwriting; an open takes only an
    // existing file.
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR | FOS_PATHMUSTEXIST;
    options |= save ? FOS_OVERWRITEPROMPT : FOS_FILEMUSTEXIST;
    dialog->SetOptions(options);
    const std::wstring title = wide(r.Title), accept = wide(r.AcceptLabel), name = wide(r.SuggestedName);
    const std::wstring filterName = wide(r.FilterName), pattern = wide("*." + r.Extension), ext = wide(r.Extension);
    if (!title.empty()) dialog->SetTitle(title.c_str());
    if (!accept.empty()) dialog->SetOkButtonLabel(accept.c_str());
    if (!r.Extension.empty()) {
        const COMDLG_FILTERSPEC spec{filterName.c_str(), pattern.c_str()};
        dialog->SetFileTypes(1, &spec);
        // The index is 1-based: 1 selects the only filter set just above.
        dialog->SetFileTypeIndex(1);
        dialog->SetDefaultExtension(ext.c_str());
    }
    if (save && !name.empty()) dialog->SetFileName(name.c_str());

    hr = dialog->Show(GetActiveWindow());
    // Cancelling is itself a failure code, so it has to be told apart before the FAILED check.
    if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return {FileDialogStatus::Cancelled, "", ""};
    if (FAILED(hr)) return {FileDialogStatus::Unavailable, "", hresultText("IFileDialog::Show", hr)};

    Held<IShellItem> item;
    hr = dialog->GetResult(&item.p);
    if (FAILED(hr) || !item.p) return {FileDialogStatus::Unavailable, "", hresultText("IFileDialog::GetResult", hr)};
    PWSTR path = nullptr;
    // FOS_FORCEFILESYSTEM makes a file-system path available. COM allocates the string, so it is
    // converted first and then freed with CoTaskMemFree.
    hr = item->GetDisplayName(SIGDN_FILESYSPATH, &path);
    if (FAILED(hr) || !path) return {FileDialogStatus::Unavailable, "", hresultText("IShellItem::GetDisplayName", hr)};
    std::string chosen = UTF8FromPath(std::filesystem::path(path));
    CoTaskMemFree(path);
    return {FileDialogStatus::Chosen, chosen, ""};
}

}  // namespace

// done runs before this returns, once the modal dialog has closed.
void ChooseFileToSave(const FileDialogRequest& request, FileDialogDone done) { done(show(request, true)); }

void ChooseFileToOpen(const FileDialogRequest& request, FileDialogDone done) { done(show(request, false)); }

}  // namespace tidewell::platform
