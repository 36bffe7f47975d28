// The CO2 calculator page: the estimate from a measured pH and KH with its
// range from the readings' uncertainty, and the pH to aim for to reach a
// wanted CO2. KH is typed in dKH or in mg/L CaCO3 in a linked pair of entries.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/toolkit.h"
#include "ui/services.h"
#include "vm/co2.h"

namespace tidewell::ui {

// The page record: lives for the whole run, so typed values survive every
// rebuild; the widget references belong to the current build.
class CO2CalcTab : public Tab {
public:
    explicit CO2CalcTab(const Services& s) : m(vm::NewCO2VM()), s_(s) {}

    vm::CO2VM m;
    vm::CO2View view;  // of the last computation

    std::shared_ptr<toolkit::Box> measureBox;  // estimate, range, or the error
    std::shared_ptr<toolkit::Box> targetBox;   // model pH, or the error
    toolkit::WidgetPtr root;

    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.co2calc"; }

    // Computes the model and refills both result boxes.
    void Compute();

private:
    Services s_;
    void renderMeasurement();
    void renderTarget();
    // Below, within or above the good CO2 range of the settings, in the
    // colour the CO2 table gives that value.
    toolkit::WidgetPtr rangeVerdict(double co2) const;
    // The error in the error colour, after its field's label when it has one.
    std::shared_ptr<toolkit::Label> errorLabel(const domain::Error& err) const;
};

// A KH typed in either unit: a dKH entry and a mg/L CaCO3 entry over one
// field. The entry typed in becomes the field's unit and keeps its text; the
// other shows the converted value (empty while the text does not read as a
// number). `onChange` runs after every edit. Gives the pair's row.
toolkit::WidgetPtr KHPair(const Services& s, vm::KHField& field, std::function<void()> onChange);

}  // namespace tidewell::ui
