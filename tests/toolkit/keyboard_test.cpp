// Keyboard use of a window: the focus order in reading order, what Space,
// Enter and the arrows do to each kind of control, Escape on a dialog, and
// keys that arrive faster than frames.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "toolkit/keyboard.h"
#include "toolkit/testing.h"

namespace tidewell::toolkit {
namespace {

std::string name(const WidgetPtr& w) {
    return w ? std::string(KindName(w->Kind())) + " " + w->DumpText() : std::string("(none)");
}

// A page with a control of every kind, laid out in a border, a grid and tabs.
struct KeyPage {
    std::vector<std::string> log;
    std::shared_ptr<Image> logo = NewImage(nullptr);
    std::shared_ptr<Button> save = NewButton("Save", [this] { log.push_back("save"); });
    std::shared_ptr<Button> disabled = NewButton("Delete", [this] { log.push_back("delete"); });
    std::shared_ptr<Select> salt = NewSelect({"KNO3", "K2SO4", "MgSO4"}, [this](const std::string& s) { log.push_back("salt " + s); });
    std::shared_ptr<RadioGroup> mode =
        NewRadioGroup({"Solution", "Dry"}, [this](const std::string& s) { log.push_back("mode " + s); });
    std::shared_ptr<Check> reverse = NewCheck("Backwards", [this](bool on) { log.push_back(on ? "on" : "off"); });
    std::shared_ptr<Hyperlink> guide = NewHyperlink("User guide", "https://tidewell.example/guide");
    std::shared_ptr<Entry> mass = NewEntry();
    std::shared_ptr<Entry> hiddenEntry = NewEntry();
    std::shared_ptr<List> tanks;
    std::shared_ptr<Table> grid;
    std::shared_ptr<Tabs> tabs;
    Driver d{{900, 600}};

