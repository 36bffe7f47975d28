// The two colour schemes and the colour arithmetic used by the theme and pages.
#include "ui/palette.h"

#include <algorithm>
#include <cmath>

namespace tidewell::ui {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

uint8_t hexByte(std::string_view text, std::size_t at) {
    int hi = at < text.size() ? hexDigit(text[at]) : 0;
    int lo = at + 1 < text.size() ? hexDigit(text[at + 1]) : 0;
    return static_cast<uint8_t>(hi * 16 + lo);
}

Palette makeDay() {
    Palette p;
    p.Bg = Hex("#eef1f0");
    p.Fg = Hex("#1f2b2a");
    p.Muted = Hex("#55706a");
    p.InputBg = Hex("#ffffff");
    p.InputBorder = Hex("#7d918c");
    p.InputFg = Hex("#1f2b2a");
    p.Primary = Hex("#1f7a5a");
    p.OnPrimary = Hex("#ffffff");
    p.Accent = Hex("#1f7a5a");
    p.Focus = Tint(Hex("#1f7a5a"), 0x40);
    p.HeaderFrom = Hex("#14532d");
    p.HeaderTo = Hex("#1f7a5a");
    p.HeaderFg = Hex("#ffffff");
    p.HeaderSub = Hex("#e2f1ea");
    p.FieldsetBg = Hex("#f8faf9");
    p.FieldsetBorder = Hex("#b9c6c3");
    p.Legend = Hex("#1f6f52");
    p.ResultBg = Hex("#ffffff");
    p.ResultBorder = Hex("#1f7a5a");
    p.ResultLabel = Hex("#55706a");
    p.BigNumber = Hex("#14532d");
    p.ChipBg = Hex("#e2f1ea");
    p.ChipFg = Hex("#14532d");
    p.ChipBorder = Hex("#b6dcc9");
    p.TabBarBg = Hex("#e1e8e6");
    p.ErrorFg = Hex("#b3261e");
    p.Separator = Hex("#d5dcda");
    p.HoverBg = Hex("#dfe8e5");
    p.WarningFg = Hex("#8a5300");
    p.ButtonBg = Hex("#d9dfdd");
    return p;
}

Palette makeNight() {
    Palette p;
    p.Bg = Hex("#0d1b1e");
    p.Fg = Hex("#d6e6e2");
    p.Muted = Hex("#8fb3aa");
    p.InputBg = Hex("#0a1517");
    p.InputBorder = Hex("#4f7f75");
    p.InputFg = Hex("#e6f5f1");
    p.Primary = Hex("#7ef0c0");
    p.OnPrimary = Hex("#0a1517");
    p.Accent = Hex("#7ef0c0");
    p.Focus = Tint(Hex("#7ef0c0"), 0x30);
    p.HeaderFrom = Hex("#1d5a4a");
    p.HeaderTo = Hex("#0d1b1e");
    p.HeaderFg = Hex("#7ef0c0");
    p.HeaderSub = Hex("#a9cbc2");
    p.FieldsetBg = Hex("#11262a");
    p.FieldsetBorder = Hex("#23413c");
    p.Legend = Hex("#7ef0c0");
    p.ResultBg = Hex("#0a1517");
    p.ResultBorder = Hex("#23413c");
    p.ResultLabel = Hex("#8fb3aa");
    p.BigNumber = Hex("#7ef0c0");
    p.ChipBg = Hex("#143a33");
    p.ChipFg = Hex("#9ff5d2");
    p.ChipBorder = Hex("#23685a");
    p.TabBarBg = Hex("#08110f");
    p.ErrorFg = Hex("#ff8a80");
    p.Separator = Hex("#23413c");
    p.HoverBg = Hex("#163236");
    p.WarningFg = Hex("#ffcc66");
    p.ButtonBg = Hex("#22403f");
    return p;
}

}  // namespace

const Palette& DayPalette() {
    static const Palette p = makeDay();
    return p;
}

const Palette& NightPalette() {
    static const Palette p = makeNight();
    return p;
}

const Palette& PaletteFor(ThemeMode mode, Variant variant) {
    if (mode == ThemeMode::Day) return DayPalette();
    if (mode == ThemeMode::Night) return NightPalette();
    return variant == Variant::Dark ? NightPalette() : DayPalette();
}

Color Hex(std::string_view text) {
    return Color{hexByte(text, 1), hexByte(text, 3), hexByte(text, 5), 0xff};
}

Color Tint(Color c, uint8_t alpha) {
    c.A = alpha;
    return c;
}

double Channel(uint8_t value) {
    double v = value / 255.0;
    if (v <= 0.04045) return v / 12.92;
    return std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(Color c) {
    return 0.2126 * Channel(c.R) + 0.7152 * Channel(c.G) + 0.0722 * Channel(c.B);
}

double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color TextOn(Color background) {
    const Color dark{16, 24, 24, 0xff};
    const Color white{0xff, 0xff, 0xff, 0xff};
    if (Contrast(dark, background) >= Contrast(white, background)) return dark;
    return white;
}

}  // namespace tidewell::ui
