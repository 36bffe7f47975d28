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

// The browser fails to start, or its launcher starts and gives up a moment
// later (the event thread does not wait for it): either way the address is
// shown, the second time once the failure reaches the event thread.
TEST_F(AppTest, AGuideThatCannotOpenLeavesItsAddressOnScreen) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "launcher gives up later" : "launcher does not start");
        Start("hr-HR");
        FailBrowser(late);
        app->Services().dialogs.OpenHelp();
        if (late) {
            EXPECT_EQ(driver->OpenDialog(), nullptr);
            Drain();
        }
        auto dialog = driver->OpenDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Title(), "Korisnički priručnik");
        EXPECT_EQ(dialog->Message(), "Preglednik se nije otvorio. Upišite adresu ručno:\n" + testing::site("/tidecalc"));
        TearDown();
    }
}

TEST_F(AppTest, TheLogoOpensTheHomePageOrShowsItsAddress) {
    Start();
    auto logo = toolkit::Driver::Find<toolkit::Image>(Top());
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
