#include "ui/tab_co2table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "i18n/format.h"
#include "nutrients_fixture.h"
#include "ui/co2color.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using testing::Lines;
using toolkit::Driver;
using toolkit::TableCellID;

constexpr const char* kPick = "Select a cell for a description.";

// What one cell of the table shows.
struct Shown {
    std::string text;
    Color background;
    Color color;
    bool bold = false;
};

class CO2TablePage : public testing::AppTest {
protected:
    void Open(const std::string& theme = "day", const std::function<void(settings::Settings&)>& adjust = {}) {
        Make("en-GB", theme);
        if (adjust) adjust(Settings());
        app->Rebuild();
        SelectTab("tab.co2table");
    }
    CO2TableTab& Tab() { return PageOf<CO2TableTab>(); }
    toolkit::Table& Table() { return *Tab().table; }
    toolkit::TableSize Size() { return Table().Length(); }
    // A cell as the table makes and fills it when it comes into view.
    Shown Cell(int row, int col) {
        auto w = Table().CreateCell();
        Table().UpdateCell({row, col}, w);
        auto stack = std::dynamic_pointer_cast<toolkit::Stack>(w);
        auto bg = std::dynamic_pointer_cast<toolkit::Rectangle>(stack->Objects().at(0));
        auto text = std::dynamic_pointer_cast<toolkit::CanvasText>(stack->Objects().at(1));
        return {text->Text(), bg->FillColor(), text->Color(), text->Style().Bold};
    }
    std::string Description() { return Tab().desc->Text(); }
    // The error label's text while shown, else "".
    std::string Error() { return Tab().errLabel->Visible() ? Tab().errLabel->Text() : ""; }
    std::vector<Color> Swatches() {
        std::vector<Color> out;
        for (const auto& r : Driver::FindAll<toolkit::Rectangle>(Tab().strip)) out.push_back(r->FillColor());
        return out;
    }
    std::vector<std::string> Legend() { return Lines(Tab().legendRow); }
    // Changes the CO2 settings as the settings page does.
    void Change(const std::function<void(settings::CO2Settings&)>& edit) {
        edit(Settings().CO2);
        app->Services().settings.Changed();
    }
    // Positions of the swatches in the good range's colour of "three" mode.
    std::vector<int> GreenSwatches() {
        std::vector<int> at;
        auto s = Swatches();
        for (int i = 0; i < static_cast<int>(s.size()); ++i)
            if (s[static_cast<std::size_t>(i)] == Hex("#008000")) at.push_back(i);
        return at;
    }
};

TEST_F(CO2TablePage, TheDefaultTableAndItsDescribedCell) {
    Open();
    // pH 6 to 7.6 step 0.2 (9 columns), KH 1 to 10 (10 rows), and the headers.
    EXPECT_EQ(Size().Rows, 11);
    EXPECT_EQ(Size().Cols, 10);
    EXPECT_EQ(Description(), kPick);
    EXPECT_EQ(Error(), "");

    const Palette& p = DayPalette();
    Shown corner = Cell(0, 0), ph = Cell(0, 6), kh = Cell(4, 0);
    EXPECT_EQ(corner.text, "KH \\ pH");
    EXPECT_EQ(ph.text, "7");
    EXPECT_EQ(Cell(0, 2).text, "6.2");
    EXPECT_EQ(kh.text, "4");
    for (const Shown& h : {corner, ph, kh}) {
        EXPECT_EQ(h.background, p.TabBarBg);
        EXPECT_EQ(h.color, p.Fg);
        EXPECT_TRUE(h.bold);
    }

    Shown c = Cell(4, 6);
    EXPECT_EQ(c.text, "12.0");
    EXPECT_TRUE(c.bold);
    EXPECT_EQ(c.background, CellColor(settings::TableColors::Gradient, false, 12, 10, 25));
    EXPECT_EQ(c.color, TextOn(c.background));
    // KH 1 at pH 7.6: 0.75 mg/L, below the range, plain.
    Shown low = Cell(1, 9);
    EXPECT_EQ(low.text, "0.8");
    EXPECT_FALSE(low.bold);
    // KH 10 at pH 6: 300 mg/L, above the range, plain.
    Shown high = Cell(10, 1);
    EXPECT_EQ(high.text, "300.0");
    EXPECT_FALSE(high.bold);
    EXPECT_EQ(high.color, TextOn(high.background));

    driver->SelectCell(Table(), {4, 6});
    EXPECT_EQ(Description(), "pH 7 · KH 4 dKH · 12.00 mg/L · Within the selected range");
    driver->SelectCell(Table(), {10, 1});
    EXPECT_EQ(Description(), "pH 6 · KH 10 dKH · 300.00 mg/L · Above the selected range");
    driver->SelectCell(Table(), {1, 9});
    EXPECT_EQ(Description(), "pH 7.6 · KH 1 dKH · 0.75 mg/L · Below the selected range");
    // Headers and the corner leave the description in place.
    for (TableCellID header : {TableCellID{0, 0}, TableCellID{0, 3}, TableCellID{5, 0}}) {
        driver->SelectCell(Table(), header);
        EXPECT_EQ(Description(), "pH 7.6 · KH 1 dKH · 0.75 mg/L · Below the selected range");
    }
}

