/*
 * Tests the remineralisation page by typing into its five entries and choosing in its two salt
 * selects, then reading the lines of the "Salts needed" card. ReminPage reaches each widget by its
 * position in page order. Values retypes the four concentrations in order. Result and Error read
 * either the card or the error shown in its place. Expected lines are written out or built from
 * the core's RequiredMass, GH, RoundToStep and FormatNumber, so the page is checked against the
 * functions it reports. Language, settings and chosen salts are changed during tests to check that
 * the card follows at once.
 */
#include "ui/tab_remin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "domain/dose.h"
#include "domain/hardness.h"
#include "domain/parse.h"
#include "i18n/format.h"
#include "page_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::CardLines;
using toolkit::Driver;

// The card's title in en-GB; Result and Error find the card by this title, so the Croatian checks
// pass "Potrebne soli" instead.
constexpr const char* kSalts = "Salts needed";
// The italic hint that stands alone in the results until a calcium or magnesium value is known.
constexpr const char* kTypeFirst =
    "Type the current and target values of calcium or magnesium to see the salts needed.";
// The note added after a salt's lines when its mass is zero, for example a target of 10 below a
// current value of 20.
constexpr const char* kNoAddition = "No addition is required because the target does not exceed the current value.";

// The App on the remineralisation page. Entries in page order: the volume,
// calcium current and target, magnesium current and target.
class ReminPage : public testing::PageTest<ReminTab> {
protected:
    // At takes the n-th entry of the page, so these indexes must follow the page's layout.
    toolkit::Entry& Volume() { return At(0); }
    toolkit::Entry& CaNow() { return At(1); }
    toolkit::Entry& CaTarget() { return At(2); }
    toolkit::Entry& MgNow() { return At(3); }
    toolkit::Entry& MgTarget() { return At(4); }
    // The first select found is calcium's and the second is magnesium's; at() throws if fewer than
    // two are built.
    toolkit::Select& CaSalt() { return *Driver::FindAll<toolkit::Select>(Page()).at(0); }
    toolkit::Select& MgSalt() { return *Driver::FindAll<toolkit::Select>(Page()).at(1); }

    // Retype replaces the whole text, so passing "" clears an entry instead of leaving the
    // previous case's value.
    void Values(const std::string& caNow, const std::string& caTarget, const std::string& mgNow,
                const std::string& mgTarget) {
        driver->Retype(CaNow(), caNow);
        driver->Retype(CaTarget(), caTarget);
        driver->Retype(MgNow(), mgNow);
        driver->Retype(MgTarget(), mgTarget);
    }
    // Empty when an error replaces the card, which the error tests rely on.
    std::vector<std::string> Result(const std::string& title = kSalts) { return CardLines(Tab().results, title); }
    // The error that replaces the card, or "".
    std::string Error() { return ErrorInPlaceOf(Tab().results, kSalts); }
};

// 10 mg/L of Ca in 10 L is 100 mg of Ca; 0.100 × 147.0146 / 40.078 gives 0.3668 g of the
// dihydrate, which the default 0.01 g step shows as 0.37. The ratio is 10 / 5 = 2.00.
TEST_F(ReminPage, TenLitresToTenCalciumAndFiveMagnesium) {
    Open();
    EXPECT_EQ(Volume().Text(), "10");
    EXPECT_EQ(CaSalt().Selected(), "CaCl2+2H2O - Calcium chloride dihydrate");
    EXPECT_EQ(MgSalt().Selected(), "MgSO4+7H2O - Magnesium sulfate heptahydrate");
    // Nothing typed yet: no salt, nothing known, so no card of dashes.
    EXPECT_FALSE(testing::Card(Tab().results, kSalts));
    // The results hold the hint and nothing else.
    EXPECT_THAT(testing::Lines(Tab().results), ElementsAre(kTypeFirst));
    Values("0", "10", "0", "5");
    EXPECT_THAT(Result(), ElementsAre("CaCl2+2H2O: 0.37 g", "theoretical 0.3668 g", "MgSO4+7H2O: 0.51 g",
                                      "theoretical 0.5070 g", "Result: Ca 10.00 mg/L · Mg 5.00 mg/L",
                                      "Derived GH: 2.55 dGH (45.6 mg/L CaCO3)", "Ca:Mg mass ratio = 2.00 : 1"));
    // Only the rounded mass line is drawn large, in the palette's BigNumber colour.
    auto big = Driver::Find<toolkit::CanvasText>(Tab().results, "CaCl2+2H2O: 0.37 g");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Color(), Pal().BigNumber);
}

