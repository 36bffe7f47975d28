// Small result records shared by the calculations: a value, or the first
// failure met on the way to it.
#pragma once

#include "domain/errors.h"
#include "domain/known.h"

namespace tidewell::domain {

// A number and its error; on error the number is 0.
struct ValueResult {
    double value = 0;
    Err err;
};

// An optional number and its error; on error the value is unknown.
struct KnownResult {
    Known value;
    Err err;
};

}  // namespace tidewell::domain
