// libFuzzer target for decimal input: every accepted text has the one accepted
// shape and reads back to the same finite value; every refusal is a plain code.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "domain/parse.h"

namespace {

using namespace tidewell::domain;

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s: [%.*s]\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseResult r = ParseDecimal(text);
    bool hint = ThreeDigitHint(text);
    if (r.err) {
        if (r.err->Code != codes::INVALID_NUMBER && r.err->Code != codes::AMBIGUOUS_NUMBER) fail("unexpected code", text);
        if (!r.err->Field.empty() || !r.err->Params.empty()) fail("refusal with field or params", text);
        if (r.value != 0) fail("refusal with a value", text);
        return 0;
    }
    std::string_view trimmed = TrimBlanks(text);
    static const std::regex shape(R"(^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$)");
    std::string s(trimmed);
    if (!std::regex_match(s, shape)) fail("accepted text of another shape", text);
    if (trimmed.data() < text.data() || trimmed.data() + trimmed.size() > text.data() + text.size()) {
        fail("trimmed text outside the input", text);
    }
    if (!std::isfinite(r.value)) fail("non-finite value", text);
    for (char& c : s) {
        if (c == ',') c = '.';
    }
    // strtod reads the same digits independently (the C locale: a decimal point).
    double back = std::strtod(s.c_str(), nullptr);
    bool tiny = std::fabs(back) < 1e-300 && std::fabs(r.value) < 1e-300;
    if (back != r.value && !tiny) fail("value does not read back", text);
    if (hint && s.find('.') == std::string::npos) fail("hint without a separator", text);
    for (double step : {0.01, 0.05, 0.1, 1.0, 1e-7}) {
        if (!std::isfinite(RoundToStep(r.value, step))) fail("rounding gave a non-finite value", text);
    }
    return 0;
}
