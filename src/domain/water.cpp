// Water change and mixing of two waters.
#include "domain/water.h"

#include <algorithm>

namespace tidewell::domain {

namespace {

// A known value that is not a finite number cannot enter the arithmetic.
Err checkKnown(Known v, const char* field) {
    if (v.OK && !finite(v.V)) return NewError(codes::UNKNOWN_CONCENTRATION, field);
    return std::nullopt;
}

}  // namespace

KnownResult WaterChange(Known tank, Known fresh, double fraction) {
    if (!(finite(fraction) && fraction >= 0 && fraction <= 1)) {
        return {Known::Unknown(), NewError(codes::INVALID_FRACTION, "fraction")};
    }
    // Only the values that enter the result are checked.
    if (fraction < 1) {
        if (auto err = checkKnown(tank, "current")) return {Known::Unknown(), err};
    }
    if (fraction > 0) {
        if (auto err = checkKnown(fresh, "target")) return {Known::Unknown(), err};
    }
    if (fraction == 0) return {tank.OK ? tank : Known::Unknown(), std::nullopt};
    if (fraction == 1) return {fresh.OK ? fresh : Known::Unknown(), std::nullopt};
    if (!tank.OK || !fresh.OK) return {Known::Unknown(), std::nullopt};
    double v = tank.V * (1 - fraction) + fresh.V * fraction;
    // Both values near the largest double can round the sum past it.
    if (!finite(v)) return {Known::Unknown(), NewError(codes::UNKNOWN_CONCENTRATION, "current")};
    return {Known::Of(v), std::nullopt};
}

MixResult MixTarget(double a, double b, double target, double totalL) {
    const std::pair<double, const char*> values[] = {{a, "volume_a"}, {b, "volume_b"}, {target, "target"}};
    for (const auto& [v, field] : values) {
        if (!(finite(v) && v >= 0)) return {0, 0, 0, NewError(codes::UNKNOWN_CONCENTRATION, field)};
    }
    if (!(finite(totalL) && totalL > 0)) return {0, 0, 0, NewError(codes::INVALID_VOLUME, "total_l")};
    double lo = std::min(a, b);
    double hi = std::max(a, b);
    if (a != b) {
        double r = (target - b) / (a - b);
        if (r >= 0 && r <= 1) return {r, r * totalL, (1 - r) * totalL, std::nullopt};
        Error err = NewError(codes::UNREACHABLE_TARGET, "target");
        err.Params = {{"min", lo}, {"max", hi}};
        return {0, 0, 0, err};
    }
    if (target == a) return {0, 0, 0, NewError(codes::NO_UNIQUE_SOLUTION, "target")};
    Error err = NewError(codes::UNREACHABLE_TARGET, "target");
    err.Params = {{"min", a}, {"max", a}};
    return {0, 0, 0, err};
}

}  // namespace tidewell::domain
