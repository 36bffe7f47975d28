#include "ui/tab_co2calc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "nutrients_fixture.h"
#include "ui/co2color.h"
#include "ui/palette.h"
#include "page_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Lines;
using toolkit::Driver;

constexpr const char* kEstimate = "Estimate from the pH and KH model";
constexpr const char* kModelPH = "Model-calculated pH";
// The verdict under the estimate with the default good range.
constexpr const char* kWithin = "Within the good range of 10–25 mg/L";
constexpr const char* kBelow = "Below the good range of 10–25 mg/L";

class CO2CalcPage : public testing::PageTest<CO2CalcTab> {
protected:
    // The page's entries in reading order: pH, KH in dKH and in mg/L, ± pH,
    // ± KH, desired CO2, target KH in dKH and in mg/L.
    toolkit::Entry& In(std::size_t at) {
        auto entries = Driver::FindAll<toolkit::Entry>(Page());
        EXPECT_EQ(entries.size(), 8u);
        return *entries.at(at);
    }
    toolkit::Entry& PH() { return In(0); }
    toolkit::Entry& KH() { return In(1); }
    toolkit::Entry& KHMgL() { return In(2); }
    toolkit::Entry& PHPlus() { return In(3); }
    toolkit::Entry& KHPlus() { return In(4); }
    toolkit::Entry& Desired() { return In(5); }
    toolkit::Entry& TargetKH() { return In(6); }
    toolkit::Entry& TargetKHMgL() { return In(7); }

    std::vector<std::string> Measurement() { return Lines(Tab().measureBox); }
    // The colour the verdict is drawn on: the rectangle behind its text, in
    // the one stack of a rectangle and a padded text (a card's stack pads a box).
    std::optional<Color> VerdictFill() {
        std::optional<Color> fill;
        for (const auto& stack : Driver::FindAll<toolkit::Stack>(Tab().measureBox)) {
            const auto& objects = stack->Objects();
            if (objects.size() != 2) continue;
            auto rect = std::dynamic_pointer_cast<toolkit::Rectangle>(objects[0]);
            auto padded = std::dynamic_pointer_cast<toolkit::Padded>(objects[1]);
            if (!rect || !padded || !std::dynamic_pointer_cast<toolkit::CanvasText>(padded->Content())) continue;
            EXPECT_FALSE(fill) << "two verdicts";
            fill = rect->FillColor();
        }
        return fill;
    }
    std::vector<std::string> Target() { return Lines(Tab().targetBox); }
};

TEST_F(CO2CalcPage, StartsEmptyWithBothFieldSetsAndTheNote) {
    Open();
    EXPECT_THAT(Measurement(), IsEmpty());
    EXPECT_THAT(Target(), IsEmpty());
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(In(i).Text(), "") << i;
    auto lines = Lines(Page());
    for (const char* want : {"Calculate CO2", "Measured pH:", "KH:", "dKH  =", "mg/L CaCO3",
                             "Measurement uncertainty (optional):", "Target pH", "Desired CO2:"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), Cat().T("co2.note")), lines.end());
}

TEST_F(CO2CalcPage, TheEnglishExamplesToTheDigit) {
    Open();
    driver->Type(PH(), "7");
    driver->Type(KH(), "4");
    EXPECT_EQ(KHMgL().Text(), "71.392");
    EXPECT_THAT(Measurement(), ElementsAre(kEstimate, "12.0 mg/L", kWithin));

    driver->Type(PHPlus(), "0.1");
    EXPECT_THAT(Measurement(), ElementsAre(kEstimate, "12.0 mg/L", kWithin, "Range due to input uncertainty: 9.5 – 15.1 mg/L"));
    EXPECT_THAT(Target(), IsEmpty());

    driver->Type(Desired(), "30");
    driver->Type(TargetKH(), "4");
    EXPECT_EQ(TargetKHMgL().Text(), "71.392");
    EXPECT_THAT(Target(), ElementsAre(kModelPH, "pH 6.60"));
    // The measurement is not touched by the target.
    EXPECT_THAT(Measurement(), ElementsAre(kEstimate, "12.0 mg/L", kWithin, "Range due to input uncertainty: 9.5 – 15.1 mg/L"));
}

