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

// Every colour of the two schemes but the focus ring: day, night.
struct SchemeColor {
    Color Palette::*field;
    std::string_view day, night;
};
constexpr SchemeColor kSchemes[] = {
    {&Palette::Bg, "#eef1f0", "#0d1b1e"},
    {&Palette::Fg, "#1f2b2a", "#d6e6e2"},
    {&Palette::Muted, "#55706a", "#8fb3aa"},
    {&Palette::InputBg, "#ffffff", "#0a1517"},
    {&Palette::InputBorder, "#7d918c", "#4f7f75"},
    {&Palette::InputFg, "#1f2b2a", "#e6f5f1"},
    {&Palette::Primary, "#1f7a5a", "#7ef0c0"},
    {&Palette::OnPrimary, "#ffffff", "#0a1517"},
    {&Palette::Accent, "#1f7a5a", "#7ef0c0"},
    {&Palette::HeaderFrom, "#14532d", "#1d5a4a"},
    {&Palette::HeaderTo, "#1f7a5a", "#0d1b1e"},
    {&Palette::HeaderFg, "#ffffff", "#7ef0c0"},
    {&Palette::HeaderSub, "#e2f1ea", "#a9cbc2"},
    {&Palette::FieldsetBg, "#f8faf9", "#11262a"},
    {&Palette::FieldsetBorder, "#b9c6c3", "#23413c"},
    {&Palette::Legend, "#1f6f52", "#7ef0c0"},
    {&Palette::ResultBg, "#ffffff", "#0a1517"},
    {&Palette::ResultBorder, "#1f7a5a", "#23413c"},
    {&Palette::ResultLabel, "#55706a", "#8fb3aa"},
    {&Palette::BigNumber, "#14532d", "#7ef0c0"},
    {&Palette::ChipBg, "#e2f1ea", "#143a33"},
    {&Palette::ChipFg, "#14532d", "#9ff5d2"},
    {&Palette::ChipBorder, "#b6dcc9", "#23685a"},
    {&Palette::TabBarBg, "#e1e8e6", "#08110f"},
    {&Palette::ErrorFg, "#b3261e", "#ff8a80"},
    {&Palette::Separator, "#d5dcda", "#23413c"},
    {&Palette::HoverBg, "#dfe8e5", "#163236"},
    {&Palette::WarningFg, "#8a5300", "#ffcc66"},
    {&Palette::ButtonBg, "#d9dfdd", "#22403f"},
};

Palette makeScheme(bool night) {
    Palette p;
    for (const SchemeColor& c : kSchemes) p.*c.field = Hex(night ? c.night : c.day);
    // The focus ring: by day a green darker than the primary one, so that
    // the opaque line stands at least 3:1 against the tint it frames and
    // against every surface a control sits on, and light enough that a
    // focused link stays readable; by night the primary colour.
    p.Focus = night ? Tint(p.Primary, 0x30) : Tint(Hex("#14532d"), 0x20);
    return p;
}

}  // namespace

const Palette& DayPalette() {
    static const Palette p = makeScheme(false);
    return p;
}

const Palette& NightPalette() {
    static const Palette p = makeScheme(true);
    return p;
}

const Palette& PaletteFor(ThemeMode mode, Variant variant) {
    if (mode == ThemeMode::Day) return DayPalette();
    if (mode == ThemeMode::Night) return NightPalette();
    return variant == Variant::Dark ? NightPalette() : DayPalette();
}

Color Hex(std::string_view text) { return Color{hexByte(text, 1), hexByte(text, 3), hexByte(text, 5), 0xff}; }

Color Tint(Color c, uint8_t alpha) {
    c.A = alpha;
    return c;
}

double Channel(uint8_t value) {
    double v = value / 255.0;
    if (v <= 0.04045) return v / 12.92;
    return std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(Color c) { return 0.2126 * Channel(c.R) + 0.7152 * Channel(c.G) + 0.0722 * Channel(c.B); }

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
