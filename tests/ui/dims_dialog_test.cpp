// The net volume from a tank's dimensions, opened from the tank bar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "nutrients_fixture.h"
#include "ui/tankbar.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using testing::NutrientsPage;
using toolkit::Driver;

class DimsDialog : public NutrientsPage {
protected:
    // Opens the App with one saved tank of 54.5 L, selects it and taps the first button of the
    // tank bar to open the dimensions dialog.
    void OpenDialog(const std::string& lang = "en-GB") {
        Open(lang, "day", [](settings::Settings& s) { s.Tanks = {{"t-1", "Living room", 54.5}}; });
        // The hook is registered before the tank is chosen, so that choice is counted too.
        app->Services().tank.OnChanged([this] { ++tankHooks; });
        ASSERT_TRUE(driver->Choose(*TankSelect(), "Living room"));
        // Reset after choosing, so tankHooks counts only changes made through the dialog.
        tankHooks = 0;
        auto button = Driver::Find<toolkit::Button>(Top());
        ASSERT_TRUE(button);
        driver->Tap(*button);
        dialog = driver->OpenDialog();
        ASSERT_TRUE(dialog);
    }
    // The five entries, in the order of the lines.
    std::vector<std::shared_ptr<toolkit::Entry>> Fields() { return Driver::FindAll<toolkit::Entry>(dialog->Content()); }
    void Fill(const std::vector<std::string>& texts) {
        auto fields = Fields();
        // Only the first texts.size() fields are retyped; the rest keep their text, and at()
        // throws if more than five are given.
        for (std::size_t i = 0; i < texts.size(); ++i) driver->Retype(*fields.at(i), texts[i]);
    }
    // Label 10 is the empty label between the field lines and the note, which holds the result
    // only while the input is valid.
    std::string Result() { return Driver::FindAll<toolkit::Label>(dialog->Content()).at(10)->Text(); }
    std::string Error() {
        // The error line is hidden while empty.
        auto t = Driver::Find<toolkit::CanvasText>(dialog->Content());
        // An empty string stands for the hidden error line.
        return t ? t->Text() : "";
    }

    std::shared_ptr<toolkit::Dialog> dialog;
    int tankHooks = 0;
};

TEST_F(DimsDialog, OpensWithFiveLabelledFieldsAndSaysWhatIsMissing) {
    OpenDialog();
    EXPECT_EQ(dialog->Title(), "Net volume from dimensions");
    EXPECT_EQ(dialog->ConfirmText(), "Apply");
    EXPECT_EQ(dialog->DismissText(), "Cancel");
    EXPECT_EQ(dialog->RequestedSize(), (toolkit::Size{460, 0}));
    std::vector<std::string> texts;
    for (const auto& l : Driver::FindAll<toolkit::Label>(dialog->Content())) texts.push_back(l->Text());
    EXPECT_THAT(texts, ElementsAre("Inner length", "cm", "Inner width", "cm", "Actual water height", "cm",
                                   "Minus substrate, rocks, wood", "L", "Plus filter, sump, tubing", "L", "",
                                   "Enter the estimate for substrate and decoration only once. Do not subtract the "
                                   "same part twice."));
    std::vector<std::string> initial;
    for (const auto& e : Fields()) initial.push_back(e->Text());
    // The two litre fields start at 0, so three dimensions alone give a result.
    EXPECT_THAT(initial, ElementsAre("", "", "", "0", "0"));
    EXPECT_EQ(Error(), "Inner length: Enter a valid decimal number.");
    // Apply without a valid result changes nothing.
    ASSERT_TRUE(driver->Confirm());
    // Apply with an invalid form leaves the tank, its volume and the selection untouched.
    EXPECT_EQ(tankHooks, 0);
    EXPECT_EQ(Liters().Text(), "54.5");
    EXPECT_EQ(TankSelect()->Selected(), "Living room");
}

