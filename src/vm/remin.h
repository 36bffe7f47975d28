// The remineralisation model: grams of one calcium and one magnesium salt
// that bring a volume of water to its targets, and the resulting hardness.
#pragma once

#include <string>

#include "domain/catalog.h"
#include "domain/errors.h"
#include "domain/known.h"

namespace tidewell::vm {

struct ReminView {
    domain::Err Err;            // first failure; every other field then unknown or empty
    domain::Known CaG;          // grams of the calcium salt
    domain::Known MgG;          // grams of the magnesium salt
    domain::Code CaNotice;      // NO_ADDITION_NEEDED or empty
    domain::Code MgNotice;
    domain::Known CaFinal;      // mg/L after dosing
    domain::Known MgFinal;
    domain::Known GHAsCaCO3;    // mg/L CaCO3
    domain::Known GH;           // dGH
    domain::Known RatioCaMg;    // Ca : Mg by mass after dosing

    // True once a salt mass or a final value is known: before that the
    // page has nothing to report.
    bool HasResult() const { return CaG.OK || MgG.OK || CaFinal.OK || MgFinal.OK; }
};

struct ReminVM {
    std::string VolumeText;  // litres of water to prepare
    std::string CaSalt;      // compound ID of the calcium salt
    std::string CaNow;       // mg/L; blank is unknown
    std::string CaTarget;    // mg/L; blank means no calcium is wanted
    std::string MgSalt;
    std::string MgNow;
    std::string MgTarget;

    ReminView Compute() const;
};

ReminVM NewReminVM();

// One element's salt: mass, final value and notice, or the first error with
// its field named after the element ("ca_current", "mg_target", ...).
struct ReminOne {
    domain::Known massG;
    domain::Known final;
    domain::Code notice;
    domain::Err err;
};

ReminOne reminOne(const std::string& salt, const domain::Nutrient& nutrient,
                  const std::string& currentText, const std::string& targetText, double liters,
                  const std::string& prefix);

}  // namespace tidewell::vm
