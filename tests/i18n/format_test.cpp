/*
 * Checks number formatting. FormatNumber writes a fixed number of decimals, rounding the stored
 * binary value exactly, with a decimal comma for hr-HR and a point for any other tag, no thousands
 * separator and no exponent. FormatAuto chooses the decimals from the size of the value and
 * returns its text with a bound flag for values too small to show. DropTrailingZeros trims a
 * formatted number.
 */
#include "i18n/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tidewell::i18n {
namespace {

struct FixedCase {
    double value;
    int64_t decimals;
    std::string lang;
    std::string want;
};

// With one decimal, 99.96 carries into a new integer digit as 100,0, and a count of 20 decimals
// shows the binary expansion of 0.1 rather than padding it with zeros.
TEST(FormatNumber, TableOfCases) {
    const FixedCase cases[] = {
        {-0.001, 2, "en-GB", "0.00"},        // a rounded-away minus is dropped
        {-0.0, 2, "en-GB", "0.00"},
        {-0.0, 0, "en-GB", "0"},
        {-0.5, 2, "en-GB", "-0.50"},
        {-0.005, 2, "en-GB", "-0.01"},       // -0.005 is slightly above its half: keeps the sign
        {1000, 2, "hr-HR", "1000,00"},       // no thousands separator
        {1234567.891, 1, "en-GB", "1234567.9"},
        {12.5, 0, "en-GB", "12"},            // correctly rounded: 12.5 is a tie, to even
        {2.675, 2, "en-GB", "2.67"},         // 2.675 is stored below the half
        {0.125, 2, "en-GB", "0.12"},
        {9.995, 2, "hr-HR", "9,99"},
        {99.96, 1, "hr-HR", "100,0"},
        {3.785411784, 3, "hr-HR", "3,785"},
        {5, -3, "en-GB", "5"},               // negative count treated as none
        {0.1, 20, "en-GB", "0.10000000000000000555"},
        {1e21, 0, "en-GB", "1000000000000000000000"},  // never an exponent
        {42, 2, "de-DE", "42.00"},           // any other tag keeps the point
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.decimals, c.lang), c.want)
            << c.value << " with " << c.decimals << " in " << c.lang;
    }
}

// 0.5 is exact in binary, so 1200 decimals must give "0.5" followed only by zeros, 2 + 1200
// characters in all.
TEST(FormatNumber, VeryLongFractionsArePaddedExactly) {
    const std::string text = FormatNumber(0.5, 1200, "en-GB");
    ASSERT_EQ(text.size(), 2u + 1200u);
    EXPECT_EQ(text.substr(0, 3), "0.5");
    EXPECT_EQ(text.find_first_not_of('0', 3), std::string::npos);
}

// The largest double has 309 integer digits, written without an exponent and followed by ",00" in
// hr-HR.
TEST(FormatNumber, LargestDoubleIsWrittenInFull) {
    const std::string text = FormatNumber(std::numeric_limits<double>::max(), 2, "hr-HR");
    EXPECT_EQ(text.size(), 309u + 3u);
    EXPECT_EQ(text.substr(0, 6), "179769");
    EXPECT_EQ(text.substr(text.size() - 3), ",00");
}

struct AutoCase {
    double value;
    std::string lang;
    std::string want;
    bool bound;
};

// Only zeros after the last point or comma are removed, together with that separator when nothing
// is left after it. So "0,0" becomes "0", "1.234,50" keeps its point and drops one zero, and text
// without a separator is returned unchanged.
TEST(DropTrailingZeros, EndsAtTheLastDigitThatCountsAfterTheLastSeparator) {
    struct Case {
        const char* text;
        const char* want;
    };
    for (const Case& c : {Case{"12.5000", "12.5"}, Case{"100,000000", "100"}, Case{"0.6667", "0.6667"},
                          Case{"100", "100"}, Case{"1000", "1000"}, Case{"0,0", "0"}, Case{"-3.10", "-3.1"},
                          Case{"", ""}, Case{"1.234,50", "1.234,5"}}) {
        EXPECT_EQ(DropTrailingZeros(c.text), c.want) << c.text;
    }
}

// Zero is a bare 0; otherwise the value before rounding picks two decimals from 1 up, three from
// 0.1 and four below. A value whose four-decimal form is zero gives "< 0.0001", or "> -0.0001"
// when negative, with bound set, while 5e-5 still rounds to 0.0001 and is shown plainly.
TEST(FormatAuto, TableOfCases) {
    const AutoCase cases[] = {
        {0, "en-GB", "0", false},
        {-0.0, "hr-HR", "0", false},
        {12.346, "en-GB", "12.35", false},
        {-2.5, "en-GB", "-2.50", false},
        {1, "en-GB", "1.00", false},
        {1234.5, "hr-HR", "1234,50", false},
        {0.5, "en-GB", "0.500", false},
        {0.1, "en-GB", "0.100", false},
        {0.09999, "en-GB", "0.1000", false},  // below 0.1: four decimals
        {0.05, "en-GB", "0.0500", false},
        {0.05, "hr-HR", "0,0500", false},
        {1.2e-4, "en-GB", "0.0001", false},
        {5e-5, "en-GB", "0.0001", false},     // rounds up to the last digit shown
        {4e-5, "en-GB", "< 0.0001", true},
        {-4e-5, "en-GB", "> -0.0001", true},
        {4e-5, "hr-HR", "< 0,0001", true},
        {-4e-5, "hr-HR", "> -0,0001", true},
        {1e-300, "en-GB", "< 0.0001", true},
        {1 - 4e-5, "en-GB", "1.000", false},  // decimals follow the value before rounding
        {-0.638, "hr-HR", "-0,638", false},
        {0.6375, "en-GB", "0.637", false},    // stored just below the half
    };
    for (const auto& c : cases) {
        const AutoText got = FormatAuto(c.lang, c.value);
        EXPECT_EQ(got.text, c.want) << c.value << " in " << c.lang;
        EXPECT_EQ(got.bound, c.bound) << c.value << " in " << c.lang;
    }
}

// Infinity is written as "inf", and the NaN text contains "nan" without being flagged as a bound.
TEST(FormatAuto, NonFiniteValuesAreNotTakenForBounds) {
    EXPECT_EQ(FormatAuto("en-GB", std::numeric_limits<double>::infinity()).text, "inf");
    const AutoText nan = FormatAuto("en-GB", std::nan(""));
    EXPECT_FALSE(nan.bound);
    EXPECT_NE(nan.text.find("nan"), std::string::npos);
}

}  // namespace
}  // namespace tidewell::i18n
