// Drawing with Dear ImGui and the null back-end: every widget kind draws
// without an ImGui assertion (any would stop the test program), layout
// follows the window, collections make only the visible cells, and input
// given to ImGui reaches the widgets as a user's would.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <string>
#include <tuple>
#include <vector>

#include "demo_tree.h"
#include "toolkit/fonts.h"
#include "toolkit/testing.h"

namespace tidewell::toolkit {
namespace {

// Where a widget was drawn in the last frame (pixels of the window); a
// failure, and empty bounds, when that frame did not draw it.
Bounds at(const WidgetPtr& w) {
    auto b = DrawnBounds(*w);
    if (!b) ADD_FAILURE() << KindName(w->Kind()) << " " << w->DumpText() << " was not drawn in the last frame";
    return b.value_or(Bounds{});
}
bool drawn(const WidgetPtr& w) { return DrawnBounds(*w).has_value(); }

// The default theme with text a third larger.
class LargeText : public Theme {
public:
    RGBA Color(std::string_view n, Variant v) const override { return DefaultTheme()->Color(n, v); }
    std::string_view Font(TextStyle s) const override { return DefaultTheme()->Font(s); }
    IconResource Icon(std::string_view n) const override { return DefaultTheme()->Icon(n); }
    float Size(std::string_view n) const override {
        return n == sizes::Text ? DefaultTheme()->Size(n) * 4 / 3 : DefaultTheme()->Size(n);
    }
};

TEST(RenderCheck, EveryPageOfTheDemonstrationDraws) {
    auto tree = demo::Build();
    std::set<WidgetKind> kinds;
    for (auto& w : Driver::All(tree->root)) kinds.insert(w->Kind());
    for (auto& item : tree->tabs->Items())
        for (auto& w : Driver::All(item.Content)) kinds.insert(w->Kind());
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(WidgetKind::Flow) + 1) << "the demonstration misses a kind";
    for (int page = 0; page < static_cast<int>(tree->tabs->Items().size()); ++page) {
        tree->tabs->SelectIndex(page);
        auto stats = RenderCheck(tree->root);
        EXPECT_EQ(stats.Frames, 3);
        EXPECT_GT(stats.WidgetsDrawn, 8) << "page " << page;
        EXPECT_GT(stats.Vertices, 400) << "page " << page;
    }
}

TEST(RenderCheck, EveryDialogKindDraws) {
    Driver d;
    auto tree = demo::Build();
    d.Win()->SetContent(tree->root);
    auto entry = NewEntry();
    auto scrollText = NewLabel(std::string(4000, 'x'));
    scrollText->SetWrapping(Wrapping::Word);
    std::vector<std::shared_ptr<Dialog>> dialogs = {
        NewInformation("Tidewell", "The settings file was damaged and kept aside.", "OK", d.Win()),
        NewError("Error", "Data cannot be saved.", "OK", d.Win()),
        NewConfirm("Delete", "Delete aquarium \"Nano\"?", "Delete", "Cancel", {}, d.Win()),
        NewFormDialog("Save mix", "Save mix", "Cancel", {{"Name", entry}}, {}, d.Win()),
        NewCustom("Third-party licences", "OK", NewVScroll(scrollText), d.Win()),
        NewCustomConfirm("Net volume from dimensions", "Apply", "Cancel", NewVBox({NewLabel("Gross 63.0 L")}), {},
                         d.Win()),
        NewCustomWithoutButtons("Aquarium", NewVBox({NewLabel("Name:"), NewEntry()}), d.Win()),
    };
    dialogs[4]->Resize({640, 420});
    dialogs[5]->Resize({460, 0});
    // All seven stacked, each drawn over the one below.
    for (auto& dlg : dialogs) dlg->Show();
    d.Frame(3);
    for (auto& dlg : dialogs) EXPECT_TRUE(drawn(dlg->Content())) << dlg->Title();
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        ASSERT_EQ(d.OpenDialog(), *it);
        (*it)->Hide();
        d.Frame(2);
    }
    d.Frame(2);
    EXPECT_EQ(d.OpenDialog(), nullptr);
}

TEST(Layout, HiddenWidgetsTakeNoSpace) {
    auto a = NewLabel("A"), hidden = NewLabel("B"), c = NewLabel("C");
    auto a2 = NewLabel("A"), c2 = NewLabel("C");
    hidden->Hide();
    Driver d;
    d.Win()->SetContent(NewHBox({NewVBox({a, hidden, c}), NewVBox({a2, c2})}));
    d.Frame(2);
    EXPECT_EQ(at(c).Y, at(c2).Y);
    EXPECT_FALSE(drawn(hidden));
    hidden->Show();
    d.Frame(2);
    EXPECT_GT(at(c).Y, at(c2).Y);
}

