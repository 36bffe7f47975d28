#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "domain/catalog.h"
#include "i18n/format.h"
#include "nutrients_fixture.h"
#include "ui/tabs.h"
#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::AppTest;
using testing::NutrientsPage;

// Everything the Help page shows as text, one line per label.
std::string PageText(const toolkit::WidgetPtr& page) {
    std::string text;
    for (const auto& line : testing::Lines(page)) text += line + "\n";
    return text;
}

// The help's choice of topic, the first select of the page.
std::shared_ptr<toolkit::Select> TopicSelect(const toolkit::WidgetPtr& page) {
    return toolkit::Driver::Find<toolkit::Select>(page);
}

std::shared_ptr<toolkit::Button> BackButton(const toolkit::WidgetPtr& page) {
    for (const auto& b : toolkit::Driver::FindAll<toolkit::Button>(page))
        if (b->Text().rfind("← ", 0) == 0) return b;
    return nullptr;
}

// F1 on each calculator page, in an entry of the page where it has one,
// shows that page's topic under its heading, with the way back to it.
TEST_F(AppTest, F1OnAPageShowsThatPagesTopic) {
    struct PageCase { const char* key; const char* en; const char* hr; };
    const PageCase pages[] = {
        {"tab.nutrients", "Nutrient calculator", "Kalkulator hranjiva"},
        {"tab.liquid", "Liquid fertilisers", "Tekuća gnojiva"},
        {"tab.water", "Water change", "Podmjena vode"},
        {"tab.remin", "Remineralisation", "Remineralizacija"},
        {"tab.co2calc", "CO2 calculator", "CO2 kalkulator"},
        {"tab.co2table", "CO2 table", "CO2 tablica"},
        {"nav.diary", "Diary", "Dnevnik"},
    };
    for (const char* lang : {"en-GB", "hr-HR"}) {
        Start(lang);
        const bool hr = std::string(lang) == "hr-HR";
        const int help = app->PageIndex("tab.help");
        for (const PageCase& p : pages) {
            SCOPED_TRACE(std::string(lang) + " " + p.key);
            const std::string heading = hr ? p.hr : p.en;
            SelectTab(p.key);
            auto entry = toolkit::Driver::Find<toolkit::Entry>(Page());
            driver->PressKey(toolkit::Key::F1, entry.get());
            ASSERT_EQ(SelectedPage(), help);
            auto title = toolkit::Driver::Find<toolkit::CanvasText>(Page(), heading);
            ASSERT_TRUE(title);
            EXPECT_TRUE(title->Style().Bold);
            EXPECT_EQ(TopicSelect(Page())->Selected(), heading);
            // Each topic says what to type, under its own heading.
            EXPECT_TRUE(toolkit::Driver::Find<toolkit::CanvasText>(Page(), hr ? "Što upisati" : "What to type"));
            auto back = BackButton(Page());
            ASSERT_TRUE(back);
            EXPECT_EQ(back->Text(), (hr ? "← Natrag na " : "← Back to ") + heading);
        }
        EXPECT_TRUE(driver->OpenedURLs().empty());
        TearDown();
    }
}

// Every topic in both languages shows all its figures: no placeholder is
// left unfilled, and every section has a heading and some text.
TEST_F(AppTest, EveryTopicShowsWholeInBothLanguages) {
    for (const char* lang : {"en-GB", "hr-HR"}) {
        Start(lang);
        SelectTab("tab.help");
        auto select = TopicSelect(Page());
        ASSERT_TRUE(select);
        const auto topics = select->Options();
        EXPECT_EQ(topics.size(), 8u);
        for (const auto& topic : topics) {
            SCOPED_TRACE(std::string(lang) + " " + topic);
            ASSERT_TRUE(driver->Choose(*select, topic));
            EXPECT_TRUE(toolkit::Driver::Find<toolkit::CanvasText>(Page(), topic));
            const std::string text = PageText(Page());
            EXPECT_THAT(text, Not(HasSubstr("{")));
            EXPECT_THAT(text, Not(HasSubstr("!help.")));
        }
        TearDown();
    }
}

