// The recipe and mix bar of the nutrient page and the recipe card, driven as
// a user meets them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "domain/parse.h"
#include "i18n/format.h"
#include "nutrients_fixture.h"
#include "toolkit/testing.h"
#include "settings/store.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::NutrientsPage;
using toolkit::Driver;

// The macro recipe's name as it appears in the recipe select and as the title of its card, in
// en-GB.
constexpr const char* kMacro = "PPS-Pro macro (bottle 1)";
// The last line of the macro recipe's card, compared whole in two tests; the Croatian test only
// checks how its own version begins.
constexpr const char* kMacroSource =
    "Source: PPS-Pro (Perpetual Preservation System, Pro version), as published on the Aquatic Plant Central forum, "
    "aquaticplantcentral.com";

// Builds a saved mix with a final volume of "250" and two rows: KNO3 with the given mass at purity
// "100", and K2SO4 with an empty mass at purity "99,5". The comma decimal tests that stored texts
// come back exactly as written. Passing solution=false makes a dry mix, which hides the final
// volume entry.
settings::Mix mix(const std::string& name, const std::string& mass, bool solution = true) {
    return settings::Mix{name, solution, "250", {{"KNO3", mass, "100"}, {"K2SO4", "", "99,5"}}};
}

// Mix names in stored order, so tests can check both appends at the end and replacements that keep
// their place.
std::vector<std::string> mixNames(const settings::Settings& s) {
    std::vector<std::string> out;
    for (const auto& m : s.Mixes) out.push_back(m.Name);
    return out;
}

// Fixture for the recipe and mix bar; the page itself is opened by each test through Open or
// OpenWith.
class RecipeBar : public NutrientsPage {
protected:
    // "compound | mass | purity" of every salt row shown.
    std::vector<std::string> RowTexts() {
        std::vector<std::string> out;
        // The row count is taken from the remove buttons, one per salt row, so a blank row still
        // counts.
        for (std::size_t i = 0; i < RemoveButtons().size(); ++i)
            out.push_back(CompoundSelect(i).Selected() + " | " + Mass(i).Text() + " | " + Purity(i).Text());
        return out;
    }
    // Found by its label text, so it is absent (and Find fails) when a dry mix hides the label.
    toolkit::Entry& FinalVolume() { return EntryAfterLabel("Final solution volume after dissolving:"); }
    // Types the name into the open save dialog and confirms it.
    void SaveAs(const std::string& name) {
        // The ASSERTs below return only from this helper, not from the test, so callers that go on
        // must not assume the dialog was confirmed.
        Tap("Save mix");
        auto dialog = driver->OpenDialog();
        ASSERT_TRUE(dialog);
        auto entry = Driver::Find<toolkit::Entry>(dialog->Content());
        ASSERT_TRUE(entry);
        // Retype replaces whatever the form offers, such as the loaded mix's name, rather than
        // appending to it.
        driver->Retype(*entry, name);
        ASSERT_TRUE(driver->Confirm());
    }
};

// Picking the macro recipe fills four rows and a 500 final volume. Its card's first line scales
// the published 1.00 mL per 40.0 L to the tank: 100 / 40 × 1 = 2.5 mL.
TEST_F(RecipeBar, ARecipeFillsTheRowsAndItsDoseIsScaledToTheTank) {
    Open();
    SetTankLiters("100");
    EXPECT_EQ(RecipeSelect().Selected(), "Own entry");
    EXPECT_THAT(RecipeSelect().Options(), ElementsAre("Own entry", kMacro, "PPS-Pro micro (bottle 2, CSM+B)",
                                                      "EI solution (Estimative Index)"));
    ASSERT_TRUE(driver->Choose(RecipeSelect(), kMacro));

    EXPECT_EQ(RecipeSelect().Selected(), kMacro);
    // These are the recipe's own amounts; they stay the same whatever the tank size, and only the
    // card's dose follows the tank.
    EXPECT_THAT(RowTexts(), ElementsAre("KNO3 - Potassium nitrate | 33 | 100", "K2SO4 - Potassium sulfate | 29 | 100",
                                        "KH2PO4 - Potassium dihydrogen phosphate | 3 | 100",
                                        "MgSO4+7H2O - Magnesium sulfate heptahydrate | 20 | 100"));
    EXPECT_EQ(FinalVolume().Text(), "500");
    auto card = CardOf(kMacro);
    ASSERT_EQ(card.size(), 5u);
    EXPECT_EQ(card[0], "2.5 mL");
    EXPECT_EQ(card[1], "The published dose is 1.00 mL per 40.0 L; for your 100.0 L tank it is the amount above.");
    EXPECT_EQ(card[2], "2.5 mL → NO3 +1.01, PO4 +0.105, K +1.33, SO4 +1.19, Mg +0.0986 mg/L");
    EXPECT_THAT(card[3], ::testing::StartsWith("Dose daily at the same time, before the lights come on."));
    EXPECT_EQ(card[4], kMacroSource);
    // The card follows the tank.
    SetTankLiters("75,7");
    // 75.7 / 40 × 1 = 1.8925, shown rounded to one decimal as 1.9.
    EXPECT_EQ(CardOf(kMacro).at(0), "1.9 mL");
}

