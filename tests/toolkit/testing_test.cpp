// The headless driver's tree dump and searches, which page tests compare
// with snapshots.
#include <gtest/gtest.h>

#include "toolkit/testing.h"

namespace tidewell::toolkit {
namespace {

// Checks the headless Driver's static tree helpers and its simulated user input. Dump renders a
// widget tree as two-space indented lines of kind, quoted text and trailing hidden or disabled
// flags. Find and FindAll walk the tree and pass over hidden widgets, while All counts every node.
// Type, Backspace and Retype feed an Entry's change handler one edit at a time, and the Driver's
// App records each URL it is asked to open and can be told to fail.
TEST(Dump, IndentedKindsTextsAndHiddenWidgets) {
    auto hint = NewText("= 1.234 (decimal, not thousands)", RGBA{85, 112, 106, 255});
    hint->Hide();
    auto entry = NewEntry();
    entry->SetText("1,234");
    auto remove = NewButtonWithIcon("", icons::ContentRemove, {});
    remove->Disable();
    auto select = NewSelect({"(manual entry)", "Nano"}, {});
    select->SetSelectedSilently("(manual entry)");
    auto root = NewVBox({
        NewHBox({NewLabel("Aquarium:"), select, NewLabel("Net volume:"), NewVBox({entry, hint}), remove}),
        NewLabel(""),
    });
    // The icon-only button dumps as its icon name in brackets, and the empty Label prints no
    // quoted text at all, so an empty text and no text look the same in a snapshot.
    EXPECT_EQ(Driver::Dump(root),
              "VBox\n"
              "  HBox\n"
              "    Label \"Aquarium:\"\n"
              "    Select \"(manual entry)\"\n"
              "    Label \"Net volume:\"\n"
              "    VBox\n"
              "      Entry \"1,234\"\n"
              "      Text \"= 1.234 (decimal, not thousands)\" hidden\n"
              "    Button \"[contentRemove]\" disabled\n"
              "  Label\n");
}

TEST(Find, SearchesVisibleWidgetsByTypeAndText) {
    auto hidden = NewLabel("Row 2:");
    hidden->Hide();
    auto shown = NewLabel("Row 2:");
    auto root = NewVBox({NewPadded(NewVBox({hidden})), NewScroll(NewVBox({shown, NewButton("Copy result", {})}))});
    // Both labels read "Row 2:" and the hidden one comes first in tree order, so getting shown
    // back proves Find skips hidden widgets rather than returning the first match.
    EXPECT_EQ(Driver::Find<Label>(root, "Row 2:"), shown);
    EXPECT_NE(Driver::Find<Button>(root, "Copy result"), nullptr);
    EXPECT_EQ(Driver::Find<Button>(root, "Save"), nullptr);
    EXPECT_EQ(Driver::FindAll<Label>(root).size(), 1u);
    // All includes hidden nodes: outer VBox, Padded, its VBox, the hidden label, Scroll, its VBox,
    // the shown label and the button make 8.
    EXPECT_EQ(Driver::All(root).size(), 8u);
}

TEST(Driver, TypingEraseAndRetypeAreUserEdits) {
    Driver d;
    auto e = NewEntry();
    std::vector<std::string> seen;
    e->OnChanged = [&](const std::string& t) { seen.push_back(t); };
    d.Type(*e, "1ž");
    d.Backspace(*e);
    d.Retype(*e, "20");
    // Backspace removes the whole two-byte ž, not one byte of it, and Retype reports no empty text
    // between the old value and its first new character.
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "1ž", "1", "2", "20"}));
}

TEST(Driver, OpenURLIsRecordedAndCanFail) {
    Driver d;
    EXPECT_EQ(d.App().OpenURL("https://tidewell.example/a"), std::nullopt);
    d.FailOpenURL("no browser");
    // After FailOpenURL, OpenURL returns that message instead of nullopt, yet the address is still
    // recorded, as the list below shows.
    EXPECT_EQ(d.App().OpenURL("https://tidewell.example/b"), "no browser");
    EXPECT_EQ(d.OpenedURLs(), (std::vector<std::string>{"https://tidewell.example/a", "https://tidewell.example/b"}));
}

}  // namespace
}  // namespace tidewell::toolkit