// Every pair of salts, against the dosing and hardness functions of the core.
TEST_F(ReminPage, EachSaltPairGivesTheCoresMassesAndHardness) {
    // id is the key used by the model and by RequiredMass, option is the text shown in the select,
    // and formula is the prefix of the card line.
    struct Salt {
        const char* id;
        const char* option;
        const char* formula;
    };
    const Salt calcium[] = {{"CaCl2_2H2O", "CaCl2+2H2O - Calcium chloride dihydrate", "CaCl2+2H2O"},
                            {"CaCl2", "CaCl2 - Calcium chloride anhydrous", "CaCl2"},
                            {"CaSO4_2H2O", "CaSO4+2H2O - Calcium sulfate dihydrate (gypsum)", "CaSO4+2H2O"}};
    const Salt magnesium[] = {{"MgSO4_7H2O", "MgSO4+7H2O - Magnesium sulfate heptahydrate", "MgSO4+7H2O"},
                              {"MgSO4", "MgSO4 - Magnesium sulfate anhydrous", "MgSO4"}};
    Open();
    EXPECT_EQ(CaSalt().Options().size(), 3u);
    EXPECT_EQ(MgSalt().Options().size(), 2u);
    // "2,5" is typed with a comma yet parsed as 2.5, the value that saltLines below passes to the
    // core.
    Values("2,5", "30", "1", "8");
    auto fmt = [](double v, int decimals) { return i18n::FormatNumber(v, decimals, "en-GB"); };
    auto saltLines = [&](const Salt& s, const domain::Nutrient& n, double current, double target) {
        // 10 is the page's default volume. The card shows the theoretical mass to 4 decimals,
        // beside the same mass rounded to a 0.01 g step and shown to 2.
        auto r = domain::RequiredMass(s.id, n, current, target, 10, 1);
        EXPECT_FALSE(r.err) << s.id;
        EXPECT_GT(r.massG, 0) << s.id;
        return std::vector<std::string>{std::string(s.formula) + ": " + fmt(domain::RoundToStep(r.massG, 0.01), 2) + " g",
                                        "theoretical " + fmt(r.massG, 4) + " g"};
    };
    // GH depends only on the two concentrations, so one value serves all six salt pairs.
    auto gh = domain::GH(30, 8);
    for (const auto& ca : calcium) {
        for (const auto& mg : magnesium) {
            SCOPED_TRACE(std::string(ca.id) + " + " + mg.id);
            ASSERT_TRUE(driver->Choose(CaSalt(), ca.option));
            ASSERT_TRUE(driver->Choose(MgSalt(), mg.option));
            // Choosing an option writes that salt's id into the tab's model.
            EXPECT_EQ(Tab().m.CaSalt, ca.id);
            EXPECT_EQ(Tab().m.MgSalt, mg.id);
            auto want = saltLines(ca, "Ca", 2.5, 30);
            auto mgLines = saltLines(mg, "Mg", 1, 8);
            want.insert(want.end(), mgLines.begin(), mgLines.end());
            want.push_back("Result: Ca 30.00 mg/L · Mg 8.00 mg/L");
            want.push_back("Derived GH: " + fmt(gh.dGH, 2) + " dGH (" + fmt(gh.mgLCaCO3, 1) + " mg/L CaCO3)");
            // 30 / 8 = 3.75, whatever the salts are.
            want.push_back("Ca:Mg mass ratio = 3.75 : 1");
            EXPECT_EQ(Result(), want);
        }
    }
}

