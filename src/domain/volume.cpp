// Volume units and the net water volume of a tank.
#include "domain/volume.h"

#include "domain/catalog.h"

namespace tidewell::domain {

namespace {

ValueResult litersPer(const VolumeUnit& unit) {
    if (unit == units::L) return {1, std::nullopt};
    if (unit == units::US_GAL) return {Consts().LitersPerUSGal, std::nullopt};
    if (unit == units::IMPERIAL_GAL) return {Consts().LitersPerImpGal, std::nullopt};
    return {0, NewError(codes::INVALID_VOLUME, "unit")};
}

// A volume that is not a number, or leaves the range of a double on conversion,
// is refused on the tank field, where volumes are typed.
ValueResult finiteVolume(double v) {
    if (!finite(v)) return {0, NewError(codes::INVALID_VOLUME, "tank_l")};
    return {v, std::nullopt};
}

}  // namespace

ValueResult ToLiters(double value, const VolumeUnit& unit) {
    ValueResult per = litersPer(unit);
    if (per.err) return per;
    return finiteVolume(per.value * value);
}

ValueResult FromLiters(double liters, const VolumeUnit& unit) {
    ValueResult per = litersPer(unit);
    if (per.err) return per;
    return finiteVolume(liters / per.value);
}

NetVolumeResult NetVolume(double lengthCM, double widthCM, double heightCM, double displacedL,
                          double extraL) {
    const std::pair<double, const char*> dims[] = {
        {lengthCM, "length"}, {widthCM, "width"}, {heightCM, "height"}};
    for (const auto& [v, field] : dims) {
        if (!(finite(v) && v > 0)) return {0, 0, NewError(codes::INVALID_DIMENSION, field)};
    }
    if (!(finite(displacedL) && displacedL >= 0)) return {0, 0, NewError(codes::INVALID_VOLUME, "displaced")};
    if (!(finite(extraL) && extraL >= 0)) return {0, 0, NewError(codes::INVALID_VOLUME, "extra")};
    double gross = (lengthCM * widthCM * heightCM) / 1000;
    // Dimensions whose product leaves the range of a double: the last one is refused.
    if (!finite(gross)) return {0, 0, NewError(codes::INVALID_DIMENSION, "height")};
    double net = extraL + (gross - displacedL);
    if (!finite(net)) return {0, 0, NewError(codes::INVALID_VOLUME, "extra")};
    if (net <= 0) return {0, 0, NewError(codes::INVALID_VOLUME, "displaced")};
    return {gross, net, std::nullopt};
}

}  // namespace tidewell::domain
