// An axis from From to To in steps of Step (CO2 table ranges, also stored in the settings).
#pragma once

namespace tidewell::domain {

struct Range {
    double From = 0;
    double To = 0;
    double Step = 0;

    friend bool operator==(const Range&, const Range&) = default;
};

}  // namespace tidewell::domain