// A line holding an entry with a note hanging under it keeps its labels level
// with the entry; a line without one centres them on its height.
TEST(Layout, LabelsStayLevelWithAnEntryThatHasANoteUnderIt) {
    const auto line = [](bool hanging) {
        auto label = NewLabel("KH:"), unit = NewLabel("dKH");
        auto entry = NewEntry();
        auto block = NewVBox({entry, NewLabel("= 1.234 (decimal, not thousands)")});
        block->SetHanging(hanging);
        return std::make_tuple(NewHBox({label, block, unit}), label, entry, unit);
    };
    auto [level, label, entry, unit] = line(true);
    auto [centred, label2, entry2, unit2] = line(false);
    Driver d;
    d.Win()->SetContent(NewVBox({level, centred}));
    d.Frame(2);
    for (const auto& w : {WidgetPtr(label), WidgetPtr(unit)}) {
        EXPECT_EQ(at(w).Y, at(entry).Y);
        EXPECT_EQ(at(w).Height, at(entry).Height);
    }
    EXPECT_GT(at(label2).Height, at(entry2).Height);
}

TEST(Layout, MinimumWidthWidensAndNeverNarrows) {
    auto narrow = NewEntry();
    auto wide = NewSelect({"KNO3 - Potassium nitrate"}, {});
    auto label = NewLabel("Aquarium:");
    narrow->SetMinWidth(90);
    wide->SetMinWidth(10);
    Driver d;
    d.Win()->SetContent(NewHBox({label, narrow, wide}));
    d.Frame(2);
    EXPECT_FLOAT_EQ(at(narrow).Width, 90);
    EXPECT_GT(at(wide).Width, 150);
    EXPECT_GT(at(narrow).X, at(label).X + at(label).Width);
}

TEST(Layout, WrappedLabelRewrapsWhenTheWindowIsResized) {
    auto l = NewLabel(
        "All masses are multiplied by the same factor, so the ratio of the salts stays the same. The dose "
        "exceeds 1 % of the net volume.");
    l->SetWrapping(Wrapping::Word);
    Driver d({1200, 700});
    d.Win()->SetContent(NewVBox({l}));
    d.Frame(2);
    float wideHeight = at(l).Height;
    d.Win()->Resize({300, 700});
    d.Frame(2);
    EXPECT_GE(at(l).Height, 3 * wideHeight);
    EXPECT_LE(at(l).Width, 300);
}

TEST(Layout, HiDPIScreensGetFontsRasterisedAtTheirScale) {
    auto label = NewLabel("Net volume:");
    auto entry = NewEntry();
    entry->SetMinWidth(90);
    Driver d({600, 400});
    d.Win()->SetContent(NewVBox({NewHBox({label, entry})}));
    d.Frame(2);
    Bounds at1 = at(label);
    EXPECT_FLOAT_EQ(DrawnTextPixels(), 14);
    d.SetContentScale(2);
    d.Frame(2);
    // Twice the pixels, from glyphs rasterised at 28 px rather than scaled.
    EXPECT_NEAR(at(label).Height, 2 * at1.Height, 1);
    EXPECT_NEAR(at(label).Width, 2 * at1.Width, 4);
    EXPECT_FLOAT_EQ(at(entry).Width, 180);
    EXPECT_FLOAT_EQ(DrawnTextPixels(), 28);
}

