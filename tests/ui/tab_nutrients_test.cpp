/*
 * Drives the nutrients tab through the fixture's page helpers and a toolkit driver, then checks
 * the result cards, the error line, the copied summary and the calculation dialog against worked
 * numbers. Each test calls Open, sometimes with a language and a settings hook, before it touches
 * any widget. Looped cases call Open and TearDown for every case, so each case starts on a fresh
 * page. Each assertion reads the page straight after an edit, so the tab must recompute on every
 * change. The second namespace block adds two label filters, one for saturation warnings and one
 * for quiet notes.
 */
#include "ui/tab_nutrients.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "i18n/format.h"
#include "nutrients_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::NutrientsPage;
using toolkit::Driver;

// Card titles as shown in en-GB; CardOf and HasCard find a card by its title, so the Croatian test
// passes its own titles instead.
constexpr const char* kPerML = "Each mL of this solution adds";
constexpr const char* kStock = "Solution concentration";
constexpr const char* kWhole = "This amount adds";
constexpr const char* kRequired = "Required dose";
constexpr const char* kRecommended = "Recommended values";

// Without any typed mass, the row still counts as KNO3 at 0 g, so the cards list zeros rather than
// disappearing, and no required-dose card appears until the backward block is enabled.
TEST_F(NutrientsPage, FirstStartShowsZeroAdditionsForTheBlankKNO3Row) {
    Open();
    EXPECT_EQ(ErrorLine(), "");
    // The first line of each card is its table header, and the nutrient rows follow in the order
    // the compound supplies them.
    EXPECT_THAT(CardOf(kPerML), ElementsAre("Nutrient Value", "NO3 0 mg/L", "K 0 mg/L"));
    EXPECT_THAT(CardOf(kStock), ElementsAre("Nutrient Value", "NO3 0 mg/mL", "K 0 mg/mL"));
    EXPECT_THAT(CardOf(kRecommended),
                ElementsAre("NO3 - 10–20 mg/L", "Include nitrate from the source water and from feeding.",
                            "K - 8–15 mg/L", "Include the contribution of all fertilisers."));
    EXPECT_FALSE(HasCard(kRequired));
    EXPECT_EQ(CompoundSelect(0).Selected(), "KNO3 - Potassium nitrate");
    EXPECT_EQ(Mass(0).Placeholder(), "0");
    EXPECT_EQ(Purity(0).Text(), "100");
    // With a single row the only remove button is disabled, so the page can never have zero salt
    // rows.
    ASSERT_EQ(RemoveButtons().size(), 1u);
    EXPECT_TRUE(RemoveButtons()[0]->Disabled());
    // The backward nutrient choices come only from what the current rows supply; here that is
    // KNO3's two ions.
    EXPECT_EQ(Tab().nutrientSel->Options(), (std::vector<std::string>{"NO3", "K"}));
    EXPECT_EQ(Tab().nutrientSel->Selected(), "NO3");
    // The backward block waits behind its check box.
    EXPECT_FALSE(Driver::Find<toolkit::Select>(Page(), "NO3"));
}

// KNO3Stock("40") leaves 33 g KNO3 in 500 mL for a 40 L net volume, as the copied text shows. NO3
// per mL: 33000 × 62.0049 / 101.1032 / 500 / 40 ≈ 1.012, shown as 1.01.
TEST_F(NutrientsPage, TheCopiedTextForAKNO3StockIsExactlyFourLines) {
    Open();
    KNO3Stock("40");
    EXPECT_THAT(CardOf(kPerML), ElementsAre("Nutrient Value", "NO3 1.01 mg/L", "K 0.638 mg/L"));
    // The stock card is the same solution read per mL of bottle: 33000 × 0.61328 / 500 ≈ 40.48
    // mg/mL of NO3.
    EXPECT_THAT(CardOf(kStock), ElementsAre("Nutrient Value", "NO3 40.48 mg/mL", "K 25.52 mg/mL"));
    // The summary is the net volume, one line per salt with its purity, the final volume, and then
    // the per-mL line, each ending in a newline.
    EXPECT_EQ(Copied(),
              "Tidewell - Net volume: 40.00 L\n"
              "KNO3 33 g (100 %)\n"
              "Final solution volume: 500 mL\n"
              "Each mL of this solution adds: NO3 1.01 mg/L, K 0.638 mg/L\n");
}