TEST_F(DimsDialog, AppliesTheNetVolumeAsTypedLitres) {
    OpenDialog();
    Fill({"60", "30", "35", "3", "0"});
    EXPECT_EQ(Error(), "");
    // 60 × 30 × 35 cm = 63000 cm³ = 63.0 L gross; minus 3 L of substrate gives 60.0 L net.
    EXPECT_EQ(Result(), "Gross 63.0 L · Net 60.0 L");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(Liters().Text(), "60");
    // 60 L ÷ 3.785 L per US gallon ≈ 15.85.
    EXPECT_EQ(Gallons().Text(), "15.85");
    // An applied volume no longer matches the saved tank, so the select falls back to manual entry
    // and the tank ID is cleared.
    EXPECT_EQ(TankSelect()->Selected(), "(manual entry)");
    EXPECT_EQ(Tank().SelectedID, "");
    EXPECT_EQ(tankHooks, 1);
    driver->Type(Mass(0), "33");
    // Typing a salt mass produces a result whose copied text starts with the applied net volume.
    EXPECT_THAT(Copied(), ::testing::StartsWith("Tidewell - Net volume: 60.00 L\n"));
}

TEST_F(DimsDialog, ReportsTheFieldOrTheImpossibleCombinationAndIgnoresApply) {
    struct Case {
        std::vector<std::string> texts;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"60", "30", "35", "1,2,3"}, "Minus substrate, rocks, wood: Use one decimal separator without thousands "
                                      "separators."},
        {{"60", "30", "x"}, "Actual water height: Enter a valid decimal number."},
        {{"60", "0", "35"}, "Enter a positive dimension in cm."},
        {{"60", "30", "35", "70"}, "Enter a positive finite volume."},
        {{"60", "30", "35", "0", ""}, "Plus filter, sump, tubing: Enter a valid decimal number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        OpenDialog();
        // Each case starts from a valid 63.0 L result to show that bad input clears it.
        Fill({"60", "30", "35"});
        ASSERT_EQ(Result(), "Gross 63.0 L · Net 63.0 L");
        // Shorter lists keep the earlier fields: in the "70" case the plus field stays 0, so 63 −
        // 70 = −7 L is rejected as not positive.
        Fill(c.texts);
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(Result(), "");
        // Confirm with an error stacks a message dialog rather than closing the form.
        ASSERT_TRUE(driver->Confirm());
        // The reason stacks over the dialog, which stays with the sizes typed.
        auto message = driver->OpenDialog();
        ASSERT_NE(message, dialog);
        EXPECT_EQ(message->Message(), c.error);
        driver->Dismiss();
        ASSERT_EQ(driver->OpenDialog(), dialog);
        EXPECT_EQ(Fields().at(0)->Text(), "60");
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(Liters().Text(), "54.5");
        EXPECT_EQ(tankHooks, 0);
        // Mended, Apply takes the volume and closes it.
        Fill({"60", "30", "35", "0", "0"});
        ASSERT_TRUE(driver->Confirm());
        EXPECT_EQ(driver->OpenDialog(), nullptr);
        EXPECT_EQ(Liters().Text(), "63");
        // Torn down so the next case opens a fresh App with the tank reselected.
        TearDown();
    }
}

TEST_F(DimsDialog, CancelLeavesTheVolumeAlone) {
    OpenDialog();
    Fill({"60", "30", "35"});
    // Cancel after a valid result still applies nothing.
    ASSERT_TRUE(driver->Dismiss());
    EXPECT_EQ(Liters().Text(), "54.5");
    EXPECT_EQ(TankSelect()->Selected(), "Living room");
    EXPECT_EQ(tankHooks, 0);
}

TEST_F(DimsDialog, CroatianWritesTheResultWithDecimalCommas) {
    OpenDialog("hr-HR");
    Fill({"80,5", "35", "40", "6,3"});
    // 80.5 × 35 × 40 cm = 112.7 L gross; minus 6.3 L gives 106.4 L, written with decimal commas.
    EXPECT_EQ(Result(), "Bruto 112,7 L · Neto 106,4 L");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(Liters().Text(), "106,4");
}

}  // namespace
}  // namespace tidewell::ui
