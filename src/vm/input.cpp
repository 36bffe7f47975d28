// Field-named parsing of typed texts, shared by all view models.
#include "vm/input.h"

#include <charconv>

#include "domain/parse.h"

namespace tidewell::vm {

namespace codes = domain::codes;

// Text counts as blank when domain::TrimBlanks leaves nothing of it, so an entry of only spaces is
// blank.
bool blankText(std::string_view text) { return domain::TrimBlanks(text).empty(); }

ValueResult Parse(std::string_view text, const std::string& field) {
    domain::ParseResult r = domain::ParseDecimal(text);
    // The domain error keeps its code but takes the caller's field name, so the page can mark the
    // entry; the value is 0 then.
    if (r.err) return {0, domain::NewError(r.err->Code, field)};
    return {r.value, std::nullopt};
}

KnownResult ParseOptional(std::string_view text, const std::string& field) {
    // Blank is checked before parsing, so an empty entry is an Unknown value and not an error.
    if (blankText(text)) return {Known::Unknown(), std::nullopt};
    ValueResult n = Parse(text, field);
    if (n.err) return {Known::Unknown(), n.err};
    return {Known::Of(n.value), std::nullopt};
}

KnownResult ParseConcentration(std::string_view text, const std::string& field) {
    KnownResult k = ParseOptional(text, field);
    // Parse errors pass through unchanged; zero is accepted, and only a known negative value
    // becomes Unknown with NEGATIVE_CONCENTRATION.
    if (!k.err && k.value.OK && k.value.V < 0) {
        return {Known::Unknown(), domain::NewError(codes::NEGATIVE_CONCENTRATION, field)};
    }
    return k;
}

ValueResult required(std::string_view text, const std::string& field) {
    // Blank never reaches ParseDecimal here, so it is reported as a missing concentration on the
    // field.
    if (blankText(text)) return {0, domain::NewError(codes::UNKNOWN_CONCENTRATION, field)};
    return Parse(text, field);
}

Error asErr(const Error& e) { return e; }

// The exception is not inspected: every escaped exception gives the same code with an empty field.
Error asErr(std::exception_ptr) { return domain::NewError(codes::INVALID_NUMBER, ""); }

std::string trimFloat(double value) {
    // The largest double written out in full has 309 integer digits; the
    // smallest subnormal needs 1074 decimals.
    char buf[1100];
    // Fixed format with no precision writes the shortest digits that read back to the same double,
    // in plain notation.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
}

}  // namespace tidewell::vm
