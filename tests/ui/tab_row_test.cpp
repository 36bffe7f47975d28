// The row of page tabs with the program's titles of the catalogue in windows
// narrower than the row: every page can be reached with the pointer and the
// keyboard, and the selected tab is always in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "i18n/i18n.h"
#include "toolkit/testing.h"
#include "toolkit/theme.h"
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
    // The colours of the tabs' titles and of the selected tab's line.
    std::vector<toolkit::RGBA> inks() {
        if (app) return {app->Services().look.Pal().Fg, app->Services().look.Pal().Primary};
        auto theme = toolkit::DefaultTheme();
        return {theme->Color(toolkit::colors::Foreground, toolkit::Variant::Light),
                theme->Color(toolkit::colors::Primary, toolkit::Variant::Light)};
    }
    // The tabs that show something in the row, found from what was drawn
    // there in the tabs' colours: each drawn piece lies in one tab.
    std::vector<int> drawnTabs() {
        auto [sx, sw] = strip();
        auto headers = toolkit::TabHeaderBounds(*tabs);
        const float rowTop = toolkit::TabHeaderBounds(*tabs).at(0).Y;
        std::vector<int> out;
        for (const auto& ink : inks()) {
            for (const auto& a : toolkit::DrawnAreasOf(ink)) {
                const float cx = a.X + a.Width / 2, cy = a.Y + a.Height / 2;
                if (cy < rowTop || cx > sx + sw) continue;
                for (int i = 0; i < static_cast<int>(headers.size()); ++i) {
                    const auto& h = headers[static_cast<std::size_t>(i)];
                    if (cx >= h.X && cx < h.X + h.Width && std::find(out.begin(), out.end(), i) == out.end())
                        out.push_back(i);
                }
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // What a person sees of the row: only whole tabs, one after the other,
    // as many as fit (the next one would not), and the selected one among
    // them unless the arrows moved it away. Gives the first tab in view.
    int expectWholeTabsOnly(bool selectedInView = true) {
        auto drawn = drawnTabs();
        EXPECT_FALSE(drawn.empty());
        if (drawn.empty()) return -1;
        for (int i : drawn) EXPECT_TRUE(whole(i)) << "tab " << i << " is drawn cut";
        EXPECT_EQ(drawn.back() - drawn.front() + 1, static_cast<int>(drawn.size())) << "a gap in the row";
        auto [sx, sw] = strip();
        if (drawn.back() + 1 < kPages) {
            auto first = span(drawn.front());
            auto next = span(drawn.back() + 1);
            EXPECT_GT(span(drawn.back()).first + span(drawn.back()).second + next.second - first.first,
                      sw + 0.5f) << "tab " << drawn.back() + 1 << " would fit too";
        }
        if (selectedInView)
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), tabs->SelectedIndex()), drawn.end())
                << "the selected tab is not drawn";
        return drawn.front();
    }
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

// The program's row in both languages: whatever page is chosen, by the
// pointer on the arrows or by the keyboard, the row shows whole tabs only.
TEST_P(TabRowTest, TheRowNeverShowsACutTab) {
    for (const char* lang : {"hr-HR", "en-GB"}) {
        SCOPED_TRACE(lang);
        Row row(lang, GetParam(), true);
        row.expectWholeTabsOnly();
        for (int guard = 0; guard < kPages; ++guard) {
            row.clickArrow(true);
            row.expectWholeTabsOnly(false);
        }
        row.d.Win()->Focus(row.tabs);
        row.d.SendKey(Key::Home);
        for (int i = 0; i < kPages; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(row.tabs->SelectedIndex(), i);
            row.expectWholeTabsOnly();
            row.d.SendKey(Key::Right);
        }
        row.d.SendKey(Key::Home);
        row.expectWholeTabsOnly();
    }
}

// Each click on an arrow moves the row by one whole tab, until the end,
// where the arrow does nothing more.
TEST_P(TabRowTest, TheArrowsMoveTheRowByOneWholeTab) {
    Row row("hr-HR", GetParam());
    ASSERT_EQ(row.expectWholeTabsOnly(), 0);
    int first = 0;
    for (;;) {
        row.clickArrow(true);
        const int now = row.expectWholeTabsOnly(false);
        EXPECT_NEAR(row.span(now).first, row.strip().first, 0.5f);
        if (now == first) break;
        EXPECT_EQ(now, first + 1);
        first = now;
    }
    EXPECT_GT(first, 0);
    EXPECT_EQ(row.drawnTabs().back(), kLast);  // it stops with the last tab in view
    for (int back = first - 1; back >= 0; --back) {
        row.clickArrow(false);
        EXPECT_EQ(row.expectWholeTabsOnly(back == 0), back);
    }
    row.clickArrow(false);
    EXPECT_EQ(row.expectWholeTabsOnly(), 0);  // tab 0, still the selected one, again first
    EXPECT_EQ(row.tabs->SelectedIndex(), 0);  // scrolling chooses nothing
}

INSTANTIATE_TEST_SUITE_P(Widths, TabRowTest, ::testing::Values(800.0f, 640.0f));

TEST(TabRow, TheEnglishRowFitsTheWindowWithoutArrows) {
    Row row("en-GB", 1220);
    EXPECT_EQ(row.strip().second, 1220);
    for (int i = 0; i < kPages; ++i) EXPECT_TRUE(row.whole(i)) << i;
}

}  // namespace
}  // namespace tidewell::ui
