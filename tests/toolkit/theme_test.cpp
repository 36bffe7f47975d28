// The default theme answers every colour, face and size the toolkit asks.
#include <gtest/gtest.h>

#include "toolkit/theme.h"

namespace tidewell::toolkit {
namespace {

// Checks that DefaultTheme answers every lookup the toolkit makes. Each colour must be
// non-transparent and differ between the Light and Dark variants, with foreground luminance on the
// readable side of the background. Unknown colour names fall back to the foreground colour and
// unknown sizes to 0. Fonts come as four embedded faces, one for each combination of the two style
// flags, and icons are looked up by name.
TEST(DefaultTheme, AnswersEveryToolkitColourInBothVariants) {
    auto t = DefaultTheme();
    for (std::string_view name :
         {colors::Background, colors::Foreground, colors::ForegroundOnPrimary, colors::Placeholder, colors::Disabled,
          colors::DisabledButton, colors::InputBackground, colors::InputBorder, colors::Primary, colors::Focus,
          colors::Hover, colors::Pressed, colors::Selection, colors::Hyperlink, colors::HeaderBackground,
          colors::MenuBackground, colors::OverlayBackground, colors::Button, colors::Separator, colors::ScrollBar,
          colors::Shadow, colors::Error, colors::Warning, colors::Success}) {
        EXPECT_GT(t->Color(name, Variant::Light).A, 0) << name;
        EXPECT_NE(t->Color(name, Variant::Light), t->Color(name, Variant::Dark)) << name;
    }
    // Text stays readable: dark on light, light on dark.
    auto lum = [](RGBA c) { return 0.2126 * c.R + 0.7152 * c.G + 0.0722 * c.B; };
    // The weights are the Rec. 709 luma coefficients; only the ordering matters, so channels stay
    // on their 0–255 scale.
    EXPECT_LT(lum(t->Color(colors::Foreground, Variant::Light)), lum(t->Color(colors::Background, Variant::Light)));
    EXPECT_GT(lum(t->Color(colors::Foreground, Variant::Dark)), lum(t->Color(colors::Background, Variant::Dark)));
    // An unknown name yields the foreground colour rather than a zero colour, which the loop above
    // shows is never transparent.
    EXPECT_EQ(t->Color("noSuchColour", Variant::Dark), t->Color(colors::Foreground, Variant::Dark));
}

TEST(DefaultTheme, FourEmbeddedTrueTypeFaces) {
    auto t = DefaultTheme();
    std::string_view faces[] = {t->Font({}), t->Font({true, false}), t->Font({false, true}), t->Font({true, true})};
    for (int i = 0; i < 4; ++i) {
        // ASSERT ends the test at once, so a missing or tiny face is not sliced or compared
        // further.
        ASSERT_GT(faces[i].size(), 10000u) << i;
        EXPECT_EQ(faces[i].substr(0, 4), std::string_view("\0\1\0\0", 4)) << i;
        // Distinct data pointers show each flag set gets its own buffer, not one face returned for
        // several styles.
        for (int j = 0; j < i; ++j) EXPECT_NE(faces[i].data(), faces[j].data());
    }
}

TEST(DefaultTheme, SizesAndIcons) {
    auto t = DefaultTheme();
    EXPECT_EQ(t->Size(sizes::Text), 14);
    EXPECT_GT(t->Size(sizes::Padding), 0);
    EXPECT_GT(t->Size(sizes::InputRadius), 0);
    // Unknown sizes give 0, unlike unknown colours, which fall back to a real value.
    EXPECT_EQ(t->Size("noSuchSize"), 0);
    auto icon = t->Icon(icons::ContentRemove);
    EXPECT_EQ(icon.Name, "contentRemove");
    // Only the name is resolved; the image bytes are empty.
    EXPECT_TRUE(icon.Image.empty());
}

}  // namespace
}  // namespace tidewell::toolkit
