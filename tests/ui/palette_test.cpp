#include "ui/palette.h"

#include <gtest/gtest.h>

#include <cmath>

#include "settings/file_choices.h"

namespace tidewell::ui {
namespace {

TEST(Hex, ReadsBothLetterCasesAndTreatsOtherCharactersAsZero) {
    EXPECT_EQ(Hex("#1F7A5A"), Hex("#1f7a5a"));
    EXPECT_EQ(Hex("#1f7a5a"), (Color{0x1f, 0x7a, 0x5a, 0xff}));
    EXPECT_EQ(Hex("#zz00ff"), (Color{0, 0, 0xff, 0xff}));
}

TEST(Contrast, FollowsTheRelativeLuminanceDefinition) {
    const Color white = Hex("#ffffff"), black = Hex("#000000");
    EXPECT_DOUBLE_EQ(Contrast(white, black), 21.0);
    EXPECT_DOUBLE_EQ(Contrast(black, white), 21.0);
    EXPECT_DOUBLE_EQ(Contrast(Hex("#1f7a5a"), Hex("#1f7a5a")), 1.0);
    // Mid grey #777777: luminance 0.184; contrast with white 4.48.
    EXPECT_NEAR(Contrast(white, Hex("#777777")), 4.48, 0.01);
    // Alpha plays no part.
    EXPECT_DOUBLE_EQ(Luminance(Tint(Hex("#7ef0c0"), 0x30)), Luminance(Hex("#7ef0c0")));
}

TEST(TextOn, PicksTheMoreReadableOfDarkAndWhite) {
    const Color dark{16, 24, 24, 0xff}, white{0xff, 0xff, 0xff, 0xff};
    struct Case { const char* bg; Color want; };
    for (const Case& c : {Case{"#ffffff", dark}, Case{"#000000", white}, Case{"#7ef0c0", dark},
                          Case{"#1f7a5a", white}, Case{"#14532d", white}, Case{"#e2f1ea", dark}}) {
        EXPECT_EQ(TextOn(Hex(c.bg)), c.want) << c.bg;
    }
}

TEST(PaletteFor, FixedModesIgnoreTheVariantAndSystemFollowsIt) {
    EXPECT_EQ(PaletteFor(settings::ThemeMode::Day, Variant::Dark), DayPalette());
    EXPECT_EQ(PaletteFor(settings::ThemeMode::Night, Variant::Light), NightPalette());
    EXPECT_EQ(PaletteFor(settings::ThemeMode::System, Variant::Dark), NightPalette());
    EXPECT_EQ(PaletteFor(settings::ThemeMode::System, Variant::Light), DayPalette());
    EXPECT_EQ(PaletteFor(settings::testutil::ThemeRead("anything"), Variant::Dark), NightPalette());
    EXPECT_FALSE(DayPalette() == NightPalette());
}

TEST(Palettes, HoldTheDocumentedColours) {
    const Palette& d = DayPalette();
    const Palette& n = NightPalette();
    EXPECT_EQ(d.Bg, Hex("#eef1f0"));
    EXPECT_EQ(n.Bg, Hex("#0d1b1e"));
    EXPECT_EQ(d.Focus, (Color{0x14, 0x53, 0x2d, 0x20}));
    EXPECT_EQ(n.Focus, (Color{0x7e, 0xf0, 0xc0, 0x30}));
    EXPECT_EQ(d.ButtonBg, Hex("#d9dfdd"));
    EXPECT_EQ(n.ButtonBg, Hex("#22403f"));
    EXPECT_EQ(n.TabBarBg, Hex("#08110f"));
}

// Every colour but the focus ring is opaque, and body text stays readable on
// the background and on input and result fields in both schemes.
TEST(Palettes, AreOpaqueAndReadable) {
    static_assert(sizeof(Palette) == 30 * sizeof(Color));
    for (const Palette* p : {&DayPalette(), &NightPalette()}) {
        const Color* c = &p->Bg;
        for (int i = 0; i < 30; ++i) {
            if (&c[i] == &p->Focus) continue;
            EXPECT_EQ(c[i].A, 0xff) << "colour " << i;
        }
        EXPECT_LT(p->Focus.A, 0xff);
        EXPECT_GE(Contrast(p->Fg, p->Bg), 7.0);
        EXPECT_GE(Contrast(p->Fg, p->InputBg), 7.0);
        EXPECT_GE(Contrast(p->ErrorFg, p->Bg), 4.5);
        EXPECT_GE(Contrast(p->Legend, p->FieldsetBg), 4.5);
        EXPECT_GE(Contrast(p->Muted, p->Bg), 4.5);
    }
}

// The colour of a translucent colour laid over an opaque one.
Color Over(Color top, Color below) {
    const double a = top.A / 255.0;
    auto mix = [a](uint8_t t, uint8_t b) { return static_cast<uint8_t>(std::lround(t * a + b * (1 - a))); };
    return {mix(top.R, below.R), mix(top.G, below.G), mix(top.B, below.B), 0xff};
}

// WCAG 2.1 AA in both schemes: the focus mark (its opaque line against the
// tint it frames and against the surface around it) at least 3:1 on every
// surface a control sits on; a focused link's text at least 4.5:1 on the
// tint; placeholder texts (the "unknown" of empty entries, hints) at least
// 4.5:1 on the entry and on the page's surfaces.
TEST(Palettes, FocusMarksAndPlaceholdersMeetTheContrastMinimums) {
    struct Surface {
        const char* name;
        Color Palette::*field;
    };
    const Surface surfaces[] = {{"Bg", &Palette::Bg},         {"FieldsetBg", &Palette::FieldsetBg},
                                {"InputBg", &Palette::InputBg}, {"TabBarBg", &Palette::TabBarBg},
                                {"ButtonBg", &Palette::ButtonBg}, {"ChipBg", &Palette::ChipBg},
                                {"HoverBg", &Palette::HoverBg},   {"ResultBg", &Palette::ResultBg}};
    for (const Palette* p : {&DayPalette(), &NightPalette()}) {
        SCOPED_TRACE(p == &DayPalette() ? "day" : "night");
        const Color line = Tint(p->Focus, 0xff);
        for (const Surface& s : surfaces) {
            SCOPED_TRACE(s.name);
            const Color surface = p->*s.field;
            const Color tint = Over(p->Focus, surface);
            EXPECT_GE(Contrast(line, tint), 3.0);
            EXPECT_GE(Contrast(line, surface), 3.0);
        }
        EXPECT_GE(Contrast(p->Legend, Over(p->Focus, p->FieldsetBg)), 4.5);
        for (Color Palette::*under : {&Palette::InputBg, &Palette::Bg, &Palette::FieldsetBg, &Palette::ResultBg})
            EXPECT_GE(Contrast(p->Muted, p->*under), 4.5);
    }
}

}  // namespace
}  // namespace tidewell::ui
