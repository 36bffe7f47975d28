/*
 * Checks that switching the language through the language service keeps the help page selected and
 * rebuilds the tab bar in the new language. It also checks that the catalogue switches and that
 * the settings are saved once with that language.
 */
#include "ui/language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;
using ::testing::ElementsAre;

TEST_F(AppTest, LanguageChangeKeepsThePageRebuildsInTheNewLanguageAndSaves) {
    Start();
    SelectTab("tab.help");
    auto oldTabs = Tabs();
    app->Services().language.Set("hr-HR");
    EXPECT_NE(Tabs(), oldTabs);
    EXPECT_EQ(SelectedPage(), app->PageIndex("tab.help"));
    auto titles = TabTitles();
    ASSERT_GE(titles.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(titles.end() - 3, titles.end()),
                ElementsAre("O programu", "Korisne poveznice", "Pomoć"));
    EXPECT_EQ(Cat().Lang(), "hr-HR");
    // Exactly one save is recorded, so rebuilding the pages after the switch adds no save of its
    // own.
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves.back().Language, "hr-HR");
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Hyperlink>(Page(), "")->URL() == testing::site("/tidecalc"));
}

}  // namespace
}  // namespace tidewell::ui
