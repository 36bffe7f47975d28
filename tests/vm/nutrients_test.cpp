/*
 * Tests the nutrients page model, whose rows of compound, mass and purity are either made up to a
 * stock solution of a final volume or dosed dry into a tank. Compute first works forward to
 * PerUnit and, for a stock, StockMgML. When the backward section is on, it then finds the dose or
 * the masses that reach a target or an addition. Errors come from the first failing check in a
 * fixed order and carry a field and row. Nutrient order, precipitation warnings and the stock
 * solubility check read the same rows.
 */
#include "vm/nutrients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "english_defaults.h"
#include "vm/hostile.h"
#include "vm/input.h"

namespace tidewell::vm {
namespace {

namespace codes = domain::codes;

using testing::defaults;

// A nutrient the map lacks reads as 0, so a missing key cannot be told apart from a computed zero.
double amount(const Amounts& a, const std::string& n) {
    auto it = a.find(n);
    return it == a.end() ? 0 : it->second;
}

// One row at full purity in the given mode, so results depend only on the salt and its mass.
NutrientsVM oneSalt(const std::string& id, const std::string& mass, bool solution) {
    NutrientsVM m = NewNutrientsVM(defaults());
    m.Rows = {Row{id, mass, "100"}};
    m.Solution = solution;
    return m;
}

TEST(NutrientsVM, NewModelComputesZeroAmountsOfItsSalt) {
    NutrientsVM m = NewNutrientsVM(defaults());
    ASSERT_EQ(m.Rows.size(), 1u);
    // A fresh model has one KNO3 row with a blank mass at full purity, in solution mode, with the
    // backward section off.
    EXPECT_EQ(m.Rows[0], (Row{"KNO3", "", "100"}));
    EXPECT_TRUE(m.Solution);
    EXPECT_EQ(m.FinalMLText, "500");
    EXPECT_FALSE(m.Reverse.Enabled);
    EXPECT_EQ(m.Reverse.Nutrient, "NO3");
    EXPECT_TRUE(m.Reverse.ByTarget);

    // A blank mass counts as 0, so the amounts exist but are 0. RowErr -1 means no row failed, and
    // Rev stays empty while the backward section is off.
    NutrientsView v = m.Compute(100, defaults());
    ASSERT_FALSE(v.Err) << v.Err->Text();
    EXPECT_EQ(v.RowErr, -1);
    ASSERT_TRUE(v.PerUnit && v.StockMgML);
    EXPECT_EQ(*v.PerUnit, (Amounts{{"K", 0}, {"NO3", 0}}));
    EXPECT_EQ(*v.StockMgML, (Amounts{{"K", 0}, {"NO3", 0}}));
    EXPECT_FALSE(v.Rev);
}

TEST(NutrientsVM, NewModelTakesTheSettingsSolutionVolume) {
    settings::Settings s = defaults();
    s.SolutionML = 250.5;
    // The settings volume is written as text without trailing zeros.
    EXPECT_EQ(NewNutrientsVM(s).FinalMLText, "250.5");
}

struct ErrCase {
    std::string name;
    std::function<void(NutrientsVM&)> setup;
    double tankL;
    domain::Code code;
    std::string field;
    // Index of the failing row, or -1 when the error does not belong to a row.
    int64_t row;
    bool forward;  // forward results present beside the error
};

// Starting point of every case: three valid rows, stock solution, backward on.
NutrientsVM errBase() {
    NutrientsVM m = NewNutrientsVM(defaults());
    m.Rows = {Row{"KNO3", "10", "100"}, Row{"K2SO4", "5", "99"}, Row{"KH2PO4", "1", ""}};
    // The backward section is on for NO3 by target, from a current of 0 to a target of 10, with no
    // addition text.
    m.Reverse = ReverseIn{true, "NO3", true, "0", "10", ""};
    return m;
}

TEST(NutrientsVM, ErrorsComeInTheirOrderWithRowAndField) {
    // Within a row the checks run mass text, purity text, compound, mass value, then purity value,
    // and the first faulty row wins. Purity must lie above 0 and at most 100, and an id not found,
    // even in other case, is ZERO_NUTRIENT_CONTENT. Rows come before the final volume, whose text
    // is read before its value. The tank volume comes next, and only then the backward inputs.
    const ErrCase cases[] = {
        {"ambiguous mass of row 1", [](NutrientsVM& m) { m.Rows[0].MassText = "1,2,3"; }, 40,
         codes::AMBIGUOUS_NUMBER, "mass_g", 0, false},
        {"purity 0 in row 2", [](NutrientsVM& m) { m.Rows[1].PurityPctText = "0"; }, 40,
         codes::INVALID_PURITY, "purity", 1, false},
        {"purity above 100", [](NutrientsVM& m) { m.Rows[2].PurityPctText = "100,5"; }, 40,
         codes::INVALID_PURITY, "purity", 2, false},
        {"mass text before purity text",
         [](NutrientsVM& m) { m.Rows[1].MassText = "x"; m.Rows[1].PurityPctText = "y"; }, 40,
         codes::INVALID_NUMBER, "mass_g", 1, false},
        {"purity text before compound",
         [](NutrientsVM& m) { m.Rows[1].CompoundID = "NaCl"; m.Rows[1].PurityPctText = "y"; }, 40,
         codes::INVALID_NUMBER, "purity", 1, false},
        {"compound before mass value",
         [](NutrientsVM& m) { m.Rows[1].CompoundID = "kno3"; m.Rows[1].MassText = "-1"; }, 40,
         codes::ZERO_NUTRIENT_CONTENT, "compound", 1, false},
        {"mass value before purity value",
         [](NutrientsVM& m) { m.Rows[0].MassText = "-1"; m.Rows[0].PurityPctText = "0"; }, 40,
         codes::INVALID_MASS, "mass_g", 0, false},
        {"first faulty row wins",
         [](NutrientsVM& m) { m.Rows[1].MassText = "-2"; m.Rows[2].MassText = "x"; }, 40,
         codes::INVALID_MASS, "mass_g", 1, false},
        {"rows before the final volume",
         [](NutrientsVM& m) { m.Rows[2].PurityPctText = "abc"; m.FinalMLText = ""; }, 40,
         codes::INVALID_NUMBER, "purity", 2, false},
        {"blank final volume", [](NutrientsVM& m) { m.FinalMLText = " "; }, 40,
         codes::INVALID_NUMBER, "final_ml", -1, false},
        {"final volume 0", [](NutrientsVM& m) { m.FinalMLText = "0"; }, 40,
         codes::INVALID_VOLUME, "final_ml", -1, false},
        {"final volume before the tank", [](NutrientsVM& m) { m.FinalMLText = "1.000,0"; }, 0,
         codes::AMBIGUOUS_NUMBER, "final_ml", -1, false},
        {"tank 0 in solution mode", [](NutrientsVM&) {}, 0, codes::INVALID_VOLUME, "tank_l", -1,
         false},
        {"tank 0 in dry mode", [](NutrientsVM& m) { m.Solution = false; }, 0,
         codes::INVALID_VOLUME, "tank_l", -1, false},
        {"tank before the backward inputs", [](NutrientsVM& m) { m.Reverse.CurrentText = ""; },
         -1, codes::INVALID_VOLUME, "tank_l", -1, false},
        {"current blank", [](NutrientsVM& m) { m.Reverse.CurrentText = ""; }, 40,
         codes::UNKNOWN_CONCENTRATION, "current", -1, true},
        {"target blank", [](NutrientsVM& m) { m.Reverse.TargetText = "\t"; }, 40,
         codes::UNKNOWN_CONCENTRATION, "target", -1, true},
        {"blank target before a malformed current",
         [](NutrientsVM& m) { m.Reverse.CurrentText = "x"; m.Reverse.TargetText = ""; }, 40,
         codes::UNKNOWN_CONCENTRATION, "target", -1, true},
        {"malformed current before a negative target",
         [](NutrientsVM& m) { m.Reverse.CurrentText = "x"; m.Reverse.TargetText = "-5"; }, 40,
         codes::INVALID_NUMBER, "current", -1, true},
        {"ambiguous target", [](NutrientsVM& m) { m.Reverse.TargetText = "1,0,0"; }, 40,
         codes::AMBIGUOUS_NUMBER, "target", -1, true},
        {"negative current", [](NutrientsVM& m) { m.Reverse.CurrentText = "-1"; }, 40,
         codes::UNKNOWN_CONCENTRATION, "current", -1, true},
        {"negative target", [](NutrientsVM& m) { m.Reverse.TargetText = "-1"; }, 40,
         codes::UNKNOWN_CONCENTRATION, "target", -1, true},
        {"addition blank", [](NutrientsVM& m) { m.Reverse.ByTarget = false; }, 40,
         codes::UNKNOWN_CONCENTRATION, "target", -1, true},
        {"addition negative",
         [](NutrientsVM& m) { m.Reverse.ByTarget = false; m.Reverse.DeltaText = "-1"; }, 40,
         codes::UNKNOWN_CONCENTRATION, "target", -1, true},
        {"addition malformed",
         [](NutrientsVM& m) { m.Reverse.ByTarget = false; m.Reverse.DeltaText = "ten"; }, 40,
         codes::INVALID_NUMBER, "target", -1, true},
        {"nutrient the solution lacks",
         [](NutrientsVM& m) { m.Rows = {Row{"KNO3", "33", "100"}}; m.Reverse.Nutrient = "PO4"; },
         40, codes::ZERO_NUTRIENT_CONTENT, "nutrient", -1, true},
        {"dry rows that supply nothing to scale",
         [](NutrientsVM& m) {
             m.Solution = false;
             // Several dry rows are scaled by one factor, so with no masses there is nothing to
             // scale, even though KNO3 carries NO3.
             m.Rows = {Row{"KNO3", "", "100"}, Row{"K2SO4", "", "100"}};
         },
         40, codes::ZERO_NUTRIENT_CONTENT, "nutrient", -1, true},
        {"single dry salt without the nutrient",
         [](NutrientsVM& m) { m.Solution = false; m.Rows = {Row{"KCl", "1", ""}}; }, 40,
         codes::ZERO_NUTRIENT_CONTENT, "nutrient", -1, true},
        {"no dry rows at all",
         [](NutrientsVM& m) { m.Solution = false; m.Rows.clear(); }, 40,
         codes::ZERO_NUTRIENT_CONTENT, "nutrient", -1, true},
    };
    // In the backward section a blank target is reported over a malformed current, and a malformed
    // current over a negative target, so both texts are read before either sign is checked.
    // Negatives are refused as UNKNOWN_CONCENTRATION, and every fault in the addition text is
    // reported on target.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NutrientsVM m = errBase();
        c.setup(m);
        // The tank volume is set per case; both 0 and -1 fail as INVALID_VOLUME on tank_l.
        NutrientsView v = m.Compute(c.tankL, defaults());
        ASSERT_TRUE(v.Err);
        EXPECT_EQ(v.Err->Code, c.code);
        EXPECT_EQ(v.Err->Field, c.field);
        EXPECT_EQ(v.RowErr, c.row);
        // Forward results survive only backward errors, and the stock figures only in solution
        // mode.
        EXPECT_EQ(v.PerUnit.has_value(), c.forward);
        EXPECT_EQ(v.StockMgML.has_value(), c.forward && m.Solution);
        // No error ever comes with a backward result.
        EXPECT_FALSE(v.Rev);
    }
}

TEST(NutrientsVM, StockSolutionForwardAndBackward) {
    // 33 g KNO3 made up to 500 mL, dosed into 40 L.
    NutrientsVM m = oneSalt("KNO3", "33", true);
    // Here an addition of 10 mg/L is given by the delta text rather than by a target. 33 g in 500
    // mL is 66 mg/mL of KNO3; with NO3 at about 0.613 of it that is 40.477 mg/mL, and 1 mL in 40 L
    // adds 40.477 / 40 ≈ 1.012 mg/L.
    m.Reverse = ReverseIn{true, "NO3", false, "", "", "10"};
    NutrientsView v = m.Compute(40, defaults());
    ASSERT_FALSE(v.Err) << v.Err->Text();
    EXPECT_NEAR(amount(*v.StockMgML, "NO3"), 40.477, 0.0005);
    EXPECT_NEAR(amount(*v.PerUnit, "NO3"), 1.012, 0.0005);
    EXPECT_NEAR(amount(*v.PerUnit, "K"), amount(*v.StockMgML, "K") / 40, 1e-12);
    ASSERT_TRUE(v.Rev);
    EXPECT_EQ(v.Rev->Notice, "");
    EXPECT_FALSE(v.Rev->Single);
    // 10 / 1.012 ≈ 9.882 mL, which the default volume step rounds to 9.9. The effect is computed
    // from the rounded dose, and the K that comes with it is listed as well.
    EXPECT_NEAR(v.Rev->Theoretical, 9.882, 0.0005);
    EXPECT_EQ(v.Rev->Rounded, 9.9);
    EXPECT_NEAR(amount(v.Rev->RoundedEffect, "NO3"), 9.9 * amount(*v.PerUnit, "NO3"), 1e-9);
    EXPECT_GT(amount(v.Rev->RoundedEffect, "K"), 0);
    EXPECT_FALSE(v.Rev->LargeDose);
    EXPECT_EQ(v.Rev->Factor, 0);
    // A stock solution has no use for scaling, so Factor stays 0 and the scaled masses stay empty.
    EXPECT_TRUE(v.Rev->ScaledMassG.empty());

    // A coarser volume step rounds the same dose differently.
    settings::Settings s = defaults();
    s.VolumeStepML = 0.5;
    // With a 0.5 mL step, 9.882 rounds to 10.
    EXPECT_EQ(m.Compute(40, s).Rev->Rounded, 10);
}

TEST(NutrientsVM, LargeDoseIsMoreThanOnePercentOfTheTank) {
    NutrientsVM m = oneSalt("KNO3", "33", true);
    // The mg/L of NO3 added per mL of this stock in 40 L, about 1.012.
    double perML = amount(*m.Compute(40, defaults()).PerUnit, "NO3");
    // Additions whose doses round to 400.1 mL and to exactly 400 mL in 40 L.
    const std::pair<double, bool> cases[] = {{400.06, true}, {400.04, false}};
    for (const auto& [dose, large] : cases) {
        // Asking for dose × perML gives a theoretical dose of that many mL, which trimFloat writes
        // as text the parser reads back.
        m.Reverse = ReverseIn{true, "NO3", false, "", "", trimFloat(dose * perML)};
        NutrientsView v = m.Compute(40, defaults());
        ASSERT_TRUE(v.Rev);
        // The limit is 1 % of 40 L, which is 400 mL, and the rounded dose must exceed it: 400.1 mL
        // is large, while exactly 400 mL is not.
        EXPECT_EQ(v.Rev->Rounded, large ? 400.1 : 400);
        EXPECT_EQ(v.Rev->LargeDose, large);
    }
}

TEST(NutrientsVM, SingleDrySaltGivesItsRoundedMassAndEffect) {
    // A single dry row may have a blank mass, because the backward result supplies its mass
    // directly.
    NutrientsVM m = oneSalt("KNO3", "", false);
    m.Reverse = ReverseIn{true, "NO3", false, "", "", "10"};
    NutrientsView v = m.Compute(100, defaults());
    ASSERT_FALSE(v.Err) << v.Err->Text();
    EXPECT_FALSE(v.StockMgML);
    ASSERT_TRUE(v.Rev);
    EXPECT_TRUE(v.Rev->Single);
    // 10 mg/L in 100 L is 1000 mg of NO3. At 0.613 NO3 per gram of KNO3 that needs 1.631 g, which
    // rounds to 1.63 at the default mass step.
    EXPECT_NEAR(v.Rev->Theoretical, 1.631, 0.0005);
    EXPECT_EQ(v.Rev->Rounded, 1.63);
    // The effect uses the rounded 1.63 g, so NO3 falls just short of 10 mg/L, and the K that comes
    // with it is listed too.
    EXPECT_NEAR(amount(v.Rev->RoundedEffect, "NO3"), 9.997, 0.0005);
    EXPECT_NEAR(amount(v.Rev->RoundedEffect, "K"), 6.304, 0.001);
    EXPECT_FALSE(v.Rev->LargeDose);

    // Half as pure: twice the salt.
    m.Rows[0].PurityPctText = "50";
    // Only the pure share of the salt counts, so at 50 % the theoretical mass doubles.
    EXPECT_NEAR(m.Compute(100, defaults()).Rev->Theoretical, 3.262, 0.001);
}

TEST(NutrientsVM, DryForwardIsTheWholeAmountInTheTank) {
    NutrientsVM m = oneSalt("KNO3", "10", false);
    NutrientsView v = m.Compute(100, defaults());
    ASSERT_FALSE(v.Err);
    // Dry, the whole 10 g goes into 100 L, giving 100 mg/L of salt, of which about 61.33 mg/L is
    // NO3 and 38.67 mg/L is K.
    EXPECT_NEAR(amount(*v.PerUnit, "NO3"), 61.33, 0.005);
    EXPECT_NEAR(amount(*v.PerUnit, "K"), 38.67, 0.005);
    m.Rows[0].PurityPctText = "50";
    // At 50 % purity only half the salt counts, halving each amount.
    EXPECT_NEAR(amount(*m.Compute(100, defaults()).PerUnit, "NO3"), 30.665, 0.005);
}

TEST(NutrientsVM, SeveralDrySaltsAreScaledTogether) {
    NutrientsVM m = NewNutrientsVM(defaults());
    m.Solution = false;
    m.Rows = {Row{"KNO3", "10", "100"}, Row{"K2SO4", "5", ""}};
    m.Reverse = ReverseIn{true, "NO3", false, "", "", "10"};
    NutrientsView v = m.Compute(100, defaults());
    ASSERT_FALSE(v.Err) << v.Err->Text();
    ASSERT_TRUE(v.Rev);
    EXPECT_FALSE(v.Rev->Single);
    // With several salts there is no single dose, so Theoretical and Rounded are 0 and one factor
    // scales every mass.
    EXPECT_EQ(v.Rev->Theoretical, 0);
    EXPECT_EQ(v.Rev->Rounded, 0);
    double supplied = amount(*v.PerUnit, "NO3");
    // The factor is the target over the NO3 now supplied: 10 / 61.33 ≈ 0.163. That gives 10 ×
    // 0.163 ≈ 1.631 g of KNO3 and 5 × 0.163 ≈ 0.815 g of K2SO4.
    EXPECT_NEAR(v.Rev->Factor, 10 / supplied, 1e-12);
    ASSERT_EQ(v.Rev->ScaledMassG.size(), 2u);
    ASSERT_EQ(v.Rev->RoundedMassG.size(), 2u);
    EXPECT_NEAR(v.Rev->ScaledMassG[0], 1.631, 0.0005);
    EXPECT_NEAR(v.Rev->ScaledMassG[1], 0.8153, 0.0005);
    EXPECT_EQ(v.Rev->RoundedMassG[0], 1.63);
    EXPECT_EQ(v.Rev->RoundedMassG[1], 0.82);
    EXPECT_NEAR(amount(v.Rev->RoundedEffect, "NO3"), 9.997, 0.0005);
    // The sulphate from K2SO4 shows in the effect even though it was not the nutrient asked for.
    EXPECT_GT(amount(v.Rev->RoundedEffect, "SO4"), 0);

    // The mass step decides the rounding.
    settings::Settings s = defaults();
    s.MassStepG = 0.1;
    // At a 0.1 g step the scaled masses round to 1.6 and 0.8.
    EXPECT_EQ(m.Compute(100, s).Rev->RoundedMassG, (std::vector<double>{1.6, 0.8}));
}

TEST(NutrientsVM, TargetBelowCurrentNeedsNoAddition) {
    // In both modes a target below the current gives a notice and zero doses rather than an error,
    // and the effect still lists each nutrient at 0.
    for (bool solution : {true, false}) {
        SCOPED_TRACE(solution ? "solution" : "dry");
        NutrientsVM m = oneSalt("KNO3", "33", solution);
        m.Reverse = ReverseIn{true, "NO3", true, "12", "10", ""};
        NutrientsView v = m.Compute(40, defaults());
        ASSERT_FALSE(v.Err) << v.Err->Text();
        ASSERT_TRUE(v.Rev);
        EXPECT_EQ(v.Rev->Notice, codes::NO_ADDITION_NEEDED);
        EXPECT_EQ(v.Rev->Theoretical, 0);
        EXPECT_EQ(v.Rev->Rounded, 0);
        EXPECT_FALSE(v.Rev->RoundedEffect.empty());
        for (const auto& [n, x] : v.Rev->RoundedEffect) EXPECT_EQ(x, 0) << n;
    }
    // Target above current: the difference is the addition.
    NutrientsVM m = oneSalt("KNO3", "33", true);
    m.Reverse = ReverseIn{true, "NO3", true, "5", "15", ""};
    NutrientsView v = m.Compute(40, defaults());
    EXPECT_EQ(v.Rev->Notice, "");
    // Going from 5 to 15 is an addition of 10, which needs the same 9.882 mL as asking for 10
    // directly.
    EXPECT_NEAR(v.Rev->Theoretical, 9.882, 0.0005);
}

TEST(NutrientsVM, KHFromACarbonateInDKH) {
    NutrientsVM m = oneSalt("KHCO3", "", false);
    m.Reverse = ReverseIn{true, "KH", false, "", "", "1"};
    NutrientsView v = m.Compute(100, defaults());
    ASSERT_TRUE(v.Rev) << v.Err->Text();
    // KH is asked for in dKH, and 1 dKH in 100 L takes 3.571 g of KHCO3, or 3.57 g once rounded.
    EXPECT_NEAR(v.Rev->Theoretical, 3.571, 0.0005);
    EXPECT_EQ(v.Rev->Rounded, 3.57);
}

TEST(NutrientsVM, NutrientsFollowTheDisplayOrder) {
    struct Case {
        std::vector<std::string> compounds;
        std::vector<std::string> want;
    };
    // Nutrients come in a fixed display order, not in row order, each once; unknown compounds add
    // none and no rows give none.
    const Case cases[] = {
        {{"KNO3"}, {"NO3", "K"}},
        {{"CSM_B"}, {"Mg", "Fe", "Mn", "Zn", "Cu", "B", "Mo"}},
        {{"KHCO3", "KNO3", "nope"}, {"NO3", "K", "KH"}},
        {{"CaSO4_2H2O", "KH2PO4"}, {"PO4", "K", "SO4", "Ca"}},
        {{"nope"}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        NutrientsVM m = NewNutrientsVM(defaults());
        m.Rows.clear();
        for (const auto& id : c.compounds) m.Rows.push_back(Row{id, "", ""});
        EXPECT_EQ(m.Nutrients(), c.want);
    }
}

TEST(NutrientsVM, PrecipitationWarningsInSolutionOnly) {
    struct Case {
        std::vector<std::string> compounds;
        std::vector<std::string> want;
    };
    // Each case lists the warnings that the compounds sharing a bottle should raise; in dry mode
    // none are given.
    const Case cases[] = {
        {{"KH2PO4", "CSM_B"}, {"nutr.precip_po4"}},
        {{"CaSO4_2H2O"}, {"nutr.precip_caso4"}},
        {{"CaCl2", "KHCO3"}, {"nutr.precip_caco3"}},
        {{"KH2PO4", "CaSO4", "K2CO3"}, {"nutr.precip_po4", "nutr.precip_caso4", "nutr.precip_caco3"}},
        {{"KH2PO4", "KNO3", "MgSO4_7H2O"}, {}},
        {{"CaCl2_2H2O", "K2SO4"}, {"nutr.precip_caso4"}},
    };
    for (const auto& c : cases) {
        NutrientsVM m = NewNutrientsVM(defaults());
        m.Rows.clear();
        for (const auto& id : c.compounds) m.Rows.push_back(Row{id, "", "100"});
        EXPECT_EQ(m.PrecipitationWarnings(), c.want);
        m.Solution = false;
        EXPECT_TRUE(m.PrecipitationWarnings().empty());
    }
}

TEST(NutrientsVM, HostileTextsInEveryField) {
    struct Field {
        std::string name;
        std::function<void(NutrientsVM&, const std::string&)> set;
        std::string field;
        int64_t row;
        domain::Code blankCode;  // empty: blank is a valid input
        std::string blankField;
    };
    // A blank mass or purity is valid input, and the backward result is still produced. A blank
    // final volume or backward entry names its own blank code and field.
    const Field fields[] = {
        {"mass", [](NutrientsVM& m, const std::string& t) { m.Rows[1].MassText = t; }, "mass_g", 1,
         "", ""},
        {"purity", [](NutrientsVM& m, const std::string& t) { m.Rows[2].PurityPctText = t; },
         "purity", 2, "", ""},
        {"final volume", [](NutrientsVM& m, const std::string& t) { m.FinalMLText = t; },
         "final_ml", -1, codes::INVALID_NUMBER, "final_ml"},
        {"current", [](NutrientsVM& m, const std::string& t) { m.Reverse.CurrentText = t; },
         "current", -1, codes::UNKNOWN_CONCENTRATION, "current"},
        {"target", [](NutrientsVM& m, const std::string& t) { m.Reverse.TargetText = t; },
         "target", -1, codes::UNKNOWN_CONCENTRATION, "target"},
        {"addition",
         [](NutrientsVM& m, const std::string& t) {
             m.Reverse.ByTarget = false;
             m.Reverse.DeltaText = t;
         },
         "target", -1, codes::UNKNOWN_CONCENTRATION, "target"},
    };
    for (const auto& h : testing::HostileTexts()) {
        for (const auto& f : fields) {
            SCOPED_TRACE(h.name + " in " + f.name);
            NutrientsVM m = errBase();
            f.set(m, h.text);
            NutrientsView v = m.Compute(40, defaults());
            if (h.blank && f.blankCode.empty()) {
                EXPECT_FALSE(v.Err) << v.Err->Text();
                EXPECT_TRUE(v.Rev);
                continue;
            }
            ASSERT_TRUE(v.Err);
            EXPECT_EQ(v.Err->Code, h.blank ? f.blankCode : h.code);
            EXPECT_EQ(v.Err->Field, h.blank ? f.blankField : f.field);
            // Row fields keep their row, and the volume and backward fields report -1.
            EXPECT_EQ(v.RowErr, f.row);
        }
        SCOPED_TRACE(h.name + " as compound and nutrient");
        NutrientsVM m = errBase();
        // Every hostile text used as a compound id fails the first row with ZERO_NUTRIENT_CONTENT
        // on compound.
        m.Rows[0].CompoundID = h.text;
        NutrientsView v = m.Compute(40, defaults());
        ASSERT_TRUE(v.Err);
        EXPECT_EQ(v.Err->Code, codes::ZERO_NUTRIENT_CONTENT);
        EXPECT_EQ(v.Err->Field, "compound");
        EXPECT_EQ(v.RowErr, 0);
        m = errBase();
        m.Reverse.Nutrient = h.text;
        v = m.Compute(40, defaults());
        ASSERT_TRUE(v.Err);
        // When a hostile text is the nutrient, only the field is pinned, not the code.
        EXPECT_EQ(v.Err->Field, "nutrient");
    }
}

}  // namespace
}  // namespace tidewell::vm