// The copied text names the volume the salts were dissolved to, as typed, so
// the bottle can be made again from it; a dry dose has no such volume.
TEST_F(NutrientsPage, TheCopiedTextGivesTheFinalVolumeOfASolutionOnly) {
    Open();
    KNO3Stock("40");
    // The volume is typed with a decimal comma, and the copied text keeps "250,0" exactly as
    // typed, while computed figures use the page locale.
    driver->Retype(EntryAfterLabel("Final solution volume after dissolving:"), "250,0");
    // Half the volume, twice the strength: 33 g KNO3 (62.0049 of 101.1032 g/mol is NO3) in 250 mL, 1 mL in 40 L.
    const double no3 = 33000.0 * 62.0049 / 101.1032 / 250 / 40;
    EXPECT_EQ(Copied(),
              "Tidewell - Net volume: 40.00 L\n"
              "KNO3 33 g (100 %)\n"
              "Final solution volume: 250,0 mL\n"
              "Each mL of this solution adds: NO3 " + i18n::FormatNumber(no3, 2, "en-GB") + " mg/L, K 1.28 mg/L\n");
    // Cross-checks the formula above: 2.024 rounds to 2.02, which is twice the 1.01 obtained at
    // 500 mL.
    EXPECT_THAT(Copied(), HasSubstr("NO3 2.02 mg/L"));
    // A blank volume has nothing to copy but the error it causes.
    driver->Retype(EntryAfterLabel("Final solution volume after dissolving:"), "");
    // On a volume error the summary keeps the header and salt lines, then gives the error in place
    // of the volume and result lines.
    EXPECT_EQ(Copied(), "Tidewell - Net volume: 40.00 L\nKNO3 33 g (100 %)\nEnter a valid decimal number.\n");
    driver->Retype(EntryAfterLabel("Final solution volume after dissolving:"), "500");
    driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "Prepare a solution"),
                   "Dry salt straight into the aquarium");
    // Switching to dry mode removes the final-volume line, and the per-mL line becomes a
    // whole-amount line.
    EXPECT_THAT(Copied(), Not(HasSubstr("Final solution volume")));
    EXPECT_THAT(Copied(), HasSubstr("KNO3 33 g (100 %)\nThis amount adds: NO3 "));
}

TEST_F(NutrientsPage, AnAmbiguousMassInRowTwoNamesTheRowAndShowsNoCards) {
    Open();
    Tap("+ Add salt");
    // Each row has a mass entry and a purity entry, so two rows plus the final volume make five
    // entries.
    ASSERT_EQ(Entries().size(), 5u);  // two rows and the final volume
    // "1,2,3" has two separators, and the error is prefixed with the one-based row number because
    // it came from the second row.
    driver->Type(Mass(1), "1,2,3");
    EXPECT_EQ(ErrorLine(), "Row 2: Use one decimal separator without thousands separators.");
    EXPECT_FALSE(HasCard(kPerML));
    EXPECT_FALSE(HasCard(kStock));
    // The recommendations do not depend on the masses.
    EXPECT_TRUE(HasCard(kRecommended));
    // The copied text reports the error without the row.
    EXPECT_THAT(Copied(), ::testing::EndsWith("KNO3 1,2,3 g (100 %)\nFinal solution volume: 500 mL\n"
                                            "Use one decimal separator without thousands separators.\n"));
    // Deleting the last two characters leaves "1,2", a valid decimal, so the error clears and the
    // cards come back.
    driver->Backspace(Mass(1), 2);
    EXPECT_EQ(ErrorLine(), "");
    EXPECT_TRUE(HasCard(kPerML));
}

// Row-level errors carry a "Row N:" prefix; errors in the final volume belong to no row and carry
// none.
TEST_F(NutrientsPage, RowErrorsNameTheirRowAndOtherErrorsNone) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string error;
    };
    // Purity is valid only in the range (0, 100], and mass must be at least 0. A final volume of 0
    // and a blank one fail with different messages: the first parses but is not positive, the
    // second does not parse.
    const std::vector<Case> cases = {
        {"purity 0 in row 1", [this] { driver->Retype(Purity(0), "0"); },
         "Row 1: Purity must be greater than 0 and at most 100 percent."},
        {"negative mass", [this] { driver->Type(Mass(0), "-2"); },
         "Row 1: Mass must be a non-negative finite number."},
        {"final volume 0",
         [this] { driver->Retype(EntryAfterLabel("Final solution volume after dissolving:"), "0"); },
         "Enter a positive finite volume."},
        {"blank final volume",
         [this] { driver->Retype(EntryAfterLabel("Final solution volume after dissolving:"), ""); },
         "Enter a valid decimal number."},
    };
    // SCOPED_TRACE labels any failure with the case name, and Open and TearDown around each action
    // stop one case's input from leaking into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        c.act();
        EXPECT_EQ(ErrorLine(), c.error);
        EXPECT_FALSE(HasCard(kPerML));
        TearDown();
    }
}

