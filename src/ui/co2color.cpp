// The CO2 table's cell colours: hue ramp, HSL conversion and the choice
// between the ramp and three flat colours.
#include "ui/co2color.h"

#include <array>
#include <cmath>

#include "domain/co2.h"

namespace tidewell::ui {

namespace {

// Rounds halves away from zero into a channel.
uint8_t channelOf(double v) {
    // Clamped after rounding, so out-of-range inputs saturate: 0.5 gives 127.5, rounded to 128,
    // and 1.2 gives 255.
    double r = std::round(v * 255);
    if (r < 0) r = 0;
    if (r > 255) r = 255;
    return static_cast<uint8_t>(r);
}

}  // namespace

double Hue(double value, double lo, double hi) {
    // Handled before the logarithm, whose result at zero or below would not place the value on the
    // ramp.
    if (value <= 0) return 205;
    struct Anchor {
        double x, h;
    };
    // With lo 10 and hi 40, the anchors lie at ln 2.5, ln 10, ln 20, ln 40 and ln 160, so a value
    // of 15 falls between ln 10 and ln 20 at fraction ln1.5/ln2 ≈ 0.585, giving 150 − 0.585·30 ≈
    // 132.5.
    const std::array<Anchor, 5> anchors{{{std::log(lo / 4), 205},
                                         {std::log(lo), 150},
                                         {std::log(std::sqrt(lo * hi)), 120},
                                         {std::log(hi), 55},
                                         {std::log(4 * hi), 0}}};
    const double x = std::log(value);
    if (x <= anchors[0].x) return anchors[0].h;
    for (std::size_t i = 1; i < anchors.size(); ++i) {
        const Anchor& a = anchors[i - 1];
        const Anchor& b = anchors[i];
        if (b.x >= x) return a.h + (x - a.x) * (b.h - a.h) / (b.x - a.x);
    }
    return anchors.back().h;
}

Color HSL(double h, double s, double l) {
    // fmod keeps the sign of h, so a negative hue is wrapped by adding 360: −30 becomes 330, which
    // lands in the last sector.
    double hp = std::fmod(h, 360.0);
    if (hp < 0) hp += 360;
    hp /= 60;
    // Chroma, second component and offset: at h 120, s 0.62, l 0.62, c is 0.4712, x is 0, m is
    // 0.3844, giving channels 98, 218, 98.
    const double c = s * (1 - std::abs(2 * l - 1));
    const double x = c * (1 - std::abs(std::fmod(hp, 2.0) - 1));
    const double m = l - c / 2;
    double r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = c, g = x;
    } else if (hp < 2) {
        r = x, g = c;
    } else if (hp < 3) {
        g = c, b = x;
    } else if (hp < 4) {
        g = x, b = c;
    } else if (hp < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    return Color{channelOf(r + m), channelOf(g + m), channelOf(b + m), 255};
}

Color CellColor(settings::TableColors mode, bool dark, double value, double lo, double hi) {
    // A value that is not a number compares false both ways and so counts as
    // within the band.
    const int64_t band = domain::ClassifyCO2(value, lo, hi);
    const bool within = band == 1;
    // Band 0 is blue, band 1 green, and any other band red.
    if (mode == settings::TableColors::Three) {
        if (band == 0) return Hex("#0080ff");
        if (within) return Hex("#008000");
        return Hex("#ff0000");
    }
    const double hue = Hue(value, lo, hi);
    // The within-band colour is darker than its surroundings by night scheme values (0.32 against
    // 0.24 lightness, the band lighter) and by day (0.62 against 0.74, the band darker).
    if (dark) return within ? HSL(hue, 0.45, 0.32) : HSL(hue, 0.35, 0.24);
    return within ? HSL(hue, 0.62, 0.62) : HSL(hue, 0.55, 0.74);
}

CO2Look LookOfCO2(const settings::CO2Settings& co2, bool dark, double value) {
    CO2Look look;
    // Band and fill come from the same GoodMin and GoodMax, so bold text and the green colours
    // always agree.
    look.band = domain::ClassifyCO2(value, co2.GoodMin, co2.GoodMax);
    look.fill = CellColor(co2.Colors, dark, value, co2.GoodMin, co2.GoodMax);
    look.text = TextOn(look.fill);
    look.bold = look.band == 1;
    return look;
}

const char* CO2StatusKey(int64_t band) {
    switch (band) {
        case 0: return "co2.below";
        case 1: return "co2.within";
        // Every band other than 0 and 1 maps to above.
        default: return "co2.above";
    }
}

}  // namespace tidewell::ui