    KeyPage() {
        logo->OnTapped = [this] { log.push_back("logo"); };
        disabled->Disable();
        hiddenEntry->Hide();
        mode->SetRequired(true);
        mode->SetSelectedSilently("Solution");
        tanks = NewList([] { return 5; }, [] { return NewLabel("tank"); }, {});
        tanks->OnSelected = [this](int i) { log.push_back("tank " + std::to_string(i)); };
        grid = NewTable([] { return TableSize{3, 3}; }, [] { return NewLabel("0.0"); }, {});
        grid->OnSelected = [this](TableCellID c) { log.push_back("cell " + std::to_string(c.Row) + "," + std::to_string(c.Col)); };
        tanks->SetMinSize({200, 80});
        grid->SetMinSize({200, 80});
        auto page = NewVBox({NewGrid(2, {NewLabel("Mass"), mass, NewLabel("Salt"), salt}), hiddenEntry,
                             NewHBox({mode, reverse}), tanks, grid, NewHBox({disabled, save, guide})});
        tabs = NewTabs({{"Nutrients", page}, {"About", NewVBox({NewButton("Never reached", {})})}});
        tabs->SetLocation(TabLocation::Bottom);
        d.Win()->SetContent(NewBorder(NewHBox({logo}), nullptr, nullptr, nullptr, {tabs}));
        d.Frame(2);
    }
    std::string focused() { return name(d.Win()->Focused()); }
};

TEST(Keyboard, TheFocusOrderIsReadingOrderAndLeavesOutWhatCannotTakeIt) {
    KeyPage p;
    std::vector<std::string> order;
    for (const auto& w : detail::FocusChain(*p.d.Win())) order.push_back(name(w));
    EXPECT_EQ(order, (std::vector<std::string>{"Image ", "Entry ()", "Select ", "RadioGroup Solution",
                                               "Check [ ] Backwards", "List ", "Table ", "Button Save",
                                               "Hyperlink User guide <https://tidewell.example/guide>",
                                               "Tabs Nutrients"}));
}

// Each kind of control and what a key does to it.
TEST(Keyboard, SpaceEnterAndTheArrowsActOnTheFocusedControl) {
    KeyPage p;
    struct Case {
        WidgetPtr control;
        Key key;
        std::vector<std::string> log;
    };
    std::vector<Case> cases = {
        {p.save, Key::Space, {"save"}},
        {p.save, Key::Enter, {"save"}},
        {p.logo, Key::Enter, {"logo"}},
        {p.reverse, Key::Space, {"on"}},
        {p.reverse, Key::Enter, {}},  // left to the dialog's default answer
        {p.mode, Key::Right, {"mode Dry"}},
        {p.mode, Key::Left, {"mode Solution"}},
        {p.mode, Key::Left, {}},  // the first option stays
        {p.salt, Key::Down, {"salt KNO3"}},
        {p.salt, Key::Down, {"salt K2SO4"}},
        {p.salt, Key::End, {"salt MgSO4"}},
        {p.salt, Key::Up, {"salt K2SO4"}},
        {p.tanks, Key::Down, {"tank 0"}},
        {p.tanks, Key::End, {"tank 4"}},
        {p.grid, Key::Right, {"cell 0,0"}},
        {p.grid, Key::Down, {"cell 1,0"}},
    };
    for (const auto& c : cases) {
        p.d.Win()->Focus(c.control);
        p.log.clear();
        p.d.SendKey(c.key);
        EXPECT_EQ(p.log, c.log) << name(c.control) << " " << KeyName(c.key);
    }
    p.d.Win()->Focus(p.guide);
    p.d.SendKey(Key::Space);
    EXPECT_EQ(p.d.OpenedURLs(), std::vector<std::string>{"https://tidewell.example/guide"});
    p.d.Win()->Focus(p.tabs);
    p.d.SendKey(Key::Right);
    EXPECT_EQ(p.tabs->SelectedIndex(), 1);
}

// Keys delivered all at once between two frames, as the window system does
// when they come faster than frames: each acts, in order.
TEST(Keyboard, TabsAndArrowsArrivingTogetherAreAllHandled) {
    KeyPage p;
    p.d.Win()->Focus(p.mass);
    for (int i = 0; i < 6 && !p.mass->Focused(); ++i) p.d.Frame();
    ASSERT_TRUE(p.mass->Focused());
    for (Key k : {Key::Tab, Key::Tab, Key::Right}) p.d.QueueKey(k);
    for (int i = 0; i < 20; ++i) p.d.Frame();
    EXPECT_EQ(p.focused(), "RadioGroup Dry");
    EXPECT_FALSE(p.mass->Focused());
}

// Typing that follows at once the key that moves the focus to an entry, or
// that opens a dialog with an entry, lands in that entry: nothing is lost
// while the entry starts editing.
TEST(Keyboard, TypingRightAfterTheKeyThatFocusesAnEntryLandsInIt) {
    Driver d({600, 400});
    auto first = NewEntry(), second = NewEntry(), name = NewEntry();
    std::string saved;
    auto open = NewButton("Save mix", [&] {
        ShowFormDialog("Save mix", "Save mix", "Cancel", {{"Name", name}},
                       [&](bool ok) { saved = ok ? name->Text() : "-"; }, d.Win());
    });
    d.Win()->SetContent(NewVBox({first, second, open}));
    d.Frame(2);
    d.Click(first);
    auto burst = [&](std::initializer_list<Key> keys, const char* text) {
        for (Key k : keys) d.QueueKey(k);
        d.QueueText(text);
    };
    burst({}, "12");
    burst({Key::Tab}, "45");
    burst({Key::Tab, Key::Space}, "Nano");
    burst({Key::Enter}, "");
    for (int i = 0; i < 40; ++i) d.Frame();
    EXPECT_EQ(first->Text(), "12");
    EXPECT_EQ(second->Text(), "45");
    EXPECT_EQ(saved, "Nano");
}

TEST(Keyboard, TheFocusIsMarkedOnlyAfterAKey) {
    KeyPage p;
    p.d.Click(p.save);
    EXPECT_EQ(p.focused(), "Button Save");
    EXPECT_FALSE(p.d.Win()->FocusVisible());
    p.d.SendKey(Key::Tab);
    EXPECT_EQ(p.focused(), "Hyperlink User guide <https://tidewell.example/guide>");
    EXPECT_TRUE(p.d.Win()->FocusVisible());
}

}  // namespace
}  // namespace tidewell::toolkit
