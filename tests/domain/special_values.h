// Arguments that the calculation core must survive without a non-finite result,
// and the error text compared in tables of cases.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "domain/errors.h"
#include "domain/known.h"

namespace tidewell::domain::testing {

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();
inline const Known kUnknown = Known::Unknown();

inline const std::vector<double>& SpecialValues() {
    using L = std::numeric_limits<double>;
    static const std::vector<double> values = {
        L::quiet_NaN(), L::infinity(), -L::infinity(), L::max(), -L::max(), L::min(),
        L::denorm_min(), -L::denorm_min(), 0.0, -0.0, 1e-300, 1e300, -1.0, 0.5, 1.0, 7.0, 40.0, 1e6};
    return values;
}

// The error's text form, "ok" for none: one string to compare in tables of cases.
inline std::string ErrText(const Err& err) { return err ? err->Text() : "ok"; }

}  // namespace tidewell::domain::testing