// The theoretical dose is 10 / 1.0119 ≈ 9.882 mL, rounded to the 0.1 mL step as 9.9 mL. That
// rounded dose is then run forward again: 9.9 × 1.0119 ≈ 10.02 NO3 and 9.9 × 0.638 ≈ 6.32 K.
TEST_F(NutrientsPage, TheBackwardDoseIsRoundedToTheVolumeStepWithWhatItReallyAdds) {
    Open();
    KNO3Stock("40");
    // The page's first check box enables the backward calculation.
    driver->Toggle(*Driver::Find<toolkit::Check>(Page()));
    // The desired-addition mode takes the wanted increase directly, instead of taking current and
    // target values.
    ASSERT_TRUE(driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "current – target"), "desired addition"));
    driver->Type(EntryAfterLabel("Addition:"), "10");
    EXPECT_EQ(ErrorLine(), "");
    EXPECT_THAT(CardOf(kRequired), ElementsAre("9.9 mL", "theoretical 9.882 mL", "The rounded dose adds:",
                                               "Nutrient Value", "NO3 +10.02 mg/L", "K +6.32 mg/L"));
    EXPECT_EQ(Copied(),
              "Tidewell - Net volume: 40.00 L\n"
              "KNO3 33 g (100 %)\n"
              "Final solution volume: 500 mL\n"
              "Each mL of this solution adds: NO3 1.01 mg/L, K 0.638 mg/L\n"
              "Required dose: 9.9 mL\n"
              "The rounded dose adds: NO3 10.02 mg/L, K 6.32 mg/L\n");
    // A coarser step in the settings reaches the page at once.
    Settings().VolumeStepML = 1;
    // Changed() notifies the page's settings hook, and the card redraws with 9.882 rounded to a 1
    // mL step, giving 10 mL.
    app->Services().settings.Changed();
    EXPECT_EQ(CardOf(kRequired).at(0), "10 mL");
    // So does another tank.
    SetTankLiters("80");
    EXPECT_EQ(CardOf(kRequired).at(1), "theoretical 19.764 mL");
}

// A backward error hides only the required-dose card; the forward per-mL card stays, since it
// needs no backward input.
TEST_F(NutrientsPage, ABackwardErrorKeepsTheForwardCards) {
    Open();
    KNO3Stock();
    driver->Toggle(*Driver::Find<toolkit::Check>(Page()));
    // With only the current value filled in, the calculation lacks a target, and the resulting
    // message speaks of the missing known concentration.
    driver->Type(EntryAfterLabel("current"), "5");
    EXPECT_EQ(ErrorLine(), "A known concentration is required for this calculation.");
    EXPECT_TRUE(HasCard(kPerML));
    EXPECT_FALSE(HasCard(kRequired));
    // Current above target: zero doses and the notice under them.
    driver->Type(EntryAfterLabel("target"), "3");
    EXPECT_EQ(ErrorLine(), "");
    // When current is at or above target, the needed increase clamps to 0, so the dose is 0.0 mL
    // and the card ends with a notice that nothing is needed.
    EXPECT_THAT(CardOf(kRequired),
                ElementsAre("0.0 mL", "theoretical 0.000 mL", "The rounded dose adds:", "Nutrient Value", "NO3 0 mg/L",
                            "K 0 mg/L",
                            "No addition is required because the target does not exceed the current value."));
}

// Target 500 from 0 needs 500 / 1.0119 ≈ 494.1 mL. That is above 1 % of 40 L (400 mL), so the card
// ends with the volume-balance warning.
TEST_F(NutrientsPage, ALargeDoseIsFlaggedUnderTheCard) {
    Open();
    KNO3Stock("40");
    driver->Toggle(*Driver::Find<toolkit::Check>(Page()));
    driver->Type(EntryAfterLabel("current"), "0");
    driver->Type(EntryAfterLabel("target"), "500");
    auto lines = CardOf(kRequired);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "494.1 mL");
    EXPECT_EQ(lines.back(),
              "The dose exceeds 1 % of the net volume. The change in aquarium volume is not included; check the volume "
              "balance separately.");
}

// In dry mode the whole mass goes into the tank: 10 g × 61.328 % NO3 in 100 L gives 61.33 mg/L,
// and 38.672 % K gives 38.67 mg/L.
TEST_F(NutrientsPage, DryModeShowsOneCardAndTheBackwardMassOrFactor) {
    Open();
    SetTankLiters("100");
    driver->Type(Mass(0), "10");
    // The final-volume label is present before the switch, which proves the later absence is
    // caused by dry mode.
    auto finalLabel = Driver::Find<toolkit::Label>(Page(), "Final solution volume after dissolving:");
    ASSERT_TRUE(finalLabel);
    ASSERT_TRUE(driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "Prepare a solution"),
                               "Dry salt straight into the aquarium"));
    EXPECT_FALSE(Driver::Find<toolkit::Label>(Page(), "Final solution volume after dissolving:"));
    EXPECT_FALSE(HasCard(kPerML));
    EXPECT_FALSE(HasCard(kStock));
    EXPECT_THAT(CardOf(kWhole), ElementsAre("Nutrient Value", "NO3 61.33 mg/L", "K 38.67 mg/L"));

    // One salt: the mass itself, rounded to the mass step.
    driver->Toggle(*Driver::Find<toolkit::Check>(Page()));
    ASSERT_TRUE(driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "current – target"), "desired addition"));
    driver->Type(EntryAfterLabel("Addition:"), "10");
    // One salt: 10 / 6.1328 mg/L per g ≈ 1.6306 g, rounded to the 0.01 g mass step as 1.63 g. Then
    // 1.63 × 6.1328 ≈ 10.00 NO3 and 1.63 × 3.8672 ≈ 6.30 K.
    EXPECT_THAT(CardOf(kRequired), ElementsAre("1.63 g", "theoretical 1.6306 g", "The rounded dose adds:",
                                               "Nutrient Value", "NO3 +10.00 mg/L", "K +6.30 mg/L"));
    EXPECT_THAT(Copied(), HasSubstr("This amount adds: NO3 61.33 mg/L, K 38.67 mg/L\nRequired dose: 1.63 g\n"));

    // Two salts: one factor for every mass.
    Tap("+ Add salt");
    ASSERT_TRUE(driver->Choose(CompoundSelect(1), "K2SO4 - Potassium sulfate"));
    driver->Type(Mass(1), "5");
    // Only KNO3 supplies NO3, so the factor is 1.6306 / 10 ≈ 0.1631. K2SO4 scales with it: 5 ×
    // 0.16306 ≈ 0.8153, shown as 0.82 g. Its K and SO4 join the rounded effect.
    EXPECT_THAT(CardOf(kRequired),
                ElementsAre("× 0.1631", "KNO3: 1.63 g  (theoretical 1.6306 g)", "K2SO4: 0.82 g  (theoretical 0.8153 g)",
                            "All masses are multiplied by the same factor, so the ratio of the salts stays the same.",
                            "The rounded dose adds:", "Nutrient Value", "NO3 +10.00 mg/L", "K +9.98 mg/L",
                            "SO4 +4.52 mg/L"));
    // In the copied text a multi-salt dose is written as the factor and not as a mass.
    EXPECT_THAT(Copied(), HasSubstr("Required dose: × 0.1631\nThe rounded dose adds: NO3 10.00 mg/L"));
}

