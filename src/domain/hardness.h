// General hardness from calcium and magnesium, and the carbonate hardness units.
#pragma once

#include "domain/errors.h"
#include "domain/results.h"

namespace tidewell::domain {

struct GHResult {
    double mgLCaCO3 = 0;  // hardness as mg/L CaCO3
    double dGH = 0;
    Err err;              // only for values that are not finite numbers
};

// General hardness of ca mg/L calcium and mg mg/L magnesium.
GHResult GH(double ca, double mg);

// KH given as mg/L CaCO3 in dKH.
ValueResult MgLToDKH(double mgL);

// dKH as mg/L CaCO3.
ValueResult DKHToMgL(double dKH);

}  // namespace tidewell::domain
