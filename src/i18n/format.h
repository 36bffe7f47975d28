// Numbers as the user sees them: fixed or automatic precision, a decimal comma
// in Croatian and a point otherwise, never a thousands separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tidewell::i18n {

// The value with exactly `decimals` digits after the separator, correctly
// rounded; a negative zero loses its sign ("-0.00" is written "0.00").
// A negative count of decimals is taken as 0.
std::string FormatNumber(double value, int64_t decimals, std::string_view lang);

// A formatted number without the zeros that end its decimals, and without
// its separator when no decimal is left: "12.5000" gives "12.5", "100,000"
// gives "100", "0.6667" stays. A text without a separator is kept as it is.
std::string DropTrailingZeros(std::string text);

// Result of FormatAuto: the text, and whether it is a bound ("< 0.0001",
// "> -0.0001") standing for a value too small to show.
struct AutoText {
    std::string text;
    bool bound = false;
};

// The value with a precision chosen from its size: 2 decimals from 1 up,
// 3 from 0.1, 4 below that; "0" for zero.
AutoText FormatAuto(std::string_view lang, double value);

}  // namespace tidewell::i18n
