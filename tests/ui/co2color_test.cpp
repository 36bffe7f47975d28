#include "ui/co2color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "settings/file_choices.h"

namespace tidewell::ui {
namespace {

constexpr double lo = 10, hi = 25;

TEST(Hue, HitsEachAnchorOfTheRamp) {
    struct Case {
        double value, hue;
    };
    for (const Case& c : {Case{lo, 150}, Case{std::sqrt(lo * hi), 120}, Case{hi, 55}, Case{4 * hi, 0},
                          Case{40 * hi, 0}, Case{lo / 4, 205}, Case{lo / 40, 205}, Case{0, 205}, Case{-3, 205}}) {
        EXPECT_NEAR(Hue(c.value, lo, hi), c.hue, 1e-9) << c.value;
    }
}

TEST(Hue, InterpolatesOnTheLogarithmBetweenAnchors) {
    // Halfway in ln between lo and √(lo·hi), and between hi and 4·hi.
    EXPECT_NEAR(Hue(std::sqrt(lo * std::sqrt(lo * hi)), lo, hi), 135, 1e-9);
    EXPECT_NEAR(Hue(2 * hi, lo, hi), 27.5, 1e-9);
    // Halfway between lo/4 and lo: 177.5, whatever the band.
    EXPECT_NEAR(Hue(lo / 2, lo, hi), 177.5, 1e-9);
    EXPECT_NEAR(Hue(7.5, 15, 30), 177.5, 1e-9);
}

// The ramp falls steadily from blue to red with no jump anywhere.
TEST(Hue, FallsWithoutJumpsAcrossTheWholeScale) {
    double prev = Hue(lo / 8, lo, hi);
    for (double v = lo / 8; v < 8 * hi; v *= 1.01) {
        double h = Hue(v, lo, hi);
        EXPECT_LE(h, prev + 1e-9) << v;
        EXPECT_LT(prev - h, 2) << v;
        prev = h;
    }
}

TEST(Hsl, ConvertsTheStandardWayAndRoundsHalvesUp) {
    struct Case {
        double h, s, l;
        const char* want;
    };
    for (const Case& c : {Case{0, 1, 0.5, "#ff0000"}, Case{60, 1, 0.5, "#ffff00"}, Case{120, 1, 0.25, "#008000"},
                          Case{180, 1, 0.5, "#00ffff"}, Case{210, 1, 0.5, "#0080ff"}, Case{300, 1, 0.5, "#ff00ff"},
                          Case{480, 1, 0.25, "#008000"}, Case{0, 0, 1, "#ffffff"}, Case{200, 0.3, 0, "#000000"},
                          // A band colour of the day ramp: hue 120, s 0.62, l 0.62.
                          Case{120, 0.62, 0.62, "#62da62"}}) {
        EXPECT_EQ(HSL(c.h, c.s, c.l), Hex(c.want)) << c.h << " " << c.s << " " << c.l;
    }
}

TEST(CellColor, ThreeModeHasFixedColoursAndTheBoundsAreInTheBand) {
    const Color blue = Hex("#0080ff"), green = Hex("#008000"), red = Hex("#ff0000");
    struct Case {
        double value;
        Color want;
    };
    for (bool dark : {false, true}) {
        for (const Case& c : {Case{lo, green}, Case{hi, green}, Case{15, green}, Case{9.99, blue}, Case{0, blue},
                              Case{25.01, red}, Case{1000, red},
                              Case{std::numeric_limits<double>::quiet_NaN(), green}}) {
            EXPECT_EQ(CellColor(settings::TableColors::Three, dark, c.value, lo, hi), c.want) << c.value << " dark " << dark;
        }
    }
}

TEST(CellColor, TheGradientMarksTheBandAgainstItsNeighbours) {
    // By day the band is darker and more saturated than just outside it; by
    // night it is lighter.
    for (double edge : {lo, hi}) {
        const double outside = edge == lo ? lo * 0.999 : hi * 1.001;
        EXPECT_LT(Luminance(CellColor(settings::TableColors::Gradient, false, edge, lo, hi)),
                  Luminance(CellColor(settings::TableColors::Gradient, false, outside, lo, hi)))
            << edge;
        EXPECT_GT(Luminance(CellColor(settings::TableColors::Gradient, true, edge, lo, hi)),
                  Luminance(CellColor(settings::TableColors::Gradient, true, outside, lo, hi)))
            << edge;
    }
    // Each scheme's band and surroundings: hue 120 by day in the band, hue
    // 150 by night at its lower bound, hue 0 at 4·hi outside it.
    const Color mid = CellColor(settings::TableColors::Gradient, false, std::sqrt(lo * hi), lo, hi);
    EXPECT_EQ(mid, Hex("#62da62"));
    EXPECT_EQ(CellColor(settings::TableColors::Gradient, true, lo, lo, hi), Hex("#2d7652"));
    EXPECT_EQ(CellColor(settings::TableColors::Gradient, false, 4 * hi, lo, hi), Hex("#e19898"));
    EXPECT_EQ(CellColor(settings::TableColors::Gradient, true, 4 * hi, lo, hi), Hex("#532828"));
    // Far below the band blue, far above red.
    const Color low = CellColor(settings::TableColors::Gradient, false, 1, lo, hi);
    EXPECT_GT(low.B, low.R);
    EXPECT_GT(low.B, low.G);
    const Color high = CellColor(settings::TableColors::Gradient, false, 500, lo, hi);
    EXPECT_GT(high.R, high.G);
    EXPECT_GT(high.R, high.B);
}

TEST(CellColor, AnyModeOtherThanThreeIsTheGradient) {
    for (const char* mode : {"", "Three", "three ", "rainbow"}) {
        for (bool dark : {false, true}) {
            for (double v : {2.0, 12.0, 40.0}) {
                EXPECT_EQ(CellColor(settings::testutil::ColorsRead(mode), dark, v, lo, hi), CellColor(settings::TableColors::Gradient, dark, v, lo, hi)) << mode;
            }
        }
    }
    EXPECT_NE(CellColor(settings::TableColors::Gradient, false, 12, lo, hi), CellColor(settings::TableColors::Three, false, 12, lo, hi));
}

}  // namespace
}  // namespace tidewell::ui