TEST(Fonts, EveryFaceAndSizeHasTheLettersAndSymbolsOfTheCatalogues) {
    Driver d;
    d.Win()->SetContent(NewLabel("x"));
    d.Frame(1);
    // Four faces at the text size and at 0.85×, 1.5× and 2× of it.
    auto& set = detail::FontSetFor(*DefaultTheme(), 14);
    std::vector<ImFont*> faces;
    for (int style = 0; style < 4; ++style)
        for (int size = 0; size < 4; ++size) faces.push_back(set.Get(style, size));
    std::set<float> sizes;
    const unsigned wanted[] = {'A', 'z', '0', '%', 0xE9 /* é */, 0xD7 /* × */, 0xF7 /* ÷ */, 0xB1 /* ± */,
                               0xB7 /* · */, 0xA9 /* © */, 0x10D /* č */, 0x107 /* ć */, 0x17E /* ž */,
                               0x161 /* š */, 0x111 /* đ */, 0x110 /* Đ */, 0x3A3 /* Σ */, 0x3B1 /* α */,
                               0x2013 /* – */, 0x201C /* “ */, 0x201D /* ” */, 0x2022 /* • */, 0x2026 /* … */};
    for (ImFont* f : faces) {
        sizes.insert(f->FontSize);
        for (unsigned c : wanted)
            EXPECT_NE(f->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << std::hex << c << " in " << f->GetDebugName();
    }
    EXPECT_EQ(sizes, (std::set<float>{12, 14, 21, 28}));
}

// A flow puts its children side by side while they fit the width and goes
// on in a line below when the next would pass the right edge; what follows
// the flow comes below its last line. Widths 100, 200, 60 units.
TEST(Layout, AFlowGoesOnInANewLineWhereTheNextChildWouldPassTheEdge) {
    struct Case {
        float window;
        std::vector<int> lines;  // the line of each child
    };
    for (const auto& c : {Case{800, {0, 0, 0}}, Case{330, {0, 0, 1}}, Case{280, {0, 1, 1}}, Case{220, {0, 1, 2}},
                          Case{60, {0, 1, 2}}}) {
        SCOPED_TRACE(c.window);
        std::vector<WidgetPtr> kids;
        for (float w : {100.0f, 200.0f, 60.0f}) {
            auto r = NewRectangle(RGBA{1, 2, 3, 255});
            r->SetMinSize({w, w / 5});
            kids.push_back(r);
        }
        auto after = NewLabel("after");
        auto flow = NewFlow(kids);
        Driver d({c.window, 400});
        d.Win()->SetContent(NewCustomPadded(NewVBox({flow, after}), 0, 0, 0, 0));
        d.Frame(2);
        float lineTop = at(kids[0]).Y, lineBottom = lineTop;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            Bounds b = at(kids[i]);
            if (i > 0 && c.lines[i] != c.lines[i - 1]) {
                // A new line: at the left edge, below the one before.
                EXPECT_EQ(b.X, at(kids[0]).X) << i;
                EXPECT_GE(b.Y, lineBottom) << i;
                lineTop = b.Y;
            } else if (i > 0) {
                EXPECT_EQ(b.Y, lineTop) << i;
                Bounds prev = at(kids[i - 1]);
                EXPECT_GT(b.X, prev.X + prev.Width - 0.01f) << i;
            }
            lineBottom = std::max(lineBottom, b.Y + b.Height);
            if (b.Width <= c.window) EXPECT_LE(b.X + b.Width, c.window + 0.01f) << i;
        }
        EXPECT_GE(at(after).Y, lineBottom);
    }
}

