// An optional number: unknown is kept apart from a known 0 in every calculation.
#pragma once

namespace tidewell::domain {

struct Known {
    double V = 0;
    bool OK = false;

    static constexpr Known Of(double v) { return Known{v, true}; }
    static constexpr Known Unknown() { return Known{}; }

    friend constexpr bool operator==(const Known&, const Known&) = default;
};

// True when the value is neither NaN nor infinite.
bool finite(double v);

}  // namespace tidewell::domain
