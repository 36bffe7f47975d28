// A water parameter after a partial water change, and the ratio of two waters
// that gives a target value.
#pragma once

#include "domain/errors.h"
#include "domain/known.h"
#include "domain/results.h"

namespace tidewell::domain {

struct MixResult {
    double fractionA = 0;  // share of water A, 0 to 1
    double litersA = 0;
    double litersB = 0;
    Err err;
};

// The value after replacing the fraction (0 to 1) of the tank's water.
KnownResult WaterChange(Known tank, Known fresh, double fraction);

// The share of A, and litres of A and B for totalL, that give the target.
MixResult MixTarget(double a, double b, double target, double totalL);

}  // namespace tidewell::domain