TEST(Layout, TabsAlongTheBottomShowOnlyTheSelectedPage) {
    auto first = NewLabel("first page"), second = NewLabel("second page");
    auto tabs = NewTabs({{"Nutrients", NewVBox({first})}, {"About", NewVBox({second})}});
    tabs->SetLocation(TabLocation::Bottom);
    std::vector<int> seen;
    tabs->OnSelected = [&](int i) { seen.push_back(i); };
    Driver d({800, 600});
    d.Win()->SetContent(tabs);
    d.Frame(2);
    EXPECT_EQ(at(first).Y, 0);
    EXPECT_FALSE(drawn(second));
    EXPECT_LT(at(tabs->Items()[0].Content).Height, 600);
    // A click on the second tab, near the bottom edge, right of the first.
    d.ClickAt({140, 590});
    EXPECT_EQ(tabs->SelectedIndex(), 1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    d.Frame(2);
    EXPECT_TRUE(drawn(second));
}

// A virtual table of 100 × 100 cells makes and fills only what is visible,
// also after scrolling to its middle.
TEST(Table, MakesAndFillsOnlyTheVisibleCells) {
    int created = 0;
    std::set<std::pair<int, int>> filled;
    int updates = 0;
    auto table = NewTable([] { return TableSize{100, 100}; },
                          [&] {
                              ++created;
                              return NewStack({NewRectangle(RGBA{200, 200, 200, 255}), NewText("000,0", RGBA{})});
                          },
                          [&](TableCellID id, const WidgetPtr&) {
                              ++updates;
                              filled.insert({id.Row, id.Col});
                          });
    Driver d({800, 600});
    d.Win()->SetContent(table);
    d.Frame(3);
    ASSERT_FALSE(filled.empty());
    int maxRow = 0, maxCol = 0;
    for (auto [r, c] : filled) {
        maxRow = std::max(maxRow, r);
        maxCol = std::max(maxCol, c);
    }
    // 600 units high and 800 wide hold a few dozen rows and columns at most.
    EXPECT_LT(maxRow, 40);
    EXPECT_LT(maxCol, 25);
    EXPECT_EQ(static_cast<int>(filled.size()), (maxRow + 1) * (maxCol + 1));
    EXPECT_LE(created, static_cast<int>(filled.size()) + 1);
    EXPECT_EQ(updates, static_cast<int>(filled.size()));

    filled.clear();
    int createdBefore = created;
    table->SetOffset({2500, 1500});
    d.Frame(3);
    ASSERT_FALSE(filled.empty());
    for (auto [r, c] : filled) {
        EXPECT_GT(r, 20);
        EXPECT_GT(c, 20);
    }
    // Cells that left the view are reused, not made anew.
    EXPECT_LE(created - createdBefore, 2 * maxCol + 2);

    // Refresh fills the visible cells again, and only those.
    int before = updates;
    std::size_t visible = filled.size();
    table->Refresh();
    d.Frame(2);
    EXPECT_EQ(static_cast<std::size_t>(updates - before), visible);
}

// Columns keep the template's width after the cells were filled with
// shorter texts and the layout was redone.
TEST(Table, ColumnsKeepTheTemplatesWidthAfterFilling) {
    std::map<std::pair<int, int>, WidgetPtr> cells;
    auto table = NewTable([] { return TableSize{3, 3}; }, [] { return NewText("000,0", RGBA{}); },
                          [&](TableCellID id, const WidgetPtr& w) {
                              static_cast<CanvasText&>(*w).SetText(std::to_string(id.Col));
                              cells[{id.Row, id.Col}] = w;
                          });
    Driver d({400, 300});
    d.Win()->SetContent(table);
    d.Frame();
    ASSERT_TRUE(cells.count({1, 1}));
    const float first = at(cells[{1, 1}]).Width;
    const float firstX = at(cells[{1, 2}]).X;
    table->Refresh();
    d.Frame(3);
    EXPECT_FLOAT_EQ(at(cells[{1, 1}]).Width, first);
    EXPECT_FLOAT_EQ(at(cells[{1, 2}]).X, firstX);
}

TEST(Table, ClickSelectsTheCellUnderTheMouse) {
    std::vector<std::pair<int, int>> selected;
    std::map<std::pair<int, int>, WidgetPtr> cells;
    auto table = NewTable([] { return TableSize{10, 10}; }, [] { return NewLabel("000,0"); },
                          [&](TableCellID id, const WidgetPtr& w) {
                              static_cast<Label&>(*w).SetText(std::to_string(id.Row * 10 + id.Col));
                              cells[{id.Row, id.Col}] = w;
                          });
    table->OnSelected = [&](TableCellID id) { selected.push_back({id.Row, id.Col}); };
    table->SetColumnWidth(0, 90);
    Driver d({800, 600});
    d.Win()->SetContent(table);
    d.Frame(3);
    ASSERT_TRUE(cells.count({2, 3}));
    EXPECT_FLOAT_EQ(at(cells[{0, 0}]).Width + 1, 90);
    ASSERT_TRUE(d.Click(cells[{2, 3}]));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], (std::pair<int, int>{2, 3}));
    table->UnselectAll();
    EXPECT_FALSE(table->HasSelection());
}

TEST(List, MakesOnlyTheVisibleRows) {
    int created = 0;
    std::set<int> filled;
    auto list = NewList([] { return 1000; },
                        [&] {
                            ++created;
                            return NewLabel("template");
                        },
                        [&](int i, const WidgetPtr& w) {
                            filled.insert(i);
                            static_cast<Label&>(*w).SetText("Tank " + std::to_string(i));
                        });
    std::vector<int> chosen;
    list->OnSelected = [&](int i) { chosen.push_back(i); };
    Driver d({400, 300});
    d.Win()->SetContent(list);
    d.Frame(3);
    ASSERT_FALSE(filled.empty());
    EXPECT_LT(*filled.rbegin(), 30);
    EXPECT_LE(created, static_cast<int>(filled.size()) + 1);
    list->ScrollTo(500);
    d.Frame(3);
    EXPECT_TRUE(filled.count(500));
    EXPECT_FALSE(filled.count(300));
    list->SelectRow(500);
    list->UnselectAll();
    EXPECT_EQ(chosen, (std::vector<int>{500}));
    EXPECT_EQ(list->Selected(), -1);
}