TEST_F(RecipeBar, TheCardGoesWhenTheRowsDifferAndComesBackWhenTheyMatchAgain) {
    Open();
    SetTankLiters("100");
    ASSERT_TRUE(driver->Choose(RecipeSelect(), kMacro));
    // Type appends to the existing "33", so the row no longer matches the recipe and the card
    // disappears.
    driver->Type(Mass(0), "5");  // 335
    EXPECT_FALSE(HasCard(kMacro));
    // "33,0" parses to the same number as 33, so the rows match again even though the text
    // differs.
    driver->Retype(Mass(0), "33,0");
    EXPECT_TRUE(HasCard(kMacro));
    // Any row counts, including purity: 99 instead of 100 on the third row also breaks the match.
    driver->Retype(Purity(2), "99");
    EXPECT_FALSE(HasCard(kMacro));
    driver->Retype(Purity(2), "");  // blank purity reads as 100
    EXPECT_TRUE(HasCard(kMacro));
    // A dry mix also differs from the recipe, which is a solution, so the card goes.
    driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "Prepare a solution"),
                   "Dry salt straight into the aquarium");
    EXPECT_FALSE(HasCard(kMacro));
}

// Re-choosing the option that is already selected must still fire and restore the recipe's rows
// over the edited mass and purity.
TEST_F(RecipeBar, ChoosingTheShownRecipeAgainReloadsItsRows) {
    Open();
    ASSERT_TRUE(driver->Choose(RecipeSelect(), kMacro));
    driver->Retype(Mass(0), "40");
    driver->Retype(Purity(1), "90");
    EXPECT_EQ(RecipeSelect().Selected(), kMacro);
    ASSERT_TRUE(driver->Choose(RecipeSelect(), kMacro));
    EXPECT_THAT(RowTexts(), ElementsAre("KNO3 - Potassium nitrate | 33 | 100", "K2SO4 - Potassium sulfate | 29 | 100",
                                        "KH2PO4 - Potassium dihydrogen phosphate | 3 | 100",
                                        "MgSO4+7H2O - Magnesium sulfate heptahydrate | 20 | 100"));
}

// "Own entry" only changes the select: the rows, the stored recipe id and the card stay, and
// nothing is written to the store.
TEST_F(RecipeBar, ChoosingOwnEntryChangesNothing) {
    Open();
    SetTankLiters("100");
    ASSERT_TRUE(driver->Choose(RecipeSelect(), kMacro));
    auto before = RowTexts();
    ASSERT_TRUE(driver->Choose(RecipeSelect(), "Own entry"));
    EXPECT_EQ(RowTexts(), before);
    EXPECT_EQ(Tab().recipeID, "pps_pro_macro");
    EXPECT_TRUE(HasCard(kMacro));
    EXPECT_TRUE(store.saves.empty());
}