// The factors in the help are those of the molar masses the program
// calculates with, written as the help writes them in each language.
TEST_F(AppTest, TheHelpQuotesTheFactorsOfTheProgramsOwnMolarMasses) {
    using namespace domain;
    const double no3PerN = mmNO3() / am("N");
    const double po4PerP2O5 = 2 * mmPO4() / mmP2O5();
    const double kPerK2O = 2 * am("K") / mmK2O();
    const double mgso4Share = CompoundByID("MgSO4").first.MolarMass / CompoundByID("MgSO4_7H2O").first.MolarMass;
    struct Case { const char* lang; const char* holds; const char* water; };
    for (const Case& c : {Case{"en-GB", "1 g of it holds {share} g of MgSO4", "about {water} % water"},
                          Case{"hr-HR", "1 g sadrži {share} g MgSO4", "oko {water} % vode"}}) {
        SCOPED_TRACE(c.lang);
        auto f = [&](double v, int decimals) { return i18n::FormatNumber(v, decimals, c.lang); };
        // The figures a keeper knows by heart follow from the molar masses.
        const bool hr = std::string(c.lang) == "hr-HR";
        EXPECT_EQ(f(no3PerN, 2), hr ? "4,43" : "4.43");
        EXPECT_EQ(f(po4PerP2O5, 2), hr ? "1,34" : "1.34");
        EXPECT_EQ(f(kPerK2O, 2), hr ? "0,83" : "0.83");
        EXPECT_EQ(f(mgso4Share, 2), hr ? "0,49" : "0.49");
        EXPECT_EQ(f(100 * (1 - mgso4Share), 0), "51");

        Start(c.lang);
        SelectTab("tab.help");
        auto select = TopicSelect(Page());
        std::string holds = c.holds;
        holds.replace(holds.find("{share}"), 7, f(mgso4Share, 2));
        std::string water = c.water;
        water.replace(water.find("{water}"), 7, f(100 * (1 - mgso4Share), 0));
        for (const char* topicKey : {"help.topic_units", "tab.nutrients", "tab.liquid"}) {
            SCOPED_TRACE(topicKey);
            ASSERT_TRUE(driver->Choose(*select, Cat().T(topicKey)));
            const std::string text = PageText(Page());
            const bool label = topicKey == std::string("tab.liquid");
            EXPECT_THAT(text, HasSubstr((label ? "= N-NO3 × " : "NO3 = N × ") + f(no3PerN, 2)));
            EXPECT_THAT(text, HasSubstr("PO4 = P2O5 × " + f(po4PerP2O5, 2)));
            EXPECT_THAT(text, HasSubstr("K = K2O × " + f(kPerK2O, 2)));
            if (!label) {
                EXPECT_THAT(text, HasSubstr(holds));
                EXPECT_THAT(text, HasSubstr(water));
            }
        }
        TearDown();
    }
}

// F1 in the nutrient page's mass entry, reading the help, and back: the
// page is as it was left, what was typed and what it gave.
TEST_F(NutrientsPage, TheWayBackFromHelpKeepsWhatWasTyped) {
    Open();
    KNO3Stock();
    const auto results = Results();
    ASSERT_FALSE(results.empty());
    auto mass = Entries().at(0);
    driver->PressKey(toolkit::Key::F1, mass.get());
    ASSERT_EQ(SelectedPage(), app->PageIndex("tab.help"));
    EXPECT_EQ(mass->Text(), "33");  // never typed into on the way

    // Another topic read on the way does not change where back leads.
    auto select = TopicSelect(Page());
    ASSERT_TRUE(driver->Choose(*select, Cat().T("help.topic_units")));
    auto back = BackButton(Page());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Text(), "← Back to Nutrient calculator");
    driver->Tap(*back);
    ASSERT_EQ(SelectedPage(), app->PageIndex("tab.nutrients"));
    EXPECT_EQ(Mass(0).Text(), "33");
    EXPECT_EQ(Results(), results);

    // Help opened from its tab offers no way back to a page it did not come from.
    SelectTab("tab.help");
    EXPECT_FALSE(BackButton(Page()));
}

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