// Until a value of calcium or magnesium is known the page says what to type;
// the first known value brings the card, and clearing it takes it away again.
TEST_F(ReminPage, TheResultLineWaitsForAValueToShow) {
    Open();
    // An ASSERT inside the lambda only leaves the lambda; the test goes on after a failure.
    auto hintOnly = [&] {
        EXPECT_FALSE(testing::Card(Tab().results, kSalts));
        EXPECT_THAT(testing::Lines(Tab().results), ElementsAre(kTypeFirst));
        auto hint = Driver::Find<toolkit::Label>(Tab().results, kTypeFirst);
        ASSERT_TRUE(hint);
        EXPECT_TRUE(hint->Style().Italic);
    };
    hintOnly();
    // Another volume alone is nothing to report.
    driver->Retype(Volume(), "25");
    hintOnly();
    // A single known magnesium value brings the card, with a dash for calcium and no GH.
    driver->Type(MgNow(), "4");
    EXPECT_THAT(Result(), ElementsAre("Result: Ca - mg/L · Mg 4.00 mg/L",
                                      "GH can only be derived when both Ca and Mg are known."));
    // Clearing the only known value brings back the hint alone.
    driver->Retype(MgNow(), "");
    hintOnly();
    // A target over a current value of 0 gives the salt and its line.
    driver->Type(CaNow(), "0");
    driver->Type(CaTarget(), "8");
    // 8 mg/L of Ca in 25 L is 200 mg of Ca; CaCl2·2H2O carries 40.078 of its 147.01 g/mol.
    const double grams = 0.200 * 147.0146 / 40.078;
    EXPECT_THAT(Result(), ElementsAre("CaCl2+2H2O: " + i18n::FormatNumber(grams, 2, "en-GB") + " g",
                                      "theoretical " + i18n::FormatNumber(grams, 4, "en-GB") + " g",
                                      "Result: Ca 8.00 mg/L · Mg - mg/L",
                                      "GH can only be derived when both Ca and Mg are known."));
    EXPECT_EQ(Result()[0], "CaCl2+2H2O: 0.73 g");
}

TEST_F(ReminPage, TheHintBeforeTypingIsInCroatianToo) {
    // Opening in hr-HR switches the catalogue and the number format for the whole page.
    Open("hr-HR");
    EXPECT_THAT(testing::Lines(Tab().results),
                ElementsAre("Upišite trenutačne i ciljne vrijednosti kalcija ili magnezija da biste vidjeli potrebne "
                            "soli."));
    // The Croatian comma parses, and the value is shown back with a comma as 12,50.
    driver->Type(CaNow(), "12,5");
    EXPECT_THAT(CardLines(Tab().results, "Potrebne soli"),
                ElementsAre("Rezultat: Ca 12,50 mg/L · Mg - mg/L", "GH se može izvesti samo kada su poznati i Ca i Mg."));
}

TEST_F(ReminPage, ATargetNotAboveTheCurrentValueNeedsNoSalt) {
    Open();
    Values("20", "10", "", "");
    // A current value of 20 above a target of 10 gives 0.00 g and the note; blank magnesium shows
    // a dash and stops the GH.
    EXPECT_THAT(Result(), ElementsAre("CaCl2+2H2O: 0.00 g", "theoretical 0.0000 g", kNoAddition,
                                      "Result: Ca 20.00 mg/L · Mg - mg/L",
                                      "GH can only be derived when both Ca and Mg are known."));
    // The note is muted: italic and wrapped.
    auto note = Driver::Find<toolkit::Label>(Tab().results, kNoAddition);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->Style().Italic);
}

