// The water page: what a partial water change does to five parameters of the
// tank water, and the ratio in which two waters reach a target hardness.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "vm/water.h"

namespace tidewell::ui {

// One parameter row of the water change: its name (shown before a row's
// error) and its unit; the same in every language.
struct waterRow {
    const char* name;
    const char* unit;
};
inline constexpr std::array<waterRow, vm::WaterSlots> kWaterRows = {{
    {"NO3", "mg/L"},
    {"PO4", "mg/L"},
    {"K", "mg/L"},
    {"GH", "dGH"},
    {"KH", "dKH"},
}};

// "dKH" while the mixed parameter is KH, "dGH" otherwise.
std::string mixUnit(const std::string& param);

// The page record: the two models live for the whole run, so typed values
// survive every rebuild; the widget references belong to the current build.
// The halves are computed and drawn apart, and an error in one leaves the
// other as it was.
struct waterTab : Tab {
    vm::WaterVM w;
    vm::MixVM mix;
    vm::WaterView changeView;  // of the last water-change computation
    vm::MixView mixView;       // of the last mixing computation

    toolkit::WidgetPtr root;
    std::array<std::shared_ptr<toolkit::Label>, vm::WaterSlots> after;
    std::shared_ptr<toolkit::Label> changeErr;
    std::shared_ptr<toolkit::Box> mixResult;
    std::array<std::shared_ptr<toolkit::Label>, 3> mixUnits;  // source A, source B, target

    toolkit::WidgetPtr Build(App& app) override;
    std::string TitleKey() const override { return "tab.water"; }

    void recomputeChange();
    void recomputeMix();

private:
    App* app_ = nullptr;  // of the current build

    toolkit::WidgetPtr changeFieldset();
    toolkit::WidgetPtr mixFieldset();
    void refreshRoot();
};

std::unique_ptr<waterTab> newWaterTab();

}  // namespace tidewell::ui
