/*
 * Checks the water helpers. WaterChange blends a tank value with fresh water by the replaced
 * fraction, using Known values whose OK flag marks whether V may be used. MixTarget finds the
 * share of water A that brings two source concentrations to a target, and the litres of each for a
 * total volume. Both report the first failed check as an Err and leave unknown or zeroed results
 * behind it.
 */
#include "domain/water.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "domain/special_values.h"

namespace tidewell::domain {
namespace {

using testing::ErrText;
using testing::kNaN;
using testing::kUnknown;


// The result is tank × (1 − fraction) + fresh × fraction: 40 and 10 at 0.25 give 30 + 2.5 = 32.5.
// An unknown side makes the result unknown only when its weight is non-zero, so fraction 1 ignores
// the tank and 0 ignores the fresh water. A NaN that is marked known but carries weight reports
// current or target.
TEST(WaterChange, ValueAfterTheChange) {
    struct Case {
        Known tank, fresh;
        double fraction;
        Known after;
        std::string err;
    } cases[] = {
        {Known::Of(40), Known::Of(10), 0.5, Known::Of(25), "ok"},
        {Known::Of(40), Known::Of(10), 0.25, Known::Of(32.5), "ok"},
        {kUnknown, Known::Of(10), 0.5, kUnknown, "ok"},
        {Known::Of(40), kUnknown, 0.5, kUnknown, "ok"},
        {kUnknown, Known::Of(10), 1, Known::Of(10), "ok"},
        {Known::Of(40), kUnknown, 0, Known::Of(40), "ok"},
        {Known::Of(40), kUnknown, 1, kUnknown, "ok"},
        {kUnknown, Known::Of(10), 0, kUnknown, "ok"},
        {Known::Of(0), Known::Of(0), 0.3, Known::Of(0), "ok"},
        {Known::Of(40), Known::Of(10), 1.5, kUnknown, "INVALID_FRACTION (fraction)"},
        {Known::Of(40), Known::Of(10), -0.01, kUnknown, "INVALID_FRACTION (fraction)"},
        {Known::Of(40), Known::Of(10), kNaN, kUnknown, "INVALID_FRACTION (fraction)"},
        {Known::Of(kNaN), Known::Of(10), 0, kUnknown, "UNKNOWN_CONCENTRATION (current)"},
        {Known::Of(40), Known::Of(-kNaN), 1, kUnknown, "UNKNOWN_CONCENTRATION (target)"},
        {Known{kNaN, false}, Known::Of(10), 1, Known::Of(10), "ok"},  // an unknown value is never read
        {Known::Of(kNaN), Known::Of(10), 1, Known::Of(10), "ok"},     // nor one that all the water replaces
        {Known::Of(40), Known::Of(kNaN), 0, Known::Of(40), "ok"},
    };
    for (const auto& c : cases) {
        auto r = WaterChange(c.tank, c.fresh, c.fraction);
        EXPECT_EQ(ErrText(r.err), c.err) << c.fraction;
        EXPECT_EQ(r.value.OK, c.after.OK) << c.fraction;
        EXPECT_NEAR(r.value.V, c.after.V, 1e-12) << c.fraction;
    }
}

// The share of A is (target − b) / (a − b): (5 − 20) / (0 − 20) = 0.75, so 37.5 of the 50 L are A
// and 12.5 are B. With 12, 2 and 4.5 it is 2.5 / 10 = 0.25.
TEST(MixTarget, ShareAndLitresOfEachWater) {
    auto r = MixTarget(0, 20, 5, 50);
    ASSERT_FALSE(r.err);
    EXPECT_DOUBLE_EQ(r.fractionA, 0.75);
    EXPECT_DOUBLE_EQ(r.litersA, 37.5);
    EXPECT_DOUBLE_EQ(r.litersB, 12.5);
    // A target at either end is reachable.
    EXPECT_EQ(MixTarget(0, 20, 20, 1).fractionA, 0);
    EXPECT_EQ(MixTarget(0, 20, 0, 1).fractionA, 1);
    EXPECT_DOUBLE_EQ(MixTarget(12, 2, 4.5, 1).fractionA, 0.25);
}

// Concentrations fail in the order a, b, target when negative or NaN, then a zero or NaN total
// fails, then reachability is checked. UNREACHABLE_TARGET carries the source range as min and max
// in ascending order, so sources 20 and 0 give 0 to 20. Equal sources give NO_UNIQUE_SOLUTION only
// when the target matches them; otherwise the range is 10 to 10.
TEST(MixTarget, ChecksInOrder) {
    struct Case {
        double a, b, target, total;
        std::string err;
        double min, max;  // params of UNREACHABLE_TARGET
    } cases[] = {
        {-1, -1, -1, 0, "UNKNOWN_CONCENTRATION (volume_a)", 0, 0},
        {kNaN, 1, 1, 1, "UNKNOWN_CONCENTRATION (volume_a)", 0, 0},
        {1, -1, -1, 0, "UNKNOWN_CONCENTRATION (volume_b)", 0, 0},
        {1, 2, -1, 0, "UNKNOWN_CONCENTRATION (target)", 0, 0},
        {1, 2, 1.5, 0, "INVALID_VOLUME (total_l)", 0, 0},
        {1, 2, 1.5, kNaN, "INVALID_VOLUME (total_l)", 0, 0},
        {0, 20, 25, 50, "UNREACHABLE_TARGET (target)", 0, 20},
        {20, 0, 25, 50, "UNREACHABLE_TARGET (target)", 0, 20},
        {3, 8, 2, 1, "UNREACHABLE_TARGET (target)", 3, 8},
        {10, 10, 10, 1, "NO_UNIQUE_SOLUTION (target)", 0, 0},
        {10, 10, 5, 1, "UNREACHABLE_TARGET (target)", 10, 10},
    };
    for (const auto& c : cases) {
        auto r = MixTarget(c.a, c.b, c.target, c.total);
        EXPECT_EQ(ErrText(r.err), c.err) << c.a << " " << c.b << " → " << c.target;
        EXPECT_TRUE(r.fractionA == 0 && r.litersA == 0 && r.litersB == 0);
        if (r.err && r.err->Code == codes::UNREACHABLE_TARGET) {
            EXPECT_EQ(r.err->Params, (std::map<std::string, double>{{"min", c.min}, {"max", c.max}}));
        } else if (r.err) {
            EXPECT_TRUE(r.err->Params.empty());
        }
    }
}

// A blend of two largest doubles must come out finite. Then every pair of special values runs
// through both functions, and any error params must be finite too.
TEST(Water, SpecialArgumentsNeverGiveNonFiniteResults) {
    const double big = std::numeric_limits<double>::max();
    EXPECT_TRUE(std::isfinite(WaterChange(Known::Of(big), Known::Of(big), 0.3).value.V));
    for (double x : testing::SpecialValues()) {
        for (double y : testing::SpecialValues()) {
            for (double f : {0.0, 0.3, 1.0}) {
                auto r = WaterChange(Known::Of(x), Known::Of(y), f);
                EXPECT_TRUE(std::isfinite(r.value.V)) << x << " " << y << " " << f;
            }
            EXPECT_TRUE(std::isfinite(WaterChange(Known::Of(1), Known::Of(2), x).value.V));
            for (const auto& m : {MixTarget(x, y, 1, 1), MixTarget(0, x, y, 1), MixTarget(0, 1e308, x, y)}) {
                EXPECT_TRUE(std::isfinite(m.fractionA) && std::isfinite(m.litersA) && std::isfinite(m.litersB));
                if (m.err) {
                    for (const auto& [name, v] : m.err->Params) EXPECT_TRUE(std::isfinite(v)) << name;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tidewell::domain
