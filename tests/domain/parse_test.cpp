/*
 * Pins the decimal parser on a table of accepted and refused texts, and tests the
 * three-digit-group hint, rounding to a step, the decimals of a step, error text and the
 * known-or-unknown value. Either a comma or a dot may be the separator, and surrounding blanks,
 * including Unicode spaces, are trimmed. Refusals carry only a code.
 */
#include "domain/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "domain/known.h"

namespace tidewell::domain {
namespace {

struct ParseCase {
    std::string text;
    double value;
    Code code;  // empty: accepted
};

// Accepted: one optional sign, digits with at most one separator, and leading zeros; '1,500' reads
// as 1.5. Refused as ambiguous: two separators. Refused as invalid: exponents, inner spaces, hex,
// inf and nan, lone signs or points, non-ASCII digits, bad UTF-8, and 400 nines, which overflow a
// double.
TEST(ParseDecimal, TableOfCases) {
    const std::string digits400(400, '9');
    const ParseCase cases[] = {
        {"12,5", 12.5, ""},
        {"12.5", 12.5, ""},
        {" 3. ", 3, ""},
        {",5", 0.5, ""},
        {"+,5", 0.5, ""},
        {"-2", -2, ""},
        {"007", 7, ""},
        {"1,500", 1.5, ""},
        {"\t4\n", 4, ""},
        {"\xC2\xA0" "5,25\xC2\xA0", 5.25, ""},       // no-break spaces
        {"\xE3\x80\x80" "6\xE2\x80\x83", 6, ""},      // ideographic space, em space
        {"0," + std::string(400, '0') + "1", 0, ""},  // underflows to zero
        {"", 0, codes::INVALID_NUMBER},
        {"   ", 0, codes::INVALID_NUMBER},
        {"\xC2\xA0", 0, codes::INVALID_NUMBER},
        {"1.234,5", 0, codes::AMBIGUOUS_NUMBER},
        {"1,,5", 0, codes::AMBIGUOUS_NUMBER},
        {"1,234,567", 0, codes::AMBIGUOUS_NUMBER},
        {"1e3", 0, codes::INVALID_NUMBER},
        {"1 000", 0, codes::INVALID_NUMBER},
        {"0x10", 0, codes::INVALID_NUMBER},
        {"+", 0, codes::INVALID_NUMBER},
        {"-", 0, codes::INVALID_NUMBER},
        {".", 0, codes::INVALID_NUMBER},
        {"inf", 0, codes::INVALID_NUMBER},
        {"nan", 0, codes::INVALID_NUMBER},
        {"--1", 0, codes::INVALID_NUMBER},
        {"1-", 0, codes::INVALID_NUMBER},
        {"\xEF\xBC\x91", 0, codes::INVALID_NUMBER},  // fullwidth digit one
        {"\xFF" "1", 0, codes::INVALID_NUMBER},      // invalid UTF-8
        {digits400, 0, codes::INVALID_NUMBER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: '" + c.text.substr(0, 40) + "'");
        ParseResult r = ParseDecimal(c.text);
        if (c.code.empty()) {
            // Text() in the message is evaluated only when the assertion fails, that is, only when
            // an error is present.
            ASSERT_FALSE(r.err.has_value()) << r.err->Text();
            EXPECT_EQ(r.value, c.value);
        } else {
            // A refusal carries no field, no parameters and a value of zero.
            ASSERT_TRUE(r.err.has_value());
            EXPECT_EQ(r.err->Code, c.code);
            EXPECT_EQ(r.err->Field, "");
            EXPECT_TRUE(r.err->Params.empty());
            EXPECT_EQ(r.value, 0);
        }
    }
}

// The largest double written out in full is accepted, while 1 followed by 309 zeros exceeds it and
// is refused.
TEST(ParseDecimal, LargestFiniteAcceptedAndBeyondRefused) {
    // 1.7976931348623157e308 written out in full is still finite.
    std::string maxText = "17976931348623157" + std::string(292, '0');
    auto r = ParseDecimal(maxText);
    ASSERT_FALSE(r.err.has_value());
    EXPECT_EQ(r.value, std::numeric_limits<double>::max());
    EXPECT_TRUE(ParseDecimal("1" + std::string(309, '0')).err.has_value());
}

// True only for exactly one separator followed by exactly three digits with nothing after them,
// which is the shape of a possible thousands group.
TEST(ThreeDigitHint, TableOfCases) {
    const std::pair<std::string, bool> cases[] = {
        {"1,500", true}, {"1.500", true}, {" 2.250 ", true}, {",123", true},
        {"1,50", false}, {"1,5000", false}, {"1.500,0", false}, {"1500", false},
        {"1,5a0", false}, {"", false},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(ThreeDigitHint(text), want) << text;
}

// Rounds half away from zero (-2.5 to -3), and a zero, negative or NaN step returns the value
// unchanged. 0.125 / 0.05 is 2.5 steps, which rounds to 3, and the result must equal the literal
// 0.15.
TEST(RoundToStep, TableOfCases) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double value, step, want; };
    const Case cases[] = {
        {1.234, 0.01, 1.23},
        {2.5, 1, 3},
        {-2.5, 1, -3},
        {7, 0, 7},
        {7, -1, 7},
        {7.3, nan, 7.3},
        {0.125, 0.05, 0.15},  // 3 × 0.05 is not 0.15 in binary; the residue is removed
        {9.882, 0.1, 9.9},
        {1.631, 0.01, 1.63},
        {12, 5, 10},
        {12.5, 5, 15},
        {0.3668, 0.0001, 0.3668},
        {1e308, 0.01, 1e308},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToStep(c.value, c.step), c.want) << c.value << " step " << c.step;
    }
    // Infinity and NaN pass through unchanged.
    EXPECT_EQ(RoundToStep(inf, 0.1), inf);
    EXPECT_TRUE(std::isnan(RoundToStep(nan, 0.1)));
}

// Gives the number of decimals a step needs; a nonpositive or non-finite step gives 0.
TEST(StepDecimals, TableOfCases) {
    const std::pair<double, int64_t> cases[] = {
        {0.01, 2}, {0.1, 1}, {0.25, 2}, {1e-7, 7}, {1, 0}, {5, 0}, {0, 0}, {-0.1, 0},
        {std::numeric_limits<double>::infinity(), 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [step, want] : cases) EXPECT_EQ(StepDecimals(step), want) << step;
}

// Text is the code, plus the field in parentheses when there is one; parameters never appear in
// it.
TEST(ErrorText, CodeAloneOrWithField) {
    EXPECT_EQ(NewError(codes::INVALID_VOLUME, "tank_l").Text(), "INVALID_VOLUME (tank_l)");
    EXPECT_EQ(NewError(codes::INVALID_VOLUME, "").Text(), "INVALID_VOLUME");
    Error withParams = NewError(codes::UNREACHABLE_TARGET, "target");
    withParams.Params["min"] = 1;
    EXPECT_EQ(withParams.Text(), "UNREACHABLE_TARGET (target)");
}

// The unknown value is zero with the flag off, so it compares unequal to a known zero.
TEST(Known, UnknownIsAllZeroAndDistinctFromKnownZero) {
    EXPECT_EQ(Known::Unknown(), (Known{0, false}));
    EXPECT_NE(Known::Of(0), Known::Unknown());
    EXPECT_TRUE(finite(1.5));
    EXPECT_FALSE(finite(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(finite(-std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(finite(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace tidewell::domain
