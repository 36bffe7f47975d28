// The settings record of the run and its store: every page reads and edits
// the one record, a save writes it whole, and the hooks tell the pages that
// it changed.
#pragma once

#include <cstddef>
#include <functional>

#include "domain/errors.h"
#include "settings/settings.h"
#include "settings/store.h"
#include "ui/shell.h"

namespace tidewell::ui {

class Dialogs;
class Language;

class SettingsService {
public:
    SettingsService(settings::Store& store, settings::Settings record, settings::LoadReport report,
                    const Language& language, Dialogs& dialogs);
    SettingsService(const SettingsService&) = delete;
    SettingsService& operator=(const SettingsService&) = delete;

    settings::Settings& Record() { return record_; }
    const settings::Settings& Record() const { return record_; }

    // Writes the whole record unless the store is read-only; only the first
    // failure of the run is shown. The record in memory keeps every change.
    void Save();
    // After a change of the record: saves it, then runs the hooks.
    void Changed();
    void OnChanged(std::function<void()> fn) { hooks_.Add(std::move(fn)); }
    std::size_t HookCount() const { return hooks_.Count(); }
    void ForgetHooks() { hooks_.Clear(); }

    // Reports how loading went: an error, a kept damaged file or a read-only
    // file, in one dialog; nothing after a clean load.
    void ReportLoad(const domain::Err& err);

private:
    settings::Store& store_;
    settings::Settings record_;
    settings::LoadReport report_;
    const Language& language_;
    Dialogs& dialogs_;
    bool saveFailureShown_ = false;
    Hooks hooks_;
};

}  // namespace tidewell::ui
