// Number formatting with std::to_chars, which is exact and ignores the C locale.
#include "i18n/format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tidewell::i18n {
namespace {

// The digits of a double never go beyond 1074 places after the point, so
// anything past this is zeros that we append ourselves.
constexpr int64_t kMaxExactDecimals = 1100;

std::string fixed(double value, int64_t decimals) {
    if (decimals < 0) decimals = 0;
    const int64_t exact = decimals < kMaxExactDecimals ? decimals : kMaxExactDecimals;
    // Up to 309 integer digits, sign, point and the decimals.
    std::string buf(static_cast<size_t>(exact) + 320, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed,
                             static_cast<int>(exact));
    buf.resize(static_cast<size_t>(res.ptr - buf.data()));
    if (decimals > exact && std::isfinite(value)) buf.append(static_cast<size_t>(decimals - exact), '0');
    return buf;
}

// True when the fixed-point text reads back as zero.
bool readsAsZero(const std::string& text) {
    double v = 1;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    return res.ec == std::errc() && v == 0;
}

// Croatian writes a decimal comma; every other language keeps the point.
std::string localize(std::string text, std::string_view lang) {
    if (lang == "hr-HR") {
        if (auto dot = text.find('.'); dot != std::string::npos) text[dot] = ',';
    }
    return text;
}

}  // namespace

std::string FormatNumber(double value, int64_t decimals, std::string_view lang) {
    std::string text = fixed(value, decimals);
    if (!text.empty() && text[0] == '-' && readsAsZero(text)) text.erase(0, 1);
    return localize(std::move(text), lang);
}

AutoText FormatAuto(std::string_view lang, double value) {
    if (value == 0) return {"0", false};
    const double mag = std::fabs(value);
    // NaN and infinities take the plain two-decimal form rather than a
    // logarithm of them.
    if (!(mag < 1)) return {FormatNumber(value, 2, lang), false};
    // 2 - floor(log10 |v|) capped at 4 is 3 exactly on [0.1, 1) and 4 below;
    // comparing avoids log10 rounding just under a power of ten.
    const int64_t decimals = mag >= 0.1 ? 3 : 4;
    std::string text = fixed(value, decimals);
    if (!readsAsZero(text)) return {localize(std::move(text), lang), false};
    return {localize(value > 0 ? "< 0.0001" : "> -0.0001", lang), true};
}

std::string DropTrailingZeros(std::string text) {
    auto sep = text.find_last_of(".,");
    if (sep == std::string::npos) return text;
    std::size_t end = text.size();
    while (end > sep + 1 && text[end - 1] == '0') --end;
    if (end == sep + 1) end = sep;
    text.resize(end);
    return text;
}

}  // namespace tidewell::i18n
