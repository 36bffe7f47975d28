// The common item dialogs of Windows driven as a person does: the dialog
// found by its title, then its Cancel or its Save button pressed. Needs a
// desktop to show the dialog on (the test runs on a display of its own).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/file_dialog.h"
#include "platform/files.h"

namespace tidewell::platform {
namespace {

FileDialogRequest csvRequest(const std::string& title) {
    FileDialogRequest r;
    r.Title = title;
    r.AcceptLabel = "Export";
    r.SuggestedName = "Dnevnik č.csv";
    r.FilterName = "CSV files";
    r.Extension = "csv";
    return r;
}

// Shows the dialog while another thread waits for it to appear and presses
// the button; the dialog's answer.
FileDialogResult pressOnce(bool save, const std::string& title, int button, bool& found) {
    std::atomic<bool> seen{false};
    const std::wstring wtitle = PathFromUTF8(title).wstring();
    std::thread presser([&] {
        for (int i = 0; i < 400; ++i) {
            if (HWND w = FindWindowW(nullptr, wtitle.c_str())) {
                seen = true;
                Sleep(300);  // as long as a person takes to read it
                PostMessageW(w, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                return;
            }
            Sleep(50);
        }
    });
    FileDialogResult result;
    auto done = [&result](FileDialogResult r) { result = std::move(r); };
    if (save)
        ChooseFileToSave(csvRequest(title), done);
    else
        ChooseFileToOpen(csvRequest(title), done);
    presser.join();
    found = seen;
    return result;
}

TEST(FileDialogsWindows, CancelIsNoChoice) {
    bool found = false;
    const FileDialogResult r = pressOnce(true, "Izvoz dnevnika: odustani", IDCANCEL, found);
    ASSERT_TRUE(found) << "the dialog did not appear: " << r.Reason;
    EXPECT_EQ(r.Status, FileDialogStatus::Cancelled) << r.Reason;
    EXPECT_EQ(r.Path, "");
}

// The suggested name accepted: the file in the folder the dialog shows,
// with its non-ASCII letters, and the CSV extension.
TEST(FileDialogsWindows, TheSuggestedNameIsChosenWithSave) {
    bool found = false;
    const FileDialogResult r = pressOnce(true, "Izvoz dnevnika: spremi", IDOK, found);
    ASSERT_TRUE(found) << "the dialog did not appear: " << r.Reason;
    ASSERT_EQ(r.Status, FileDialogStatus::Chosen) << r.Reason;
    const std::string name = UTF8FromPath(PathFromUTF8(r.Path).filename());
    EXPECT_EQ(name, "Dnevnik č.csv");
    EXPECT_TRUE(PathFromUTF8(r.Path).is_absolute()) << r.Path;
}

}  // namespace
}  // namespace tidewell::platform
