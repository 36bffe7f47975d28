/*
 * Checks the links page: three bold site links whose taps hand their addresses to the browser, and
 * what happens when the browser cannot be opened, at once or later: a Croatian dialog offering the
 * address to copy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/tabs.h"
#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;

TEST_F(AppTest, LinksListTheSitePagesWithTheSameQuery) {
    Start();
    SelectTab("tab.links");
    auto links = toolkit::Driver::FindAll<toolkit::Hyperlink>(Page());
    // Exactly three links, compared by position below, so their order on the page is checked too.
    ASSERT_EQ(links.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"Tidewell", testing::site("/")},
        {"Aquascape and planted aquariums", testing::site("/slatkovodna-akvaristika/aquascape")},
        {"Forum", testing::site("/forum/")},
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(links[i]->Text(), want[i].first);
        EXPECT_EQ(links[i]->URL(), want[i].second);
        EXPECT_TRUE(links[i]->Style().Bold);
        driver->Tap(*links[i]);
    }
    // One opened address per tap, in tap order.
    EXPECT_EQ(driver->OpenedURLs(), (std::vector<std::string>{want[0].second, want[1].second, want[2].second}));
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(
        Page(), "Ask experienced aquarists, show your aquarium and share your fertilising routine."));
}

TEST_F(AppTest, ALinkThatCannotOpenOffersItsAddressToCopy) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "launcher gives up later" : "launcher does not start");
        Start("hr-HR");
        SelectTab("tab.links");
        FailBrowser(late);
        // The empty text matches the first link, the site root, whose address the dialog must
        // show.
        driver->Tap(*toolkit::Driver::Find<toolkit::Hyperlink>(Page(), ""));
        // Lets a failure reported after the tap reach the page before the dialog is looked for.
        Drain();
        auto dialog = driver->OpenDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Title(), "Korisne poveznice");
        EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(
            dialog->Content(), "Preglednik se nije otvorio. Kopirajte adresu i zalijepite je u preglednik:"));
        EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(dialog->Content(), testing::site("/")));
        EXPECT_EQ(dialog->ConfirmText(), "Kopiraj adresu");
        TearDown();
    }
}

}  // namespace
}  // namespace tidewell::ui
