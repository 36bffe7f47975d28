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
#include <vector>

#include "demo_tree.h"
#include "toolkit/imgui_setup.h"
#include "toolkit/testing.h"

namespace tidewell::toolkit {
namespace {

const detail::LayoutCache& at(const WidgetPtr& w) { return w->layoutCache; }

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
        NewInformation("Tidewell", "The settings file was damaged and kept aside.", d.Win()),
        NewError("Data cannot be saved.", d.Win()),
        NewConfirm("Delete", "Delete aquarium \"Nano\"?", {}, d.Win()),
        NewFormDialog("Save mix", "Save mix", "Cancel", {{"Name", entry}}, {}, d.Win()),
        NewCustom("Third-party licences", "OK", NewVScroll(scrollText), d.Win()),
        NewCustomConfirm("Net volume from dimensions", "Apply", "Cancel", NewVBox({NewLabel("Gross 63.0 L")}), {},
                         d.Win()),
        NewCustomWithoutButtons("Aquarium", NewVBox({NewLabel("Name:"), NewEntry()}), d.Win()),
    };
    dialogs[4]->Resize({640, 420});
    dialogs[5]->Resize({460, 0});
    for (auto& dlg : dialogs) dlg->Show();
    for (auto& dlg : dialogs) {
        ASSERT_EQ(d.OpenDialog(), dlg);
        d.Frame(3);
        EXPECT_GT(at(dlg->Content()).drawnFrame, 0u) << dlg->Title();
        dlg->Hide();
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
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // Four faces at the text size and at 0.85×, 1.5× and 2× of it.
    ASSERT_EQ(atlas.Fonts.Size, 16);
    std::set<float> sizes;
    const unsigned wanted[] = {'A', 'z', '0', '%', 0xE9 /* é */, 0xD7 /* × */, 0xF7 /* ÷ */, 0xB1 /* ± */,
                               0xB7 /* · */, 0xA9 /* © */, 0x10D /* č */, 0x107 /* ć */, 0x17E /* ž */,
                               0x161 /* š */, 0x111 /* đ */, 0x110 /* Đ */, 0x3A3 /* Σ */, 0x3B1 /* α */,
                               0x2013 /* – */, 0x201C /* “ */, 0x201D /* ” */, 0x2022 /* • */, 0x2026 /* … */};
    for (ImFont* f : atlas.Fonts) {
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
    list->Select(500);
    list->UnselectAll();
    EXPECT_EQ(chosen, (std::vector<int>{500}));
    EXPECT_EQ(list->Selected(), -1);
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
