// Volume units and the net water volume of a tank from its inner dimensions.
#pragma once

#include <string>

#include "domain/errors.h"
#include "domain/results.h"

namespace tidewell::domain {

using VolumeUnit = std::string;

namespace units {
inline const VolumeUnit L = "L";
inline const VolumeUnit US_GAL = "US_gal";
inline const VolumeUnit IMPERIAL_GAL = "Imperial_gal";
}  // namespace units

struct NetVolumeResult {
    double grossL = 0;
    double netL = 0;
    Err err;
};

// The value in litres.
ValueResult ToLiters(double value, const VolumeUnit& unit);

// Litres in the given unit.
ValueResult FromLiters(double liters, const VolumeUnit& unit);

// Gross volume of the inner dimensions (cm) and net water volume: less what
// substrate and decoration displace, plus the water in filter and tubing.
NetVolumeResult NetVolume(double lengthCM, double widthCM, double heightCM, double displacedL,
                          double extraL);

}  // namespace tidewell::domain
