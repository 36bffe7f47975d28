// Dissolved CO2 from pH and KH: single estimates, the pH for a wanted CO2, the
// spread from measurement uncertainty, and the table over ranges of both.
#pragma once

#include <cstdint>
#include <vector>

#include "domain/errors.h"
#include "domain/range.h"
#include "domain/results.h"

namespace tidewell::domain {

// Most cells (or axis values) a CO2 table may have.
inline constexpr int64_t MaxCO2Cells = 10000;

struct CO2Grid {
    std::vector<double> PH;                  // ascending
    std::vector<double> KH;                  // ascending, dKH
    std::vector<std::vector<double>> Cells;  // one row per KH, one column per pH; mg/L
};

struct CO2IntervalResult {
    double lo = 0;
    double hi = 0;
    Err err;
};

struct ValuesResult {
    std::vector<double> values;
    Err err;
};

struct CO2GridResult {
    CO2Grid grid;
    Err err;
};

// CO2 in mg/L at the KH (dKH) and pH.
ValueResult CO2(double kh, double ph);

// The pH that gives the wanted CO2 (mg/L) at the KH.
ValueResult TargetPH(double kh, double co2);

// Lowest and highest CO2 when KH and pH are known only within bounds.
CO2IntervalResult CO2Interval(double khLo, double khHi, double phLo, double phHi);

// The axis values of a range, each computed from its index.
ValuesResult Values(const Range& range);

// The table of CO2 over the pH range (columns) and the KH range (rows).
CO2GridResult BuildCO2Grid(const Range& ph, const Range& kh);

// 0 below the band, 1 within (ends included), 2 above.
int64_t ClassifyCO2(double co2, double lo, double hi);

}  // namespace tidewell::domain