TEST_F(CO2TablePage, AValueOnTheUpperBoundIsBoldAndWithin) {
    Open("day", [](settings::Settings& s) { s.CO2.GoodMax = 12; });
    Shown c = Cell(4, 6);
    EXPECT_TRUE(c.bold);
    EXPECT_EQ(c.background, CellColor(settings::TableColors::Gradient, false, 12, 10, 12));
    driver->SelectCell(Table(), {4, 6});
    EXPECT_EQ(Description(), "pH 7 · KH 4 dKH · 12.00 mg/L · Within the selected range");
    EXPECT_THAT(Legend(), ElementsAre("too little CO2", "in range 10–12 mg/L", "too much CO2"));
}

TEST_F(CO2TablePage, TheStripRunsGeometricallyAcrossTheRange) {
    struct Case {
        double lo, hi;
        int first, last;  // swatches within the range
    };
    for (const Case& c : {Case{10, 25, 16, 23}, Case{15, 30, 17, 22}}) {
        SCOPED_TRACE(c.lo);
        EXPECT_NEAR(LegendValue(0, c.lo, c.hi), c.lo / 6, 1e-12);
        EXPECT_NEAR(LegendValue(39, c.lo, c.hi), 6 * c.hi, 1e-9);
        Open("day", [&](settings::Settings& s) {
            s.CO2.GoodMin = c.lo;
            s.CO2.GoodMax = c.hi;
            s.CO2.Colors = settings::TableColors::Three;
        });
        std::vector<int> want;
        for (int i = c.first; i <= c.last; ++i) want.push_back(i);
        EXPECT_EQ(GreenSwatches(), want);
        // Three solid blocks: blue up to the range, red after it.
        auto s = Swatches();
        ASSERT_EQ(s.size(), 40u);
        for (int i = 0; i < c.first; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], Hex("#0080ff")) << i;
        for (int i = c.last + 1; i < 40; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], Hex("#ff0000")) << i;
        TearDown();
    }
}

TEST_F(CO2TablePage, TheGradientStripGoesFromBlueThroughGreenToRed) {
    for (const char* theme : {"day", "night"}) {
        SCOPED_TRACE(theme);
        Open(theme);
        const bool dark = std::string(theme) == "night";
        auto s = Swatches();
        ASSERT_EQ(s.size(), 40u);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(s[static_cast<std::size_t>(i)],
                      CellColor(settings::TableColors::Gradient, dark, LegendValue(i, 10, 25), 10, 25))
                << i;
        EXPECT_GT(s[0].B, s[0].R);
        EXPECT_GT(s[20].G, s[20].R);
        EXPECT_GT(s[20].G, s[20].B);
        EXPECT_GT(s[39].R, s[39].G);
        EXPECT_THAT(Legend(), ElementsAre("too little CO2", "in range 10–25 mg/L", "too much CO2"));
        TearDown();
    }
}

TEST_F(CO2TablePage, TheNightTableTakesTheNightColours) {
    Open("night");
    Shown c = Cell(4, 6);
    EXPECT_EQ(c.background, CellColor(settings::TableColors::Gradient, true, 12, 10, 25));
    EXPECT_EQ(c.color, TextOn(c.background));
    EXPECT_EQ(Cell(0, 1).background, NightPalette().TabBarBg);
    EXPECT_EQ(Cell(0, 1).color, NightPalette().Fg);
}

// The text of every cell stays readable on its colour, in both schemes and
// both colour modes; the flat red of "three" allows 4.4 at best (the dark
// text is chosen), every other cell reaches the 4.5 of body text.
TEST_F(CO2TablePage, EveryCellIsReadable) {
    for (const char* theme : {"day", "night"}) {
        for (const char* mode : {"gradient", "three"}) {
            SCOPED_TRACE(std::string(theme) + " " + mode);
            Open(theme, [&](settings::Settings& s) {
                s.CO2.Colors = settings::testutil::ColorsRead(mode);
                s.CO2.PH = {4, 10, 0.1};
                s.CO2.KH = {0.5, 40, 0.5};
            });
            ASSERT_GT(Size().Rows * Size().Cols, 4000);
            for (int r = 0; r < Size().Rows; ++r) {
                for (int c = 0; c < Size().Cols; ++c) {
                    Shown s = Cell(r, c);
                    const double min = s.background == Hex("#ff0000") ? 4.4 : 4.5;
                    ASSERT_GE(Contrast(s.color, s.background), min) << r << "," << c << " " << s.text;
                }
            }
            TearDown();
        }
    }
}