TEST_F(CO2CalcPage, EachHalfShowsItsOwnErrorAfterTheFieldLabel) {
    Open();
    const std::string outOfModel = Cat().T("co2.interval_out");
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, const char*>> typed;  // entry, text
        std::vector<std::string> measurement, target;
    };
    const std::vector<Case> cases = {
        {"pH without KH", {{0, "7"}}, {"KH: Enter a KH greater than zero for the CO2 model."}, {}},
        {"KH without pH", {{1, "4"}}, {"Measured pH: Enter a valid decimal number."}, {}},
        {"pH outside the model", {{0, "10.5"}, {1, "4"}},
         {"Measured pH: The value is outside the selected model domain."}, {}},
        {"KH that does not read", {{0, "7"}, {1, "abc"}}, {"KH: Enter a valid decimal number."}, {}},
        {"negative uncertainty under the estimate", {{0, "7"}, {1, "4"}, {3, "-0.1"}},
         {kEstimate, "12.0 mg/L", kWithin,
          "Measurement uncertainty (optional): The lower limit must not exceed the upper limit."},
         {}},
        {"uncertainty that does not read", {{0, "7"}, {1, "4"}, {4, "x"}},
         {kEstimate, "12.0 mg/L", kWithin, "Measurement uncertainty (optional): Enter a valid decimal number."}, {}},
        {"uncertainty as large as the KH leaves the model", {{0, "7"}, {1, "4"}, {4, "4"}},
         {kEstimate, "12.0 mg/L", kWithin, outOfModel}, {}},
        {"pH widened out of the model", {{0, "9.9"}, {1, "4"}, {3, "0.2"}}, {kEstimate, "0.0 mg/L", kBelow, outOfModel}, {}},
        {"desired CO2 without target KH, estimate unaffected", {{0, "7"}, {1, "4"}, {5, "30"}},
         {kEstimate, "12.0 mg/L", kWithin}, {"KH: Enter a KH greater than zero for the CO2 model."}},
        {"target KH without desired CO2", {{6, "4"}}, {},
         {"Desired CO2: A known concentration is required for this calculation."}},
        {"desired CO2 of zero", {{5, "0"}, {6, "4"}}, {}, {"Desired CO2: The target CO2 concentration must be positive."}},
        {"target pH beyond the model", {{5, "0.001"}, {6, "40"}}, {},
         {"Desired CO2: The value is outside the selected model domain."}},
        {"measurement error leaves the target", {{0, "7"}, {5, "30"}, {7, "71.392"}},
         {"KH: Enter a KH greater than zero for the CO2 model."}, {kModelPH, "pH 6.60"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t i = 0; i < 8; ++i) driver->Retype(In(i), "");
        EXPECT_THAT(Measurement(), IsEmpty());
        EXPECT_THAT(Target(), IsEmpty());
        for (const auto& [at, text] : c.typed) driver->Type(In(at), text);
        EXPECT_EQ(Measurement(), c.measurement);
        EXPECT_EQ(Target(), c.target);
    }
}

// The verdict chip under the estimate: its text, its colour (the cell colour
// the CO2 table gives the same value), the text colour on it and bold only
// within the range, for values below, on, inside and above the good range of
// the settings. KH 4 dKH: pH 7 gives 12.0 mg/L, pH 7.1 9.5, pH 6.7 23.9, pH
// 6.6 30.1 (the model's 12.0 × 10^(7 − pH)).
TEST_F(CO2CalcPage, TheEstimateSaysWhereItStandsInTheGoodRangeInTheTablesColour) {
    const Color blue = Hex("#0080ff"), green = Hex("#008000"), red = Hex("#ff0000");
    struct Case {
        const char* lang;
        const char* ph;
        double goodMin, goodMax;
        std::string estimate, verdict;
        Color fill;
        bool bold;
    };
    const std::vector<Case> cases = {
        {"en-GB", "7.1", 10, 25, "9.5 mg/L", "Below the good range of 10–25 mg/L", blue, false},
        {"en-GB", "7", 10, 25, "12.0 mg/L", "Within the good range of 10–25 mg/L", green, true},
        {"en-GB", "6.7", 10, 25, "23.9 mg/L", "Within the good range of 10–25 mg/L", green, true},
        {"en-GB", "6.6", 10, 25, "30.1 mg/L", "Above the good range of 10–25 mg/L", red, false},
        {"en-GB", "7", 15, 30, "12.0 mg/L", "Below the good range of 15–30 mg/L", blue, false},
        {"en-GB", "6.6", 12.5, 35, "30.1 mg/L", "Within the good range of 12.5–35 mg/L", green, true},
        {"hr-HR", "7,1", 10, 25, "9,5 mg/L", "Ispod dobrog raspona od 10–25 mg/L", blue, false},
        {"hr-HR", "7", 10, 25, "12,0 mg/L", "Unutar dobrog raspona od 10–25 mg/L", green, true},
        {"hr-HR", "6,6", 12.5, 25, "30,1 mg/L", "Iznad dobrog raspona od 12,5–25 mg/L", red, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " pH " + c.ph + " in " + std::to_string(c.goodMin) + "–" +
                     std::to_string(c.goodMax));
        Open(c.lang);
        Settings().CO2.GoodMin = c.goodMin;
        Settings().CO2.GoodMax = c.goodMax;
        Settings().CO2.Colors = settings::TableColors::Three;
        app->Services().settings.Changed();
        driver->Type(PH(), c.ph);
        driver->Type(KH(), "4");
        auto lines = Measurement();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], c.estimate);
        EXPECT_EQ(lines[2], c.verdict);
        auto text = Driver::Find<toolkit::CanvasText>(Tab().measureBox, c.verdict);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Style().Bold, c.bold);
        EXPECT_EQ(text->Color(), TextOn(c.fill));
        EXPECT_EQ(VerdictFill(), c.fill);
        TearDown();
    }
}

