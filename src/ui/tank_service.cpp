// Choosing a saved aquarium for the dosing pages and switching the gallon kind.
#include "ui/tank_service.h"

#include "ui/language.h"
#include "ui/settings_service.h"
#include "ui/widgets.h"

namespace tidewell::ui {

// The model starts in the gallon unit of the gallon kind stored in the settings.
TankService::TankService(SettingsService& settings, const Language& language, Shell& shell)
    : settings_(settings),
      language_(language),
      shell_(shell),
      model_(vm::NewTankVM(vm::GallonUnit(settings.Record().Gallon))) {}

void TankService::Select(const settings::Tank& tank) {
    // The model is set before the bar is rebuilt and the hooks run, so both read the new volume.
    model_.Select(tank);
    RefreshBar();
    Changed();
}

void TankService::SetGallonKind(settings::GallonKind kind) {
    settings_.Record().Gallon = kind;
    // The formatter writes litres in the current language.
    model_.SetUnit(vm::GallonUnit(kind), [this](double liters) { return FormatPlain(language_.Lang(), liters); });
    settings_.Changed();
    // Rebuilt last, so the gallon label follows the new unit.
    RefreshBar();
}

std::string TankService::GallonLabel() const {
    // Any unit other than imperial gallons gets the US label.
    return language_.Cat().T(model_.Unit == domain::units::IMPERIAL_GAL ? "tank.gal_imp" : "tank.gal_us");
}

}  // namespace tidewell::ui
