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
#include "toolkit/imgui_setup.h"
#include "toolkit/internal.h"
#include "toolkit/null_backend.h"
#include "toolkit/testing.h"

namespace tidewell::toolkit {
namespace {

const detail::LayoutCache& at(const WidgetPtr& w) { return w->layoutCache; }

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
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(WidgetKind::Tabs) + 1) << "the demonstration misses a kind";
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
    for (auto& dlg : dialogs) EXPECT_GT(at(dlg->Content()).drawnFrame, 0u) << dlg->Title();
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
    EXPECT_EQ(at(c).drawnAt.Y, at(c2).drawnAt.Y);
    EXPECT_EQ(at(hidden).drawnFrame, 0u);
    hidden->Show();
    d.Frame(2);
    EXPECT_GT(at(c).drawnAt.Y, at(c2).drawnAt.Y);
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
        EXPECT_EQ(at(w).drawnAt.Y, at(entry).drawnAt.Y);
        EXPECT_EQ(at(w).drawnSize.Height, at(entry).drawnSize.Height);
    }
    EXPECT_GT(at(label2).drawnSize.Height, at(entry2).drawnSize.Height);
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
    EXPECT_FLOAT_EQ(at(narrow).drawnSize.Width, 90);
    EXPECT_GT(at(wide).drawnSize.Width, 150);
    EXPECT_GT(at(narrow).drawnAt.X, at(label).drawnAt.X + at(label).drawnSize.Width);
}

TEST(Layout, WrappedLabelRewrapsWhenTheWindowIsResized) {
    auto l = NewLabel(
        "All masses are multiplied by the same factor, so the ratio of the salts stays the same. The dose "
        "exceeds 1 % of the net volume.");
    l->SetWrapping(Wrapping::Word);
    Driver d({1200, 700});
    d.Win()->SetContent(NewVBox({l}));
    d.Frame(2);
    float wideHeight = at(l).drawnSize.Height;
    d.Win()->Resize({300, 700});
    d.Frame(2);
    EXPECT_GE(at(l).drawnSize.Height, 3 * wideHeight);
    EXPECT_LE(at(l).drawnSize.Width, 300);
}

TEST(Layout, HiDPIScreensGetFontsRasterisedAtTheirScale) {
    auto label = NewLabel("Net volume:");
    auto entry = NewEntry();
    entry->SetMinWidth(90);
    Driver d({600, 400});
    d.Win()->SetContent(NewVBox({NewHBox({label, entry})}));
    d.Frame(2);
    Size at1 = at(label).drawnSize;
    EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 14);
    d.SetContentScale(2);
    d.Frame(2);
    // Twice the pixels, from glyphs rasterised at 28 px rather than scaled.
    EXPECT_NEAR(at(label).drawnSize.Height, 2 * at1.Height, 1);
    EXPECT_NEAR(at(label).drawnSize.Width, 2 * at1.Width, 4);
    EXPECT_FLOAT_EQ(at(entry).drawnSize.Width, 180);
    EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 28);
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

TEST(Layout, TabsAlongTheBottomShowOnlyTheSelectedPage) {
    auto first = NewLabel("first page"), second = NewLabel("second page");
    auto tabs = NewTabs({{"Nutrients", NewVBox({first})}, {"About", NewVBox({second})}});
    tabs->SetLocation(TabLocation::Bottom);
    std::vector<int> seen;
    tabs->OnSelected = [&](int i) { seen.push_back(i); };
    Driver d({800, 600});
    d.Win()->SetContent(tabs);
    d.Frame(2);
    EXPECT_EQ(at(first).drawnAt.Y, 0);
    EXPECT_EQ(at(second).drawnFrame, 0u);
    EXPECT_LT(at(tabs->Items()[0].Content).drawnSize.Height, 600);
    // A click on the second tab, near the bottom edge, right of the first.
    d.ClickAt({140, 590});
    EXPECT_EQ(tabs->SelectedIndex(), 1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    d.Frame(2);
    EXPECT_GT(at(second).drawnFrame, 0u);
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
    const float first = at(cells[{1, 1}]).drawnSize.Width;
    const float firstX = at(cells[{1, 2}]).drawnAt.X;
    table->Refresh();
    d.Frame(3);
    EXPECT_FLOAT_EQ(at(cells[{1, 1}]).drawnSize.Width, first);
    EXPECT_FLOAT_EQ(at(cells[{1, 2}]).drawnAt.X, firstX);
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
    EXPECT_FLOAT_EQ(at(cells[{0, 0}]).drawnSize.Width + 1, 90);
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
    const auto& area = at(list);
    EXPECT_FLOAT_EQ(area.drawnSize.Height, 4 * row);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(cells.count(i)) << i;
        const auto& c = at(cells[i]);
        EXPECT_GE(c.drawnAt.Y, area.drawnAt.Y + static_cast<float>(i) * row - 0.01f) << i;
        EXPECT_LE(c.drawnAt.Y + c.drawnSize.Height, area.drawnAt.Y + static_cast<float>(i + 1) * row + 0.01f) << i;
    }
    EXPECT_FALSE(cells.count(4) && at(cells[4]).drawnFrame == at(cells[0]).drawnFrame);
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
    float narrow = at(s).drawnSize.Width;
    s->SetOptions({"Nano", "Living room, 240 L, planted and well lit"});
    d.Frame(2);
    float wide = at(s).drawnSize.Width;
    EXPECT_GT(wide, narrow + 100);
    s->SetPlaceholder("Choose the aquarium whose volume the dosing pages use");
    d.Frame(2);
    EXPECT_GT(at(s).drawnSize.Width, wide);
    float before = at(s).drawnSize.Width;
    d.App().SetTheme(std::make_shared<LargeText>());
    d.Frame(2);
    EXPECT_GT(at(s).drawnSize.Width, before * 1.2f);
}