namespace tidewell::vm {
namespace {

// Defaults with only the stock storage changed, since the check's temperature follows that
// setting.
settings::Settings storedIn(settings::StockStorage storage) {
    settings::Settings s = testing::defaults();
    s.Storage = storage;
    return s;
}

// The check follows the storage setting, and exists only for a bottle that
// can be read: solution mode, every row and the final volume parsed.
TEST(NutrientsVMStock, CheckedOnlyForAReadableBottleAtTheStorageTemperature) {
    // 16 g of K2SO4 in 200 mL is 80 g/L. That is 107 % of what dissolves at the fridge's 4 °C,
    // which is at the limit, but 78 % at 20 °C.
    NutrientsVM m = oneSalt("K2SO4", "16", true);
    m.FinalMLText = "200";
    auto fridge = m.StockCheck(storedIn(settings::StockStorage::Fridge));
    ASSERT_TRUE(fridge);
    EXPECT_EQ(fridge->TempC, 4);
    ASSERT_EQ(fridge->Salts.size(), 1u);
    EXPECT_EQ(std::lround(fridge->Salts[0].FillPct), 107);
    EXPECT_TRUE(fridge->Salts[0].AtLimit);
    // The checked masses are the row masses as parsed.
    EXPECT_EQ(fridge->MassG, std::vector<double>{16});
    auto room = m.StockCheck(storedIn(settings::StockStorage::Room));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->TempC, 20);
    EXPECT_EQ(std::lround(room->Salts[0].FillPct), 78);
    EXPECT_FALSE(room->Salts[0].AtLimit);