// A page sizes its list by rows: with the row height set, an area of four
// rows shows four whole rows and nothing of the fifth.
TEST(List, RowsOfTheHeightSetShowWholeInAnAreaOfThatManyRows) {
    std::map<int, WidgetPtr> cells;
    auto list = NewList([] { return 10; }, [] { return NewLabel("Ag"); },
                        [&](int i, const WidgetPtr& w) {
                            static_cast<Label&>(*w).SetText("Tank " + std::to_string(i));
                            cells[i] = w;
                        });
    Driver d({400, 300});
    const float row = d.App().MinSizeOf(*NewLabel("Ag")).Height + DefaultTheme()->Size(sizes::SeparatorThickness);
    list->SetRowHeight(row);
    list->SetMinSize({200, 4 * row});
    d.Win()->SetContent(NewVBox({list, NewLabel("below the list")}));
    d.Frame(3);
    EXPECT_FLOAT_EQ(list->RowHeight(), row);
    const Bounds area = at(list);
    EXPECT_FLOAT_EQ(area.Height, 4 * row);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(cells.count(i)) << i;
        const Bounds c = at(cells[i]);
        EXPECT_GE(c.Y, area.Y + static_cast<float>(i) * row - 0.01f) << i;
        EXPECT_LE(c.Y + c.Height, area.Y + static_cast<float>(i + 1) * row + 0.01f) << i;
    }
    EXPECT_FALSE(cells.count(4) && drawn(cells[4]));  // not drawn with the first four
}

TEST(List, WithoutASetHeightTheRowHeightIsMeasuredFromTheTemplate) {
    auto list = NewList([] { return 3; }, [] { return NewLabel("Ag"); }, {});
    EXPECT_EQ(list->RowHeight(), 0);  // not measured yet
    Driver d({400, 300});
    d.Win()->SetContent(list);
    d.Frame(2);
    float label = d.App().MinSizeOf(*NewLabel("Ag")).Height;
    EXPECT_FLOAT_EQ(list->RowHeight(), label + DefaultTheme()->Size(sizes::InnerPadding));
}

// The widest option is kept between layouts; it must follow new options and
// a new text size.
TEST(Select, WidthFollowsNewOptionsAndANewTextSize) {
    auto s = NewSelect({"Nano"}, {});
    Driver d({800, 300});
    d.Win()->SetContent(NewHBox({s}));
    d.Frame(2);
    float narrow = at(s).Width;
    s->SetOptions({"Nano", "Living room, 240 L, planted and well lit"});
    d.Frame(2);
    float wide = at(s).Width;
    EXPECT_GT(wide, narrow + 100);
    s->SetPlaceholder("Choose the aquarium whose volume the dosing pages use");
    d.Frame(2);
    EXPECT_GT(at(s).Width, wide);
    float before = at(s).Width;
    d.App().SetTheme(std::make_shared<LargeText>());
    d.Frame(2);
    EXPECT_GT(at(s).Width, before * 1.2f);
}

// --- Clipping ------------------------------------------------------------------

// A page taller than its area and not scrolled: its text stops at the tab
// row, and the line under the selected tab stays in the row.
TEST(Clipping, APageNeverShowsOverTheTabRowNorTheSelectedTabLineOverThePage) {
    const RGBA ink{1, 2, 3, 255};
    auto page = NewVBox();
    for (int i = 0; i < 60; ++i) page->Add(NewText("Row " + std::to_string(i) + " of a long page", ink));
    auto tabs = NewTabs({{"Nutrients", page}, {"About", NewLabel("about")}});
    tabs->SetLocation(TabLocation::Bottom);
    Driver d({600, 400});
    d.Win()->SetContent(tabs);
    d.Frame(2);
    const float barTop = at(page).Y + at(page).Height;  // the content area ends there
    auto text = DrawnAreasOf(ink);
    ASSERT_FALSE(text.empty());
    for (const auto& a : text) EXPECT_LE(a.Y + a.Height, barTop + 0.01f);
    auto line = DrawnAreasOf(DefaultTheme()->Color(colors::Primary, Variant::Light));
    ASSERT_FALSE(line.empty());
    for (const auto& a : line) EXPECT_GE(a.Y, barTop - 0.01f);
}

// Widgets given less room than they need are cut at their own edges: a row
// of fixed texts wider than the window, and a long one-line label in a
// narrow grid cell.
TEST(Clipping, WhatDoesNotFitIsCutAtTheWidgetsOwnArea) {
    const RGBA rowInk{4, 5, 6, 255}, cellInk{7, 8, 9, 255};
    auto row = NewHBox();
    for (int i = 0; i < 12; ++i) row->Add(NewText("Potassium nitrate", rowInk));
    auto cell = NewText("A one-line note far too long for its narrow grid cell", cellInk);
    auto grid = NewUniformGrid(3, {NewLabel("a"), cell, NewLabel("c")});
    Driver d({300, 200});
    d.Win()->SetContent(NewVBox({row, grid}));
    d.Frame(2);
    auto inside = [](const Bounds& a, const Bounds& w) {
        return a.X >= w.X - 0.01f && a.X + a.Width <= w.X + w.Width + 0.01f &&
               a.Y >= w.Y - 0.01f && a.Y + a.Height <= w.Y + w.Height + 0.01f;
    };
    auto rowText = DrawnAreasOf(rowInk);
    ASSERT_FALSE(rowText.empty());
    for (const auto& a : rowText) EXPECT_TRUE(inside(a, at(row)));
    auto cellText = DrawnAreasOf(cellInk);
    ASSERT_FALSE(cellText.empty());
    for (const auto& a : cellText) EXPECT_TRUE(inside(a, at(cell)));
}