// With the colour ramp the chip takes the cell colour of its value by day and
// by night, and a change of the good range on the settings page redraws it
// at once.
TEST_F(CO2CalcPage, TheVerdictFollowsTheRampTheThemeAndTheSettings) {
    for (const char* theme : {"day", "night"}) {
        SCOPED_TRACE(theme);
        Start("en-GB", theme);
        SelectTab(Tab().TitleKey());
        ASSERT_EQ(Settings().CO2.Colors, settings::TableColors::Gradient);
        const bool dark = std::string(theme) == "night";
        driver->Type(PH(), "7");
        driver->Type(KH(), "4");
        ASSERT_TRUE(VerdictFill());
        const Color within = *VerdictFill();
        // 12 mg/L within 10–25: the hue of the ramp at 12, in the band's saturation and lightness.
        const double hue = 150 + (std::log(12.0) - std::log(10.0)) * (120 - 150) / (std::log(std::sqrt(250.0)) - std::log(10.0));
        EXPECT_EQ(within, dark ? HSL(hue, 0.45, 0.32) : HSL(hue, 0.62, 0.62));

        Settings().CO2.GoodMin = 15;
        Settings().CO2.GoodMax = 30;
        app->Services().settings.Changed();
        EXPECT_THAT(Measurement(), ElementsAre(kEstimate, "12.0 mg/L", "Below the good range of 15–30 mg/L"));
        ASSERT_TRUE(VerdictFill());
        const Color below = *VerdictFill();
        EXPECT_NE(below, within);
        EXPECT_EQ(below, CellColor(settings::TableColors::Gradient, dark, 12, 15, 30));
        TearDown();
    }
}

TEST_F(CO2CalcPage, TheKHPairFollowsTheEntryTypedIn) {
    Open();
    driver->Type(PH(), "7");
    driver->Type(KH(), "4");
    EXPECT_EQ(KHMgL().Text(), "71.392");
    // Typing in mg/L makes it the source; dKH shows the conversion.
    driver->Retype(KHMgL(), "35.696");
    EXPECT_EQ(KH().Text(), "2");
    EXPECT_EQ(KHMgL().Text(), "35.696");
    EXPECT_THAT(Measurement(), ElementsAre(kEstimate, "6.0 mg/L", kBelow));
    // A text that does not read empties the other entry.
    driver->Type(KHMgL(), "x");
    EXPECT_EQ(KH().Text(), "");
    EXPECT_EQ(KHMgL().Text(), "35.696x");
    EXPECT_THAT(Measurement(), ElementsAre("KH: Enter a valid decimal number."));
    // Clearing the dKH entry empties the mg/L entry.
    driver->Type(KH(), "3");
    EXPECT_EQ(KHMgL().Text(), "53.544");
    driver->Backspace(KH());
    EXPECT_EQ(KHMgL().Text(), "");
    EXPECT_THAT(Measurement(), ElementsAre("KH: Enter a KH greater than zero for the CO2 model."));
}

