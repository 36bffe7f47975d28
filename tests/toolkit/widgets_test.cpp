// Semantics of the input widgets that pages rely on: handlers run on real
// changes, from the user or from code; silent setters set initial choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing.h"

namespace tidewell::toolkit {
namespace {

// Pins when each input widget's handler runs. Entry, Check and Tabs setters run it only on a real
// change, while Select's SetSelected fires even for the option already shown; the Silently setters
// never run it. The Driver plays the user: its edits go through the same handlers and are refused
// by disabled widgets. Entry also calls an AfterTextChange hook after its handler, for code and
// user edits alike, and a non-required RadioGroup clears when its choice is tapped again.
TEST(Entry, SetTextRunsTheHandlerOnlyWhenTheTextChanges) {
    auto e = NewEntry();
    std::vector<std::string> seen;
    e->OnChanged = [&](const std::string& t) { seen.push_back(t); };
    e->SetText("10");
    e->SetText("10");
    e->SetText("10,5");
    e->SetText("");
    e->SetText("");
    // The repeated "10" and the second "" are dropped, but going from "10,5" to "" is a change and
    // is reported.
    EXPECT_EQ(seen, (std::vector<std::string>{"10", "10,5", ""}));
    EXPECT_EQ(e->Text(), "");
}

TEST(Entry, HandlerSetAfterTheInitialTextNeverSeesIt) {
    auto e = NewEntry();
    // Text set before any handler exists calls nothing, so a page can fill initial values first
    // and attach handlers afterwards.
    e->SetText("2,500");
    int calls = 0;
    e->OnChanged = [&](const std::string&) { ++calls; };
    EXPECT_EQ(calls, 0);
    Driver d;
    d.Type(*e, "1");
    EXPECT_EQ(calls, 1);
    // Type appends to the existing text rather than replacing it.
    EXPECT_EQ(e->Text(), "2,5001");
}

// A subclass sees every change after the handler, whoever made it.
class HintedEntry : public Entry {
public:
    // Handler and hook both write here, so the test can check their interleaving.
    std::vector<std::string> log;

protected:
    // Reads Text() after the edit, the same value the handler was given.
    void AfterTextChange() override { log.push_back("after:" + Text()); }
};

TEST(Entry, SubclassHookRunsAfterTheHandlerForCodeAndUser) {
    auto e = std::make_shared<HintedEntry>();
    e->OnChanged = [&](const std::string& t) { e->log.push_back("changed:" + t); };
    e->SetText("1");
    Driver d;
    d.Type(*e, "2");
    d.Backspace(*e);
    e->SetText("1");  // unchanged: nothing
    // Backspace turns "12" into "1", a change, so it logs; the final SetText("1") matches the
    // current text and adds nothing.
    EXPECT_EQ(e->log, (std::vector<std::string>{"changed:1", "after:1", "changed:12", "after:12", "changed:1",
                                                "after:1"}));
}

TEST(Entry, DisabledEntryTakesNoTyping) {
    auto e = NewEntry();
    e->Disable();
    Driver d;
    d.Type(*e, "5");
    // Typing into a disabled entry leaves the text as it was; after Enable the same input goes in.
    EXPECT_EQ(e->Text(), "");
    e->Enable();
    d.Type(*e, "5");
    EXPECT_EQ(e->Text(), "5");
}

TEST(Select, ChoiceFromCodeRunsTheHandlerAndSilentChoiceDoesNot) {
    std::vector<std::string> seen;
    auto s = NewSelect({"GH", "KH"}, [&](const std::string& t) { seen.push_back(t); });
    s->SetSelectedSilently("KH");
    EXPECT_EQ(s->Selected(), "KH");
    EXPECT_TRUE(seen.empty());
    s->SetSelected("GH");
    s->SetSelected("GH");          // the same option again: a page reloads by it
    s->SetSelected("dGH");         // not offered
    s->SetSelectedIndex(1);
    s->SetSelectedIndex(7);        // outside
    s->SetSelectedIndexSilently(1);
    // The repeat of "GH" fires, the unoffered "dGH" and index 7 are ignored, SetSelectedIndex(1)
    // gives "KH", and the silent index call adds nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"GH", "GH", "KH"}));
    EXPECT_EQ(s->SelectedIndex(), 1);
    s->ClearSelected();
    EXPECT_EQ(s->Selected(), "");
    // ClearSelected gives "" and -1 and calls no handler, as the count still at 3 shows.
    EXPECT_EQ(s->SelectedIndex(), -1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Select, NewOptionsKeepTheChoiceWhenStillOffered) {
    auto s = NewSelect({"NO3", "K"}, {});
    s->SetSelectedSilently("K");
    // The choice is kept by its text, not its position: K is found in the new list; once it is
    // gone the index becomes -1.
    s->SetOptions({"PO4", "K", "Mg"});
    EXPECT_EQ(s->SelectedIndex(), 1);
    s->SetOptions({"PO4", "Mg"});
    EXPECT_EQ(s->SelectedIndex(), -1);
}

TEST(Select, EveryUserChoiceRunsTheHandlerAndDisabledRefuses) {
    int calls = 0;
    std::string last;
    auto s = NewSelect({"a", "b"}, [&](const std::string& t) {
        ++calls;
        last = t;
    });
    Driver d;
    EXPECT_TRUE(d.Choose(*s, "b"));
    EXPECT_TRUE(d.Choose(*s, "b"));  // the shown option, chosen again
    EXPECT_FALSE(d.Choose(*s, "c"));
    // Two calls: choosing the shown "b" again still fires, the refused "c" does not.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(last, "b");
    s->Disable();
    EXPECT_FALSE(d.Choose(*s, "a"));
    // Disabled, Choose returns false and the earlier "b" stays selected.
    EXPECT_EQ(s->Selected(), "b");
}

TEST(RadioGroup, RequiredChoiceStaysAndOptionalChoiceClears) {
    struct Case {
        bool required;
        std::string afterSecondTap;
        int calls;
    };
    // Required: the second tap on Dry changes nothing, one call in all; optional: it clears to "",
    // a second call.
    for (const Case& c : {Case{true, "Dry", 1}, Case{false, "", 2}}) {
        int calls = 0;
        auto g = NewRadioGroup({"Solution", "Dry"}, [&](const std::string&) { ++calls; });
        g->SetRequired(c.required);
        g->SetSelectedSilently("Solution");
        Driver d;
        d.Choose(*g, "Dry");
        d.Choose(*g, "Dry");
        EXPECT_EQ(g->Selected(), c.afterSecondTap) << c.required;
        EXPECT_EQ(calls, c.calls) << c.required;
    }
}

TEST(Check, HandlerRunsOnChangeOnly) {
    std::vector<bool> seen;
    auto c = NewCheck("Calculate backwards", [&](bool v) { seen.push_back(v); });
    c->SetCheckedSilently(true);
    // SetChecked(true) matches the silently set state and fires nothing; the change to false and
    // the Toggle back to true each fire once.
    c->SetChecked(true);
    c->SetChecked(false);
    Driver d;
    d.Toggle(*c);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(Button, DisabledButtonIgnoresTaps) {
    int taps = 0;
    auto b = NewButton("Delete", [&] { ++taps; });
    Driver d;
    d.Tap(*b);
    b->Disable();
    d.Tap(*b);
    // Only the tap before Disable is counted.
    EXPECT_EQ(taps, 1);
}

TEST(Hyperlink, TapOpensTheAddressUnlessAHandlerIsSet) {
    Driver d;
    auto link = NewHyperlink("Home", "https://tidewell.example/?utm_source=app");
    // With no handler the tap opens the address, recorded by the Driver; once OnTapped is set the
    // tap calls it and opens nothing, so one URL is listed.
    d.Tap(*link);
    int taps = 0;
    link->OnTapped = [&] { ++taps; };
    d.Tap(*link);
    EXPECT_EQ(d.OpenedURLs(), (std::vector<std::string>{"https://tidewell.example/?utm_source=app"}));
    EXPECT_EQ(taps, 1);
}

TEST(Tabs, SelectionFromCodeRunsTheHandlerAndStaysInRange) {
    auto tabs = NewTabs({{"About", NewLabel("a")}, {"Help", NewLabel("h")}});
    std::vector<int> seen;
    tabs->OnSelected = [&](int i) { seen.push_back(i); };
    EXPECT_EQ(tabs->SelectedIndex(), 0);
    tabs->SelectIndex(1);
    tabs->SelectIndex(1);
    tabs->SelectIndex(2);
    tabs->SelectIndex(-1);
    // Only the change to 1 fires: the repeat is no change, and 2 and -1 lie outside two tabs and
    // are ignored.
    EXPECT_EQ(seen, (std::vector<int>{1}));
    // With no tabs nothing can be selected, so the index is -1 rather than 0.
    EXPECT_EQ(NewTabs({})->SelectedIndex(), -1);
}

}  // namespace
}  // namespace tidewell::toolkit
