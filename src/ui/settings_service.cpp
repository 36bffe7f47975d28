// Saving the settings record, its change hooks and the report of its loading.
#include "ui/settings_service.h"

#include "ui/dialogs.h"
#include "ui/language.h"

namespace tidewell::ui {

SettingsService::SettingsService(settings::Store& store, settings::Settings record, settings::LoadReport report,
                                 const Language& language, Dialogs& dialogs)
    : store_(store), record_(std::move(record)), report_(std::move(report)), language_(language), dialogs_(dialogs) {}

void SettingsService::Save() {
    // A read-only store is never written and never reports a failure; the changes stay in memory
    // only.
    if (report_.ReadOnly) return;
    if (auto err = store_.Save(record_)) {
        // The flag is never reset, so a second failing save in the same run is silent.
        if (!saveFailureShown_) {
            saveFailureShown_ = true;
            dialogs_.ShowError(*err);
        }
    }
}

void SettingsService::Changed() {
    // The record is saved before the hooks run, because a hook may rebuild the whole window.
    Save();
    hooks_.Run();
}

void SettingsService::ReportLoad(const domain::Err& err) {
    const auto& cat = language_.Cat();
    // Only one dialog is shown, chosen in priority order: a load error first, then a kept backup
    // file, then read-only.
    if (err) {
        dialogs_.ShowError(*err);
    } else if (!report_.BackupPath.empty()) {
        dialogs_.ShowInfo(cat.T("app.title"), cat.Tp("settings.load_backup", {{"path", report_.BackupPath}}));
    } else if (report_.ReadOnly) {
        dialogs_.ShowInfo(cat.T("app.title"), cat.T("settings.load_readonly"));
    }
}

}  // namespace tidewell::ui
