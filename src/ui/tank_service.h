// The tank of the dosing pages: one model for the run (a saved aquarium, or
// a volume typed in litres or gallons), which the tank bar above those pages
// edits, and the hooks that tell the pages that it changed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "settings/settings.h"
#include "ui/shell.h"
#include "vm/tank.h"

namespace tidewell::ui {

class Language;
class SettingsService;

class TankService {
public:
    TankService(SettingsService& settings, const Language& language, Shell& shell);
    TankService(const TankService&) = delete;
    TankService& operator=(const TankService&) = delete;

    vm::TankVM& Model() { return model_; }
    const vm::TankVM& Model() const { return model_; }

    // After a change of the model: runs the hooks.
    void Changed() { hooks_.Run(); }
    void OnChanged(std::function<void()> fn) { hooks_.Add(std::move(fn)); }
    std::size_t HookCount() const { return hooks_.Count(); }
    void ForgetHooks() { hooks_.Clear(); }

    // Makes the saved aquarium the bar's choice: the model takes its volume,
    // the bar shows it, and the pages hear of it.
    void Select(const settings::Tank& tank);
    // The saved aquariums changed: the bar is built again over them.
    void RefreshBar() { shell_.RefreshTop(); }

    // The model reads and shows gallons of the kind (a volume typed in
    // gallons keeps its size); the settings are saved and announced, and the
    // bar is built again.
    void SetGallonKind(settings::GallonKind kind);
    // "imperial gallons" or "US gallons", after the model's gallon kind.
    std::string GallonLabel() const;

private:
    SettingsService& settings_;
    const Language& language_;
    Shell& shell_;
    vm::TankVM model_;
    Hooks hooks_;
};

}  // namespace tidewell::ui
