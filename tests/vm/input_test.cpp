/*
 * Tests the readers that turn entry text into numbers, each with its own meaning for a blank: an
 * error, an unknown value, or a missing concentration. It also tests how stray exceptions become
 * errors and how a double is written back as plain decimal text. Each case gives a text and either
 * the expected value or the expected error code.
 */
#include "vm/input.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "vm/hostile.h"

namespace tidewell::vm {
namespace {

namespace codes = domain::codes;

struct Case {
    std::string text;
    Known value;       // expected value when code is empty
    domain::Code code;  // expected error code, empty for none
};

// Shared check for every reader. On success the value must match. On failure the error must carry
// this field and no params, and the value must be Unknown, so a failed read cannot pass for zero.
void expectKnown(const KnownResult& r, const Case& c, const std::string& field) {
    SCOPED_TRACE("text '" + c.text + "'");
    if (c.code.empty()) {
        ASSERT_FALSE(r.err) << r.err->Text();
        EXPECT_EQ(r.value, c.value);
    } else {
        ASSERT_TRUE(r.err);
        EXPECT_EQ(r.err->Code, c.code);
        EXPECT_EQ(r.err->Field, field);
        EXPECT_TRUE(r.err->Params.empty());
        EXPECT_EQ(r.value, Known::Unknown());
    }
}

TEST(Parse, RequiredNumbersCarryTheFieldName) {
    const Case cases[] = {
        {" 1,5 ", Known::Of(1.5), ""},
        {"2.25", Known::Of(2.25), ""},
        {"-3", Known::Of(-3), ""},
        {"", {}, codes::INVALID_NUMBER},
        {"  ", {}, codes::INVALID_NUMBER},
        {"1,2,3", {}, codes::AMBIGUOUS_NUMBER},
        {"12a", {}, codes::INVALID_NUMBER},
    };
    for (const auto& c : cases) {
        ValueResult r = Parse(c.text, "mass_g");
        // Parse returns a plain double, so it is wrapped as a KnownResult to reuse the check; on
        // error its raw value must also be 0.
        expectKnown({r.err ? Known::Unknown() : Known::Of(r.value), r.err}, c, "mass_g");
        if (r.err) {
            EXPECT_EQ(r.value, 0);
        }
    }
}

TEST(ParseOptional, BlankIsUnknownNotZero) {
    const Case cases[] = {
        {"", Known::Unknown(), ""},
        {" \t", Known::Unknown(), ""},
        {"0", Known::Of(0), ""},
        {"-4,5", Known::Of(-4.5), ""},
        {"1.2.3", {}, codes::AMBIGUOUS_NUMBER},
        {"x", {}, codes::INVALID_NUMBER},
    };
    // A blank or blanks-only text gives Unknown without an error, while a typed 0 is a known zero.
    for (const auto& c : cases) expectKnown(ParseOptional(c.text, "n_no3"), c, "n_no3");
}

TEST(ParseConcentration, RefusesNegativeAcceptsZeroAndBlank) {
    const Case cases[] = {
        {"", Known::Unknown(), ""},
        {"0", Known::Of(0), ""},
        {"12,5", Known::Of(12.5), ""},
        {"-0,1", {}, codes::NEGATIVE_CONCENTRATION},
        {"1,,5", {}, codes::AMBIGUOUS_NUMBER},
        {"abc", {}, codes::INVALID_NUMBER},
    };
    // A negative text is refused with its own code, while 0 and blank pass.
    for (const auto& c : cases) expectKnown(ParseConcentration(c.text, "current"), c, "current");
}

TEST(Required, BlankIsAMissingConcentration) {
    const Case cases[] = {
        {"", {}, codes::UNKNOWN_CONCENTRATION},
        {"\xC2\xA0", {}, codes::UNKNOWN_CONCENTRATION},
        {"x", {}, codes::INVALID_NUMBER},
        {"1,2,3", {}, codes::AMBIGUOUS_NUMBER},
        {"7", Known::Of(7), ""},
    };
    // A no-break space alone counts as blank too, giving UNKNOWN_CONCENTRATION rather than a parse
    // error.
    for (const auto& c : cases) {
        ValueResult r = required(c.text, "volume_a");
        expectKnown({r.err ? Known::Unknown() : Known::Of(r.value), r.err}, c, "volume_a");
    }
}

TEST(Parse, HostileTextsGiveTheReadersErrorOnTheField) {
    for (const auto& h : testing::HostileTexts()) {
        SCOPED_TRACE(h.name);
        ValueResult p = Parse(h.text, "purity");
        ASSERT_TRUE(p.err);
        // Blank text is INVALID_NUMBER for Parse, no error for ParseOptional and
        // UNKNOWN_CONCENTRATION for required. Every other hostile text gives the reader's own code
        // on all three paths.
        EXPECT_EQ(p.err->Code, h.blank ? codes::INVALID_NUMBER : h.code);
        EXPECT_EQ(p.err->Field, "purity");
        KnownResult o = ParseOptional(h.text, "fe");
        if (h.blank) {
            EXPECT_FALSE(o.err);
        } else {
            ASSERT_TRUE(o.err);
            EXPECT_EQ(o.err->Code, h.code);
            EXPECT_EQ(o.err->Field, "fe");
        }
        // Every hostile text is either blank or malformed, so the optional value is never known.
        EXPECT_FALSE(o.value.OK);
        ValueResult q = required(h.text, "target");
        ASSERT_TRUE(q.err);
        EXPECT_EQ(q.err->Code, h.blank ? codes::UNKNOWN_CONCENTRATION : h.code);
        EXPECT_EQ(q.err->Field, "target");
    }
}

TEST(AsErr, PassesErrorsOnAndTurnsOtherFailuresIntoInvalidNumber) {
    Error e = domain::NewError(codes::INVALID_KH, "kh");
    EXPECT_EQ(asErr(e), e);
    // Any exception that is not an Error becomes INVALID_NUMBER with no field.
    Error other = asErr(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_EQ(other.Code, codes::INVALID_NUMBER);
    EXPECT_EQ(other.Field, "");
}

TEST(TrimFloat, ShortestPlainDecimal) {
    const std::pair<double, std::string> cases[] = {
        {500, "500"}, {0.5, "0.5"}, {75.7, "75.7"}, {33, "33"}, {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1000000000000000000000"}, {1e-7, "0.0000001"}, {-2.5, "-2.5"},
    };
    // The output is the shortest text that reads back as the same double, in plain notation. For
    // example, 0.1 + 0.2 needs seventeen significant digits, and 1e21 and 1e-7 are spelled out in
    // full.
    for (const auto& [v, want] : cases) EXPECT_EQ(trimFloat(v), want);
    // The largest double is written out in full, without an exponent.
    std::string big = trimFloat(1.7976931348623157e308);
    // That is 309 characters, because the integer part of the largest double has 309 digits.
    EXPECT_EQ(big.size(), 309u);
    EXPECT_EQ(big.find('e'), std::string::npos);
}

}  // namespace
}  // namespace tidewell::vm
