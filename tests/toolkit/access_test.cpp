// What a screen reader is told about a window: the tree made from its
// widgets, the events between trees, and what a tool's actions do. Each
// test serves the window to a recording bridge and works it as a tool does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/testing.h"

namespace tidewell::toolkit {
namespace {

using platform::AccessEvent;
using platform::AccessNode;
using platform::AccessRole;

// Looks a node up by role and name in the last recorded tree. On a miss it adds a non-fatal
// failure that prints the whole tree and returns an empty node, so the calling test keeps running
// and its later checks on that node fail rather than read through a null pointer.
const AccessNode& find(const RecordingAccessBridge& b, AccessRole role, std::string_view name) {
    const AccessNode* n = FindAccess(b.Tree, role, name);
    if (!n) {
        ADD_FAILURE() << "no " << platform::AccessRoleName(role) << " \"" << name << "\" in\n" << AccessDump(b.Tree);
        // Static so the returned reference stays valid after the call; every miss returns this
        // same empty node.
        static const AccessNode none;
        return none;
    }
    return *n;
}

// A small form: layouts that read flat, a titled box, labels beside their
// controls, a select, a radio group, a check and a disabled button.
struct FormWindow {
    Driver d;
    std::shared_ptr<Entry> volume = NewEntry();
    std::shared_ptr<Entry> name = NewEntry();
    std::shared_ptr<Select> salt = NewSelect({"KNO3", "KH2PO4", "K2SO4"}, nullptr);
    std::shared_ptr<RadioGroup> mode = NewRadioGroup({"Solution", "Dry"}, nullptr);
    std::shared_ptr<Check> fridge = NewCheck("In the fridge", nullptr);
    // Counts presses in saved. Tests read that count to tell whether a press reached the button or
    // was refused or never queued.
    std::shared_ptr<Button> save = NewButton("Save", [this] { ++saved; });
    std::shared_ptr<Label> error = NewLabel("");
    std::vector<std::string> chosen;
    int saved = 0;