// Standard atomic masses, for what a published dose adds worked out here
// from the recipe's salts rather than by the program.
constexpr double kK = 39.0983, kN = 14.0067, kO = 15.999, kP = 30.973762, kH = 1.008;
// Molar masses: about 101.10 for KNO3 and 62.00 for NO3, so 62.00 / 101.10 of each milligram of
// KNO3 is nitrate.
constexpr double kKNO3 = kK + kN + 3 * kO, kNO3 = kN + 3 * kO;
// About 136.08 for KH2PO4 and 94.97 for PO4; potassium comes from both salts.
constexpr double kKH2PO4 = kK + 2 * kH + kP + 4 * kO, kPO4 = kP + 4 * kO;

// One published dose of the EI solution (60 g KNO3 and 10 g KH2PO4 in
// 1000 mL; 5 mL per 75.7 L), scaled to the tank and rounded to the volume
// step, and what that many millilitres add: the line follows the tank, the
// step and the language.
TEST_F(RecipeBar, TheCardSaysWhatOnePublishedDoseAddsToTheTank) {
    // Each case pairs a language and tank with a volume step and the exact card line expected.
    struct Case {
        const char* lang;
        const char* liters;
        double tankL;
        double step;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"en-GB", "120", 120, 0.1, "7.9 mL → NO3 +2.42, PO4 +0.459, K +1.72 mg/L"},
        {"hr-HR", "120", 120, 0.1, "7,9 mL → NO3 +2,42, PO4 +0,459, K +1,72 mg/L"},
        {"en-GB", "40", 40, 0.5, "2.5 mL → NO3 +2.30, PO4 +0.436, K +1.63 mg/L"},
        {"en-GB", "300", 300, 1, "20 mL → NO3 +2.45, PO4 +0.465, K +1.74 mg/L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.liters + " L, step " + std::to_string(c.step));
        // Each case opens a new page with its language and volume step; the TearDown at the end of
        // the loop closes it before the next Open.
        Open(c.lang, "day", [&](settings::Settings& s) { s.VolumeStepML = c.step; });
        SetTankLiters(c.liters);
        // The recipe's option name is localised, so Choose needs the Croatian name in hr-HR.
        const std::string name = c.lang == std::string("hr-HR") ? "EI otopina (Estimative Index)"
                                                                : "EI solution (Estimative Index)";
        ASSERT_TRUE(driver->Choose(RecipeSelect(), name));
        // The dose as measured, and the milligrams of each salt it carries per litre of tank.
        const double doseML = std::round(5 * c.tankL / 75.7 / c.step) * c.step;
        // 60 g per 1000 mL is 60 mg per mL. So 7.9 mL in 120 L gives 60 × 7.9 / 120 = 3.95 mg/L of
        // KNO3, and 3.95 × 62.00 / 101.10 ≈ 2.42 mg/L of NO3.
        const double kno3 = 60.0 * doseML / c.tankL, kh2po4 = 10.0 * doseML / c.tankL;
        auto fmt = [&](double v) { return i18n::FormatAuto(c.lang, v).text; };
        const std::string want = i18n::FormatNumber(doseML, domain::StepDecimals(c.step), c.lang) + " mL → NO3 +" +
                                 fmt(kno3 * kNO3 / kKNO3) + ", PO4 +" + fmt(kh2po4 * kPO4 / kKH2PO4) + ", K +" +
                                 fmt(kno3 * kK / kKNO3 + kh2po4 * kK / kKH2PO4) + " mg/L";
        auto card = CardOf(name);
        ASSERT_EQ(card.size(), 5u);
        // Checks the program's arithmetic against the one worked out here.
        EXPECT_EQ(card[2], want);
        // The literal line pins the number formatting, such as significant digits and the decimal
        // comma, which the computed string shares with the program.
        EXPECT_EQ(card[2], c.line);
        EXPECT_EQ(card[0], i18n::FormatNumber(doseML, domain::StepDecimals(c.step), c.lang) + " mL");
        TearDown();
    }
}

// A tank that does not parse drops every dose line, leaving only the description and the source.
TEST_F(RecipeBar, WithAnInvalidTankTheCardKeepsOnlyDescriptionAndSource) {
    Open();
    ASSERT_TRUE(driver->Choose(RecipeSelect(), kMacro));
    SetTankLiters("abc");
    auto card = CardOf(kMacro);
    ASSERT_EQ(card.size(), 2u);
    EXPECT_THAT(card[0], ::testing::StartsWith("Dose daily"));
    EXPECT_EQ(card[1], kMacroSource);
}

