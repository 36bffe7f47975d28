/*
 * Checks general hardness computed from calcium and magnesium in mg/L, and the conversions between
 * mg/L CaCO3 and degrees of carbonate hardness at 17.848 mg/L per degree. Input that is not
 * finite, or that overflows the result, gives INVALID_NUMBER naming the field and leaves the
 * outputs finite.
 */
#include "domain/hardness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "domain/special_values.h"

namespace tidewell::domain {
namespace {

using testing::ErrText;
using testing::kNaN;


TEST(GH, CalciumAndMagnesium) {
    auto r = GH(40, 10);
    ASSERT_FALSE(r.err);
    // 141.07 / 17.848 = 7.904 degrees.
    EXPECT_NEAR(r.mgLCaCO3, 141.07, 5e-3);
    EXPECT_NEAR(r.dGH, 7.904, 5e-4);
    auto zero = GH(0, 0);
    EXPECT_EQ(zero.mgLCaCO3, 0);
    EXPECT_EQ(zero.dGH, 0);
    // One degree: 17.848 mg/L CaCO3, i.e. 7.147 mg/L calcium.
    EXPECT_NEAR(GH(17.848 * 40.078 / 100.0869, 0).dGH, 1, 1e-9);
}

// Finite values that overflow the CaCO3 total are refused too: under calcium when calcium alone
// overflows it, under magnesium when adding magnesium does.
TEST(GH, ValuesThatAreNotNumbers) {
    struct Case {
        double ca, mg;
        std::string err;
    } cases[] = {
        {kNaN, kNaN, "INVALID_NUMBER (ca)"},
        {1, std::numeric_limits<double>::infinity(), "INVALID_NUMBER (mg)"},
        {1e308, 0, "INVALID_NUMBER (ca)"},
        {1e306, 1e307, "INVALID_NUMBER (mg)"},
        {-5, 1, "ok"},  // signs are the caller's to check
    };
    for (const auto& c : cases) {
        auto r = GH(c.ca, c.mg);
        EXPECT_EQ(ErrText(r.err), c.err) << c.ca << " " << c.mg;
        EXPECT_TRUE(std::isfinite(r.mgLCaCO3) && std::isfinite(r.dGH));
    }
}

TEST(CarbonateHardness, MilligramsAndDegrees) {
    EXPECT_DOUBLE_EQ(MgLToDKH(17.848).value, 1);
    EXPECT_DOUBLE_EQ(DKHToMgL(4).value, 71.392);
    EXPECT_NEAR(MgLToDKH(DKHToMgL(6.5).value).value, 6.5, 1e-12);
    EXPECT_EQ(ErrText(MgLToDKH(kNaN).err), "INVALID_NUMBER (kh)");
    // Overflow of 1.1e307 degrees into mg/L is an error, and the value falls back to zero.
    EXPECT_EQ(ErrText(DKHToMgL(1.1e307).err), "INVALID_NUMBER (kh)");
    EXPECT_EQ(DKHToMgL(1.1e307).value, 0);
}

TEST(Hardness, SpecialArgumentsNeverGiveNonFiniteResults) {
    for (double x : testing::SpecialValues()) {
        EXPECT_TRUE(std::isfinite(MgLToDKH(x).value));
        EXPECT_TRUE(std::isfinite(DKHToMgL(x).value));
        for (double y : testing::SpecialValues()) {
            auto r = GH(x, y);
            EXPECT_TRUE(std::isfinite(r.mgLCaCO3) && std::isfinite(r.dGH));
        }
    }
}

}  // namespace
}  // namespace tidewell::domain