    // The form line gives the "Name" entry its name. The titled box gets an access name, which the
    // first test expects to show as a Group. The error label stays hidden, so it is absent from
    // the window's top-level children that test lists. The fridge check starts checked, which the
    // toggle test relies on.
    FormWindow() {
        auto form = NewForm();
        form->Append("Name", name);
        auto titled = NewVBox({NewLabel("Ingredients"), NewHBox({NewLabel("Final volume"), volume, NewLabel("mL")}),
                               salt, mode, fridge});
        titled->SetAccessName("Ingredients");
        salt->SetAccessName("Salt");
        salt->OnChanged = [this](const std::string& s) { chosen.push_back(s); };
        // Assertive, so showing the error later yields one assertive announcement of its text.
        error->SetLive(platform::AccessLive::Assertive);
        error->Hide();
        // Ties the entry to the error label: while the label is shown, its text becomes the
        // entry's description and the entry is marked invalid.
        volume->SetDescribedBy(error);
        save->Disable();
        fridge->SetCheckedSilently(true);
        d.Win()->SetContent(NewPadded(NewVBox({form, titled, error, NewCenter(save)})));
    }
};

TEST(AccessTree, LayoutsReadFlatTitledBoxesAsGroupsAndLabelsNameTheirControls) {
    FormWindow w;
    auto& b = w.d.RecordAccess();
    ASSERT_EQ(b.Tree.Role, AccessRole::Window);
    // The padded box and the vertical box are flattened: the form's entry,
    // the titled box and the button are the window's own children.
    std::vector<AccessRole> top;
    // Only the window's direct children, to prove the padded, vertical and centring boxes add no
    // nodes of their own.
    for (const auto& c : b.Tree.Children) top.push_back(c.Role);
    EXPECT_EQ(top, (std::vector<AccessRole>{AccessRole::Label, AccessRole::Entry, AccessRole::Group, AccessRole::Button}))
        << AccessDump(b.Tree);
    const AccessNode& group = find(b, AccessRole::Group, "Ingredients");
    EXPECT_TRUE(FindAccess(group, AccessRole::Entry, "Final volume")) << "the label before it names it";
    EXPECT_TRUE(FindAccess(b.Tree, AccessRole::Entry, "Name")) << "the form's line names it";
    EXPECT_EQ(find(b, AccessRole::Entry, "Final volume").Id, w.volume->AccessId());
    EXPECT_TRUE(find(b, AccessRole::CheckBox, "In the fridge").States & platform::kAccessChecked);
    const AccessNode& save = find(b, AccessRole::Button, "Save");
    EXPECT_TRUE(save.States & platform::kAccessDisabled);
    EXPECT_FALSE(save.Actions & platform::kAccessPress);
    // Options and radio buttons under their control, the chosen one selected.
    w.salt->SetSelectedIndexSilently(1);
    w.mode->SetSelectedSilently("Dry");
    // The silent setters fire no callbacks, so frames must run before the recorded tree shows
    // index 1 ("KH2PO4") and "Dry".
    w.d.Frame(2);
    const AccessNode& salt = find(b, AccessRole::ComboBox, "Salt");
    EXPECT_EQ(salt.Value, "KH2PO4");
    ASSERT_EQ(salt.Children.size(), 3u);
    EXPECT_EQ(salt.Children[1].Role, AccessRole::ListItem);
    EXPECT_TRUE(salt.Children[1].States & platform::kAccessSelected);
    EXPECT_FALSE(salt.Children[0].States & platform::kAccessSelected);
    const AccessNode* dry = FindAccess(b.Tree, AccessRole::RadioButton, "Dry");
    ASSERT_TRUE(dry);
    EXPECT_TRUE(dry->States & platform::kAccessChecked);
    // "Dry" is the second of {"Solution", "Dry"}, hence index 1.
    EXPECT_EQ(FindAccess(b.Tree, AccessRole::RadioGroup)->SelectedIndex, 1);
}

TEST(AccessTree, BoundsAreInPixelsOfTheDesktop) {
    FormWindow w;
    w.d.SetContentScale(2);
    auto& b = w.d.RecordAccess();
    w.d.Frame(2);
    const AccessNode& entry = find(b, AccessRole::Entry, "Final volume");
    // The entry's node bounds must equal where the entry was drawn. With the window at the
    // desktop's corner, drawn coordinates are already desktop pixels.
    auto drawn = DrawnBounds(*w.volume);
    ASSERT_TRUE(drawn);
    // The null back-end's window sits at the desktop's corner.
    EXPECT_EQ(entry.Bounds.X, static_cast<int>(drawn->X));
    EXPECT_EQ(entry.Bounds.Width, static_cast<int>(drawn->Width));
    EXPECT_GT(entry.Bounds.Height, 30) << "twice the units at a scale of 2";
    EXPECT_EQ(b.Tree.Bounds.Width, 2 * 1220);
}

TEST(AccessTree, AnErrorLineMakesTheEntryItDescribesInvalidAndIsSaidAtOnce) {
    FormWindow w;
    auto& b = w.d.RecordAccess();
    EXPECT_FALSE(find(b, AccessRole::Entry, "Final volume").States & platform::kAccessInvalid);
    // Typing "x" alone gives one ValueChanged for the entry. The error shown in the same step
    // gives the single announcement checked below.
    w.d.Type(*w.volume, "x");
    w.error->SetText("The volume is not a number.");
    w.error->Show();
    w.d.Frame(2);
    const AccessNode& entry = find(b, AccessRole::Entry, "Final volume");
    EXPECT_TRUE(entry.States & platform::kAccessInvalid);
    EXPECT_EQ(entry.Description, "The volume is not a number.");
    EXPECT_EQ(entry.Value, "x");
    auto said = b.EventsOf(AccessEvent::Kind::Announcement);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].Text, "The volume is not a number.");
    EXPECT_EQ(said[0].Live, platform::AccessLive::Assertive);
    auto changed = b.EventsOf(AccessEvent::Kind::ValueChanged);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Id, w.volume->AccessId());
    // Fixed: valid again, and nothing more is said.
    w.d.Retype(*w.volume, "500");
    w.error->Hide();
    w.d.Frame(2);
    EXPECT_FALSE(find(b, AccessRole::Entry, "Final volume").States & platform::kAccessInvalid);
    EXPECT_EQ(b.EventsOf(AccessEvent::Kind::Announcement).size(), 1u);
}