TEST_F(RecipeBar, SavingKeepsTheTextsAsTypedAndAppendsOrReplacesInPlace) {
    // The three mixes follow the built-in recipes in the select as "Mine: " options, in stored
    // order.
    Open("en-GB", "day", [](settings::Settings& s) { s.Mixes = {mix("A", "1"), mix("B", "2"), mix("C", "3")}; });
    EXPECT_THAT(RecipeSelect().Options(), ElementsAre("Own entry", kMacro, "PPS-Pro micro (bottle 2, CSM+B)",
                                                      "EI solution (Estimative Index)", "Mine: A", "Mine: B",
                                                      "Mine: C"));
    driver->Type(Mass(0), "12,50");
    driver->Retype(FinalVolume(), "750");

    // Spaces around the name are trimmed, and a new name is appended after the existing mixes.
    SaveAs("  Weekly  ");
    EXPECT_THAT(mixNames(Settings()), ElementsAre("A", "B", "C", "Weekly"));
    ASSERT_EQ(store.saves.size(), 1u);
    // Only rows with a mass are kept. The mass stays exactly as typed, "12,50", along with the 750
    // final volume.
    EXPECT_EQ(store.saves.back().Mixes.back(),
              (settings::Mix{"Weekly", true, "750", {{"KNO3", "12,50", "100"}}}));
    EXPECT_EQ(RecipeSelect().Selected(), "Mine: Weekly");
    EXPECT_TRUE(Driver::Find<toolkit::Button>(Page(), "Delete"));

    // The form offers the loaded name; the same name replaces that mix where it stands.
    ASSERT_TRUE(driver->Choose(RecipeSelect(), "Mine: B"));
    // The empty K2SO4 mass comes back empty, showing as two spaces between the separators.
    EXPECT_THAT(RowTexts(), ElementsAre("KNO3 - Potassium nitrate | 2 | 100", "K2SO4 - Potassium sulfate |  | 99,5"));
    driver->Type(Mass(1), "4");
    Tap("Save mix");
    auto entry = Driver::Find<toolkit::Entry>(driver->OpenDialog()->Content());
    // The form offers the loaded mix's name, so confirming it unchanged replaces B at index 1
    // instead of appending.
    EXPECT_EQ(entry->Text(), "B");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_THAT(mixNames(Settings()), ElementsAre("A", "B", "C", "Weekly"));
    EXPECT_EQ(Settings().Mixes[1].Rows.at(1).Mass, "4");
    // Each confirmed save writes the settings once, so this is the second write.
    EXPECT_EQ(store.saves.size(), 2u);
    EXPECT_EQ(RecipeSelect().Selected(), "Mine: B");
}

// The refusal stacks over the form, which comes back with the text typed:
// the user mends the name instead of starting again.
TEST_F(RecipeBar, ANameOfBlanksIsRefusedOverTheFormAndCancelSavesNothing) {
    // Both an empty name and one made only of blanks and a tab must be refused.
    for (const char* name : {"", " \t "}) {
        SCOPED_TRACE(name);
        Open();
        SaveAs(name);
        const auto& stack = driver->Win()->Dialogs();
        // The form stays open underneath and the refusal sits on top, so the stack holds two
        // dialogs.
        ASSERT_EQ(stack.size(), 2u);
        auto form = stack.front();
        auto info = driver->OpenDialog();
        EXPECT_EQ(info->Title(), "Save mix");
        EXPECT_EQ(info->Message(), "Enter a name.");
        EXPECT_EQ(form->Title(), "Save mix");
        driver->Dismiss();
        // Dismissing the refusal leaves the same form object on top, not a new one.
        ASSERT_EQ(driver->OpenDialog(), form);
        EXPECT_EQ(Driver::Find<toolkit::Entry>(form->Content())->Text(), name);
        EXPECT_TRUE(Settings().Mixes.empty());
        driver->Dismiss();
        EXPECT_TRUE(Settings().Mixes.empty());
        EXPECT_TRUE(store.saves.empty());
        // The second Dismiss cancels the form itself, leaving no dialog open and nothing stored.
        EXPECT_EQ(driver->OpenDialog(), nullptr);
        TearDown();
    }
}

