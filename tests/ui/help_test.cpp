#include "ui/help.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;

TEST(HelpURL, CroatianGuideOrTheEnglishOneForEveryOtherLanguage) {
    EXPECT_EQ(HelpURL("hr-HR"), testing::site("/tidecalc"));
    EXPECT_EQ(HelpURL("en-GB"), testing::site("/tidecalc_eng"));
    EXPECT_EQ(HelpURL("de-DE"), testing::site("/tidecalc_eng"));
}

TEST_F(AppTest, AGuideThatCannotOpenLeavesItsAddressOnScreen) {
    Start("hr-HR");
    driver->FailOpenURL("no browser");
    app->OpenHelp();
    auto dialog = driver->OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Title(), "Korisnički priručnik");
    EXPECT_EQ(dialog->Message(), "Preglednik se nije otvorio. Upišite adresu ručno:\n" + testing::site("/tidecalc"));
}

TEST_F(AppTest, TheLogoOpensTheHomePageOrShowsItsAddress) {
    Start();
    auto logo = toolkit::Driver::Find<toolkit::Image>(app->top);
    ASSERT_TRUE(logo);
    driver->Tap(*logo);
    EXPECT_EQ(driver->OpenedURLs(), std::vector<std::string>{testing::site("/")});
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    driver->FailOpenURL("no browser");
    driver->Tap(*logo);
    auto dialog = driver->OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Title(), "Tidewell");
    EXPECT_EQ(dialog->Message(), testing::site("/"));
}

}  // namespace
}  // namespace tidewell::ui
