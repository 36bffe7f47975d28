/*
 * Checks the KH/pH carbon dioxide model: the single estimate CO2, its inverse TargetPH, the spread
 * CO2Interval over uncertain readings, the axis builder Values, the table BuildCO2Grid built from
 * two axes, and the three bands of ClassifyCO2. Each result pairs a value with an error, and a
 * failure returns zeros or empty containers. The cases fix which check runs first when several
 * inputs are bad, because the caller only sees the first error. A final sweep over special doubles
 * checks that no function here ever returns a non-finite value.
 */
#include "domain/co2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "domain/special_values.h"

namespace tidewell::domain {
namespace {

using ::testing::ElementsAre;
using testing::ErrText;
using testing::kNaN;
using testing::kInf;


// Every ok case agrees with 3 × KH × 10^(7 − pH); for example, KH 4 at pH 6.6 gives 12 × 10^0.4 ≈
// 30.14. KH must be finite, positive and at most 40, and pH must lie between 4 and 10 inclusive.
TEST(CO2, EstimateAndDomain) {
    struct Case {
        double kh, ph, co2;
        std::string err;
    } cases[] = {
        {4, 7, 12, "ok"},
        {4, 6.6, 30.14, "ok"},
        {40, 4, 120000, "ok"},  // both ends of the domain are inside
        {1, 10, 0.003, "ok"},
        {0, 7, 0, "INVALID_KH (kh)"},
        {-1, 7, 0, "INVALID_KH (kh)"},
        {kNaN, 7, 0, "INVALID_KH (kh)"},
        {kInf, 7, 0, "INVALID_KH (kh)"},
        {41, 7, 0, "MODEL_OUT_OF_RANGE (kh)"},
        {0, 3, 0, "INVALID_KH (kh)"},  // KH is checked before pH
        {4, 3.9, 0, "MODEL_OUT_OF_RANGE (ph)"},
        {4, 10.1, 0, "MODEL_OUT_OF_RANGE (ph)"},
        {4, kNaN, 0, "MODEL_OUT_OF_RANGE (ph)"},
    };
    for (const auto& c : cases) {
        auto r = CO2(c.kh, c.ph);
        EXPECT_EQ(ErrText(r.err), c.err) << c.kh << " " << c.ph;
        // Failed cases expect a value of 0, so an error never comes with a partial result.
        EXPECT_NEAR(r.value, c.co2, 5e-3) << c.kh << " " << c.ph;
    }
}

// TargetPH solves the same relation for pH: for KH 4 and 30 mg/L it gives 7 − log10(30 ÷ 12) ≈
// 6.602. A wanted CO2 whose pH would fall outside 4–10 is refused as out of range, even the
// smallest denormal.
TEST(TargetPH, PHForAWantedCO2) {
    struct Case {
        double kh, co2, ph;
        std::string err;
    } cases[] = {
        {4, 30, 6.602, "ok"},
        {4, 12, 7, "ok"},
        {0, 30, 0, "INVALID_KH (kh)"},
        {41, 0, 0, "MODEL_OUT_OF_RANGE (kh)"},
        {4, 0, 0, "INVALID_CO2 (co2)"},
        {4, -3, 0, "INVALID_CO2 (co2)"},
        {4, kNaN, 0, "INVALID_CO2 (co2)"},
        {4, kInf, 0, "INVALID_CO2 (co2)"},
        {40, 0.001, 0, "MODEL_OUT_OF_RANGE (co2)"},  // pH above 10
        {1, 1e6, 0, "MODEL_OUT_OF_RANGE (co2)"},     // pH below 4
        {4, std::numeric_limits<double>::denorm_min(), 0, "MODEL_OUT_OF_RANGE (co2)"},
    };
    for (const auto& c : cases) {
        auto r = TargetPH(c.kh, c.co2);
        EXPECT_EQ(ErrText(r.err), c.err) << c.kh << " " << c.co2;
        EXPECT_NEAR(r.value, c.ph, 5e-4) << c.kh << " " << c.co2;
    }
    // The inverse of the estimate.
    EXPECT_NEAR(CO2(7.5, TargetPH(7.5, 22).value).value, 22, 1e-9);
}

TEST(CO2Interval, SpreadFromUncertainty) {
    struct Case {
        double khLo, khHi, phLo, phHi, lo, hi;
        std::string err;
    } cases[] = {
        {3.5, 4.5, 6.9, 7.1, 8.340, 16.995, "ok"},
        {4, 4, 7, 7, 12, 12, "ok"},
        {4.5, 3.5, 7.1, 6.9, 0, 0, "INVALID_INTERVAL (interval)"},
        {3.5, 4.5, 7.1, 6.9, 0, 0, "INVALID_INTERVAL (interval)"},
        {0, 8, 7, 7, 0, 0, "INVALID_KH (kh)"},  // KH 4 ± 4
        {3, 41, 3, 7, 0, 0, "MODEL_OUT_OF_RANGE (kh)"},
        {3, 5, 3.8, 7, 0, 0, "MODEL_OUT_OF_RANGE (ph)"},
        {3, 5, 7, 10.2, 0, 0, "MODEL_OUT_OF_RANGE (ph)"},
        {kNaN, 5, 7, 7, 0, 0, "INVALID_KH (kh)"},  // NaN bounds fail the domain checks
        {3, 5, 7, kNaN, 0, 0, "MODEL_OUT_OF_RANGE (ph)"},
    };
    for (const auto& c : cases) {
        auto r = CO2Interval(c.khLo, c.khHi, c.phLo, c.phHi);
        EXPECT_EQ(ErrText(r.err), c.err) << c.khLo << "–" << c.khHi << " " << c.phLo << "–" << c.phHi;
        EXPECT_NEAR(r.lo, c.lo, 5e-4);
        EXPECT_NEAR(r.hi, c.hi, 5e-4);
    }
}

TEST(Values, AxisFromARange) {
    auto ph = Values({6, 7.6, 0.2});
    ASSERT_FALSE(ph.err);
    // Each value is the double nearest to its decimal, not a sum of steps.
    EXPECT_THAT(ph.values, ElementsAre(6, 6.2, 6.4, 6.6, 6.8, 7, 7.2, 7.4, 7.6));
    EXPECT_THAT(Values({5, 5, 1}).values, ElementsAre(5));
    // The axis stops at the last whole step that does not pass To, so 6 to 7 in steps of 0.3 gives
    // four values. A range of a single point gives just that point.
    EXPECT_THAT(Values({6, 7, 0.3}).values, ElementsAre(6, 6.3, 6.6, 6.9));
    EXPECT_THAT(Values({0.1, 0.4, 0.1}).values, ElementsAre(0.1, 0.2, 0.3, 0.4));
    // 0 to 9999 in steps of 1 gives 10000 values, the most allowed; one more value is refused in
    // RefusedRanges.
    auto many = Values({0, 9999, 1});
    ASSERT_FALSE(many.err);
    ASSERT_EQ(many.values.size(), 10000u);
    EXPECT_EQ(many.values.back(), 9999);
}

// The step must be finite and positive, and the bounds finite and in order. A count above 10000,
// or a span or quotient that overflows, is TOO_MANY_CELLS.
TEST(Values, RefusedRanges) {
    struct Case {
        Range r;
        std::string err;
    } cases[] = {
        {{0, 10000, 1}, "TOO_MANY_CELLS (interval)"},
        {{0, 1, 1e-5}, "TOO_MANY_CELLS (interval)"},
        {{-1e308, 1e308, 1}, "TOO_MANY_CELLS (interval)"},  // the span itself overflows
        {{0, 1, std::numeric_limits<double>::denorm_min()}, "TOO_MANY_CELLS (interval)"},
        {{7, 6, 0.2}, "INVALID_INTERVAL (interval)"},
        {{6, 7, 0}, "INVALID_INTERVAL (interval)"},
        {{6, 7, -0.2}, "INVALID_INTERVAL (interval)"},
        {{kNaN, 7, 0.2}, "INVALID_INTERVAL (interval)"},
        {{6, kInf, 0.2}, "INVALID_INTERVAL (interval)"},
        {{6, 7, kNaN}, "INVALID_INTERVAL (interval)"},
        {{6, 7, kInf}, "INVALID_INTERVAL (interval)"},
    };
    for (const auto& c : cases) {
        auto r = Values(c.r);
        EXPECT_EQ(ErrText(r.err), c.err) << c.r.From << " " << c.r.To << " " << c.r.Step;
        EXPECT_TRUE(r.values.empty());
    }
}

TEST(BuildCO2Grid, DefaultTable) {
    auto r = BuildCO2Grid({6, 7.6, 0.2}, {1, 10, 1});
    ASSERT_FALSE(r.err);
    // Rows follow the KH axis and columns the pH axis, so Cells[k][p] belongs to KH[k] and PH[p].
    const CO2Grid& g = r.grid;
    ASSERT_EQ(g.PH.size(), 9u);
    ASSERT_EQ(g.KH.size(), 10u);
    ASSERT_EQ(g.Cells.size(), 10u);
    for (size_t k = 0; k < g.KH.size(); ++k) {
        ASSERT_EQ(g.Cells[k].size(), 9u);
        for (size_t p = 0; p < g.PH.size(); ++p) {
            // Each cell is exactly the single estimate at its KH and pH.
            EXPECT_EQ(g.Cells[k][p], CO2(g.KH[k], g.PH[p]).value) << g.KH[k] << " " << g.PH[p];
        }
    }
    // Index 3 on a KH axis starting at 1 is KH 4, and index 5 on a pH axis from 6 in steps of 0.2
    // is pH 7, giving 12. Cells[0][0] is 3 × 1 × 10 = 30.
    EXPECT_EQ(g.Cells[3][5], 12);  // KH 4, pH 7
    EXPECT_NEAR(g.Cells[0][0], 30, 1e-9);
}

TEST(BuildCO2Grid, RefusedGrids) {
    struct Case {
        Range ph, kh;
        std::string err;
    } cases[] = {
        {{7, 6, 0.2}, {0, -1, 1}, "INVALID_INTERVAL (interval)"},  // pH range first
        {{6, 7, 0.2}, {2, 1, 1}, "INVALID_INTERVAL (interval)"},
        {{4, 10, 0.06}, {1, 100, 1}, "TOO_MANY_CELLS (interval)"},  // 101 × 100
        {{4, 10, 0.06}, {0, 99, 1}, "TOO_MANY_CELLS (interval)"},   // size before domain
        {{6, 7, 0.2}, {0, 10, 1}, "INVALID_KH (kh)"},
        {{3, 7, 0.2}, {0, 10, 1}, "MODEL_OUT_OF_RANGE (ph)"},       // pH before KH
        {{6, 10.5, 0.5}, {1, 10, 1}, "MODEL_OUT_OF_RANGE (ph)"},
        {{6, 7, 0.2}, {1, 41, 1}, "MODEL_OUT_OF_RANGE (kh)"},
    };
    for (const auto& c : cases) {
        auto r = BuildCO2Grid(c.ph, c.kh);
        EXPECT_EQ(ErrText(r.err), c.err);
        EXPECT_TRUE(r.grid.PH.empty() && r.grid.KH.empty() && r.grid.Cells.empty());
    }
    // 100 × 100 is the largest table.
    auto largest = BuildCO2Grid({4, 9.94, 0.06}, {0.4, 40, 0.4});
    ASSERT_FALSE(largest.err);
    EXPECT_EQ(largest.grid.PH.size() * largest.grid.KH.size(), 10000u);
}

// Returns 0 below the band, 1 inside it with both ends included, and 2 above. NaN compares false
// both ways and so lands in band 1.
TEST(ClassifyCO2, GoodBandIncludesItsEnds) {
    EXPECT_EQ(ClassifyCO2(9.99, 10, 25), 0);
    EXPECT_EQ(ClassifyCO2(10, 10, 25), 1);
    EXPECT_EQ(ClassifyCO2(25, 10, 25), 1);
    EXPECT_EQ(ClassifyCO2(25.01, 10, 25), 2);
    EXPECT_EQ(ClassifyCO2(kNaN, 10, 25), 1);  // a value that is not a number is not flagged
}

TEST(CO2Model, SpecialArgumentsNeverGiveNonFiniteResults) {
    // Every pair of special doubles goes into every function, including as steps and interval
    // bounds. Errors are allowed; only non-finite values are not.
    for (double x : testing::SpecialValues()) {
        for (double y : testing::SpecialValues()) {
            EXPECT_TRUE(std::isfinite(CO2(x, y).value));
            EXPECT_TRUE(std::isfinite(TargetPH(x, y).value));
            for (const auto& r : {CO2Interval(x, y, 6, 7), CO2Interval(1, 2, x, y), CO2Interval(x, 4, y, 7)}) {
                EXPECT_TRUE(std::isfinite(r.lo) && std::isfinite(r.hi));
            }
            for (const auto& r : {Values({x, y, 1}), Values({0, x, y}), Values({x, x, y})}) {
                for (double v : r.values) EXPECT_TRUE(std::isfinite(v)) << x << " " << y;
            }
            auto g = BuildCO2Grid({x, y, 0.5}, {x, y, 1});
            for (const auto& row : g.grid.Cells) {
                for (double v : row) EXPECT_TRUE(std::isfinite(v));
            }
        }
    }
    // Huge axis values cannot be cleaned to nine decimals and stay as they are.
    auto huge = Values({1e300, 1e300, 1});
    ASSERT_FALSE(huge.err);
    EXPECT_THAT(huge.values, ElementsAre(1e300));
}

}  // namespace
}  // namespace tidewell::domain