TEST_F(CO2TablePage, ASettingsChangeRecoloursAndResetsTheSelection) {
    Open();
    driver->SelectCell(Table(), {4, 6});
    ASSERT_TRUE(Table().HasSelection());
    Change([](settings::CO2Settings& c) {
        c.Colors = settings::TableColors::Three;
        c.GoodMin = 15;
        c.GoodMax = 30;
    });
    EXPECT_FALSE(Table().HasSelection());
    EXPECT_EQ(Description(), kPick);
    EXPECT_EQ(Cell(4, 6).background, Hex("#0080ff"));
    EXPECT_FALSE(Cell(4, 6).bold);
    EXPECT_EQ(GreenSwatches(), (std::vector<int>{17, 18, 19, 20, 21, 22}));
    EXPECT_THAT(Legend(), ElementsAre("too little CO2", "in range 15–30 mg/L", "too much CO2"));
    // A new range changes the table's size and headers.
    Change([](settings::CO2Settings& c) { c.PH = {6.5, 7, 0.25}; });
    EXPECT_EQ(Size().Cols, 4);
    EXPECT_EQ(Cell(0, 2).text, "6.75");
    EXPECT_EQ(store.saves.back().CO2.PH, (domain::Range{6.5, 7, 0.25}));
}

TEST_F(CO2TablePage, ARangeThatGivesNoTableShowsWhyAndTheLegendStays) {
    Open();
    struct Case {
        const char* what;
        std::function<void(settings::CO2Settings&)> edit;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"more than 10,000 cells",
         [](settings::CO2Settings& c) {
             c.PH = {4, 10, 0.01};
             c.KH = {1, 40, 1};
         },
         "The table would have more than 10,000 cells. Increase the step or narrow the range in Settings."},
        {"one axis beyond 10,000 values",
         [](settings::CO2Settings& c) {
             c.PH = {6, 7, 0.2};
             c.KH = {0.001, 40, 0.001};
         },
         "The table would have more than 10,000 cells. Increase the step or narrow the range in Settings."},
        {"KH from zero",
         [](settings::CO2Settings& c) {
             c.PH = {6, 7.6, 0.2};
             c.KH = {0, 10, 1};
         },
         "Enter a KH greater than zero for the CO2 model. Change the table range in Settings."},
        {"pH beyond the model",
         [](settings::CO2Settings& c) {
             c.KH = {1, 10, 1};
             c.PH = {6, 11, 1};
         },
         "The value is outside the selected model domain. Change the table range in Settings."},
        {"empty step",
         [](settings::CO2Settings& c) { c.PH = {6, 7, 0}; },
         "The lower limit must not exceed the upper limit. Change the table range in Settings."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver->SelectCell(Table(), {2, 2});
        Change(c.edit);
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(Size().Rows, 0);
        EXPECT_EQ(Size().Cols, 0);
        EXPECT_EQ(Description(), kPick);
        EXPECT_EQ(Swatches().size(), 40u);
        // Nothing to select while there is no table.
        driver->SelectCell(Table(), {2, 2});
        EXPECT_EQ(Description(), kPick);
        driver->Frame();
        // The next valid range brings the table back.
        Change([](settings::CO2Settings& d) {
            d.PH = {6, 7.6, 0.2};
            d.KH = {1, 10, 1};
        });
        EXPECT_EQ(Error(), "");
        EXPECT_EQ(Size().Rows, 11);
        EXPECT_EQ(Cell(4, 6).text, "12.0");
    }
}

TEST_F(CO2TablePage, IsBuiltInCroatianWithCommas) {
    Start("hr-HR", "day");
    SelectTab("tab.co2table");
    EXPECT_EQ(Cell(0, 2).text, "6,2");
    EXPECT_EQ(Cell(4, 6).text, "12,0");
    driver->SelectCell(Table(), {4, 6});
    EXPECT_EQ(Description(), "pH 7 · KH 4 dKH · 12,00 mg/L · Unutar odabranog raspona");
    EXPECT_THAT(Legend(), ElementsAre("premalo CO2", "u rasponu 10–25 mg/L", "previše CO2"));
}

TEST_F(CO2TablePage, TheLargestTableDrawsScrolledToItsMiddle) {
    Open("day", [](settings::Settings& s) {
        s.CO2.PH = {4, 9.94, 0.06};
        s.CO2.KH = {0.4, 40, 0.4};
    });
    ASSERT_EQ(Size().Rows, 101);
    ASSERT_EQ(Size().Cols, 101);
    driver->Frame(2);
    Table().ScrollTo({50, 50});
    driver->Frame(2);
    EXPECT_GT(Table().Offset().Y, 0);
    EXPECT_GT(Table().Offset().X, 0);
    driver->SelectCell(Table(), {51, 51});
    EXPECT_EQ(Description(), "pH 7 · KH 20.4 dKH · 61.20 mg/L · Above the selected range");
}

