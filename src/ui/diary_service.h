// The dosing diary of the run: the store beside the settings file (or in
// memory), how opening it went, and the hooks that tell the pages that an
// event was recorded, changed or removed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "diary/store.h"
#include "domain/errors.h"
#include "ui/shell.h"

namespace tidewell::ui {

class Dialogs;
class Language;

class DiaryService {
public:
    DiaryService(const Language& language, Dialogs& dialogs) : language_(language), dialogs_(dialogs) {}
    DiaryService(const DiaryService&) = delete;
    DiaryService& operator=(const DiaryService&) = delete;

    diary::Store& Store() { return *store_; }
    // Takes the diary opened for the run, with how opening it went.
    void Open(diary::Opened opened);
    // Closes the diary's file there and then, when the process ends as soon
    // as the caller returns; what remains of the run has a diary in memory.
    void CloseAtOnce();

    // After an event was recorded, changed or removed: runs the hooks.
    void Changed() { hooks_.Run(); }
    void OnChanged(std::function<void()> fn) { hooks_.Add(std::move(fn)); }
    std::size_t HookCount() const { return hooks_.Count(); }
    void ForgetHooks() { hooks_.Clear(); }

    // A failed write to the diary in the user's words.
    std::string WriteError(const domain::Error& err) const;
    // Reports how opening went: held by another program, a folder that
    // cannot be written, and then as the settings' report says the same of
    // the settings file: unavailable, a kept damaged file, or read-only.
    void ReportOpening();

private:
    const Language& language_;
    Dialogs& dialogs_;
    std::unique_ptr<diary::Store> store_ = diary::Store::InMemory();
    diary::OpenReport report_;
    domain::Err err_;
    Hooks hooks_;
};

}  // namespace tidewell::ui