    // A decimal comma is read as the page reads it.
    m.Rows[0].MassText = "16,0";
    // "16,0" parses as 16, so the result is unchanged.
    EXPECT_TRUE(m.StockCheck(storedIn(settings::StockStorage::Fridge))->Salts[0].AtLimit);

    // The check needs solution mode, a positive and parseable final volume, and parseable masses;
    // each of these edits alone removes it.
    for (const auto& change : std::vector<std::function<void(NutrientsVM&)>>{
             [](NutrientsVM& x) { x.Solution = false; },
             [](NutrientsVM& x) { x.FinalMLText = ""; },
             [](NutrientsVM& x) { x.FinalMLText = "0"; },
             [](NutrientsVM& x) { x.FinalMLText = "1.000,5.5"; },
             [](NutrientsVM& x) { x.Rows[0].MassText = "abc"; },
         }) {
        NutrientsVM broken = m;
        change(broken);
        EXPECT_FALSE(broken.StockCheck(storedIn(settings::StockStorage::Fridge)));
    }
}

TEST(NutrientsVMStock, ChelatesInTheBottleAreListedOnceAsNotChecked) {
    NutrientsVM m = oneSalt("KNO3", "20", true);
    m.Rows.push_back({"Fe_DTPA", "5", "100"});
    m.Rows.push_back({"CSM_B", "", "100"});  // no mass: not in the bottle
    m.Rows.push_back({"Fe_DTPA", "2", "100"});
    auto check = m.StockCheck(testing::defaults());
    ASSERT_TRUE(check);
    // Fe_DTPA is listed once even though two rows hold it.
    EXPECT_EQ(check->Unchecked, std::vector<std::string>{"Fe_DTPA"});
    EXPECT_TRUE(check->Salts[0].Checked);
    // Salts follows the bottle's salts in row order: KNO3 is checked, while Fe_DTPA is not.
    EXPECT_FALSE(check->Salts[1].Checked);
    m.Rows[2].MassText = "3";
    // Once it has a mass, CSM_B joins the unchecked list after Fe_DTPA.
    EXPECT_EQ(m.StockCheck(testing::defaults())->Unchecked, (std::vector<std::string>{"Fe_DTPA", "CSM_B"}));
}

// A recipe or a saved mix loaded into the rows is checked as any bottle is.
TEST(NutrientsVMStock, RecipesAndSavedMixesAreChecked) {
    NutrientsVM m = NewNutrientsVM(testing::defaults());
    // LoadRecipe reports whether the recipe id was found, and the rows it loads go through the
    // same check.
    ASSERT_TRUE(m.LoadRecipe("pps_pro_macro"));
    auto check = m.StockCheck(testing::defaults());
    ASSERT_TRUE(check);
    ASSERT_EQ(check->Salts.size(), 4u);
    EXPECT_EQ(check->Salts[1].CompoundID, "K2SO4");
    EXPECT_EQ(std::lround(check->Salts[1].FillPct), 61);
    EXPECT_TRUE(check->Salts[0].SharedPotassium);

    // A saved mix carries a name, its mode, a final-volume text and its rows. This one is the 80
    // g/L bottle from before, again at the limit in the fridge.
    settings::Mix mix{"fridge bottle", true, "200", {{"K2SO4", "16", "100"}}};
    m.LoadMix(mix);
    EXPECT_TRUE(m.StockCheck(storedIn(settings::StockStorage::Fridge))->Salts[0].AtLimit);
    mix.Solution = false;
    m.LoadMix(mix);
    // The same mix saved as dry has no bottle to check.
    EXPECT_FALSE(m.StockCheck(storedIn(settings::StockStorage::Fridge)));
}

}  // namespace
}  // namespace tidewell::vm