// Each pair or single salt that can precipitate in one bottle yields exactly one warning label,
// and the case's keyword must appear in it.
TEST_F(NutrientsPage, PrecipitationWarningsBelongToTheBottle) {
    struct Case {
        std::vector<std::string> compounds;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {{"KH2PO4 - Potassium dihydrogen phosphate", "CaCl2 - Calcium chloride anhydrous"}, "phosphate"},
        {{"CaSO4+2H2O - Calcium sulfate dihydrate (gypsum)"}, "gypsum"},
        {{"CaCl2 - Calcium chloride anhydrous", "KHCO3 - Potassium bicarbonate"}, "limestone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        Open();
        for (std::size_t i = 0; i < c.compounds.size(); ++i) {
            // Row 0 exists after Open, so a row is added only for the second and later compounds.
            if (i > 0) Tap("+ Add salt");
            ASSERT_TRUE(driver->Choose(CompoundSelect(i), c.compounds[i]));
        }
        // Warnings are told apart from other result labels by their importance, not by their text.
        auto warnings = Driver::FindAll<toolkit::Label>(Tab().results);
        std::vector<std::string> shown;
        for (const auto& l : warnings)
            if (l->GetImportance() == toolkit::Importance::Warning) shown.push_back(l->Text());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_THAT(shown[0], HasSubstr(c.warning));
        EXPECT_THAT(shown[0], ::testing::StartsWith("Warning: "));
        // Added dry, nothing shares a bottle.
        driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "Prepare a solution"),
                       "Dry salt straight into the aquarium");
        // In dry mode the salts never share a bottle, so no label under the results may carry
        // warning importance.
        for (const auto& l : Driver::FindAll<toolkit::Label>(Tab().results))
            EXPECT_NE(l->GetImportance(), toolkit::Importance::Warning) << l->Text();
        TearDown();
    }
}

// KHCO3 from 10 g in 500 mL: 0.02 g per mL × 0.280 dKH per g per 100 L gives 0.0056 dKH, which
// appears only in the per-mL card. The stock card lists K alone, since hardness has no mg/mL form.
TEST_F(NutrientsPage, CarbonateHardnessIsInDKHAndNeverInTheStockTable) {
    Open();
    SetTankLiters("100");
    ASSERT_TRUE(driver->Choose(CompoundSelect(0), "KHCO3 - Potassium bicarbonate"));
    driver->Type(Mass(0), "10");
    EXPECT_THAT(CardOf(kPerML), ElementsAre("Nutrient Value", "K 0.0781 mg/L", "KH 0.0056 dKH"));
    EXPECT_THAT(CardOf(kStock), ElementsAre("Nutrient Value", "K 7.81 mg/mL"));
    driver->Toggle(*Driver::Find<toolkit::Check>(Page()));
    // KH is a backward target alongside K, and choosing it switches both unit labels to dKH.
    EXPECT_EQ(Tab().nutrientSel->Options(), (std::vector<std::string>{"K", "KH"}));
    ASSERT_TRUE(driver->Choose(*Tab().nutrientSel, "KH"));
    EXPECT_EQ(Tab().unitTarget->Text(), "dKH");
    EXPECT_EQ(Tab().unitDelta->Text(), "dKH");
    ASSERT_TRUE(driver->Choose(*Tab().nutrientSel, "K"));
    EXPECT_EQ(Tab().unitTarget->Text(), "mg/L");
}

