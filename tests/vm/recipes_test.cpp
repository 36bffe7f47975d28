/*
 * Tests for the nutrients view model's recipe features. They cover loading a named recipe into the
 * editable rows, checking whether the current inputs still equal a recipe, and scaling a recipe's
 * published dose to a tank. They also check what that dose adds to the tank and how the inputs
 * round-trip through a saved settings::Mix. Each test starts from NewNutrientsVM(defaults()) and
 * edits the public fields Rows, Solution, FinalMLText and Reverse directly before calling the
 * method under test. Recipe loads, mix loads and recipe matching all leave the backward inputs in
 * Reverse alone.
 */
#include "vm/nutrients.h"

#include <gtest/gtest.h>

#include "english_defaults.h"

#include <functional>

namespace tidewell::vm {
namespace {

using testing::defaults;

// A load replaces the rows, switches to solution mode and sets the final volume text. The second
// load shows that a later recipe replaces the earlier four rows with its own two instead of
// appending to them.
TEST(LoadRecipe, FillsRowsModeAndVolumeAndKeepsTheBackwardInputs) {
    NutrientsVM m = NewNutrientsVM(defaults());
    m.Solution = false;
    // Solution is set false and Reverse given distinctive values first, so the checks prove that
    // the load overwrites the one and keeps the other.
    m.Reverse = ReverseIn{true, "K", false, "1", "2", "3"};
    ASSERT_TRUE(m.LoadRecipe("pps_pro_macro"));
    EXPECT_EQ(m.Rows, (std::vector<Row>{{"KNO3", "33", "100"},
                                        {"K2SO4", "29", "100"},
                                        {"KH2PO4", "3", "100"},
                                        {"MgSO4_7H2O", "20", "100"}}));
    EXPECT_TRUE(m.Solution);
    EXPECT_EQ(m.FinalMLText, "500");
    EXPECT_EQ(m.Reverse, (ReverseIn{true, "K", false, "1", "2", "3"}));

    ASSERT_TRUE(m.LoadRecipe("ei_liquid"));
    EXPECT_EQ(m.Rows.size(), 2u);
    EXPECT_EQ(m.FinalMLText, "1000");
}

// Recipe IDs must match exactly: the upper-case spelling and the empty string are both refused. A
// refused load leaves the rows and the final volume as they were.
TEST(LoadRecipe, UnknownIDChangesNothing) {
    NutrientsVM m = NewNutrientsVM(defaults());
    m.Rows = {Row{"KCl", "1,5", "90"}};
    // The copy is taken before the refused loads so it can be compared with the model afterwards.
    NutrientsVM before = m;
    EXPECT_FALSE(m.LoadRecipe("PPS_PRO_MACRO"));
    EXPECT_FALSE(m.LoadRecipe(""));
    EXPECT_EQ(m.Rows, before.Rows);
    EXPECT_EQ(m.FinalMLText, before.FinalMLText);
}

// Numeric texts are compared by parsed value. A decimal comma, surrounding blanks, a trailing
// point or extra zeros still match, and a blank purity matches the recipe's 100. Row order, row
// count, compound IDs and solution mode must match exactly. Text that is blank (for mass or
// volume) or malformed never matches.
TEST(MatchesRecipe, NumbersCompareByValueEverythingElseExactly) {
    struct Case {
        std::string name;
        std::function<void(NutrientsVM&)> edit;
        bool match;
    };
    const Case cases[] = {
        {"as loaded", [](NutrientsVM&) {}, true},
        {"mass with a decimal comma", [](NutrientsVM& m) { m.Rows[0].MassText = "33,0"; }, true},
        {"mass with blanks", [](NutrientsVM& m) { m.Rows[0].MassText = " 33. "; }, true},
        {"final volume 500,00", [](NutrientsVM& m) { m.FinalMLText = "500,00"; }, true},
        {"blank purity", [](NutrientsVM& m) { m.Rows[1].PurityPctText = "  "; }, true},
        {"purity 100.0", [](NutrientsVM& m) { m.Rows[1].PurityPctText = "100.0"; }, true},
        {"changed mass", [](NutrientsVM& m) { m.Rows[0].MassText = "34"; }, false},
        {"blank mass", [](NutrientsVM& m) { m.Rows[0].MassText = ""; }, false},
        {"malformed mass", [](NutrientsVM& m) { m.Rows[0].MassText = "33x"; }, false},
        {"changed purity", [](NutrientsVM& m) { m.Rows[2].PurityPctText = "99"; }, false},
        {"malformed purity", [](NutrientsVM& m) { m.Rows[2].PurityPctText = "1,0,0"; }, false},
        {"changed final volume", [](NutrientsVM& m) { m.FinalMLText = "499"; }, false},
        {"blank final volume", [](NutrientsVM& m) { m.FinalMLText = ""; }, false},
        {"dry mode", [](NutrientsVM& m) { m.Solution = false; }, false},
        {"rows swapped", [](NutrientsVM& m) { std::swap(m.Rows[0], m.Rows[1]); }, false},
        {"extra row", [](NutrientsVM& m) { m.Rows.push_back(Row{"KCl", "0", "100"}); }, false},
        {"row removed", [](NutrientsVM& m) { m.Rows.pop_back(); }, false},
        {"other compound", [](NutrientsVM& m) { m.Rows[3].CompoundID = "MgSO4"; }, false},
        {"backward inputs do not matter",
         [](NutrientsVM& m) { m.Reverse = ReverseIn{true, "PO4", false, "", "", "4"}; }, true},
    };
    // Each case reloads the recipe on a fresh model, so edits never carry over between cases. The
    // extra check against pps_pro_micro shows that a match holds only for the recipe that was
    // loaded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NutrientsVM m = NewNutrientsVM(defaults());
        ASSERT_TRUE(m.LoadRecipe("pps_pro_macro"));
        c.edit(m);
        EXPECT_EQ(m.MatchesRecipe("pps_pro_macro"), c.match);
        EXPECT_FALSE(m.MatchesRecipe("pps_pro_micro"));
    }
    NutrientsVM m = NewNutrientsVM(defaults());
    // An unknown ID never matches, even on an untouched model.
    EXPECT_FALSE(m.MatchesRecipe("no_such_recipe"));
}

// The dose scales linearly with tank litres. pps_pro_macro gives 1 mL at 40 L, so 100 L gives 1 ×
// 100 / 40 = 2.5 mL. A zero or negative tank, or an unknown ID, gives found false and a dose of 0.
TEST(RecipeDoseML, PublishedDoseScaledToTheTank) {
    struct Case {
        std::string id;
        double tankL;
        double dose;
        bool found;
    };
    const Case cases[] = {
        {"ei_liquid", 75.7, 5, true},
        {"pps_pro_macro", 40, 1, true},
        {"pps_pro_macro", 100, 2.5, true},
        {"pps_pro_micro", 80, 1, true},
        {"ei_liquid", 0, 0, false},
        {"ei_liquid", -10, 0, false},
        {"nope", 100, 0, false},
    };
    for (const auto& c : cases) {
        RecipeDose d = RecipeDoseML(c.id, c.tankL);
        EXPECT_EQ(d.found, c.found) << c.id << " " << c.tankL;
        EXPECT_NEAR(d.doseML, c.dose, 1e-12) << c.id << " " << c.tankL;
    }
}

// One published dose of the EI solution (60 g KNO3, 10 g KH2PO4 in 1000 mL;
// 5 mL per 75.7 L): the dose scaled to the tank and rounded to the step, and
// what that many millilitres add, from standard atomic masses.
TEST(PublishedDoseAdds, TheRoundedDoseOfTheStockInTheTank) {
    // These are standard atomic masses. The expected amount of each ion is the salt mass times the
    // ion's share of the salt's formula mass.
    const double K = 39.0983, N = 14.0067, O = 15.999, P = 30.973762, H = 1.008;
    const double kno3 = K + N + 3 * O, kh2po4 = K + 2 * H + P + 4 * O;
    struct Case {
        double tankL, step, doseML;
    };
    // Doses scale from 5 mL per 75.7 L. At 120 L that is 7.926 mL, giving 7.9 with step 0.1 and 8
    // with step 1. At 40 L it is 2.642 mL, giving 2.5 with step 0.5. At 75.7 L it stays exactly 5.
    for (const Case c : {Case{120, 0.1, 7.9}, Case{120, 1, 8}, Case{40, 0.5, 2.5}, Case{75.7, 0.1, 5}}) {
        SCOPED_TRACE(std::to_string(c.tankL) + " L, step " + std::to_string(c.step));
        NutrientsVM m = NewNutrientsVM(defaults());
        ASSERT_TRUE(m.LoadRecipe("ei_liquid"));
        NutrientsView v = m.Compute(c.tankL, defaults());
        ASSERT_FALSE(v.Err);
        auto d = PublishedDoseAdds("ei_liquid", v, c.tankL, c.step);
        ASSERT_TRUE(d);
        EXPECT_NEAR(d->roundedML, c.doseML, 1e-9);
        // mg of each salt per litre of tank.
        const double saltKNO3 = 60.0 * c.doseML / c.tankL, saltKH2PO4 = 10.0 * c.doseML / c.tankL;
        // Exactly three ions are reported. K adds up the potassium from both salts.
        ASSERT_EQ(d->adds.size(), 3u);
        EXPECT_NEAR(d->adds.at("NO3"), saltKNO3 * (N + 3 * O) / kno3, 1e-4);
        EXPECT_NEAR(d->adds.at("PO4"), saltKH2PO4 * (P + 4 * O) / kh2po4, 1e-4);
        EXPECT_NEAR(d->adds.at("K"), saltKNO3 * K / kno3 + saltKH2PO4 * K / kh2po4, 1e-4);
    }
}

// No adds are produced for an unknown recipe, a tank of zero or fewer litres, or a view whose
// Compute failed.
TEST(PublishedDoseAdds, NothingWithoutARecipeATankOrAStock) {
    NutrientsVM m = NewNutrientsVM(defaults());
    ASSERT_TRUE(m.LoadRecipe("pps_pro_macro"));
    NutrientsView v = m.Compute(100, defaults());
    ASSERT_TRUE(PublishedDoseAdds("pps_pro_macro", v, 100, 0.1));
    EXPECT_FALSE(PublishedDoseAdds("no_such_recipe", v, 100, 0.1));
    EXPECT_FALSE(PublishedDoseAdds("pps_pro_macro", v, 0, 0.1));
    EXPECT_FALSE(PublishedDoseAdds("pps_pro_macro", v, -5, 0.1));
    // A view that failed before the stock was made has nothing to dose.
    m.FinalMLText = "0";
    NutrientsView failed = m.Compute(100, defaults());
    ASSERT_TRUE(failed.Err);
    EXPECT_FALSE(PublishedDoseAdds("pps_pro_macro", failed, 100, 0.1));
}

// ToMix copies the row, mode and volume texts verbatim, malformed ones included. Only the name is
// trimmed, losing the leading blanks and the trailing non-ASCII byte sequence.
TEST(Mix, KeepsTheTextsAsTyped) {
    NutrientsVM m = NewNutrientsVM(defaults());
    m.Rows = {Row{"KNO3", "1,5", "99,5"}, Row{"CSM_B", "", ""}, Row{"KCl", "abc", "100"}};
    m.Solution = false;
    m.FinalMLText = "250,0";
    m.Reverse = ReverseIn{true, "K", false, "", "", "2"};

    settings::Mix mix = m.ToMix("  \tMy macro \xC2\xA0");
    EXPECT_EQ(mix.Name, "My macro");
    EXPECT_FALSE(mix.Solution);
    EXPECT_EQ(mix.FinalML, "250,0");
    EXPECT_EQ(mix.Rows, (std::vector<settings::MixRow>{
                            {"KNO3", "1,5", "99,5"}, {"CSM_B", "", ""}, {"KCl", "abc", "100"}}));

    // LoadMix restores the rows, the mode and the volume but keeps the loading model's own
    // Reverse. Turning the loaded model back into a mix gives the same mix, so the round trip
    // loses nothing.
    NutrientsVM other = NewNutrientsVM(defaults());
    other.Reverse = ReverseIn{true, "NO3", true, "3", "4", ""};
    other.LoadMix(mix);
    EXPECT_EQ(other.Rows, m.Rows);
    EXPECT_EQ(other.Solution, m.Solution);
    EXPECT_EQ(other.FinalMLText, m.FinalMLText);
    EXPECT_EQ(other.Reverse, (ReverseIn{true, "NO3", true, "3", "4", ""}));
    EXPECT_EQ(other.ToMix("My macro"), mix);
}

}  // namespace
}  // namespace tidewell::vm
