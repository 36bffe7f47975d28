/*
 * Checks how palettes are chosen, how the styled theme maps colour names, and how the logo is
 * tinted, using the toolkit's headless driver and default theme. CurrentPalette is read after the
 * driver's variant is switched and its queued work drained. NewTheme is queried for each colour
 * name and drawn variant, and the answer is compared with DayPalette, NightPalette or the default
 * theme. TintLogo and Logo are compared pixel by pixel with the decoded logo resource, which
 * rawLogo decodes once and shares between tests.
 */
#include "ui/theme.h"

#include <gtest/gtest.h>

#include "resources.h"
#include "toolkit/testing.h"

namespace tidewell::ui {
namespace {

// A variant change counts only after DrainTasks runs the queued work, which the ASSERT confirms
// before System is read. Day and Night must give their fixed palettes whatever the toolkit variant
// is.
TEST(Current, SystemFollowsTheToolkitVariantAndFixedModesDoNot) {
    toolkit::Driver d;
    d.SetVariant(toolkit::Variant::Dark);
    d.DrainTasks();
    ASSERT_EQ(d.App().ThemeVariant(), toolkit::Variant::Dark);
    EXPECT_EQ(CurrentPalette(settings::ThemeMode::System), NightPalette());
    EXPECT_EQ(CurrentPalette(settings::ThemeMode::Day), DayPalette());
    EXPECT_EQ(CurrentPalette(settings::ThemeMode::Night), NightPalette());
    d.SetVariant(toolkit::Variant::Light);
    d.DrainTasks();
    EXPECT_EQ(CurrentPalette(settings::ThemeMode::System), DayPalette());
    EXPECT_EQ(CurrentPalette(settings::ThemeMode::Night), NightPalette());
}

TEST(AquaTheme, MapsTheStyledNamesToThePalette) {
    auto day = NewTheme(settings::ThemeMode::Day);
    auto system = NewTheme(settings::ThemeMode::System);
    // A pointer-to-member lets one table pair each styled name with the Palette field it must come
    // from. One field may back two names: menuBackground and overlayBackground both read
    // FieldsetBg.
    struct Case { const char* name; Color Palette::*field; };
    for (const Case& c : {Case{"background", &Palette::Bg}, Case{"foreground", &Palette::Fg},
                          Case{"placeholder", &Palette::Muted}, Case{"inputBackground", &Palette::InputBg},
                          Case{"inputBorder", &Palette::InputBorder}, Case{"primary", &Palette::Primary},
                          Case{"foregroundOnPrimary", &Palette::OnPrimary}, Case{"focus", &Palette::Focus},
                          Case{"hyperlink", &Palette::Legend}, Case{"selection", &Palette::ChipBg},
                          Case{"headerBackground", &Palette::TabBarBg}, Case{"menuBackground", &Palette::FieldsetBg},
                          Case{"overlayBackground", &Palette::FieldsetBg}, Case{"error", &Palette::ErrorFg},
                          Case{"separator", &Palette::Separator}, Case{"hover", &Palette::HoverBg},
                          Case{"warning", &Palette::WarningFg}, Case{"button", &Palette::ButtonBg}}) {
        // A Day theme ignores the drawn Dark variant. A System theme picks night for Dark and day
        // for Light.
        EXPECT_EQ(day->Color(c.name, toolkit::Variant::Dark), DayPalette().*c.field) << c.name;
        EXPECT_EQ(system->Color(c.name, toolkit::Variant::Dark), NightPalette().*c.field) << c.name;
        EXPECT_EQ(system->Color(c.name, toolkit::Variant::Light), DayPalette().*c.field) << c.name;
    }
}

// Unstyled names come from the default theme in the theme's own variant, not the drawn one. A
// Night theme asked for Light gives the default's Dark colour, and a Day theme asked for Dark
// gives its Light colour.
TEST(AquaTheme, LeavesOtherNamesToTheDefaultThemeInTheDrawnVariant) {
    auto def = toolkit::DefaultTheme();
    for (const char* name : {"shadow", "disabled", "scrollBar", "success"}) {
        EXPECT_EQ(NewTheme(settings::ThemeMode::Night)->Color(name, toolkit::Variant::Light), def->Color(name, toolkit::Variant::Dark))
            << name;
        EXPECT_EQ(NewTheme(settings::ThemeMode::Day)->Color(name, toolkit::Variant::Dark), def->Color(name, toolkit::Variant::Light))
            << name;
    }
    // Without this difference the two checks above could pass even if the variant were never
    // swapped, since both variants would give the same shadow.
    EXPECT_NE(def->Color("shadow", toolkit::Variant::Dark), def->Color("shadow", toolkit::Variant::Light));
}

TEST(AquaTheme, SquareEntryCornersAndDefaultSizesFontsAndIcons) {
    auto t = NewTheme(settings::ThemeMode::System);
    auto def = toolkit::DefaultTheme();
    // Entry and selection corners are forced square. The next check proves the default radius is
    // non-zero, so the zero really comes from this theme.
    EXPECT_EQ(t->Size("inputRadius"), 0);
    EXPECT_EQ(t->Size("selectionRadius"), 0);
    EXPECT_NE(def->Size("inputRadius"), 0);
    for (const char* name : {"padding", "text", "innerPadding", "scrollBar"}) EXPECT_EQ(t->Size(name), def->Size(name));
    EXPECT_EQ(t->Font({.Bold = true}).data(), def->Font({.Bold = true}).data());
    EXPECT_EQ(t->Icon("help").Name, def->Icon("help").Name);
}

const toolkit::ImageData& rawLogo() {
    // Decoded on the first call and kept in a static for the rest of the run, so both logo tests
    // compare against one image.
    static auto decoded = toolkit::DecodeImage(*resources::Find("images/logo.png"));
    return *decoded.Image;
}

TEST(TintLogo, UsesTheRedChannelAsMaskAndKeepsTransparency) {
    const auto& src = rawLogo();
    auto white = TintLogo(Hex("#ffffff"));
    auto black = TintLogo(Hex("#000000"));
    auto mint = TintLogo(Hex("#7ef0c0"));
    ASSERT_EQ(white->Width, src.Width);
    ASSERT_EQ(white->Height, src.Height);
    int opaque = 0, transparent = 0;
    // Pixels are four bytes each, so i steps one pixel at a time and i + 3 is that pixel's alpha.
    for (std::size_t i = 0; i < src.Pixels.size(); i += 4) {
        uint8_t e = src.Pixels[i], a = src.Pixels[i + 3];
        opaque += a == 255;
        transparent += a == 0;
        // Each tint channel is scaled by the source's red byte e over 255. White therefore copies
        // e into red and green, black gives 0, and alpha is copied unchanged.
        ASSERT_EQ(white->Pixels[i], e);
        ASSERT_EQ(white->Pixels[i + 1], e);
        ASSERT_EQ(white->Pixels[i + 3], a);
        ASSERT_EQ(black->Pixels[i], 0);
        ASSERT_EQ(black->Pixels[i + 2], 0);
        ASSERT_EQ(black->Pixels[i + 3], a);
        // Integer scaling: for e = 255 green is 255·0xf0/255 = 240 and blue is 192. For e = 128
        // green is 30720/255 = 120 after truncation.
        ASSERT_EQ(mint->Pixels[i + 1], e * 0xf0 / 255);
        ASSERT_EQ(mint->Pixels[i + 2], e * 0xc0 / 255);
    }
    // The logo really has a shape on a transparent ground.
    EXPECT_GT(opaque, 100);
    // The counts guard against a blank or fully opaque logo, where the per-pixel checks would
    // prove little.
    EXPECT_GT(transparent, 100);
}

TEST(Logo, IsScaledToTheHeightWithTheLogosProportions) {
    const auto& src = rawLogo();
    auto img = Logo(Hex("#ffffff"), 46);
    EXPECT_EQ(img->Fill(), toolkit::ImageFill::Contain);
    EXPECT_FLOAT_EQ(img->MinSize().Height, 46);
    // Width keeps the source's aspect ratio. A source twice as wide as it is tall gives a width of
    // 92 for height 46.
    EXPECT_FLOAT_EQ(img->MinSize().Width, 46.0f * src.Width / src.Height);
    // The shown image carries the same pixels as a plain tint of the same colour.
    EXPECT_EQ(img->Data()->Pixels, TintLogo(Hex("#ffffff"))->Pixels);
}

}  // namespace
}  // namespace tidewell::ui
