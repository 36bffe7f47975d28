// The shared tank volume: typed litres or gallons, a chosen saved tank, and
// the change of gallon kind that keeps the volume's size.
#include "vm/tank.h"

#include "vm/input.h"

namespace tidewell::vm {

namespace codes = domain::codes;

VolumeUnit GallonUnit(settings::GallonKind kind) {
    return kind == settings::GallonKind::Imperial ? domain::units::IMPERIAL_GAL : domain::units::US_GAL;
}

TankVM NewTankVM(const VolumeUnit& unit) { return TankVM{"", domain::units::L, "100", unit}; }

void TankVM::SetLiters(const std::string& text) {
    SelectedID.clear();
    Source = domain::units::L;
    Raw = text;
}

void TankVM::SetGallons(const std::string& text) {
    SelectedID.clear();
    Source = Unit;
    Raw = text;
}

void TankVM::SetUnit(const VolumeUnit& unit,
                     const std::function<std::string(double)>& formatLiters) {
    if (Source != domain::units::L) {
        ValueResult l = Liters();
        if (!l.err) {
            Source = domain::units::L;
            Raw = formatLiters ? formatLiters(l.value) : trimFloat(l.value);
        }
    }
    Unit = unit;
}

void TankVM::Select(const settings::Tank& tank) {
    SelectedID = tank.ID;
    Source = domain::units::L;
    Raw = trimFloat(tank.NetL);
}

ValueResult TankVM::Liters() const {
    ValueResult v = Parse(Raw, "tank_l");
    if (v.err) return v;
    ValueResult l = domain::ToLiters(v.value, Source);
    // An unusable source unit is the tank entry's fault, not a separate field.
    if (l.err || !(l.value > 0)) {
        return {0, domain::NewError(codes::INVALID_VOLUME, "tank_l")};
    }
    return l;
}

ValueResult TankVM::Gallons() const {
    ValueResult l = Liters();
    if (l.err) return l;
    ValueResult g = domain::FromLiters(l.value, Unit);
    if (g.err) return {0, g.err};
    return g;
}

}  // namespace tidewell::vm