TEST_F(ReminPage, BlankTargetsLeaveTheWaterAsItIs) {
    Open();
    // With no targets, no salt lines appear and the result reports the current values; the ratio
    // is 40 / 10 = 4.00.
    Values("40", "", "10", "");
    auto gh = domain::GH(40, 10);
    EXPECT_THAT(Result(), ElementsAre("Result: Ca 40.00 mg/L · Mg 10.00 mg/L",
                                      "Derived GH: " + i18n::FormatNumber(gh.dGH, 2, "en-GB") + " dGH (" +
                                          i18n::FormatNumber(gh.mgLCaCO3, 1, "en-GB") + " mg/L CaCO3)",
                                      "Ca:Mg mass ratio = 4.00 : 1"));
    // Pins the GH the core gives for 40 and 10, so a change in GH fails here as well as in the
    // core's tests.
    EXPECT_EQ(Result()[1], "Derived GH: 7.90 dGH (141.1 mg/L CaCO3)");
}

TEST_F(ReminPage, NoMagnesiumGivesTheHardnessButNoRatio) {
    Open();
    // A magnesium target of 0 over 0 gives a zero salt and the note. Both values are known, so GH
    // is derived, but no ratio line appears when magnesium is 0.
    Values("0", "10", "0", "0");
    EXPECT_THAT(Result(), ElementsAre("CaCl2+2H2O: 0.37 g", "theoretical 0.3668 g", "MgSO4+7H2O: 0.00 g",
                                      "theoretical 0.0000 g", kNoAddition, "Result: Ca 10.00 mg/L · Mg 0.00 mg/L",
                                      "Derived GH: 1.40 dGH (25.0 mg/L CaCO3)"));
}

TEST_F(ReminPage, TheMassStepOfTheSettingsRoundsTheBigNumbersAtOnce) {
    Open();
    Values("0", "10", "0", "5");
    // Changed makes the page redraw without any retyping. Only the rounded lines follow the step:
    // 0.3668 becomes 0.4 and 0.5070 becomes 0.5, while the theoretical lines stay at 4 decimals.
    Settings().MassStepG = 0.1;
    app->Services().settings.Changed();
    EXPECT_THAT(Result(), ElementsAre("CaCl2+2H2O: 0.4 g", "theoretical 0.3668 g", "MgSO4+7H2O: 0.5 g",
                                      "theoretical 0.5070 g", "Result: Ca 10.00 mg/L · Mg 5.00 mg/L",
                                      "Derived GH: 2.55 dGH (45.6 mg/L CaCO3)", "Ca:Mg mass ratio = 2.00 : 1"));
    Settings().MassStepG = 0.001;
    app->Services().settings.Changed();
    // A step of 0.001 shows three decimals: 0.3668 becomes 0.367.
    EXPECT_EQ(Result()[0], "CaCl2+2H2O: 0.367 g");
}

TEST_F(ReminPage, ErrorsReplaceTheCardAndKeepWhatWasTyped) {
    Open();
    struct Case {
        const char* what;
        const char* volume;
        const char* caNow;
        const char* caTarget;
        const char* mgNow;
        const char* mgTarget;
        std::string error;
    };
    // Every case retypes all five entries, so no value carries over from the case before it.
    const std::vector<Case> cases = {
        {"blank volume", "", "0", "10", "0", "5", "A known concentration is required for this calculation."},
        {"zero volume", "0", "0", "10", "0", "5", "Enter a positive finite volume."},
        {"negative volume", "-3", "0", "10", "0", "5", "Enter a positive finite volume."},
        {"calcium target without current", "10", "", "10", "0", "5",
         "A known concentration is required for this calculation."},
        {"negative calcium target", "10", "0", "-5", "0", "5", "A known concentration is required for this calculation."},
        {"negative calcium now", "10", "-1", "10", "0", "5", "A concentration cannot be negative."},
        {"text in magnesium now", "10", "0", "10", "x", "5", "Enter a valid decimal number."},
        {"two separators in magnesium target", "10", "0", "10", "0", "1.000,5",
         "Use one decimal separator without thousands separators."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver->Retype(Volume(), c.volume);
        Values(c.caNow, c.caTarget, c.mgNow, c.mgTarget);
        EXPECT_EQ(Error(), c.error);
        EXPECT_THAT(Result(), IsEmpty());
        // The error label is the first label in the results and is marked with danger importance.
        auto err = Driver::Find<toolkit::Label>(Tab().results);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->GetImportance(), toolkit::Importance::Danger);
        // The typed texts stay exactly as entered, including blanks and invalid ones.
        EXPECT_EQ(Volume().Text(), c.volume);
        EXPECT_EQ(MgTarget().Text(), c.mgTarget);
    }
}