TEST_F(CO2CalcPage, AKHTypedInMgLKeepsItsTextAcrossALanguageChange) {
    Open();
    driver->Type(PH(), "7");
    driver->Type(KHMgL(), "100,5");
    driver->Type(TargetKH(), "4");
    EXPECT_EQ(KH().Text(), "5.6309");
    EXPECT_EQ(KHMgL().Text(), "100,5");
    EXPECT_THAT(Measurement(), ElementsAre(kEstimate, "16.9 mg/L", kWithin));

    app->Services().language.Set("hr-HR");
    ASSERT_EQ(SelectedPage(), app->PageIndex("tab.co2calc"));
    EXPECT_EQ(PH().Text(), "7");
    EXPECT_EQ(KHMgL().Text(), "100,5");
    EXPECT_EQ(KH().Text(), "5,6309");
    EXPECT_EQ(TargetKH().Text(), "4");
    EXPECT_EQ(TargetKHMgL().Text(), "71,392");
    EXPECT_THAT(Measurement(), ElementsAre("Procjena prema modelu pH i KH", "16,9 mg/L", "Unutar dobrog raspona od 10–25 mg/L"));

    // And back: the typed text is still exactly as typed.
    app->Services().language.Set("en-GB");
    EXPECT_EQ(KHMgL().Text(), "100,5");
    EXPECT_EQ(KH().Text(), "5.6309");
    EXPECT_EQ(TargetKHMgL().Text(), "71.392");
}

TEST_F(CO2CalcPage, DrawsWithResultsAndErrors) {
    Open();
    driver->Type(PH(), "7");
    driver->Type(KH(), "4");
    driver->Type(KHPlus(), "4");
    driver->Type(Desired(), "30");
    driver->Frame(2);
    EXPECT_GT(toolkit::RenderCheck(Content()).WidgetsDrawn, 40);
}

// The hint is about how a typed text is read: none under the mg/L value the
// page worked out from the dKH typed, one under the same text typed by the
// user; shown, it wraps under its entry, whose width and the unit beside it
// stay where they were.
TEST_F(CO2CalcPage, TheThousandsHintIsForTypedTextAndNeverWidensItsEntry) {
    Open();
    driver->Frame(2);
    auto& mgl = dynamic_cast<FieldEntry&>(KHMgL());
    auto unit = Driver::Find<toolkit::Label>(Page(), "mg/L CaCO3");
    ASSERT_TRUE(unit);
    const auto entryAt = toolkit::DrawnBounds(mgl);
    const auto unitAt = toolkit::DrawnBounds(*unit);
    ASSERT_TRUE(entryAt && unitAt);

    driver->Type(KH(), "4");
    driver->Frame(2);
    EXPECT_EQ(mgl.Text(), "71.392");
    EXPECT_FALSE(mgl.Hint()->Visible());

    driver->Retype(mgl, "71.392");
    driver->Frame(2);
    ASSERT_TRUE(mgl.Hint()->Visible());
    EXPECT_EQ(mgl.Hint()->Text(), "= 71.392 (decimal, not thousands)");
    const auto entryNow = toolkit::DrawnBounds(mgl);
    const auto unitNow = toolkit::DrawnBounds(*unit);
    const auto hintAt = toolkit::DrawnBounds(*mgl.Hint());
    ASSERT_TRUE(entryNow && unitNow && hintAt);
    EXPECT_FLOAT_EQ(entryNow->Width, entryAt->Width);
    EXPECT_FLOAT_EQ(entryNow->X, entryAt->X);
    EXPECT_FLOAT_EQ(unitNow->X, unitAt->X);
    EXPECT_FLOAT_EQ(unitNow->Y, unitAt->Y);
    // Under the entry, within its width, on more than one line.
    EXPECT_GE(hintAt->Y, entryNow->Y + entryNow->Height);
    EXPECT_GE(hintAt->X, entryNow->X);
    EXPECT_LE(hintAt->X + hintAt->Width, entryNow->X + entryNow->Width);
    EXPECT_GT(hintAt->Height, 1.5f * mgl.Hint()->TextSize());

    // The dKH value the page now writes has no hint, and typing in dKH
    // takes the mg/L entry's hint away with its typed text.
    EXPECT_EQ(KH().Text(), "4");
    driver->Retype(KH(), "4.5");
    EXPECT_EQ(mgl.Text(), "80.316");
    EXPECT_FALSE(mgl.Hint()->Visible());
}

}  // namespace
}  // namespace tidewell::ui