TEST(AccessActions, ExpandingASelectAndPressingAnOptionChoosesItAsAHandDoes) {
    FormWindow w;
    auto& b = w.d.RecordAccess();
    const std::uint64_t salt = w.salt->AccessId();
    // Act only queues the expand and returns true at once; the select changes only when the event
    // thread runs it during Frame, as the empty chosen list shows.
    ASSERT_TRUE(b.Actions.Act(salt, platform::kAccessExpand, -1));
    EXPECT_TRUE(w.chosen.empty()) << "nothing happens before the event thread runs it";
    w.d.Frame(3);
    EXPECT_TRUE(find(b, AccessRole::ComboBox, "Salt").States & platform::kAccessExpanded);
    EXPECT_TRUE(OpenListOf(*w.salt)) << "the list is open on the screen too";
    // Option 2 of {"KNO3", "KH2PO4", "K2SO4"} is K2SO4. Its id is read from the freshly built
    // tree, after the frame has run.
    const std::uint64_t k2so4 = find(b, AccessRole::ComboBox, "Salt").Children.at(2).Id;
    ASSERT_TRUE(b.Actions.Act(k2so4, platform::kAccessPress, -1));
    w.d.Frame(3);
    EXPECT_EQ(w.chosen, std::vector<std::string>{"K2SO4"});
    EXPECT_EQ(w.salt->Selected(), "K2SO4");
    const AccessNode& after = find(b, AccessRole::ComboBox, "Salt");
    EXPECT_FALSE(after.States & platform::kAccessExpanded) << "choosing closes the list";
    EXPECT_EQ(after.Value, "K2SO4");
    EXPECT_FALSE(b.EventsOf(AccessEvent::Kind::SelectionChanged).empty());
    // The select itself with an index chooses that option.
    ASSERT_TRUE(b.Actions.Act(salt, platform::kAccessPress, 0));
    w.d.Frame(2);
    EXPECT_EQ(w.salt->Selected(), "KNO3");
}

TEST(AccessActions, ObjectsRefuseWhatTheyDoNotTakeAndGoneOnesRefuseAll) {
    FormWindow w;
    auto& b = w.d.RecordAccess();
    struct Case {
        std::uint64_t id;
        platform::AccessAction action;
    };
    // The cases are a disabled button asked to press, a check asked to expand, an entry asked to
    // press, and an id no object has. Each must be refused at once with false.
    for (const Case& c : {Case{w.save->AccessId(), platform::kAccessPress},  // disabled
                          Case{w.fridge->AccessId(), platform::kAccessExpand},
                          Case{w.volume->AccessId(), platform::kAccessPress}, Case{999999999, platform::kAccessPress}})
        EXPECT_FALSE(b.Actions.Act(c.id, c.action, -1)) << c.id;
    EXPECT_FALSE(b.Actions.SetText(w.salt->AccessId(), "KNO3"));
    // A frame is run after the refusals, so saved staying 0 shows that no refused press was queued
    // for later.
    w.d.Frame(2);
    EXPECT_EQ(w.saved, 0);
}

TEST(AccessActions, SetTextTogglePressAndFocusActAsTheUser) {
    FormWindow w;
    std::vector<std::string> typed;
    w.volume->OnChanged = [&](const std::string& t) { typed.push_back(t); };
    w.save->Enable();
    auto& b = w.d.RecordAccess();
    ASSERT_TRUE(b.Actions.SetText(w.volume->AccessId(), "250"));
    // The fridge starts checked from the constructor, so one toggle leaves it unchecked. OnChanged
    // fires exactly once, with "250".
    ASSERT_TRUE(b.Actions.Act(w.fridge->AccessId(), platform::kAccessToggle, -1));
    w.d.Frame(2);
    EXPECT_EQ(typed, std::vector<std::string>{"250"});
    EXPECT_FALSE(w.fridge->Checked());
    ASSERT_TRUE(b.Actions.Act(w.save->AccessId(), platform::kAccessPress, -1));
    w.d.Frame(2);
    EXPECT_EQ(w.saved, 1);
    // Moving the focus is told with the name of what now has it.
    b.Events.clear();
    ASSERT_TRUE(b.Actions.Act(w.name->AccessId(), platform::kAccessFocus, -1));
    w.d.Frame(3);
    EXPECT_EQ(w.d.Win()->Focused(), w.name);
    auto focus = b.EventsOf(AccessEvent::Kind::FocusChanged);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].Id, w.name->AccessId());
    EXPECT_EQ(focus[0].Text, "Name");
    EXPECT_TRUE(find(b, AccessRole::Entry, "Name").States & platform::kAccessFocused);
}