// --- Clipping ------------------------------------------------------------------

// Where triangles of this colour show in the last frame: each triangle's
// bounds cut by its draw command's clip rectangle (empty ones left out).
std::vector<ImVec4> shownAreas(RGBA colour) {
    ImU32 want = IM_COL32(colour.R, colour.G, colour.B, colour.A);
    std::vector<ImVec4> out;
    const ImDrawData* dd = ImGui::GetDrawData();
    for (int l = 0; dd && l < dd->CmdListsCount; ++l) {
        const ImDrawList* list = dd->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                ImVec4 b(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
                bool match = false;
                for (unsigned k = 0; k < 3; ++k) {
                    const ImDrawVert& v = list->VtxBuffer[list->IdxBuffer[cmd.IdxOffset + i + k] + cmd.VtxOffset];
                    match = match || v.col == want;
                    b = ImVec4(std::min(b.x, v.pos.x), std::min(b.y, v.pos.y), std::max(b.z, v.pos.x), std::max(b.w, v.pos.y));
                }
                ImVec4 c(std::max(b.x, cmd.ClipRect.x), std::max(b.y, cmd.ClipRect.y), std::min(b.z, cmd.ClipRect.z),
                         std::min(b.w, cmd.ClipRect.w));
                if (match && c.x < c.z && c.y < c.w) out.push_back(c);
            }
        }
    }
    return out;
}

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
    const float barTop = at(page).drawnAt.Y + at(page).drawnSize.Height;  // the content area ends there
    auto text = shownAreas(ink);
    ASSERT_FALSE(text.empty());
    for (const auto& a : text) EXPECT_LE(a.w, barTop + 0.01f);
    auto line = shownAreas(DefaultTheme()->Color(colors::Primary, Variant::Light));
    ASSERT_FALSE(line.empty());
    for (const auto& a : line) EXPECT_GE(a.y, barTop - 0.01f);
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
    auto inside = [](const ImVec4& a, const detail::LayoutCache& w) {
        return a.x >= w.drawnAt.X - 0.01f && a.z <= w.drawnAt.X + w.drawnSize.Width + 0.01f &&
               a.y >= w.drawnAt.Y - 0.01f && a.w <= w.drawnAt.Y + w.drawnSize.Height + 0.01f;
    };
    auto rowText = shownAreas(rowInk);
    ASSERT_FALSE(rowText.empty());
    for (const auto& a : rowText) EXPECT_TRUE(inside(a, at(row)));
    auto cellText = shownAreas(cellInk);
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
    EXPECT_LE(at(figure).drawnSize.Width, 400);
    EXPECT_GT(at(figure).drawnSize.Height, 3 * d.App().MinSizeOf(*NewText("9", ink)).Height);
    for (const auto& a : shownAreas(ink)) EXPECT_LE(a.z, 400.01f);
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
    auto& in = static_cast<detail::NullBackend&>(p.d.App().GetBackend()).Input();
    auto tap = [&](int code) {
        in.Key(code, true);
        in.Key(code, false);
    };
    for (char c : std::string("12345")) in.Char(static_cast<unsigned>(c));
    for (int i = 0; i < 3; ++i) tap(detail::KeyCode(Key::Backspace));
    in.Char('9');
    in.Key(detail::kKeyLeftControl, true);
    tap('A');
    tap('C');
    in.Key(detail::kKeyLeftControl, false);
    tap(detail::KeyCode(Key::End));
    in.Char('0');
    int frames = 0;
    while (static_cast<detail::NullBackend&>(p.d.App().GetBackend()).InputPending()) {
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
    const auto& r = at(button);
    auto& in = static_cast<detail::NullBackend&>(d.App().GetBackend()).Input();
    in.MouseMove(r.drawnAt.X + r.drawnSize.Width / 2, r.drawnAt.Y + r.drawnSize.Height / 2);
    for (int i = 0; i < 2; ++i) {
        in.MouseButton(0, true);
        in.MouseButton(0, false);
    }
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
    const auto& r = at(radio);
    d.ClickAt({r.drawnAt.X + 8, r.drawnAt.Y + r.drawnSize.Height * 0.75f});
    EXPECT_EQ(choices, (std::vector<std::string>{"Dry"}));
}

}  // namespace
}  // namespace tidewell::toolkit