// Removing the first row shifts the second into its place, keeping the typed texts "3,5" and "98"
// exactly as typed.
TEST_F(NutrientsPage, RemovingRowsKeepsTheOthersAndMovesTheBackwardChoice) {
    Open();
    Tap("+ Add salt");
    ASSERT_TRUE(driver->Choose(CompoundSelect(1), "KH2PO4 - Potassium dihydrogen phosphate"));
    driver->Type(Mass(1), "3,5");
    driver->Retype(Purity(1), "98");
    for (const auto& b : RemoveButtons()) EXPECT_FALSE(b->Disabled());
    driver->Toggle(*Driver::Find<toolkit::Check>(Page()));
    ASSERT_TRUE(driver->Choose(*Tab().nutrientSel, "NO3"));
    // Options follow the row order of first appearance: NO3 from KNO3, then PO4 and K from KH2PO4,
    // with K listed once.
    EXPECT_EQ(Tab().nutrientSel->Options(), (std::vector<std::string>{"NO3", "PO4", "K"}));

    driver->Tap(*RemoveButtons()[0]);
    ASSERT_EQ(RemoveButtons().size(), 1u);
    EXPECT_TRUE(RemoveButtons()[0]->Disabled());
    EXPECT_EQ(CompoundSelect(0).Selected(), "KH2PO4 - Potassium dihydrogen phosphate");
    EXPECT_EQ(Mass(0).Text(), "3,5");
    EXPECT_EQ(Purity(0).Text(), "98");
    // NO3 left with the removed row: the first nutrient still supplied.
    EXPECT_EQ(Tab().nutrientSel->Options(), (std::vector<std::string>{"PO4", "K"}));
    EXPECT_EQ(Tab().nutrientSel->Selected(), "PO4");
    // The model's reverse nutrient follows the visible selection, so the calculation and the
    // widget do not disagree after the removal.
    EXPECT_EQ(Tab().m.Reverse.Nutrient, "PO4");
}

// A tank volume of 0 blocks every figure that depends on volume. The chelate label note and the
// recommended values do not depend on it and stay.
TEST_F(NutrientsPage, AnInvalidTankVolumeLeavesOnlyWhatDoesNotDependOnIt) {
    Open();
    ASSERT_TRUE(driver->Choose(CompoundSelect(0), "Fe-DTPA - Iron chelate (11 % Fe)"));
    driver->Type(Mass(0), "2");
    SetTankLiters("0");
    EXPECT_EQ(ErrorLine(), "Enter a positive finite volume.");
    EXPECT_FALSE(HasCard(kPerML));
    EXPECT_THAT(Results(), ::testing::Contains(HasSubstr("Chelates and CSM+B use the usual label content.")));
    EXPECT_THAT(CardOf(kRecommended), ElementsAre("Fe - about 0.1 mg/L",
                                                  "Reading a test also depends on the form of iron in the fertiliser."));
    // The summary header still prints the invalid 0.00 L, and the error takes the place of the
    // result line.
    EXPECT_EQ(Copied(),
              "Tidewell - Net volume: 0.00 L\nFe-DTPA 2 g (100 %)\nFinal solution volume: 500 mL\n"
              "Enter a positive finite volume.\n");
}

// The dialog lists each salt with its mass, purity, molar mass and nutrient mass fractions, then
// the formula, the constants version and the fixed notes. Its label wraps by word inside a 620 ×
// 380 minimum size.
TEST_F(NutrientsPage, TheExplanationListsEveryIngredientWithItsFractions) {
    Open();
    KNO3Stock("40");
    Tap("Show calculation");
    auto dialog = driver->OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Title(), "Show calculation");
    EXPECT_EQ(dialog->DismissText(), "OK");
    auto text = Driver::Find<toolkit::Label>(dialog->Content());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetWrapping(), toolkit::Wrapping::Word);
    EXPECT_EQ(dialog->Content()->MinSize(), (toolkit::Size{620, 380}));
    // The formula text comes from the catalogue, so the test does not depend on how that string is
    // worded.
    const auto& cat = Cat();
    EXPECT_EQ(text->Text(),
              "Net volume: 40.00 L\n"
              "Final solution volume after dissolving: 500.0 mL\n"
              "\n"
              "KNO3: 33.0000 g × 100.0 % · M = 101.1032 g/mol · NO3 61.328 %, K 38.672 %\n"
              "\n" +
                  cat.T("calc.formula_stock") + "\n\nConstants: " + domain::Consts().Version +
                  "\n• The net water volume is used, not the nominal tank volume."
                  "\n• Intermediate results are not rounded; the effect of the rounded dose is recalculated."
                  "\n• The final volume is the solution volume after dissolving, not the water used before."
                  "\n• The change of aquarium volume caused by the dose itself is ignored.");
    // Dismiss closes the dialog with its OK button and reports success.
    EXPECT_TRUE(driver->Dismiss());
}

// In dry mode the dialog has no final-volume line, and KH is given per gram in 100 L. Fe-DTPA has
// no molar mass and shows only its label Fe content; with no mass typed it shows 0.0000 g.
TEST_F(NutrientsPage, TheExplanationShowsHardnessPerGramAndLabelCompoundsWithoutMolarMass) {
    Open();
    driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "Prepare a solution"),
                   "Dry salt straight into the aquarium");
    ASSERT_TRUE(driver->Choose(CompoundSelect(0), "KHCO3 - Potassium bicarbonate"));
    driver->Type(Mass(0), "1,5");
    Tap("+ Add salt");
    ASSERT_TRUE(driver->Choose(CompoundSelect(1), "Fe-DTPA - Iron chelate (11 % Fe)"));
    Tap("Show calculation");
    auto text = Driver::Find<toolkit::Label>(driver->OpenDialog()->Content())->Text();
    EXPECT_THAT(text, ::testing::StartsWith("Net volume: 100.00 L\n\nKHCO3: 1.5000 g × 100.0 % · M = 100.1"));
    EXPECT_THAT(text, HasSubstr("K 39.053 %, KH 0.280 dKH (1 g / 100 L)\n"));
    EXPECT_THAT(text, HasSubstr("\nFe-DTPA: 0.0000 g × 100.0 % · Fe 11.000 %\n"));
    EXPECT_THAT(text, Not(HasSubstr("final volume")));
}