TEST_F(RecipeBar, ANameMendedInTheKeptFormIsSaved) {
    Open();
    // An empty name raises the refusal over the form, as in the test above.
    SaveAs("");
    driver->Dismiss();  // the message
    auto form = driver->OpenDialog();
    ASSERT_TRUE(form);
    driver->Type(*Driver::Find<toolkit::Entry>(form->Content()), "Weekly");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_THAT(mixNames(Settings()), ElementsAre("Weekly"));
    EXPECT_EQ(store.saves.size(), 1u);
}

TEST_F(RecipeBar, DeletingTheLoadedMixAsksFirstAndKeepsTheRows) {
    Open("en-GB", "day", [](settings::Settings& s) { s.Mixes = {mix("A", "1"), mix("B", "2,5", false)}; });
    ASSERT_TRUE(driver->Choose(RecipeSelect(), "Mine: B"));
    // Mix B was stored with solution=false, so the final volume label is not shown.
    EXPECT_FALSE(Driver::Find<toolkit::Label>(Page(), "Final solution volume after dissolving:"));  // dry mix

    Tap("Delete");
    auto ask = driver->OpenDialog();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->Title(), "Delete");
    EXPECT_EQ(ask->Message(), "Delete the mix “B”?");
    // Dismissing the question deletes nothing; both mixes remain.
    driver->Dismiss();
    EXPECT_EQ(Settings().Mixes.size(), 2u);

    Tap("Delete");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_THAT(mixNames(Settings()), ElementsAre("A"));
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_THAT(mixNames(store.saves.back()), ElementsAre("A"));
    // The tab forgets the loaded mix, so the select falls back to "Own entry" and the Delete
    // button goes.
    EXPECT_EQ(Tab().mixName, "");
    EXPECT_EQ(RecipeSelect().Selected(), "Own entry");
    EXPECT_THAT(RecipeSelect().Options(), ::testing::Not(::testing::Contains("Mine: B")));
    EXPECT_FALSE(Driver::Find<toolkit::Button>(Page(), "Delete"));
    // The rows of the deleted mix stay in the form, masses as stored.
    EXPECT_THAT(RowTexts(), ElementsAre("KNO3 - Potassium nitrate | 2,5 | 100", "K2SO4 - Potassium sulfate |  | 99,5"));
}

TEST_F(RecipeBar, LoadingAMixLeavesTheBackwardInputsAlone) {
    Open("en-GB", "day", [](settings::Settings& s) { s.Mixes = {mix("A", "1")}; });
    // Toggles the first check on the page before the current and target values are typed.
    driver->Toggle(*Driver::Find<toolkit::Check>(Page()));
    driver->Type(EntryAfterLabel("current"), "4");
    driver->Type(EntryAfterLabel("target"), "14");
    ASSERT_TRUE(driver->Choose(RecipeSelect(), "Mine: A"));
    EXPECT_TRUE(Driver::Find<toolkit::Check>(Page())->Checked());
    EXPECT_EQ(EntryAfterLabel("current").Text(), "4");
    EXPECT_EQ(EntryAfterLabel("target").Text(), "14");
    // Loading the mix sets only its own fields, such as the 250 final volume.
    EXPECT_EQ(FinalVolume().Text(), "250");
    EXPECT_TRUE(HasCard("Required dose"));
    EXPECT_TRUE(store.saves.empty());  // loading writes nothing
}

