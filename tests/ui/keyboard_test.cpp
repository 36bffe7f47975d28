// The nutrient page and its save dialog used with the keyboard alone: Tab and
// Shift+Tab reach every control in reading order, Space and Enter act, arrows
// choose, Escape closes the dialog, and the focused control is marked in the
// palette's focus colour by day and by night.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "nutrients_fixture.h"
#include "toolkit/testing.h"

namespace tidewell::ui::testing {
namespace {

using ::testing::ElementsAre;
using toolkit::Key;

// A control as a reader names it: its kind and what it shows.
std::string Name(const toolkit::WidgetPtr& w) {
    if (!w) return "(none)";
    return std::string(toolkit::KindName(w->Kind())) + " " + w->DumpText();
}

class Keyboard : public NutrientsPage {
protected:
    std::string Focused() { return Name(driver->Win()->Focused()); }
    void Next(int times = 1) {
        for (int i = 0; i < times; ++i) driver->SendKey(Key::Tab);
    }
    void Back() { driver->SendKey(Key::Tab, false, true); }
    // Space on the focused "Save mix": its form, drawn, with the keys in its
    // name entry.
    std::shared_ptr<toolkit::Dialog> PressSaveMix() {
        EXPECT_EQ(Focused(), "Button Save mix");
        driver->SendKey(Key::Space);
        auto dialog = driver->OpenDialog();
        driver->Frame(3);
        EXPECT_EQ(Focused(), "Entry ()");
        return dialog;
    }
    // Every stop of one round of Tab, from the first control on.
    std::vector<std::string> Round() {
        std::vector<std::string> seen;
        Next();
        std::string first = Focused();
        do {
            seen.push_back(Focused());
            Next();
        } while (Focused() != first && seen.size() < 100);
        return seen;
    }
};

TEST_F(Keyboard, TabReachesEveryControlOfTheNutrientPageInReadingOrder) {
    Open();
    driver->Frame(2);
    EXPECT_EQ(driver->Win()->Focused(), nullptr);
    EXPECT_THAT(Round(), ElementsAre("Image ", "Select (manual entry)", "Entry 100", "Entry 26.42",
                                     "Button Calculate from dimensions…", "Select Own entry", "Button Save mix",
                                     "Select KNO3 - Potassium nitrate", "Entry (0)", "Entry 100", "Button + Add salt",
                                     "RadioGroup Prepare a solution", "Entry 500",
                                     "Select at room temperature (20 °C)",
                                     "Check [ ] Calculate the dose needed for a desired nutrient addition",
                                     "Button Show calculation", "Button Copy result", "Button Record dose",
                                     "Tabs Nutrient calculator"));
    // Shift+Tab walks back, and wraps from the first control to the last.
    ASSERT_EQ(Focused(), "Image ");
    Back();
    EXPECT_EQ(Focused(), "Tabs Nutrient calculator");
    Back();
    EXPECT_EQ(Focused(), "Button Record dose");
    EXPECT_TRUE(driver->Win()->FocusVisible());
}

TEST_F(Keyboard, ACalculationAndASavedMixWithoutThePointer) {
    Open();
    driver->Frame(2);
    // The tank's litres: the entry takes the keys with its text selected.
    Next(3);
    ASSERT_EQ(Focused(), "Entry 100");
    EXPECT_TRUE(Liters().Focused());
    driver->SendText("40");
    EXPECT_EQ(Liters().Text(), "40");
    // The mass of the first salt, in reading order further on.
    Next(6);
    ASSERT_EQ(Focused(), "Entry (0)");
    driver->SendText("33");
    EXPECT_EQ(Mass(0).Text(), "33");
    // The solution / dry choice moves with the arrows.
    Next(3);
    ASSERT_EQ(Focused(), "RadioGroup Prepare a solution");
    driver->SendKey(Key::Right);
    EXPECT_EQ(Focused(), "RadioGroup Dry salt straight into the aquarium");
    driver->SendKey(Key::Left);
    EXPECT_EQ(Focused(), "RadioGroup Prepare a solution");
    // Where the bottle is kept follows the final volume.
    Next(2);
    ASSERT_EQ(Focused(), "Select at room temperature (20 °C)");
    // Space ticks the backward calculation, whose controls then join the order.
    Next();
    ASSERT_EQ(Focused(), "Check [ ] Calculate the dose needed for a desired nutrient addition");
    driver->SendKey(Key::Space);
    EXPECT_TRUE(Tab().m.Reverse.Enabled);
    Next();
    EXPECT_THAT(Focused(), ::testing::StartsWith("Select "));
    // Enter on a button presses it: the result is copied.
    while (Focused() != "Button Copy result") Next();
    driver->SendKey(Key::Enter);
    EXPECT_THAT(driver->Clipboard(), ::testing::HasSubstr("KNO3 33 g"));

    // Back to "Save mix" and into its dialog.
    while (Focused() != "Button Save mix") Back();
    // The name entry has the keys at once; Tab goes on to the dialog's buttons.
    ASSERT_TRUE(PressSaveMix());
    ASSERT_EQ(Focused(), "Entry ()");
    driver->SendText("Weekly");
    Next();
    EXPECT_EQ(Focused(), "Button Cancel");
    Next();
    EXPECT_EQ(Focused(), "Button Save mix");
    Next();
    EXPECT_EQ(Focused(), "Entry Weekly");  // round within the dialog
    Back();
    driver->SendKey(Key::Enter);
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_THAT(Settings().Mixes, ::testing::SizeIs(1));
    EXPECT_EQ(Settings().Mixes[0].Name, "Weekly");
    EXPECT_EQ(RecipeSelect().Selected(), "Mine: Weekly");
    // The rebuilt page keeps the focus at its place in the order.
    EXPECT_EQ(Focused(), "Button Save mix");
}

// Enter in the Save mix form without a name: the reason comes over the form,
// Enter dismisses it, and the form is back with the keys in its entry.
TEST_F(Keyboard, EnterWithoutANameKeepsTheSaveFormUnderTheReason) {
    Open();
    driver->Frame(2);
    while (Focused() != "Button Save mix") Next();
    auto form = PressSaveMix();
    ASSERT_TRUE(form);
    ASSERT_EQ(Focused(), "Entry ()");
    driver->SendText("  ");
    driver->SendKey(Key::Enter);
    driver->Frame(3);
    auto reason = driver->OpenDialog();
    ASSERT_TRUE(reason);
    EXPECT_NE(reason, form);
    EXPECT_EQ(reason->Message(), "Enter a name.");
    EXPECT_TRUE(form->Showing());
    driver->SendKey(Key::Enter);
    driver->Frame(3);
    ASSERT_EQ(driver->OpenDialog(), form);
    EXPECT_EQ(Focused(), "Entry   ");  // the blanks typed, kept
    driver->SendText("Weekly");
    driver->SendKey(Key::Enter);
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    ASSERT_THAT(Settings().Mixes, ::testing::SizeIs(1));
    EXPECT_EQ(Settings().Mixes[0].Name, "Weekly");
}

TEST_F(Keyboard, EscapeClosesTheSaveDialogAndTheArrowsChooseARecipe) {
    Open();
    driver->Frame(2);
    Next(6);
    ASSERT_EQ(Focused(), "Select Own entry");
    driver->SendKey(Key::Down);
    EXPECT_EQ(RecipeSelect().Selected(), "PPS-Pro macro (bottle 1)");
    EXPECT_EQ(Focused(), "Select PPS-Pro macro (bottle 1)");  // kept through the page's rebuild
    EXPECT_NE(Mass(0).Text(), "");                            // the recipe's salts are loaded
    // Enter opens the list; arrows and Enter choose in it.
    driver->SendKey(Key::Enter);
    driver->SendKey(Key::Down);
    driver->SendKey(Key::Down);
    driver->SendKey(Key::Enter);
    driver->Frame(2);
    EXPECT_EQ(RecipeSelect().Selected(), "EI solution (Estimative Index)");
    Next();
    ASSERT_EQ(Focused(), "Button Save mix");
    driver->SendKey(Key::Enter);
    ASSERT_TRUE(driver->OpenDialog());
    driver->Frame(2);
    driver->SendText("Never saved");
    driver->SendKey(Key::Escape);
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_TRUE(Settings().Mixes.empty());
    EXPECT_EQ(Focused(), "Button Save mix");  // the page has the keys again
}

// The colour of the mark is the palette's Focus colour, by day and by night.
TEST_F(Keyboard, TheFocusedControlIsMarkedInThePalettesFocusColour) {
    for (const char* theme : {"day", "night"}) {
        SCOPED_TRACE(theme);
        Open("en-GB", theme);
        driver->Frame(2);
        auto hasColour = [](Color c) { return toolkit::DrewColour(c); };
        Color focus = Pal().Focus;
        EXPECT_FALSE(hasColour(focus));
        Next(7);
        ASSERT_EQ(Focused(), "Button Save mix");
        driver->Frame(1);
        EXPECT_TRUE(hasColour(focus));
        Color line = focus;
        line.A = 255;
        EXPECT_TRUE(hasColour(line));
        TearDown();
    }
}

}  // namespace
}  // namespace tidewell::ui::testing
