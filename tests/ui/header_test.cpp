/*
 * Tests for the window header. By day it is a horizontal linear gradient between the palette's
 * header colours, with the logo tinted in the header foreground and the subtitle in the subtitle
 * colour. By night a base rectangle carries a radial glow instead. Tapping the logo opens the
 * site's home page; when opening fails, a dialog shows the address and can copy it.
 */
#include <gtest/gtest.h>

#include "ui/app.h"
#include "ui/theme.h"
#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;

TEST_F(AppTest, DayHeaderIsALinearGradientWithTheTintedLogoAndSubtitle) {
    Start("en-GB", "day");
    // The header is the first object of the area above the tabs; every later search is limited to
    // it.
    auto h = Top()->Objects().at(0);
    const Palette& p = DayPalette();
    auto gradient = toolkit::Driver::Find<toolkit::LinearGradient>(h);
    ASSERT_TRUE(gradient);
    EXPECT_FALSE(gradient->Vertical());
    EXPECT_EQ(gradient->StartColor(), p.HeaderFrom);
    EXPECT_EQ(gradient->EndColor(), p.HeaderTo);
    EXPECT_FALSE(toolkit::Driver::Find<toolkit::RadialGradient>(h));
    auto logo = toolkit::Driver::Find<toolkit::Image>(h);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->MinSize().Height, 46);
    // The logo's pixels must equal a fresh tint in the day palette's header foreground, so an
    // untinted or wrongly tinted logo fails here.
    EXPECT_EQ(logo->Data()->Pixels, TintLogo(p.HeaderFg)->Pixels);
    auto subtitle = toolkit::Driver::Find<toolkit::CanvasText>(h, "Planted Aquarium Calculator");
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(subtitle->Color(), p.HeaderSub);
}

TEST_F(AppTest, NightHeaderGlowsFromTheTopEdge) {
    Start("hr-HR", "night");
    auto h = Top()->Objects().at(0);
    const Palette& p = NightPalette();
    // No linear gradient by night: the look comes from the rectangle filled with the end colour
    // plus the glow over it.
    EXPECT_FALSE(toolkit::Driver::Find<toolkit::LinearGradient>(h));
    auto base = toolkit::Driver::Find<toolkit::Rectangle>(h);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->FillColor(), p.HeaderTo);
    auto glow = toolkit::Driver::Find<toolkit::RadialGradient>(h);
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->StartColor(), p.HeaderFrom);
    EXPECT_EQ(glow->EndColor(), p.HeaderTo);
    // The glow's centre offsets are pinned exactly; these fixed values set where the glow starts.
    EXPECT_FLOAT_EQ(glow->CenterOffsetX(), -0.3f);
    EXPECT_FLOAT_EQ(glow->CenterOffsetY(), -0.5f);
    // The subtitle is the same English text in both languages.
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::CanvasText>(h, "Planted Aquarium Calculator"));
    auto padded = toolkit::Driver::Find<toolkit::Padded>(h);
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->Top(), 4);
    EXPECT_EQ(padded->Left(), 12);
}

TEST_F(AppTest, TheLogoOpensTheHomePageOrShowsItsAddress) {
    Start();
    auto logo = toolkit::Driver::Find<toolkit::Image>(Top());
    ASSERT_TRUE(logo);
    driver->Tap(*logo);
    EXPECT_EQ(driver->OpenedURLs(), std::vector<std::string>{testing::site("/")});
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    // From here, opening a link fails, so the next tap must fall back to the dialog instead of the
    // browser.
    driver->FailOpenURL("no browser");
    driver->Tap(*logo);
    auto dialog = driver->OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Title(), "Tidewell");
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(dialog->Content(), testing::site("/")));
    // Frames are drawn before the dialog's buttons are read; two are expected, and the first
    // copies the shown address to the clipboard.
    driver->Frame(3);
    ASSERT_EQ(toolkit::DialogButtons(*dialog).size(), 2u);
    ASSERT_TRUE(driver->Click(toolkit::DialogButtons(*dialog)[0]));
    EXPECT_EQ(driver->Clipboard(), testing::site("/"));
}

}  // namespace
}  // namespace tidewell::ui
