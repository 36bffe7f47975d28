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
    p.Bg = hex("#eef1f0");
    p.Fg = hex("#1f2b2a");
    p.Muted = hex("#55706a");
    p.InputBg = hex("#ffffff");
    p.InputBorder = hex("#7d918c");
    p.InputFg = hex("#1f2b2a");
    p.Primary = hex("#1f7a5a");
    p.OnPrimary = hex("#ffffff");
    p.Accent = hex("#1f7a5a");
    p.Focus = tint(hex("#1f7a5a"), 0x40);
    p.HeaderFrom = hex("#14532d");
    p.HeaderTo = hex("#1f7a5a");
    p.HeaderFg = hex("#ffffff");
    p.HeaderSub = hex("#e2f1ea");
    p.FieldsetBg = hex("#f8faf9");
    p.FieldsetBorder = hex("#b9c6c3");
    p.Legend = hex("#1f6f52");
    p.ResultBg = hex("#ffffff");
    p.ResultBorder = hex("#1f7a5a");
    p.ResultLabel = hex("#55706a");
    p.BigNumber = hex("#14532d");
    p.ChipBg = hex("#e2f1ea");
    p.ChipFg = hex("#14532d");
    p.ChipBorder = hex("#b6dcc9");
    p.TabBarBg = hex("#e1e8e6");
    p.ErrorFg = hex("#b3261e");
    p.Separator = hex("#d5dcda");
    p.HoverBg = hex("#dfe8e5");
    p.WarningFg = hex("#8a5300");
    p.ButtonBg = hex("#d9dfdd");
    return p;
}

Palette makeNight() {
    Palette p;
    p.Bg = hex("#0d1b1e");
    p.Fg = hex("#d6e6e2");
    p.Muted = hex("#8fb3aa");
    p.InputBg = hex("#0a1517");
    p.InputBorder = hex("#4f7f75");
    p.InputFg = hex("#e6f5f1");
    p.Primary = hex("#7ef0c0");
    p.OnPrimary = hex("#0a1517");
    p.Accent = hex("#7ef0c0");
    p.Focus = tint(hex("#7ef0c0"), 0x30);
    p.HeaderFrom = hex("#1d5a4a");
    p.HeaderTo = hex("#0d1b1e");
    p.HeaderFg = hex("#7ef0c0");
    p.HeaderSub = hex("#a9cbc2");
    p.FieldsetBg = hex("#11262a");
    p.FieldsetBorder = hex("#23413c");
    p.Legend = hex("#7ef0c0");
    p.ResultBg = hex("#0a1517");
    p.ResultBorder = hex("#23413c");
    p.ResultLabel = hex("#8fb3aa");
    p.BigNumber = hex("#7ef0c0");
    p.ChipBg = hex("#143a33");
    p.ChipFg = hex("#9ff5d2");
    p.ChipBorder = hex("#23685a");
    p.TabBarBg = hex("#08110f");
    p.ErrorFg = hex("#ff8a80");
    p.Separator = hex("#23413c");
    p.HoverBg = hex("#163236");
    p.WarningFg = hex("#ffcc66");
    p.ButtonBg = hex("#22403f");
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

Color hex(std::string_view text) {
    return Color{hexByte(text, 1), hexByte(text, 3), hexByte(text, 5), 0xff};
}

Color tint(Color c, uint8_t alpha) {
    c.A = alpha;
    return c;
}

double channel(uint8_t value) {
    double v = value / 255.0;
    if (v <= 0.04045) return v / 12.92;
    return std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(Color c) {
    return 0.2126 * channel(c.R) + 0.7152 * channel(c.G) + 0.0722 * channel(c.B);
}

double Contrast(Color a, Color b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color TextOn(Color background) {
    const Color dark{16, 24, 24, 0xff};
    const Color white{0xff, 0xff, 0xff, 0xff};
    if (Contrast(dark, background) >= Contrast(white, background)) return dark;
    return white;
}

}  // namespace tidewell::ui