// A wrapping text breaks a word longer than its line between characters and
// keeps every line inside its area.
TEST(Clipping, AWrappingTextBreaksAWordLongerThanItsLine) {
    const RGBA ink{10, 11, 12, 255};
    auto figure = NewText(std::string(200, '9') + " g", ink);
    figure->SetWrapping(Wrapping::Word);
    Driver d({400, 300});
    d.Win()->SetContent(NewVBox({figure}));
    d.Frame(2);
    EXPECT_LE(at(figure).Width, 400);
    EXPECT_GT(at(figure).Height, 3 * d.App().MinSizeOf(*NewText("9", ink)).Height);
    for (const auto& a : DrawnAreasOf(ink)) EXPECT_LE(a.X + a.Width, 400.01f);
}

// A line is never broken inside a decimal number, with a point or a comma:
// "14." at the end of one line and "01" at the start of the next reads as
// two numbers. The number goes to the next line whole.
TEST(Clipping, AWrappingTextKeepsADecimalNumberWhole) {
    const RGBA ink{10, 11, 12, 255};
    for (const std::string number : {"14.01", "14,01"}) {
        Driver d({600, 300});
        const std::string prefix = "xxxxxxxx ";
        // Room for the words and the number's first half, not for all of it.
        const float width = d.App().MinSizeOf(*NewText(prefix + number.substr(0, 3), ink)).Width + 2;
        const float lineHeight = d.App().MinSizeOf(*NewText("x", ink)).Height;
        const float wordsWidth = d.App().MinSizeOf(*NewText("xxxxxxxx", ink)).Width;
        auto text = NewText(prefix + number, ink);
        text->SetWrapping(Wrapping::Word);
        d.Win()->Resize({width, 300});
        d.Win()->SetContent(NewVBox({text}));
        d.Frame(2);
        const Bounds box = at(text);
        float firstLineRight = 0, secondLineLeft = 1e9f, secondLineRight = 0;
        for (const auto& a : DrawnAreasOf(ink)) {
            if (a.Y < box.Y + lineHeight * 0.9f) {
                firstLineRight = std::max(firstLineRight, a.X + a.Width);
            } else {
                secondLineLeft = std::min(secondLineLeft, a.X);
                secondLineRight = std::max(secondLineRight, a.X + a.Width);
            }
        }
        EXPECT_LE(firstLineRight, box.X + wordsWidth + 1) << number << ": part of the number stays on the first line";
        EXPECT_GE(secondLineRight - secondLineLeft, d.App().MinSizeOf(*NewText(number, ink)).Width - 3) << number;
    }
}

// --- Input through ImGui -------------------------------------------------------

struct EntryPage {
    std::shared_ptr<Entry> first = NewEntry();
    std::shared_ptr<Entry> second = NewEntry();
    std::vector<std::string> firstSeen;
    std::vector<Key> windowKeys;
    Driver d{{800, 600}};

    EntryPage() {
        first->OnChanged = [this](const std::string& t) { firstSeen.push_back(t); };
        d.Win()->SetContent(NewVBox({NewLabel("Mass"), first, NewLabel("Purity"), second}));
        d.Win()->OnTypedKey = [this](Key k) { windowKeys.push_back(k); };
        d.Frame(2);
    }
};

TEST(EntryInput, TypingRunsTheHandlerOncePerChangeAndNotOnIdleFrames) {
    EntryPage p;
    ASSERT_TRUE(p.d.Click(p.first));
    EXPECT_TRUE(p.first->Focused());
    p.d.SendText("12");
    p.d.SendText(",5");
    p.d.Frame(5);
    EXPECT_EQ(p.first->Text(), "12,5");
    EXPECT_EQ(p.firstSeen, (std::vector<std::string>{"12", "12,5"}));
}

TEST(EntryInput, RefreshDoesNotRewriteWhatTheUserIsTyping) {
    EntryPage p;
    p.d.Click(p.first);
    p.d.SendText("12");
    p.first->Refresh();
    p.d.Win()->Content()->Refresh();
    p.d.Frame(3);
    p.d.SendText("3");
    EXPECT_EQ(p.first->Text(), "123");
    EXPECT_EQ(p.firstSeen.back(), "123");
}