TEST(AccessActions, AnActionCalledFromAnotherThreadRunsOnTheEventThread) {
    FormWindow w;
    w.save->Enable();
    std::thread::id ranOn;
    w.save->OnTapped = [&] { ranOn = std::this_thread::get_id(); };
    auto& b = w.d.RecordAccess();
    bool taken = false;
    // Act is called and joined on a second thread. The tapped callback must still record the
    // test's own thread, which runs Frame and so acts as the event thread.
    std::thread([&] { taken = b.Actions.Act(w.save->AccessId(), platform::kAccessPress, -1); }).join();
    EXPECT_TRUE(taken);
    w.d.Frame(2);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(AccessTree, DialogsComeAfterThePageAndAnswerToAPressOnTheirButtons) {
    FormWindow w;
    auto& b = w.d.RecordAccess();
    std::vector<bool> answers;
    ShowConfirm("Delete", "Delete aquarium \"Nano\"?", "Delete", "Cancel", [&](bool yes) { answers.push_back(yes); },
                w.d.Win());
    w.d.Frame(3);
    ASSERT_FALSE(b.Tree.Children.empty());
    // An open dialog is the last child of the window node, after the page's nodes.
    const AccessNode& dialog = b.Tree.Children.back();
    EXPECT_EQ(dialog.Role, AccessRole::Dialog);
    EXPECT_EQ(dialog.Name, "Delete");
    EXPECT_TRUE(dialog.States & platform::kAccessModal);
    EXPECT_TRUE(FindAccess(dialog, AccessRole::Label, "Delete aquarium \"Nano\"?"));
    auto opened = b.EventsOf(AccessEvent::Kind::DialogOpened);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Id, dialog.Id);
    const AccessNode* cancel = FindAccess(dialog, AccessRole::Button, "Cancel");
    ASSERT_TRUE(cancel);
    const std::uint64_t cancelId = cancel->Id;
    // The page under a dialog takes no action: it is not the top layer.
    w.save->Enable();
    w.d.Frame(2);
    // Save is enabled and a frame has run, yet the press is refused because the dialog is the top
    // layer.
    EXPECT_FALSE(b.Actions.Act(w.save->AccessId(), platform::kAccessPress, -1));
    ASSERT_TRUE(b.Actions.Act(cancelId, platform::kAccessPress, -1));
    w.d.Frame(3);
    // Cancel answers false. The dialog then leaves both the driver and the tree, and the page's
    // save was never pressed.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(w.saved, 0);
    EXPECT_EQ(w.d.OpenDialog(), nullptr);
    EXPECT_FALSE(FindAccess(b.Tree, AccessRole::Dialog));
}

TEST(AccessTree, TabsAreATabListWithTheShownPageAfterIt) {
    Driver d;
    auto tabs = NewTabs({{"Nutrients", NewVBox({NewLabel("salts")})}, {"Water", NewVBox({NewLabel("water")})}});
    d.Win()->SetContent(tabs);
    auto& b = d.RecordAccess();
    // Exactly two children: the tab list, then only the page that is shown; the hidden tab's page
    // has no node.
    ASSERT_EQ(b.Tree.Children.size(), 2u) << AccessDump(b.Tree);
    const AccessNode& list = b.Tree.Children[0];
    EXPECT_EQ(list.Role, AccessRole::TabList);
    ASSERT_EQ(list.Children.size(), 2u);
    EXPECT_TRUE(list.Children[0].States & platform::kAccessSelected);
    EXPECT_EQ(b.Tree.Children[1].Role, AccessRole::Page);
    EXPECT_EQ(b.Tree.Children[1].Name, "Nutrients");
    // Selecting the second tab through the bridge switches the shown page to "Water", with its own
    // label inside.
    ASSERT_TRUE(b.Actions.Act(list.Children[1].Id, platform::kAccessSelect, -1));
    d.Frame(3);
    EXPECT_EQ(tabs->SelectedIndex(), 1);
    EXPECT_EQ(b.Tree.Children[1].Name, "Water");
    EXPECT_TRUE(FindAccess(b.Tree.Children[1], AccessRole::Label, "water"));
    EXPECT_TRUE(b.Tree.Children[0].Children[1].States & platform::kAccessSelected);
}

