// The desktop's own dialogs for choosing a file to save to or to open: the
// common item dialogs on Windows, the desktop portal's file chooser on
// Linux (over D-Bus, with GIO loaded when first needed). When the desktop
// offers none, the caller asks for a path itself.
#pragma once

#include <functional>
#include <string>

namespace tidewell::platform {

struct FileDialogRequest {
    std::string Title;
    std::string AcceptLabel;    // the button that chooses ("Export"); empty: the desktop's own
    std::string SuggestedName;  // a save dialog's file name ("Living room.csv")
    std::string FilterName;     // "CSV files"
    std::string Extension;      // without the dot ("csv"): the filter and a save's default extension
};

enum class FileDialogStatus {
    Chosen,       // Path is the file the user chose
    Cancelled,    // the user closed the dialog without choosing
    Unavailable,  // the desktop has no such dialog (Reason says why): ask for a path another way
};

struct FileDialogResult {
    FileDialogStatus Status = FileDialogStatus::Unavailable;
    std::string Path;    // UTF-8
    std::string Reason;  // when Unavailable
};

using FileDialogDone = std::function<void(FileDialogResult)>;

// Shows the dialog and calls done once with the answer: on Windows before
// returning (the dialog is modal to the calling thread's active window), on
// Linux from another thread once the portal answers or turns out to be
// missing. The window keeps running meanwhile on Linux, so the caller hands
// the answer to its event thread.
void ChooseFileToSave(const FileDialogRequest& request, FileDialogDone done);
void ChooseFileToOpen(const FileDialogRequest& request, FileDialogDone done);

// --- Helpers of the implementations, tested on their own ---

// The path of the request object that the desktop portal makes for a call
// from the bus name uniqueName with the handle token: its Response signal
// comes from there ("/org/freedesktop/portal/desktop/request/1_42/t1" for
// ":1.42" and "t1").
std::string PortalRequestPath(const std::string& uniqueName, const std::string& token);

}  // namespace tidewell::platform
