// The water page's models: a partial water change over five parameters, and
// the ratio in which two waters give a target value.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "domain/errors.h"
#include "domain/known.h"

namespace tidewell::vm {

// Number of parameter rows of the water change.
inline constexpr size_t WaterSlots = 5;

struct WaterView {
    domain::Err Err;                               // first failure
    int64_t ErrRow = -1;                           // slot of the failure, -1 for none
    std::array<domain::Known, WaterSlots> After{};  // values after the change
};

struct WaterVM {
    std::string PercentText = "50";                // share of water changed, %
    std::array<std::string, WaterSlots> Now;       // tank values; blank is unknown
    std::array<std::string, WaterSlots> New;       // new water values; blank is unknown

    WaterView Compute() const;
};

struct MixView {
    domain::Err Err;
    double FractionA = 0;     // share of source A, 0 to 1
    double VolumeAL = 0;      // litres of A
    double VolumeBL = 0;      // litres of B
    bool HasVolumes = false;  // a total was given and the volumes are valid
};

struct MixVM {
    std::string Param = "GH";  // "GH" or "KH"; only the page's unit labels use it
    std::string AText;         // value in source A
    std::string BText;         // value in source B
    std::string TargetText;    // wanted value of the mixture
    std::string TotalText;     // litres of mixture; optional

    MixView Compute() const;
};

}  // namespace tidewell::vm
