// The CO2 calculator's model: an estimate from pH and KH, its range from the
// measurement uncertainty, and the pH that gives a wanted CO2; three groups
// that fail independently.
#pragma once

#include <string>

#include "domain/errors.h"
#include "domain/known.h"
#include "domain/results.h"

namespace tidewell::vm {

// A KH text with the unit it was typed in: "mgl" (mg/L CaCO3) or dKH otherwise.
struct KHField {
    std::string Source = "dkh";
    std::string Raw;

    domain::ValueResult DKH() const;  // errors on field "kh"
    domain::ValueResult MgL() const;
    bool blank() const;
};

struct CO2View {
    domain::Err Err;          // measurement group: "ph", "kh"
    domain::Err TargetErr;    // target group: "co2", "kh"
    domain::Err IntervalErr;  // uncertainty group: "interval"
    domain::Known CO2;        // mg/L
    domain::Known Min;        // lowest CO2 within the uncertainty
    domain::Known Max;        // highest CO2 within the uncertainty
    domain::Known TargetPH;
};

struct CO2VM {
    std::string PHText;
    KHField KH;
    std::string PHPlus;     // +/- pH; optional
    std::string KHPlus;     // +/- dKH whatever the unit of KH; optional
    std::string TargetCO2;  // mg/L
    KHField TargetKH;

    CO2View Compute() const;

    // The groups; each fills its part of the view and gives its error.
    domain::Err co2(CO2View& v) const;
    domain::Err interval(CO2View& v, double kh, double ph) const;
    domain::Err target(CO2View& v) const;
};

CO2VM NewCO2VM();

}  // namespace tidewell::vm