// The hr-HR locale changes computed figures to decimal commas and card titles to Croatian, but the
// typed "33.0" is copied exactly as typed.
TEST_F(NutrientsPage, CroatianWritesEveryNumberWithADecimalCommaButKeepsTheTypedTexts) {
    Open("hr-HR");
    SetTankLiters("40");
    driver->Type(Mass(0), "33.0");
    EXPECT_THAT(CardOf("Svaki mL ove otopine dodaje"),
                ElementsAre("Hranjivo Vrijednost", "NO3 1,01 mg/L", "K 0,638 mg/L"));
    EXPECT_THAT(CardOf("Koncentracija otopine"),
                ElementsAre("Hranjivo Vrijednost", "NO3 40,48 mg/mL", "K 25,52 mg/mL"));
    EXPECT_EQ(Copied(),
              "Tidewell - Neto volumen: 40,00 L\n"
              "KNO3 33.0 g (100 %)\n"
              "Konačni volumen otopine: 500 mL\n"
              "Svaki mL ove otopine dodaje: NO3 1,01 mg/L, K 0,638 mg/L\n");
    driver->Toggle(*Driver::Find<toolkit::Check>(Page()));
    driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "trenutačno – cilj"), "željeni dodatak");
    driver->Type(EntryAfterLabel("Dodatak:"), "10");
    EXPECT_THAT(CardOf("Potrebna doza"),
                ElementsAre("9,9 mL", "teorijski 9,882 mL", "Zaokružena doza dodaje:", "Hranjivo Vrijednost",
                            "NO3 +10,02 mg/L", "K +6,32 mg/L"));
    driver->Tap(*Driver::Find<toolkit::Button>(Page(), "Prikaži izračun"));
    auto text = Driver::Find<toolkit::Label>(driver->OpenDialog()->Content())->Text();
    // The dialog formats the default 500 mL final volume with one decimal and a comma: 500,0 mL.
    EXPECT_THAT(text, ::testing::StartsWith("Neto volumen: 40,00 L\nKonačni volumen otopine nakon otapanja: 500,0 mL\n"));
    EXPECT_THAT(text, HasSubstr("KNO3: 33,0000 g × 100,0 % · M = 101,1032 g/mol · NO3 61,328 %, K 38,672 %\n"));
}

// Switching the language rebuilds the page. Typed rows must survive it, and the page must stay
// selected.
TEST_F(NutrientsPage, TypedInputSurvivesARebuildAndHooksAreNotDoubled) {
    Open();
    KNO3Stock();
    Tap("+ Add salt");
    driver->Type(Mass(1), "7,25");
    // Other pages register hooks too; each page's hook is there once per build.
    const auto tankHooks = app->Services().tank.HookCount(), settingsHooks = app->Services().settings.HookCount();
    ASSERT_GE(tankHooks, 1u);
    ASSERT_GE(settingsHooks, 1u);
    app->Services().language.Set("hr-HR");
    EXPECT_EQ(SelectedPage(), app->PageIndex("tab.nutrients"));
    EXPECT_EQ(Mass(0).Text(), "33");
    EXPECT_EQ(Mass(1).Text(), "7,25");
    EXPECT_EQ(app->Services().tank.HookCount(), tankHooks);
    EXPECT_EQ(app->Services().settings.HookCount(), settingsHooks);
    EXPECT_THAT(CardOf("Svaki mL ove otopine dodaje"), Not(IsEmpty()));
}

// A 200-digit mass gives 200-digit results: each card still holds all of
// its figures, wrapped inside it, with nothing drawn past its edges.
TEST_F(NutrientsPage, FiguresWiderThanTheirCardWrapInsideIt) {
    Open();
    SetTankLiters("40");
    // A 1 followed by 199 zeros is a valid mass, and the results scale it into figures of similar
    // length.
    driver->Type(Mass(0), "1" + std::string(199, '0'));
    // The driver runs a few frames so that the layout exists before drawn bounds are read.
    driver->Frame(3);
    for (const char* title : {kPerML, kStock}) {
        SCOPED_TRACE(title);
        auto card = testing::Card(Tab().results, title);
        ASSERT_TRUE(card);
        const auto area = toolkit::DrawnBounds(*card);
        ASSERT_TRUE(area);
        std::shared_ptr<toolkit::Label> longest;
        for (const auto& w : Driver::All(card)) {
            const auto lc = toolkit::DrawnBounds(*w);
            if (!lc) continue;  // not drawn with the card
            // The 0.5 px allowance absorbs sub-pixel rounding at the card's right edge.
            EXPECT_LE(lc->X + lc->Width, area->X + area->Width + 0.5f)
                << toolkit::KindName(w->Kind()) << " " << w->DumpText();
            auto l = std::dynamic_pointer_cast<toolkit::Label>(w);
            if (l && (!longest || l->Text().size() > longest->Text().size())) longest = l;
        }
        ASSERT_TRUE(longest);
        EXPECT_GE(longest->Text().size(), 150u);
        // A one-character label gives the height of a single line; a longest label at least twice
        // that height has wrapped.
        float line = driver->App().MinSizeOf(*toolkit::NewLabel("0")).Height;
        EXPECT_GE(toolkit::DrawnBounds(*longest)->Height, 2 * line);  // on several lines
    }
    // The copied summary has every digit.
    EXPECT_THAT(Copied(), HasSubstr("KNO3 1" + std::string(199, '0') + " g"));
}

}  // namespace
}  // namespace tidewell::ui