TEST_F(RecipeBar, ASavedMixSurvivesARestartOnTheSameSettingsFile) {
    testing::TempFolder dir("tidewell-mix-");
    const std::string path = dir.File("settings.json");
    {
        settings::JSONStore file(path, "en-GB");
        auto loaded = file.Load();
        loaded.settings.Mixes = {mix("Old", "1")};
        // Save reports an error value, so false here means the write succeeded.
        ASSERT_FALSE(file.Save(loaded.settings));
        OpenWith(file, file.Load().settings);
        driver->Type(Mass(0), "0,75");
        // Replacing "Old" stores the form's current rows and final volume, not the mix first
        // written to the file.
        SaveAs("Old");  // replaces the one on file
        SaveAs("New");
        TearDown();
    }
    settings::JSONStore file(path, "en-GB");
    auto loaded = file.Load();
    ASSERT_FALSE(loaded.err);
    OpenWith(file, loaded.settings);
    EXPECT_THAT(RecipeSelect().Options(), ::testing::IsSupersetOf({"Mine: Old", "Mine: New"}));
    EXPECT_THAT(mixNames(Settings()), ElementsAre("Old", "New"));
    ASSERT_TRUE(driver->Choose(RecipeSelect(), "Mine: Old"));
    EXPECT_THAT(RowTexts(), ElementsAre("KNO3 - Potassium nitrate | 0,75 | 100"));
    // The replaced mix carries the form's 500 final volume, not the 250 the file first held.
    EXPECT_EQ(FinalVolume().Text(), "500");
    TearDown();
}

TEST_F(RecipeBar, CroatianNamesTheRecipesAndMixesInItsOwnWords) {
    Open("hr-HR", "day", [](settings::Settings& s) { s.Mixes = {mix("Tjedna", "1")}; });
    SetTankLiters("100");
    EXPECT_EQ(RecipeSelect().Selected(), "Vlastiti unos");
    EXPECT_EQ(RecipeSelect().Options().back(), "Moje: Tjedna");
    ASSERT_TRUE(driver->Choose(RecipeSelect(), "PPS-Pro makro (boca 1)"));
    auto card = CardOf("PPS-Pro makro (boca 1)");
    ASSERT_EQ(card.size(), 5u);
    EXPECT_EQ(card[0], "2,5 mL");
    EXPECT_EQ(card[1], "Objavljena doza je 1,00 mL na 40,0 L; za vaš akvarij od 100,0 L to je gornja količina.");
    EXPECT_EQ(card[2], "2,5 mL → NO3 +1,01, PO4 +0,105, K +1,33, SO4 +1,19, Mg +0,0986 mg/L");
    EXPECT_THAT(card[3], ::testing::StartsWith("Dozirajte svaki dan"));
    EXPECT_THAT(card[4], ::testing::StartsWith("Izvor: PPS-Pro"));
    // The user's own texts stay exactly as typed, point included.
    driver->Retype(Mass(0), "33.0");
    EXPECT_TRUE(HasCard("PPS-Pro makro (boca 1)"));
    // The copied text keeps "33.0" as typed, not reformatted to the locale's comma.
    EXPECT_THAT(Copied(), HasSubstr("KNO3 33.0 g (100 %)\nK2SO4 29 g (100 %)\n"));
}

// The confirmation speaks the window's language on every part of it: its
// buttons say what they do, and no word of the toolkit's own shows.
TEST_F(RecipeBar, ACroatianDeleteConfirmationSaysObrisiAndOdustaniOnItsButtons) {
    Open("hr-HR", "day", [](settings::Settings& s) { s.Mixes = {mix("Tjedna", "1")}; });
    ASSERT_TRUE(driver->Choose(RecipeSelect(), "Moje: Tjedna"));
    Tap("Obriši");
    auto ask = driver->OpenDialog();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->Title(), "Obriši");
    EXPECT_EQ(ask->Message(), "Obrisati mješavinu “Tjedna”?");
    EXPECT_EQ(ask->ConfirmText(), "Obriši");
    EXPECT_EQ(ask->DismissText(), "Odustani");
    // Advances two frames before the dialog's buttons are looked up.
    driver->Frame(2);
    std::vector<std::string> buttons;
    for (const auto& b : Driver::FindAll<toolkit::Button>(ask->Content())) buttons.push_back(b->Text());
    // The dialog's bottom buttons, confirm first, are read separately from its content.
    auto bottom = toolkit::DialogButtons(*ask);  // confirm first
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_EQ(bottom[0]->Text(), "Obriši");
    EXPECT_EQ(bottom[1]->Text(), "Odustani");
    EXPECT_TRUE(buttons.empty());  // the message and nothing else above the buttons
    driver->Dismiss();
    EXPECT_EQ(Settings().Mixes.size(), 1u);
}

}  // namespace
}  // namespace tidewell::ui