TEST(EntryInput, TextSetFromCodeWhileEditingBecomesTheEditBuffer) {
    EntryPage p;
    p.d.Click(p.first);
    p.d.SendText("1");
    p.first->SetText("100");
    p.d.Frame(2);
    p.d.SendText("0");
    EXPECT_EQ(p.first->Text(), "1000");
}

// A page writing into its own entry: no handler runs for it, what is shown
// follows, and the user's typing afterwards runs the handler as before.
TEST(EntryInput, TextSetSilentlyRunsNoHandlerAndBecomesTheEditBuffer) {
    EntryPage p;
    p.d.Click(p.first);
    p.d.SendText("1");
    p.first->SetTextSilently("100");
    EXPECT_EQ(p.first->Text(), "100");
    EXPECT_EQ(p.firstSeen, (std::vector<std::string>{"1"}));
    p.d.Frame(2);
    p.d.SendText("0");
    EXPECT_EQ(p.first->Text(), "1000");
    EXPECT_EQ(p.firstSeen, (std::vector<std::string>{"1", "1000"}));
}

TEST(EntryInput, F1InAFocusedEntryGoesToItsHookAndTypesNothing) {
    EntryPage p;
    std::vector<Key> hooked;
    p.first->OnKey = [&](Key k) {
        hooked.push_back(k);
        return k == Key::F1;
    };
    p.d.Click(p.first);
    p.d.SendText("7");
    p.d.SendKey(Key::F1);
    EXPECT_EQ(hooked, (std::vector<Key>{Key::F1}));
    EXPECT_EQ(p.first->Text(), "7");
    EXPECT_TRUE(p.windowKeys.empty());
    // The other entry has no hook: F1 passes on to the window.
    p.d.Click(p.second);
    p.d.SendKey(Key::F1);
    EXPECT_EQ(p.windowKeys, (std::vector<Key>{Key::F1}));
    EXPECT_EQ(p.second->Text(), "");
}

TEST(EntryInput, KeysWithoutFocusReachTheWindow) {
    EntryPage p;
    p.d.SendKey(Key::F1);
    p.d.SendKey(Key::Escape);
    EXPECT_EQ(p.windowKeys, (std::vector<Key>{Key::F1, Key::Escape}));
}

TEST(EntryInput, TabAndShiftTabMoveBetweenEntriesInReadingOrder) {
    EntryPage p;
    p.d.Click(p.first);
    p.d.SendKey(Key::Tab);
    p.d.SendText("a");
    p.d.SendKey(Key::Tab, false, true);
    p.d.SendText("b");
    EXPECT_EQ(p.second->Text(), "a");
    EXPECT_EQ(p.first->Text(), "b");
}

TEST(EntryInput, ClipboardAndUndoShortcuts) {
    EntryPage p;
    p.first->SetText("33");
    p.d.Click(p.first);
    p.d.SendShortcut('A');
    p.d.SendShortcut('C');
    EXPECT_EQ(p.d.Clipboard(), "33");
    p.d.SendShortcut('X');
    EXPECT_EQ(p.first->Text(), "");
    p.d.SendShortcut('Z');
    EXPECT_EQ(p.first->Text(), "33");
    p.d.Click(p.second);
    p.d.SendShortcut('V');
    EXPECT_EQ(p.second->Text(), "33");
}

// Everything below arrives between two frames, as keys from an input tool or
// a fast hand do; the back-end's queue must lose none of it.
TEST(EntryInput, KeysPressedAndReleasedWithinOneFrameAreNotLost) {
    EntryPage p;
    p.d.Click(p.first);
    p.d.QueueText("12345");
    for (int i = 0; i < 3; ++i) p.d.QueueKey(Key::Backspace);
    p.d.QueueText("9");
    p.d.QueueCtrl(true);
    p.d.QueueLetterKey('A');
    p.d.QueueLetterKey('C');
    p.d.QueueCtrl(false);
    p.d.QueueKey(Key::End);
    p.d.QueueText("0");
    int frames = 0;
    while (p.d.InputQueued()) {
        p.d.Frame();
        ++frames;
    }
    p.d.Frame(2);
    EXPECT_EQ(p.first->Text(), "1290");
    EXPECT_EQ(p.d.Clipboard(), "129");
    // Each key changed twice: the events took several frames, not one.
    EXPECT_GE(frames, 6);
}

