// The row of page tabs with the program's titles of the catalogue in windows
// narrower than the row: every page can be reached with the pointer and the
// keyboard, and the selected tab is always in view.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "i18n/i18n.h"
#include "toolkit/testing.h"
#include "ui/app.h"
#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using toolkit::Driver;
using toolkit::Key;

const char* const kTitleKeys[] = {"tab.nutrients", "tab.liquid",   "tab.water", "tab.remin", "tab.co2calc", "tab.co2table",
                                  "nav.diary",     "tab.settings", "tab.about", "tab.links", "tab.help"};
constexpr int kPages = static_cast<int>(std::size(kTitleKeys));
constexpr int kLast = kPages - 1;
constexpr int kAbout = 8;

struct Row {
    std::shared_ptr<toolkit::Tabs> tabs;
    Driver d;
    testing::RecordingStore store;
    std::unique_ptr<App> app;

    // The titles over labels, or with `program` the program's own window
    // with its pages.
    Row(const std::string& lang, float width, bool program = false) : d({width, 600}) {
        if (program) {
            auto s = settings::Defaults(lang);
            app = NewApp(d.App(), store, "", false, s);
            app->Rebuild();
            d.Win()->Resize({width, 600});
            tabs = testing::TabsOf(*app);
            d.Frame(2);
            return;
        }
        auto cat = i18n::Load(lang);
        std::vector<toolkit::TabItem> items;
        for (const char* key : kTitleKeys) items.push_back({cat.T(key), toolkit::NewLabel(key)});
        tabs = toolkit::NewTabs(std::move(items));
        tabs->SetLocation(toolkit::TabLocation::Bottom);
        d.Win()->SetContent(tabs);
        d.Frame(2);
    }
    // The strip of the row where tabs show (x, width), and where tab i is.
    std::pair<float, float> strip() {
        auto b = toolkit::TabStripBounds(*tabs);
        return {b.X, b.Width};
    }
    std::pair<float, float> span(int i) {
        auto b = toolkit::TabHeaderBounds(*tabs).at(static_cast<std::size_t>(i));
        return {b.X, b.Width};
    }
    bool whole(int i) {
        auto [x, w] = span(i);
        return x >= strip().first - 0.5f && x + w <= strip().first + strip().second + 0.5f;
    }
    float barY() { return 600 - 12; }
    void clickArrow(bool right) {
        auto [sx, sw] = strip();
        float arrowW = (d.Win()->CanvasSize().Width - (sx + sw)) / 2;
        d.ClickAt({sx + sw + (right ? 1.5f : 0.5f) * arrowW, barY()});
    }
};

class TabRowTest : public ::testing::TestWithParam<float> {};

TEST_P(TabRowTest, EveryCroatianPageIsReachedWithThePointerAndTheSelectedTabShows) {
    Row row("hr-HR", GetParam());
    auto last = row.span(kLast);
    ASSERT_GT(last.first + last.second, row.strip().first + row.strip().second) << "the row fits; nothing to test";
    for (int i = 0; i < kPages; ++i) {
        for (int guard = 0; !row.whole(i) && guard < 12; ++guard) row.clickArrow(true);
        ASSERT_TRUE(row.whole(i)) << "tab " << i << " cannot be brought into view";
        auto [x, w] = row.span(i);
        row.d.ClickAt({x + w / 2, row.barY()});
        EXPECT_EQ(row.tabs->SelectedIndex(), i);
        EXPECT_TRUE(row.whole(i));
    }
    // Back to the first page the same way.
    for (int guard = 0; !row.whole(0) && guard < 12; ++guard) row.clickArrow(false);
    EXPECT_TRUE(row.whole(0));
}

TEST_P(TabRowTest, APageChosenByTheProgramOrTheKeyboardBringsItsTabIntoView) {
    Row row("hr-HR", GetParam());
    row.tabs->SelectIndex(kLast);
    row.d.Frame(2);
    EXPECT_TRUE(row.whole(kLast));
    EXPECT_FALSE(row.whole(0));
    row.d.Win()->Focus(row.tabs);
    row.d.SendKey(Key::Home);
    EXPECT_EQ(row.tabs->SelectedIndex(), 0);
    EXPECT_TRUE(row.whole(0));
    for (int i = 1; i < kPages; ++i) {
        row.d.SendKey(Key::Right);
        EXPECT_EQ(row.tabs->SelectedIndex(), i);
        EXPECT_TRUE(row.whole(i)) << i;
    }
}

TEST_P(TabRowTest, TheWheelOverTheRowScrollsIt) {
    Row row("hr-HR", GetParam());
    row.d.ScrollWheel({100, row.barY()}, -20);
    EXPECT_TRUE(row.whole(kLast));
    EXPECT_EQ(row.tabs->SelectedIndex(), 0);  // scrolling chooses nothing
    row.d.ScrollWheel({100, row.barY()}, 20);
    EXPECT_TRUE(row.whole(0));
}

// The program's own window, narrowed to the width: in both languages every
// page is reached with the pointer, and is the page it names.
TEST_P(TabRowTest, EveryPageOfTheProgramIsReachedInBothLanguages) {
    for (const char* lang : {"hr-HR", "en-GB"}) {
        SCOPED_TRACE(lang);
        Row row(lang, GetParam(), true);
        ASSERT_EQ(row.tabs->Items().size(), std::size(kTitleKeys));
        // It opens on About, the ninth page, with its tab in view.
        EXPECT_EQ(row.tabs->SelectedIndex(), kAbout);
        EXPECT_TRUE(row.whole(kAbout));
        for (int i = 0; i < kPages; ++i) {
            // The arrow towards the tab, until it shows whole.
            for (int guard = 0; !row.whole(i) && guard < 12; ++guard)
                row.clickArrow(row.span(i).first >= row.strip().first);
            ASSERT_TRUE(row.whole(i)) << "tab " << i << " cannot be brought into view";
            auto [x, w] = row.span(i);
            row.d.ClickAt({x + w / 2, row.barY()});
            EXPECT_EQ(row.tabs->SelectedIndex(), i);
            EXPECT_EQ(row.app->Pages()[static_cast<std::size_t>(i)]->TitleKey(), kTitleKeys[i]);
            EXPECT_EQ(row.tabs->Items()[static_cast<std::size_t>(i)].Text,
                      row.app->Services().language.Cat().T(kTitleKeys[i]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, TabRowTest, ::testing::Values(800.0f, 640.0f));

TEST(TabRow, TheEnglishRowFitsTheWindowWithoutArrows) {
    Row row("en-GB", 1220);
    EXPECT_EQ(row.strip().second, 1220);
    for (int i = 0; i < kPages; ++i) EXPECT_TRUE(row.whole(i)) << i;
}

}  // namespace
}  // namespace tidewell::ui
