// The diary page's export of an aquarium's diary to a CSV file and import
// from one: the desktop's file dialog, or our own dialog with a path entry
// where the desktop has none; the file written whole or not at all, and a
// file's events taken all or none.
#pragma once

#include <functional>
#include <string>

#include "platform/file_dialog.h"
#include "ui/services.h"

namespace tidewell::ui {

// How the desktop is asked for a file (tests give their own).
struct FileChooser {
    std::function<void(const platform::FileDialogRequest&, platform::FileDialogDone)> Save = platform::ChooseFileToSave;
    std::function<void(const platform::FileDialogRequest&, platform::FileDialogDone)> Open = platform::ChooseFileToOpen;
};

// Asks where to and writes the aquarium's diary there, then says how it went.
void ExportDiary(const Services& s, const FileChooser& chooser, const std::string& tankID);

// Asks for a file and adds its events to the aquarium's diary, leaving out
// those already there, then says how many were added and left out, or what
// is wrong with the file (nothing is added then).
void ImportDiary(const Services& s, const FileChooser& chooser, const std::string& tankID);

// The result of writing to or reading from a path: a message for the user,
// and whether it is about a failure.
struct FileOutcome {
    bool ok = false;
    std::string message;
};
FileOutcome ExportTo(const Services& s, const std::string& tankID, const std::string& path);
FileOutcome ImportFrom(const Services& s, const std::string& tankID, const std::string& path);

}  // namespace tidewell::ui
