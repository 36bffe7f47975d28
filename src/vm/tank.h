// The one shared model of the selected tank's volume: the text as typed in
// litres or gallons, read back in litres for the dosing pages.
#pragma once

#include <functional>
#include <string>

#include "domain/results.h"
#include "domain/volume.h"
#include "settings/settings.h"

namespace tidewell::vm {

using domain::VolumeUnit;

// The volume unit of the settings' gallon kind.
VolumeUnit GallonUnit(settings::GallonKind kind);

struct TankVM {
    std::string SelectedID;  // saved tank last chosen; empty once a volume is typed
    VolumeUnit Source;       // unit Raw is written in
    std::string Raw;         // the volume text as typed or produced
    VolumeUnit Unit;         // gallon kind used to show and read gallons

    // The user typed litres.
    void SetLiters(const std::string& text);
    // The user typed gallons of the current kind.
    void SetGallons(const std::string& text);
    // Changes the gallon kind; a volume typed in gallons is first written in
    // litres by the formatter so that its size does not change.
    void SetUnit(const VolumeUnit& unit, const std::function<std::string(double)>& formatLiters);
    // A saved tank was chosen.
    void Select(const settings::Tank& tank);

    // The volume in litres; INVALID_VOLUME on "tank_l" unless above zero.
    domain::ValueResult Liters() const;
    // The volume in the current gallon kind.
    domain::ValueResult Gallons() const;
};

TankVM NewTankVM(const VolumeUnit& unit);

}  // namespace tidewell::vm