TEST_F(ReminPage, CroatianNamesAndCommasAndTheChoicesSurviveALanguageChange) {
    Open();
    ASSERT_TRUE(driver->Choose(CaSalt(), "CaSO4+2H2O - Calcium sulfate dihydrate (gypsum)"));
    ASSERT_TRUE(driver->Choose(MgSalt(), "MgSO4 - Magnesium sulfate anhydrous"));
    driver->Retype(Volume(), "25,5");
    Values("3", "24", "1,2", "6");
    // Switching language rebuilds the page. The selected page, the chosen salts and the typed
    // texts with commas all carry over.
    app->Services().language.Set("hr-HR");
    EXPECT_EQ(SelectedPage(), app->PageIndex("tab.remin"));
    EXPECT_EQ(CaSalt().Selected(), "CaSO4+2H2O - Kalcijev sulfat dihidrat (gips)");
    EXPECT_EQ(MgSalt().Selected(), "MgSO4 - Magnezijev sulfat bezvodni");
    EXPECT_EQ(Volume().Text(), "25,5");
    EXPECT_EQ(MgNow().Text(), "1,2");
    // The volume typed as "25,5" reaches the core as 25.5.
    auto ca = domain::RequiredMass("CaSO4_2H2O", "Ca", 3, 24, 25.5, 1);
    auto mg = domain::RequiredMass("MgSO4", "Mg", 1.2, 6, 25.5, 1);
    auto gh = domain::GH(24, 6);
    auto hr = [](double v, int decimals) { return i18n::FormatNumber(v, decimals, "hr-HR"); };
    EXPECT_THAT(Result("Potrebne soli"),
                ElementsAre("CaSO4+2H2O: " + hr(domain::RoundToStep(ca.massG, 0.01), 2) + " g",
                            "teorijski " + hr(ca.massG, 4) + " g",
                            "MgSO4: " + hr(domain::RoundToStep(mg.massG, 0.01), 2) + " g",
                            "teorijski " + hr(mg.massG, 4) + " g", "Rezultat: Ca 24,00 mg/L · Mg 6,00 mg/L",
                            "Izvedeni GH: " + hr(gh.dGH, 2) + " dGH (" + hr(gh.mgLCaCO3, 1) + " mg/L CaCO3)",
                            "Maseni omjer Ca:Mg = 4,00 : 1"));
    // The Croatian mass uses a decimal comma.
    EXPECT_NE(Result("Potrebne soli")[0].find(','), std::string::npos);
    // The rebuilt selects answer, and the model follows them.
    ASSERT_TRUE(driver->Choose(CaSalt(), "CaCl2 - Kalcijev klorid bezvodni"));
    EXPECT_EQ(Tab().m.CaSalt, "CaCl2");
    EXPECT_THAT(Result("Potrebne soli")[0], ::testing::StartsWith("CaCl2: "));
    // Croatian error text.
    driver->Retype(Volume(), "");
    EXPECT_EQ(Error(), "Za ovaj izračun nedostaje poznata koncentracija.");
}

}  // namespace
}  // namespace tidewell::ui
