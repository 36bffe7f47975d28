/*
 * Checks the volume helpers: ToLiters and FromLiters convert between a unit and litres, and
 * NetVolume turns three tank dimensions into gross litres, then subtracts displaced litres and
 * adds extra litres to give net litres. Each returns a result whose error ErrText turns into one
 * comparable string. The last test runs the special values through all three and requires finite
 * numbers whether or not an error is reported.
 */
#include "domain/volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "domain/special_values.h"

namespace tidewell::domain {
namespace {

using testing::ErrText;
using testing::kNaN;
using testing::kInf;


// Each case converts one way and then back: 10 US gallons gives 37.85411784 L, and converting
// those litres back must give 10 again within 1e-9.
TEST(VolumeUnits, ToAndFromLitres) {
    struct Case {
        double value;
        VolumeUnit unit;
        double liters;
    } cases[] = {
        {10, units::US_GAL, 37.85411784},
        {1, units::IMPERIAL_GAL, 4.54609},
        {75.7, units::L, 75.7},
        {0, units::US_GAL, 0},
        {-2, units::L, -2},  // the value is not checked here; the tank model refuses it
    };
    for (const auto& c : cases) {
        auto to = ToLiters(c.value, c.unit);
        ASSERT_FALSE(to.err) << c.unit;
        EXPECT_NEAR(to.value, c.liters, 1e-9) << c.unit;
        auto from = FromLiters(c.liters, c.unit);
        ASSERT_FALSE(from.err) << c.unit;
        EXPECT_NEAR(from.value, c.value, 1e-9) << c.unit;
    }
    // Only one direction is checked here: 100 L divided by 4.54609 L per imperial gallon is about
    // 21.9969.
    EXPECT_NEAR(FromLiters(100, units::IMPERIAL_GAL).value, 21.997, 5e-4);
}

// Units are matched exactly, so "gal", "l" and the empty string all fail, and the unit is checked
// before the value: NaN with "gal" still reports the unit. A valid unit with a non-finite value,
// or one whose product overflows such as 1e308 imperial gallons, reports tank_l, and the value is
// 0 on every failure.
TEST(VolumeUnits, UnknownUnitAndValuesOutOfRange) {
    struct Case {
        double value;
        VolumeUnit unit;
        std::string err;
    } cases[] = {
        {10, "gal", "INVALID_VOLUME (unit)"},
        {10, "l", "INVALID_VOLUME (unit)"},
        {10, "", "INVALID_VOLUME (unit)"},
        {kNaN, "gal", "INVALID_VOLUME (unit)"},
        {kNaN, units::L, "INVALID_VOLUME (tank_l)"},
        {kInf, units::US_GAL, "INVALID_VOLUME (tank_l)"},
        {1e308, units::IMPERIAL_GAL, "INVALID_VOLUME (tank_l)"},
    };
    for (const auto& c : cases) {
        auto r = ToLiters(c.value, c.unit);
        EXPECT_EQ(ErrText(r.err), c.err) << c.value << " " << c.unit;
        EXPECT_EQ(r.value, 0);
    }
    EXPECT_EQ(ErrText(FromLiters(100, "gal").err), "INVALID_VOLUME (unit)");
    EXPECT_EQ(ErrText(FromLiters(-kInf, units::L).err), "INVALID_VOLUME (tank_l)");
}

// Gross is the product of the dimensions over 1000: 60×40×30 = 72000 gives 72 L, and net is 72 −
// 10 displaced + 5 extra = 67 L.
TEST(NetVolume, GrossAndNetLitres) {
    auto r = NetVolume(60, 40, 30, 10, 5);
    ASSERT_FALSE(r.err);
    EXPECT_DOUBLE_EQ(r.grossL, 72);
    EXPECT_DOUBLE_EQ(r.netL, 67);
    auto bare = NetVolume(100, 50, 50, 0, 0);
    EXPECT_DOUBLE_EQ(bare.netL, 250);
}

// Arguments are checked in the order length, width, height, displaced, extra, and only the first
// failure is reported. Displacing 80 of 72 L fails alone, but 8.5 L extra leaves 0.5 L.
// 1e200×1e200×30 overflows and is blamed on height, and a finite gross plus the largest double
// overflows at extra.
TEST(NetVolume, ChecksInOrder) {
    struct Case {
        double l, w, h, displaced, extra;
        std::string err;
    } cases[] = {
        {0, 0, 0, -1, -1, "INVALID_DIMENSION (length)"},
        {kNaN, 40, 30, 0, 0, "INVALID_DIMENSION (length)"},
        {60, -1, 0, -1, -1, "INVALID_DIMENSION (width)"},
        {60, 40, 0, -1, -1, "INVALID_DIMENSION (height)"},
        {60, 40, kInf, 0, 0, "INVALID_DIMENSION (height)"},
        {60, 40, 30, -1, -1, "INVALID_VOLUME (displaced)"},
        {60, 40, 30, kNaN, 0, "INVALID_VOLUME (displaced)"},
        {60, 40, 30, 0, -1, "INVALID_VOLUME (extra)"},
        {60, 40, 30, 80, 0, "INVALID_VOLUME (displaced)"},
        {60, 40, 30, 72, 0, "INVALID_VOLUME (displaced)"},  // nothing left is no volume
        {60, 40, 30, 80, 8.5, "ok"},                        // the filter's water makes up for it
        {1e200, 1e200, 30, 0, 0, "INVALID_DIMENSION (height)"},
        {1e100, 1e100, 1e100, 0, std::numeric_limits<double>::max(), "INVALID_VOLUME (extra)"},
    };
    for (const auto& c : cases) {
        auto r = NetVolume(c.l, c.w, c.h, c.displaced, c.extra);
        EXPECT_EQ(ErrText(r.err), c.err) << c.l << "×" << c.w << "×" << c.h << " −" << c.displaced << " +" << c.extra;
        if (r.err) {
            EXPECT_TRUE(r.grossL == 0 && r.netL == 0);
        }
    }
}

// Every special value, alone or paired with every other, goes through each unit and each argument
// slot of NetVolume, and the numbers must be finite even when an error is reported.
TEST(Volume, SpecialArgumentsNeverGiveNonFiniteResults) {
    for (double x : testing::SpecialValues()) {
        for (const VolumeUnit& u : {units::L, units::US_GAL, units::IMPERIAL_GAL}) {
            EXPECT_TRUE(std::isfinite(ToLiters(x, u).value));
            EXPECT_TRUE(std::isfinite(FromLiters(x, u).value));
        }
        for (double y : testing::SpecialValues()) {
            for (const auto& r : {NetVolume(x, y, 30, 0, 0), NetVolume(60, 40, x, y, 0), NetVolume(x, x, x, 0, y),
                                  NetVolume(60, 40, 30, x, y)}) {
                EXPECT_TRUE(std::isfinite(r.grossL) && std::isfinite(r.netL));
            }
        }
    }
}

}  // namespace
}  // namespace tidewell::domain