namespace tidewell::ui {
namespace {

using testing::NutrientsPage;
using toolkit::Driver;

// Collects the text of every label under the results whose importance is Warning, in the order
// FindAll returns them.
std::vector<std::string> warningsOf(const toolkit::WidgetPtr& results) {
    std::vector<std::string> out;
    for (const auto& l : Driver::FindAll<toolkit::Label>(results))
        if (l->GetImportance() == toolkit::Importance::Warning) out.push_back(l->Text());
    return out;
}

// The quiet (italic) lines among the results, outside the cards.
std::vector<std::string> quietOf(const std::shared_ptr<toolkit::Box>& results) {
    std::vector<std::string> out;
    for (const auto& w : results->Objects()) {
        auto l = std::dynamic_pointer_cast<toolkit::Label>(w);
        if (l && l->Visible() && l->Style().Italic) out.push_back(l->Text());
    }
    return out;
}

// One language's expected texts: the K2SO4 option, the final-volume label, both storage options,
// the full warning and the opening of the estimate note.
struct FridgeCase {
    const char* lang;
    const char* k2so4;
    const char* finalLabel;
    const char* room;
    const char* fridge;
    const char* warning;
    const char* notePrefix;
};

// 16 g K2SO4 in 200 mL stays at 78 % at room temperature and crystallises in
// the fridge: the warning gives the fill, the largest mass below 90 % (13.58 g
// at the mass step of 0.01 g) and the volume for the 16 g (235.5 mL, so 236).
TEST_F(NutrientsPage, AK2SO4BottleInTheFridgeIsWarnedAboutInBothLanguages) {
    // Each case runs the same steps in its own language, and both warnings hold the same figures:
    // 107 %, 13.58 g, 200 mL and 236 mL.
    const FridgeCase cases[] = {
        {"en-GB", "K2SO4 - Potassium sulfate", "Final solution volume after dissolving:",
         "at room temperature (20 °C)", "in the fridge (4 °C)",
         "Warning: at 4 °C the bottle is 107 % saturated with K2SO4, which may crystallise. It stays below 90 % "
         "with at most 13.58 g in 200 mL, or with the 16 g in a final volume of at least 236 mL.",
         "The saturation check is an estimate"},
        {"hr-HR", "K2SO4 - Kalijev sulfat", "Konačni volumen otopine nakon otapanja:",
         "na sobnoj temperaturi (20 °C)", "u hladnjaku (4 °C)",
         "Upozorenje: pri 4 °C boca je 107 % zasićena solju K2SO4, koja može kristalizirati. Ispod 90 % ostaje "
         "s najviše 13,58 g u 200 mL ili s 16 g u konačnom volumenu od najmanje 236 mL.",
         "Provjera zasićenja je procjena"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        Open(c.lang);
        SetTankLiters("100");
        ASSERT_TRUE(driver->Choose(CompoundSelect(0), c.k2so4));
        driver->Type(Mass(0), "16");
        auto& finalML = EntryAfterLabel(c.finalLabel);
        driver->Retype(finalML, "200");
        // The storage select is found by its current room-temperature option, which is its default
        // when the page opens.
        auto storage = Driver::Find<toolkit::Select>(Page(), c.room);
        ASSERT_TRUE(storage);
        EXPECT_THAT(warningsOf(Tab().results), IsEmpty());

        ASSERT_TRUE(driver->Choose(*storage, c.fridge));
        // Choosing a storage option writes it back to the settings, so the fridge choice is kept
        // for later sessions.
        EXPECT_EQ(Settings().Storage, settings::StockStorage::Fridge);
        EXPECT_THAT(warningsOf(Tab().results), ElementsAre(c.warning));
        // The fridge warning comes with one italic note outside the cards, saying the saturation
        // check is an estimate.
        const auto quiet = quietOf(Tab().results);
        ASSERT_EQ(quiet.size(), 1u);
        EXPECT_THAT(quiet[0], ::testing::StartsWith(c.notePrefix));

        // 250 mL keeps the bottle at 84 %, even in the fridge.
        driver->Retype(finalML, "250");
        EXPECT_THAT(warningsOf(Tab().results), IsEmpty());
        EXPECT_THAT(quietOf(Tab().results), IsEmpty());

        // Going back to room storage at 200 mL brings the bottle back to 78 %, below the limit, so
        // no warning is shown.
        driver->Retype(finalML, "200");
        ASSERT_TRUE(driver->Choose(*storage, c.room));
        EXPECT_EQ(Settings().Storage, settings::StockStorage::Room);
        EXPECT_THAT(warningsOf(Tab().results), IsEmpty());
        TearDown();
    }
}

// The setting is read when the page opens, and dry salts are never checked.
TEST_F(NutrientsPage, TheStorageSettingOpensAsSavedAndDrySaltsAreNotChecked) {
    // The settings hook runs before the page is built, so the select must open on the fridge
    // option with no user choice.
    Open("en-GB", "day", [](settings::Settings& s) { s.Storage = settings::StockStorage::Fridge; });
    SetTankLiters("100");
    ASSERT_TRUE(driver->Choose(CompoundSelect(0), "K2SO4 - Potassium sulfate"));
    driver->Type(Mass(0), "16");
    auto& finalML = EntryAfterLabel("Final solution volume after dissolving:");
    driver->Retype(finalML, "200");
    ASSERT_TRUE(Driver::Find<toolkit::Select>(Page(), "in the fridge (4 °C)"));
    // Saved fridge storage alone is enough to trigger the warning for 16 g in 200 mL.
    EXPECT_EQ(warningsOf(Tab().results).size(), 1u);
    driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "Prepare a solution"),
                   "Dry salt straight into the aquarium");
    EXPECT_THAT(warningsOf(Tab().results), IsEmpty());
    // In dry mode the storage select is removed along with the check, as there is no bottle.
    EXPECT_FALSE(Driver::Find<toolkit::Select>(Page(), "in the fridge (4 °C)"));
}

// Several potassium salts: the full one carries the shared-potassium note;
// chelates and the trace mix get one quiet line that they are not checked.
TEST_F(NutrientsPage, SharedPotassiumAndUncheckedChelatesAreSaid) {
    // 18 g K2SO4 in 200 mL is 97 % saturated at 20 °C. The warning also says KNO3's potassium in
    // the same bottle lowers the limit further.
    Open();
    SetTankLiters("100");
    ASSERT_TRUE(driver->Choose(CompoundSelect(0), "K2SO4 - Potassium sulfate"));
    driver->Type(Mass(0), "18");
    Tap("+ Add salt");
    // The new row starts as KNO3, so only its mass is typed.
    driver->Type(Mass(1), "10");  // KNO3
    Tap("+ Add salt");
    ASSERT_TRUE(driver->Choose(CompoundSelect(2), "Fe-DTPA - Iron chelate (11 % Fe)"));
    driver->Type(Mass(2), "5");
    auto& finalML = EntryAfterLabel("Final solution volume after dissolving:");
    driver->Retype(finalML, "200");
    const auto warnings = warningsOf(Tab().results);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], ::testing::StartsWith("Warning: at 20 °C the bottle is 97 % saturated with K2SO4"));
    EXPECT_THAT(warnings[0], ::testing::EndsWith(
                                 " Several potassium salts share this bottle: the shared potassium lowers the limit further."));
    // Fe-DTPA is named in the quiet note that explains why it is not checked; it is not named in a
    // warning.
    EXPECT_THAT(quietOf(Tab().results),
                ::testing::Contains("Saturation is not checked for Fe-DTPA: chelates and the trace mix have no single "
                                    "published solubility."));
}

