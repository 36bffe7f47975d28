/*
 * Checks the Explanation that a nutrients view builds from the page model and a tank volume: the
 * mode, the final volume, the formula and assumption keys, and one ingredient entry per row in row
 * order. Explain reads the model itself. An empty NutrientsView and a failed one therefore explain
 * the same model alike.
 */
#include "vm/nutrients.h"

#include <gtest/gtest.h>

#include "english_defaults.h"

namespace tidewell::vm {
namespace {

using testing::defaults;

TEST(Explain, SolutionModeReadsTheInputsAndListsFourAssumptions) {
    NutrientsVM m = NewNutrientsVM(defaults());
    // The comma in "33,5" is read as a decimal point, and a blank purity becomes 100. The third
    // row has neither a known compound nor parseable numbers, yet it still gets an entry.
    m.Rows = {Row{"KNO3", "33,5", ""}, Row{"CSM_B", "", "90"}, Row{"nope", "x", "y"}};
    // Surrounding blanks are trimmed, so this reads as 250.
    m.FinalMLText = " 250 ";
    Explanation e = m.Compute(40, defaults()).Explain(m, 40);
    EXPECT_EQ(e.TankL, 40);
    EXPECT_TRUE(e.Solution);
    EXPECT_EQ(e.FinalML, 250);
    EXPECT_EQ(e.FormulaKey, "calc.formula_stock");
    EXPECT_EQ(e.ConstantsVersion, "CHEM_V1_2026_11");
    EXPECT_EQ(e.AssumptionKeys,
              (std::vector<std::string>{"calc.assume_net_volume", "calc.assume_no_rounding",
                                        "calc.assume_final_volume", "calc.assume_dose_volume"}));
    ASSERT_EQ(e.Ingredients.size(), 3u);

    const ExplainIngredient& kno3 = e.Ingredients[0];
    EXPECT_EQ(kno3.Formula, "KNO3");
    EXPECT_NEAR(kno3.MolarMass, 101.103, 0.0005);
    EXPECT_EQ(kno3.MassG, 33.5);
    EXPECT_EQ(kno3.PurityPct, 100);
    EXPECT_NEAR(kno3.Fractions.at("NO3"), 0.613, 0.0005);

    const ExplainIngredient& csm = e.Ingredients[1];
    EXPECT_EQ(csm.Formula, "CSM+B");
    // A mix has no single molar mass, so it is 0. Its blank mass also reads as 0, while its seven
    // nutrient fractions still come from the catalogue.
    EXPECT_EQ(csm.MolarMass, 0);
    EXPECT_EQ(csm.MassG, 0);
    EXPECT_EQ(csm.PurityPct, 90);
    EXPECT_EQ(csm.Fractions.size(), 7u);

    // A compound that is not in the catalogue and texts that do not parse.
    const ExplainIngredient& bad = e.Ingredients[2];
    EXPECT_EQ(bad.Formula, "");
    EXPECT_EQ(bad.MolarMass, 0);
    EXPECT_TRUE(bad.Fractions.empty());
    EXPECT_EQ(bad.MassG, 0);
    EXPECT_EQ(bad.PurityPct, 0);
}

TEST(Explain, DryModeHasNoFinalVolumeAndTwoAssumptions) {
    NutrientsVM m = NewNutrientsVM(defaults());
    // Dry mode gives a final volume of 0 even though this text would parse, and only the first two
    // assumptions remain.
    m.Solution = false;
    m.FinalMLText = "500";
    Explanation e = NutrientsView{}.Explain(m, 75.5);
    EXPECT_FALSE(e.Solution);
    EXPECT_EQ(e.TankL, 75.5);
    EXPECT_EQ(e.FinalML, 0);
    EXPECT_EQ(e.FormulaKey, "calc.formula_dry");
    EXPECT_EQ(e.AssumptionKeys,
              (std::vector<std::string>{"calc.assume_net_volume", "calc.assume_no_rounding"}));
}

TEST(Explain, UnparsableFinalVolumeIsZeroAndTheViewPlaysNoPart) {
    NutrientsVM m = NewNutrientsVM(defaults());
    // Three comma groups do not parse, so Compute fails; Explain still works and reports a final
    // volume of 0.
    m.FinalMLText = "1,2,3";
    NutrientsView failed = m.Compute(40, defaults());
    ASSERT_TRUE(failed.Err);
    Explanation a = failed.Explain(m, 40);
    Explanation b = NutrientsView{}.Explain(m, 40);
    EXPECT_EQ(a.FinalML, 0);
    EXPECT_EQ(a.FormulaKey, b.FormulaKey);
    EXPECT_EQ(a.AssumptionKeys, b.AssumptionKeys);
    EXPECT_EQ(a.Ingredients.size(), b.Ingredients.size());
}

}  // namespace
}  // namespace tidewell::vm
