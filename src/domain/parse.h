// Reading of decimal numbers typed by a user, and rounding to configured steps.
#pragma once

#include <cstdint>
#include <string_view>

#include "domain/errors.h"
#include "domain/text.h"  // TrimBlanks, used with the parsing

namespace tidewell::domain {

struct ParseResult {
    double value = 0;
    Err err;
};

// One decimal comma or point, no thousands separators, no exponent; blanks
// (as Unicode defines them) around the number are ignored.
ParseResult ParseDecimal(std::string_view text);

// True when the text has a single separator followed by exactly three digits,
// the shape in which the user may have meant a thousands group.
bool ThreeDigitHint(std::string_view text);

// The value rounded to a multiple of step, halves away from zero.
double RoundToStep(double value, double step);

// Number of decimals of the shortest plain decimal text of step.
int64_t StepDecimals(double step);

}  // namespace tidewell::domain