// A built-in recipe and a saved mix are checked as typed rows are.
TEST_F(NutrientsPage, RecipesAndSavedMixesAreCheckedWhenLoaded) {
    // The saved mix is one K2SO4 row with a 200 mL volume. It matches the 16 g in 200 mL fridge
    // case, so loading it gives the same 107 % warning.
    Open("en-GB", "day", [](settings::Settings& s) {
        s.Storage = settings::StockStorage::Fridge;
        s.Mixes = {{"Fridge K", true, "200", {{"K2SO4", "16", "100"}}}};
    });
    SetTankLiters("100");
    // The built-in macro recipe loads without raising any warning, even with fridge storage.
    ASSERT_TRUE(driver->Choose(RecipeSelect(), "PPS-Pro macro (bottle 1)"));
    EXPECT_THAT(warningsOf(Tab().results), IsEmpty());
    ASSERT_TRUE(driver->Choose(RecipeSelect(), "PPS-Pro micro (bottle 2, CSM+B)"));
    // The micro recipe's CSM+B is named in the quiet unchecked-saturation line, as chelates are.
    EXPECT_THAT(quietOf(Tab().results), ::testing::Contains(::testing::StartsWith("Saturation is not checked for CSM+B:")));
    // Saved mixes appear among the recipes with a "Mine: " prefix before their name.
    ASSERT_TRUE(driver->Choose(RecipeSelect(), "Mine: Fridge K"));
    EXPECT_THAT(warningsOf(Tab().results), ElementsAre(::testing::HasSubstr("107 % saturated with K2SO4")));
}

}  // namespace
}  // namespace tidewell::ui