// Wide ranges inside the model's limits give values up to 120,000 mg/L: every
// value drawn fits its cell, also when the ranges change after the table was
// drawn with narrow values, and in both languages' number style.
TEST_F(CO2TablePage, EveryValueFitsTheCellItIsDrawnIn) {
    for (const char* lang : {"en-GB", "hr-HR"}) {
        SCOPED_TRACE(lang);
        Make(lang, "day");
        app->Rebuild();
        SelectTab("tab.co2table");
        driver->Frame(2);
        // The cells the table fills from now on, as they are drawn.
        std::set<toolkit::WidgetPtr> filled;
        auto fill = Table().UpdateCell;
        Table().UpdateCell = [&](TableCellID cell, const toolkit::WidgetPtr& w) {
            filled.insert(w);
            fill(cell, w);
        };
        Change([](settings::CO2Settings& c) {
            c.PH = {4, 5, 0.1};
            c.KH = {30, 40, 1};
        });
        driver->Frame(3);
        ASSERT_EQ(Size().Rows, 12);
        ASSERT_EQ(Size().Cols, 12);
        double top = 0;
        for (const auto& row : Tab().grid.Cells) top = std::max(top, *std::max_element(row.begin(), row.end()));
        ASSERT_GE(top, 100000);
        const std::string widest = i18n::FormatNumber(top, 1, lang);
        int drawn = 0;
        bool widestDrawn = false;
        for (const auto& w : filled) {
            const auto cell = toolkit::DrawnBounds(*w);
            if (!cell) continue;
            auto text = std::dynamic_pointer_cast<toolkit::CanvasText>(
                std::dynamic_pointer_cast<toolkit::Stack>(w)->Objects().at(1));
            SCOPED_TRACE(text->Text());
            EXPECT_LE(driver->App().MinSizeOf(*text).Width, cell->Width);
            widestDrawn = widestDrawn || text->Text() == widest;
            ++drawn;
        }
        EXPECT_EQ(drawn, 12 * 12);
        EXPECT_TRUE(widestDrawn) << widest;
        TearDown();
    }
}

// In a large window the grid uses the room it is given: its value columns
// and rows grow in step to fill the table's area (the header column keeps
// its width), and the description stays right under it. A grid larger than
// the area keeps its cells' size and scrolls.
TEST_F(CO2TablePage, ALargeWindowsTableFillsItsAreaWithTheDescriptionUnderIt) {
    Open("day");
    driver->Win()->Resize({1920, 1050});
    driver->Frame(3);
    const auto area = toolkit::DrawnBounds(Table());
    ASSERT_TRUE(area);
    // Every cell the table draws, by its place.
    std::vector<toolkit::Bounds> cells;
    auto fill = Table().UpdateCell;
    std::vector<toolkit::WidgetPtr> filled;
    Table().UpdateCell = [&](TableCellID cell, const toolkit::WidgetPtr& w) {
        filled.push_back(w);
        fill(cell, w);
    };
    Table().Refresh();
    driver->Frame(2);
    float right = 0, bottom = 0, valueWidth = 0, headerWidth = 0;
    for (const auto& w : filled) {
        const auto b = toolkit::DrawnBounds(*w);
        if (!b) continue;
        cells.push_back(*b);
        right = std::max(right, b->X + b->Width);
        bottom = std::max(bottom, b->Y + b->Height);
        if (b->X < area->X + 2) headerWidth = b->Width;
        else valueWidth = std::max(valueWidth, b->Width);
    }
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(Size().Rows * Size().Cols));
    // Within the whole pixels that each column and row rounds down.
    EXPECT_GE(right, area->X + area->Width - static_cast<float>(Size().Cols) - 2);
    EXPECT_GE(bottom, area->Y + area->Height - static_cast<float>(Size().Rows) - 2);
    EXPECT_GT(valueWidth, 2 * headerWidth) << "the value columns take the room, not the header column";
    const auto desc = toolkit::DrawnBounds(*Tab().desc);
    ASSERT_TRUE(desc);
    EXPECT_LE(desc->Y - (area->Y + area->Height), 12);

    // The largest grid does not fit: its cells keep the template's size.
    Change([](settings::CO2Settings& c) {
        c.PH = {4, 9.94, 0.06};
        c.KH = {0.4, 40, 0.4};
    });
    filled.clear();
    driver->Frame(3);
    for (const auto& w : filled) {
        const auto b = toolkit::DrawnBounds(*w);
        if (b && b->X > area->X + 2) EXPECT_LT(b->Width, valueWidth / 2);
    }
}

}  // namespace
}  // namespace tidewell::ui
