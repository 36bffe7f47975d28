// Decimal input as users type it, and rounding to the configured steps.
#include "domain/parse.h"

#include <charconv>
#include <cmath>
#include <string>

#include "domain/known.h"

namespace tidewell::domain {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Trims blanks, then checks the whole shape before converting, so partial numbers such as "1.2x"
// are refused rather than read up to the bad character. An empty or all-blank text is refused with
// an empty field name.
ParseResult ParseDecimal(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    if (t.empty()) return {0, NewError(codes::INVALID_NUMBER, "")};

    // More than one separator is refused as ambiguous rather than invalid, because a text like
    // "1.234,5" may mix a thousands group with a decimal mark.
    size_t separators = 0;
    for (char c : t) separators += (c == ',' || c == '.');
    if (separators > 1) return {0, NewError(codes::AMBIGUOUS_NUMBER, "")};

    // ^[+-]?(\d+([.,]\d*)?|[.,]\d+)$
    size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    size_t intDigits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++intDigits;
    bool sep = false;
    size_t fracDigits = 0;
    if (i < t.size() && (t[i] == ',' || t[i] == '.')) {
        sep = true;
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++fracDigits;
    }
    // A separator needs digits on at least one side: "5.", ",5" and "-5" pass, while "." and "+"
    // alone fail.
    bool shapeOK = i == t.size() && (intDigits > 0 || (sep && fracDigits > 0));
    if (!shapeOK) return {0, NewError(codes::INVALID_NUMBER, "")};

    std::string s(t);
    // from_chars reads only a point, so a comma is turned into one first.
    for (char& c : s) if (c == ',') c = '.';
    const char* first = s.data();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), v, std::chars_format::fixed);
    // Both underflow and overflow report result_out_of_range. If no integer digit is 1-9, the
    // value is a tiny fraction and becomes a signed zero. A long integer part means the value
    // overflowed, and it falls through to the error below.
    if (ec == std::errc::result_out_of_range && ptr == s.data() + s.size()) {
        // Too small to represent is zero; too large is refused below.
        bool nonzeroInteger = false;
        for (const char* c = first; c < ptr && *c != '.'; ++c) nonzeroInteger |= (*c >= '1' && *c <= '9');
        if (!nonzeroInteger) return {*first == '-' ? -0.0 : 0.0, std::nullopt};
    }
    if (ec != std::errc() || ptr != s.data() + s.size() || !finite(v)) {
        return {0, NewError(codes::INVALID_NUMBER, "")};
    }
    return {v, std::nullopt};
}

// For example "1.234" and " 2,500 " give true, "1,5" and "1.2345" give false. The digits before
// the separator are not looked at.
bool ThreeDigitHint(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    size_t pos = t.find_first_of(",.");
    if (pos == std::string_view::npos) return false;
    size_t separators = 0;
    for (char c : t) separators += (c == ',' || c == '.');
    if (separators > 1) return false;
    std::string_view after = t.substr(pos + 1);
    if (after.size() != 3) return false;
    return isDigit(after[0]) && isDigit(after[1]) && isDigit(after[2]);
}

// Snapping to the step, then rounding again at the step's own decimals, removes binary residue.
// For 1.26 with step 0.05: q = 25, r ≈ 1.25 with a tiny error, p = 100, and the result is 1.25. A
// step that is zero, negative or NaN returns the value unchanged.
double RoundToStep(double value, double step) {
    if (!(step > 0) || !finite(value)) return value;
    double q = std::round(value / step);
    double r = q * step;
    // A value beyond what the step can count stays as it is.
    if (!finite(r)) return value;
    double p = std::pow(10.0, static_cast<double>(StepDecimals(step)));
    double scaled = r * p;
    // A step so fine that the residue cannot be scaled away keeps the plain product.
    if (!finite(scaled)) return r;
    return std::round(scaled) / p;
}

int64_t StepDecimals(double step) {
    if (!(step > 0) || !finite(step)) return 0;
    char buf[512];
    // Without a precision, to_chars gives the shortest text that reads back exactly. So 0.05 gives
    // "0.05" (2 decimals) and 5 gives "5" (0 decimals).
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, step, std::chars_format::fixed);
    if (ec != std::errc()) return 0;
    std::string_view s(buf, static_cast<size_t>(ptr - buf));
    size_t dot = s.find('.');
    if (dot == std::string_view::npos) return 0;
    return static_cast<int64_t>(s.size() - dot - 1);
}

}  // namespace tidewell::domain
