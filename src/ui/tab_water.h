// The water page: what a partial water change does to five parameters of the
// tank water, and the ratio in which two waters reach a target hardness.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "toolkit/toolkit.h"
#include "ui/services.h"
#include "vm/water.h"

namespace tidewell::ui {

// One parameter row of the water change: its name (shown before a row's
// error) and its unit; the same in every language.
struct WaterRow {
    const char* name;
    const char* unit;
};
inline constexpr std::array<WaterRow, vm::WaterSlots> kWaterRows = {{
    {"NO3", "mg/L"},
    {"PO4", "mg/L"},
    {"K", "mg/L"},
    {"GH", "dGH"},
    {"KH", "dKH"},
}};

// "dKH" while the mixed parameter is KH, "dGH" otherwise.
std::string MixUnit(const std::string& param);

// The page record: the two models live for the whole run, so typed values
// survive every rebuild; the widget references belong to the current build.
// The halves are computed and drawn apart, and an error in one leaves the
// other as it was.
class WaterTab : public Tab {
public:
    explicit WaterTab(const Services& s) : s_(s) {}

    vm::WaterVM w;
    vm::MixVM mix;
    vm::WaterView changeView;  // of the last water-change computation
    vm::MixView mixView;       // of the last mixing computation

    toolkit::WidgetPtr root;
    std::array<std::shared_ptr<toolkit::Label>, vm::WaterSlots> after;
    std::shared_ptr<toolkit::Label> changeErr;
    std::shared_ptr<toolkit::Box> mixResult;
    std::array<std::shared_ptr<toolkit::Label>, 3> mixUnits;  // source A, source B, target

    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.water"; }

    void RecomputeChange();
    void RecomputeMix();

private:
    Services s_;

    toolkit::WidgetPtr changeFieldset();
    toolkit::WidgetPtr mixFieldset();
    void refreshRoot();
};

}  // namespace tidewell::ui
