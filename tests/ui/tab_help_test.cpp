#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/tabs.h"
#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;

TEST_F(AppTest, HelpShowsTheGuideAddressOfTheLanguageAndOpensIt) {
    struct Case { const char* lang; std::string url; const char* button; };
    for (const Case& c : {Case{"en-GB", testing::site("/tidecalc_eng"), "Open help"},
                          Case{"hr-HR", testing::site("/tidecalc"), "Otvori pomoć"}}) {
        SCOPED_TRACE(c.lang);
        Start(c.lang);
        SelectTab("tab.help");
        auto link = toolkit::Driver::Find<toolkit::Hyperlink>(Page());
        ASSERT_TRUE(link);
        EXPECT_EQ(link->Text(), c.url);
        driver->Tap(*link);
        driver->Tap(*toolkit::Driver::Find<toolkit::Button>(Page(), c.button));
        EXPECT_EQ(driver->OpenedURLs(), (std::vector<std::string>{c.url, c.url}));
        TearDown();
    }
}

TEST_F(AppTest, HelpSitsInAFieldSetWithTheF1Note) {
    Start();
    SelectTab("tab.help");
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::CanvasText>(Page(), "User guide"));
    auto note = toolkit::Driver::Find<toolkit::Label>(Page(), "Press F1 anywhere in the program to open this page.");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->Style().Italic);
}

}  // namespace
}  // namespace tidewell::ui
