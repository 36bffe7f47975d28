// The diary's opening report and its write errors in the user's words.
#include "ui/diary_service.h"

#include "ui/dialogs.h"
#include "ui/language.h"

namespace tidewell::ui {

void DiaryService::Open(diary::Opened opened) {
    store_ = std::move(opened.store);
    report_ = std::move(opened.report);
    err_ = std::move(opened.err);
}

void DiaryService::CloseAtOnce() { store_ = diary::Store::InMemory(); }

std::string DiaryService::WriteError(const domain::Error& err) const {
    // A diary of a newer version is only read: say so in the diary's words.
    if (err.Code == domain::codes::SCHEMA_UNSUPPORTED) return language_.Cat().T("diary.load_readonly");
    return language_.Cat().ErrorText(err);
}

void DiaryService::ReportOpening() {
    const auto& cat = language_.Cat();
    if (report_.Busy) {
        dialogs_.ShowInfo(cat.T("app.title"), cat.T("diary.load_in_use"));
    } else if (report_.ReadOnly && !report_.ReadOnlyFolder.empty()) {
        // Shown, not changed: the folder (or the file) cannot be written.
        dialogs_.ShowInfo(cat.T("app.title"), cat.Tp("diary.load_readonly_folder", {{"folder", report_.ReadOnlyFolder}}));
    } else if (err_) {
        dialogs_.ShowInfo(cat.T("dialog.error_title"), cat.T("diary.load_unavailable"));
    } else if (!report_.BackupPath.empty()) {
        dialogs_.ShowInfo(cat.T("app.title"), cat.Tp("diary.load_backup", {{"path", report_.BackupPath}}));
    } else if (report_.ReadOnly) {
        dialogs_.ShowInfo(cat.T("app.title"), cat.T("diary.load_readonly"));
    }
}

}  // namespace tidewell::ui