TEST(AccessTree, ALiveGroupMadeAnewSaysItsNewTextOnlyWhenItDiffers) {
    Driver d;
    auto results = NewVBox();
    // Builds a new live group each time, so the tree gets a new node rather than an updated one.
    auto card = [](const std::string& value) {
        auto box = NewVBox({NewLabel("Result"), NewLabel(value)});
        box->SetAccessName("Result");
        box->SetLive(platform::AccessLive::Polite);
        return box;
    };
    results->Add(card("12 mg/L"));
    d.Win()->SetContent(results);
    auto& b = d.RecordAccess();
    EXPECT_TRUE(b.EventsOf(AccessEvent::Kind::Announcement).empty()) << "the first tree says nothing";
    // The first replacement has the same text, "12 mg/L", and must say nothing. Only "14 mg/L"
    // differs, so exactly one polite announcement follows, carrying the group's label texts
    // "Result 14 mg/L".
    for (const char* value : {"12 mg/L", "14 mg/L"}) {
        results->RemoveAll();
        results->Add(card(value));
        d.Frame(2);
    }
    auto said = b.EventsOf(AccessEvent::Kind::Announcement);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].Live, platform::AccessLive::Polite);
    EXPECT_EQ(said[0].Text, "Result 14 mg/L");
}

TEST(AccessTree, NothingIsBuiltWhileNoToolListens) {
    FormWindow w;
    auto& b = w.d.RecordAccess();
    const int before = b.Updates;
    // While not listening, three rounds of typing and frames must leave the update count
    // unchanged: no tree is built at all.
    b.Listening = false;
    for (int i = 0; i < 3; ++i) {
        w.d.Type(*w.volume, "1");
        w.d.Frame(2);
    }
    EXPECT_EQ(b.Updates, before);
    // A tool that starts listening gets the whole tree, without events about
    // what changed meanwhile.
    b.Events.clear();
    b.Listening = true;
    // The entry got "1" three times while unheard, then "2", so the rebuilt tree shows "1112". No
    // events describe those changes, not even the last typing.
    w.d.Type(*w.volume, "2");
    w.d.Frame(2);
    EXPECT_GT(b.Updates, before);
    EXPECT_EQ(find(b, AccessRole::Entry, "Final volume").Value, "1112");
    EXPECT_TRUE(b.Events.empty());
}

TEST(AccessTree, WhatIsScrolledOutOfViewIsOffscreen) {
    // A 400 by 300 window, too short for 30 buttons, so the later ones start outside the scroll
    // view.
    Driver d({400, 300});
    auto box = NewVBox();
    std::vector<std::shared_ptr<Button>> buttons;
    for (int i = 0; i < 30; ++i) {
        buttons.push_back(NewButton("Button " + std::to_string(i), nullptr));
        box->Add(buttons.back());
    }
    auto scroll = NewVScroll(box);
    d.Win()->SetContent(scroll);
    auto& b = d.RecordAccess();
    d.Frame(2);
    EXPECT_FALSE(find(b, AccessRole::Button, "Button 0").States & platform::kAccessOffscreen);
    EXPECT_TRUE(find(b, AccessRole::Button, "Button 29").States & platform::kAccessOffscreen);
    // An offset far past the content's end. Button 29 then reads as on screen and Button 0 as
    // offscreen, so the view ends at the bottom.
    scroll->SetOffset({0, 100000});
    d.Frame(3);
    EXPECT_TRUE(find(b, AccessRole::Button, "Button 0").States & platform::kAccessOffscreen);
    EXPECT_FALSE(find(b, AccessRole::Button, "Button 29").States & platform::kAccessOffscreen);
}

TEST(AccessTree, AnApplicationOverAnotherBackEndServesNoBridgeUnlessGivenOne) {
    Driver d;
    d.Win()->SetContent(NewLabel("x"));
    d.Frame(3);
    // RecordAccess was never called on this driver, so the application has no bridge in use.
    EXPECT_EQ(d.App().AccessBridgeInUse(), nullptr);
}

}  // namespace
}  // namespace tidewell::toolkit