TEST(Pointer, TwoClicksBetweenTwoFramesAreTwoTaps) {
    int taps = 0;
    auto button = NewButton("Add", [&] { ++taps; });
    Driver d({400, 300});
    d.Win()->SetContent(NewVBox({button}));
    d.Frame(2);
    const Bounds r = at(button);
    d.QueueMouseMove({r.X + r.Width / 2, r.Y + r.Height / 2});
    for (int i = 0; i < 2; ++i) d.QueueClick();
    for (int i = 0; i < 8; ++i) d.Frame();
    EXPECT_EQ(taps, 2);
}

// A number entry limited to 400 bytes: typing stops at the limit, a paste
// that does not fit is refused whole (a megabyte costs nothing), and a longer
// text set from code is kept and can still be shortened.
TEST(EntryInput, ALimitedEntryRefusesWhatDoesNotFit) {
    EntryPage p;
    p.first->SetMaxLength(400);
    p.d.App().SetClipboard(std::string(1 << 20, '7'));
    p.d.Click(p.first);
    p.d.SendShortcut('V');
    EXPECT_EQ(p.first->Text(), "");
    p.d.App().SetClipboard(std::string(398, '1'));
    p.d.SendShortcut('V');
    p.d.SendText("2345");
    EXPECT_EQ(p.first->Text(), std::string(398, '1') + "23");
    p.first->SetText(std::string(500, '9'));
    p.d.Frame(2);
    p.d.SendText("0");
    EXPECT_EQ(p.first->Text(), std::string(500, '9'));
    p.d.SendKey(Key::Backspace);
    EXPECT_EQ(p.first->Text(), std::string(499, '9'));
    // Without a limit a long paste goes in whole.
    p.d.App().SetClipboard(std::string(100000, '5'));
    p.d.Click(p.second);
    p.d.SendShortcut('V');
    EXPECT_EQ(p.second->Text().size(), 100000u);
}

TEST(EntryInput, DisabledEntryCannotBeEdited) {
    EntryPage p;
    p.first->Disable();
    p.d.Frame(1);
    p.d.Click(p.first);
    p.d.SendText("9");
    EXPECT_EQ(p.first->Text(), "");
    EXPECT_TRUE(p.firstSeen.empty());
}

TEST(EntryInput, CaretBlinksWithTimedWakeUpsNotABusyLoop) {
    EntryPage p;
    p.d.Frame(3);
    p.d.Click(p.first);
    // Run the real loop for a while with the entry focused.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        p.d.App().Do([&] { p.d.App().Quit(); });
    });
    int before = p.d.FramesDrawn();
    p.d.App().Run();
    stopper.join();
    int frames = p.d.FramesDrawn() - before;
    // Two or three blinks in 1.5 s, a few settling frames: far from a busy loop.
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, 15);
    EXPECT_GT(p.d.LastWaitTimeout(), 0);
}

TEST(Pointer, LinksAndTappableImagesShowTheHandAndAct) {
    int taps = 0;
    auto img = NewImage(demo::SampleImage());
    img->SetMinSize({96, 64});
    img->OnTapped = [&] { ++taps; };
    auto link = NewHyperlink("tidewell.example", "https://tidewell.example/");
    Driver d({600, 400});
    d.Win()->SetContent(NewVBox({NewHBox({link}), NewHBox({img})}));
    d.Frame(2);
    ASSERT_TRUE(d.Click(img));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(d.MouseCursor(), Cursor::Hand);
    ASSERT_TRUE(d.Click(link));
    EXPECT_EQ(d.OpenedURLs(), (std::vector<std::string>{"https://tidewell.example/"}));
}

TEST(Pointer, ButtonsAndChoicesAnswerClicks) {
    int taps = 0;
    std::vector<std::string> choices;
    std::vector<bool> checks;
    auto button = NewButton("Copy result", [&] { ++taps; });
    auto disabled = NewButton("Delete", [&] { ++taps; });
    disabled->Disable();
    auto check = NewCheck("Calculate backwards", [&](bool v) { checks.push_back(v); });
    auto radio = NewRadioGroup({"Solution", "Dry"}, [&](const std::string& s) { choices.push_back(s); });
    Driver d({600, 400});
    d.Win()->SetContent(NewVBox({button, disabled, NewHBox({check}), radio}));
    d.Frame(2);
    d.Click(button);
    d.Click(disabled);
    d.Click(check);
    d.Click(check);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(checks, (std::vector<bool>{true, false}));
    // The radio group is two rows; a click on the second.
    const Bounds r = at(radio);
    d.ClickAt({r.X + 8, r.Y + r.Height * 0.75f});
    EXPECT_EQ(choices, (std::vector<std::string>{"Dry"}));
}

}  // namespace
}  // namespace tidewell::toolkit
