/*
 * Exercises the dosing calculations: dry salt dosed straight into the tank, stock solutions made
 * up in millilitres and then applied, the rise still needed to reach a target, the salt mass or
 * stock volume that gives that rise, and scaling a whole mix to one nutrient. The expected numbers
 * are traced from salt mass, nutrient share and volume, so any change to the formulas shows up as
 * a shifted value. Each function is also driven through tables that pin the order in which its
 * inputs are checked. A sweep over special doubles then checks that no result comes out
 * non-finite.
 */
#include "domain/dose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "domain/special_values.h"

namespace tidewell::domain {
namespace {


using testing::ErrText;
using testing::kNaN;
using testing::kInf;

// Streams the nutrient name on failure, so a sweep over many inputs shows which entry went
// non-finite.
void expectFinite(const Amounts& amounts) {
    for (const auto& [n, v] : amounts) EXPECT_TRUE(std::isfinite(v)) << n;
}

// 10 g in 100 L is 100 mg/L of salt; with the NO3 share 0.61328 that gives 61.33 mg/L of NO3, and
// the potassium share 0.38672 gives 38.67. Purity multiplies the mass, so half purity must give
// exactly half of each amount.
TEST(DryDose, PotassiumNitrateInTheTank) {
    auto full = DryDose({{"KNO3", 10, 1}}, 100);
    ASSERT_FALSE(full.err);
    EXPECT_EQ(full.amounts.size(), 2u);
    EXPECT_NEAR(full.amounts.at("NO3"), 61.33, 5e-3);
    EXPECT_NEAR(full.amounts.at("K"), 38.67, 5e-3);
    auto half = DryDose({{"KNO3", 10, 0.5}}, 100);
    ASSERT_FALSE(half.err);
    EXPECT_DOUBLE_EQ(half.amounts.at("NO3"), full.amounts.at("NO3") / 2);
    EXPECT_DOUBLE_EQ(half.amounts.at("K"), full.amounts.at("K") / 2);
}

TEST(DryDose, NutrientsOfSeveralSaltsAddUp) {
    // Amounts of the same nutrient from different salts are summed into one entry per nutrient.
    auto mix = DryDose({{"KNO3", 10, 1}, {"KH2PO4", 2, 1}, {"KHCO3", 1, 1}}, 100);
    ASSERT_FALSE(mix.err);
    // K from all three salts, PO4 from one, KH from the carbonate.
    EXPECT_NEAR(mix.amounts.at("K"), 38.672 + 0.28731 * 20 + 0.39053 * 10, 1e-3);
    EXPECT_NEAR(mix.amounts.at("PO4"), 0.69788 * 20, 1e-3);
    EXPECT_NEAR(mix.amounts.at("KH"), 0.2801, 1e-4);
    // An empty ingredient list is not an error; it yields an empty map rather than zeroed entries.
    auto empty = DryDose({}, 100);
    EXPECT_FALSE(empty.err);
    EXPECT_TRUE(empty.amounts.empty());
}

TEST(StockAndApply, SolutionThenDose) {
    // Stock amounts are per millilitre: 10 g in 500 mL is 20 mg/mL of salt, and 20 × 0.61328 gives
    // 12.27 mg/mL of NO3.
    auto stock = Stock({{"KNO3", 10, 1}}, 500);
    ASSERT_FALSE(stock.err);
    EXPECT_NEAR(stock.amounts.at("NO3"), 12.27, 5e-3);
    // Apply multiplies by the dose in mL and divides by the tank litres: 12.27 × 1 / 100 ≈ 0.123
    // mg/L.
    auto dose = Apply(stock.amounts, 1, 100);
    ASSERT_FALSE(dose.err);
    EXPECT_NEAR(dose.amounts.at("NO3"), 0.123, 5e-4);
    // A zero dose keeps every nutrient key with the value zero instead of dropping the keys.
    auto none = Apply(stock.amounts, 0, 100);
    ASSERT_FALSE(none.err);
    EXPECT_EQ(none.amounts, (Amounts{{"NO3", 0}, {"K", 0}}));
    // The nutrient page's example: 33 g in 500 mL, 1 mL in 40 L.
    auto pps = Apply(Stock({{"KNO3", 33, 1}}, 500).amounts, 1, 40);
    // 33 g / 500 mL = 66 mg/mL of salt, or 40.48 mg/mL of NO3; 1 mL of that in 40 L gives 1.012
    // mg/L.
    EXPECT_NEAR(pps.amounts.at("NO3"), 1.012, 5e-4);
}

// One row of the check-order table: the label printed on failure, the inputs, and the expected
// error text.
struct IngredientErrCase {
    const char* name;
    std::vector<Ingredient> ingredients;
    double volume;
    std::string err;  // text form, "ok" for none
};

// The volume is checked before any ingredient. Each ingredient is then checked row by row for
// compound, then mass, then purity, so the first failing check of the first bad row decides the
// error. Zero mass is allowed and purity must lie in (0, 1]. Totals or quotients that leave the
// range of a double are reported against the mass or the volume.
TEST(DryDose, ChecksInOrder) {
    const IngredientErrCase cases[] = {
        {"volume before ingredients", {{"Nope", -1, 0}}, 0, "INVALID_VOLUME (tank_l)"},
        {"negative volume", {}, -5, "INVALID_VOLUME (tank_l)"},
        {"NaN volume", {}, kNaN, "INVALID_VOLUME (tank_l)"},
        {"infinite volume", {}, kInf, "INVALID_VOLUME (tank_l)"},
        {"compound before mass", {{"Nope", -1, 0}}, 100, "ZERO_NUTRIENT_CONTENT (compound)"},
        {"case-sensitive compound", {{"kno3", 1, 1}}, 100, "ZERO_NUTRIENT_CONTENT (compound)"},
        {"mass before purity", {{"KNO3", -1, 0}}, 100, "INVALID_MASS (mass_g)"},
        {"NaN mass", {{"KNO3", kNaN, 1}}, 100, "INVALID_MASS (mass_g)"},
        {"infinite mass", {{"KNO3", kInf, 1}}, 100, "INVALID_MASS (mass_g)"},
        {"zero purity", {{"KNO3", 1, 0}}, 100, "INVALID_PURITY (purity)"},
        {"purity above 1", {{"KNO3", 1, 1.01}}, 100, "INVALID_PURITY (purity)"},
        {"NaN purity", {{"KNO3", 1, kNaN}}, 100, "INVALID_PURITY (purity)"},
        {"first bad row wins", {{"KNO3", 1, 1}, {"KNO3", 1, 2}, {"Nope", 1, 1}}, 100, "INVALID_PURITY (purity)"},
        {"zero mass is valid", {{"KNO3", 0, 1}}, 100, "ok"},
        {"purity exactly 1", {{"KNO3", 1, 1}}, 100, "ok"},
        // Guards against results out of the range of a double.
        {"mass overflowing the total", {{"KNO3", 1e306, 1}}, 100, "INVALID_MASS (mass_g)"},
        {"volume too small to divide by", {{"KNO3", 1, 1}}, 1e-320, "INVALID_VOLUME (tank_l)"},
        {"concentration out of range", {{"KNO3", 1e300, 1}}, 1e-10, "INVALID_VOLUME (tank_l)"},
    };
    for (const auto& c : cases) {
        auto r = DryDose(c.ingredients, c.volume);
        EXPECT_EQ(ErrText(r.err), c.err) << c.name;
        // An error must come with an empty result, never with amounts from the rows already
        // checked.
        if (r.err) {
            EXPECT_TRUE(r.amounts.empty()) << c.name;
        }
    }
    // Stock reports its volume under final_ml rather than tank_l, but otherwise keeps DryDose's
    // order of checks.
    EXPECT_EQ(ErrText(Stock({{"Nope", 1, 1}}, 0).err), "INVALID_VOLUME (final_ml)");
    EXPECT_EQ(ErrText(Stock({{"KNO3", -1, 1}}, 500).err), "INVALID_MASS (mass_g)");
}

// The tank volume is checked first, then the dose, then the stock values. An overflow of dose ×
// stock / tank is charged to the dose, whether the dose, a tiny tank or a huge stock value causes
// it. A NaN in the stock is caught even when the dose is zero.
TEST(Apply, ChecksInOrder) {
    const Amounts stock = {{"NO3", 12}};
    struct Case {
        Amounts stock;
        double dose, tank;
        std::string err;
    } cases[] = {
        {stock, -1, 0, "INVALID_VOLUME (tank_l)"},
        {stock, -1, 100, "INVALID_DOSE (dose_ml)"},
        {stock, kNaN, 100, "INVALID_DOSE (dose_ml)"},
        {stock, kInf, 100, "INVALID_DOSE (dose_ml)"},
        {stock, 1e300, 1e-10, "INVALID_DOSE (dose_ml)"},
        {{{"NO3", 1e300}}, 1e10, 1, "INVALID_DOSE (dose_ml)"},
        {{{"NO3", kNaN}}, 0, 1, "INVALID_NUMBER (stock)"},
        {stock, 0, 100, "ok"},
    };
    for (const auto& c : cases) {
        auto r = Apply(c.stock, c.dose, c.tank);
        EXPECT_EQ(ErrText(r.err), c.err) << c.dose << " mL in " << c.tank << " L";
    }
}

// The rise is target minus current when that is positive; otherwise it is zero with a
// NO_ADDITION_NEEDED notice. The current value may be +inf, meaning nothing to add, but not NaN or
// -inf. A difference that overflows, as from -1e308 to 1e308, is blamed on the target. Each case
// checks rise, notice and error together.
TEST(DesiredDelta, RiseOrNotice) {
    struct Case {
        double current, target, rise;
        Code notice;
        std::string err;
    } cases[] = {
        {10, 20, 10, "", "ok"},
        {0, 5.5, 5.5, "", "ok"},
        {20, 10, 0, codes::NO_ADDITION_NEEDED, "ok"},
        {10, 10, 0, codes::NO_ADDITION_NEEDED, "ok"},
        {-5, 5, 10, "", "ok"},  // unchecked here; callers check the sign
        {kNaN, 5, 0, "", "UNKNOWN_CONCENTRATION (current)"},
        {-kInf, 5, 0, "", "UNKNOWN_CONCENTRATION (current)"},
        {kInf, 5, 0, codes::NO_ADDITION_NEEDED, "ok"},
        {5, kInf, 0, "", "UNKNOWN_CONCENTRATION (target)"},
        {-1e308, 1e308, 0, "", "UNKNOWN_CONCENTRATION (target)"},
    };
    for (const auto& c : cases) {
        auto r = DesiredDelta(c.current, c.target);
        EXPECT_EQ(r.rise, c.rise) << c.current << "→" << c.target;
        EXPECT_EQ(r.notice, c.notice) << c.current << "→" << c.target;
        EXPECT_EQ(ErrText(r.err), c.err) << c.current << "→" << c.target;
    }
}

TEST(RequiredMass, MassAndEffectOfOneSalt) {
    // A rise of 10 mg/L in 100 L is 1000 mg of NO3; divided by the NO3 share 0.61328 that is 1631
    // mg, so 1.631 g of KNO3.
    auto no3 = RequiredMass("KNO3", "NO3", 10, 20, 100, 1);
    ASSERT_FALSE(no3.err);
    EXPECT_NEAR(no3.massG, 1.631, 5e-4);
    EXPECT_EQ(no3.notice, "");
    // The effect covers every nutrient of the salt, not only the one asked for.
    EXPECT_NEAR(no3.effect.at("NO3"), 10, 1e-9);
    // The potassium that comes along scales by the ratio of the two shares.
    EXPECT_NEAR(no3.effect.at("K"), 10 * 0.38672 / 0.61328, 1e-3);

    // 1 g of KHCO3 in 100 L gives 0.2801 dKH, so one degree needs 1 / 0.2801 ≈ 3.571 g.
    auto kh = RequiredMass("KHCO3", "KH", 0, 1, 100, 1);
    ASSERT_FALSE(kh.err);
    EXPECT_NEAR(kh.massG, 3.571, 5e-4);
    EXPECT_NEAR(kh.effect.at("KH"), 1, 1e-9);

    auto impure = RequiredMass("KNO3", "NO3", 10, 20, 100, 0.5);
    // Purity divides the mass, so half purity needs twice the salt.
    EXPECT_NEAR(impure.massG, 2 * no3.massG, 1e-12);
}

TEST(RequiredMass, NothingToAdd) {
    // When current is above target, the mass is zero, the notice is set, and the effect still
    // lists every nutrient of the salt at zero.
    auto r = RequiredMass("KNO3", "NO3", 20, 10, 100, 1);
    ASSERT_FALSE(r.err);
    EXPECT_EQ(r.massG, 0);
    EXPECT_EQ(r.notice, codes::NO_ADDITION_NEEDED);
    EXPECT_EQ(r.effect, (Amounts{{"NO3", 0}, {"K", 0}}));
}

// Order of checks: compound, purity, tank volume, whether the salt carries the nutrient, current,
// target, and last a mass outside the range of a double. A failed call leaves mass, effect and
// notice all zero or empty.
TEST(RequiredMass, ChecksInOrder) {
    struct Case {
        std::string compound, nutrient;
        double current, target, tank, purity;
        std::string err;
    } cases[] = {
        {"Nope", "NO3", -1, -1, 0, 0, "ZERO_NUTRIENT_CONTENT (compound)"},
        {"KNO3", "NO3", -1, -1, 0, 0, "INVALID_PURITY (purity)"},
        {"KNO3", "NO3", -1, -1, 0, 1, "INVALID_VOLUME (tank_l)"},
        {"KNO3", "PO4", -1, -1, 100, 1, "ZERO_NUTRIENT_CONTENT (nutrient)"},
        {"KNO3", "NO3", -1, -1, 100, 1, "UNKNOWN_CONCENTRATION (current)"},
        {"KNO3", "NO3", kNaN, 5, 100, 1, "UNKNOWN_CONCENTRATION (current)"},
        {"KNO3", "NO3", 0, -1, 100, 1, "UNKNOWN_CONCENTRATION (target)"},
        {"KNO3", "NO3", 0, kInf, 100, 1, "UNKNOWN_CONCENTRATION (target)"},
        {"KNO3", "NO3", 0, 1e308, 1e308, 1, "INVALID_MASS (mass_g)"},
        {"KNO3", "NO3", 0, 1e300, 1, 1e-300, "INVALID_MASS (mass_g)"},
        {"CSM_B", "Fe", 0, 0.1, 100, 1, "ok"},
    };
    for (const auto& c : cases) {
        auto r = RequiredMass(c.compound, c.nutrient, c.current, c.target, c.tank, c.purity);
        EXPECT_EQ(ErrText(r.err), c.err) << c.compound << " " << c.nutrient << " " << c.current << "→" << c.target;
        if (r.err) {
            EXPECT_TRUE(r.massG == 0 && r.effect.empty() && r.notice.empty());
        }
    }
}

// The stock holds 40.48 mg/mL of NO3 (33 g in 500 mL). A 10 mg/L rise in 40 L is 400 mg, so the
// dose is 400 / 40.48 ≈ 9.882 mL, and a zero rise gives zero millilitres.
TEST(RequiredDoseML, MillilitresOfStock) {
    auto stock = Stock({{"KNO3", 33, 1}}, 500).amounts;
    auto r = RequiredDoseML(stock, "NO3", 10, 40);
    ASSERT_FALSE(r.err);
    EXPECT_NEAR(r.doseML, 9.882, 5e-4);
    EXPECT_EQ(RequiredDoseML(stock, "NO3", 0, 40).doseML, 0);

    // Order of checks: tank volume, then nutrient content, where a zero or infinite stock entry
    // counts as no content, then the rise, reported under target, and last a dose too large for a
    // double.
    struct Case {
        Amounts stock;
        std::string nutrient;
        double rise, tank;
        std::string err;
    } cases[] = {
        {stock, "PO4", -1, 0, "INVALID_VOLUME (tank_l)"},
        {stock, "PO4", -1, 40, "ZERO_NUTRIENT_CONTENT (nutrient)"},
        {{{"NO3", 0}}, "NO3", 1, 40, "ZERO_NUTRIENT_CONTENT (nutrient)"},
        {{{"NO3", kInf}}, "NO3", 1, 40, "ZERO_NUTRIENT_CONTENT (nutrient)"},
        {stock, "NO3", -1, 40, "UNKNOWN_CONCENTRATION (target)"},
        {stock, "NO3", kNaN, 40, "UNKNOWN_CONCENTRATION (target)"},
        {{{"NO3", 1e-300}}, "NO3", 1e10, 1e10, "INVALID_DOSE (dose_ml)"},
    };
    for (const auto& c : cases) {
        auto d = RequiredDoseML(c.stock, c.nutrient, c.rise, c.tank);
        EXPECT_EQ(ErrText(d.err), c.err) << c.nutrient << " " << c.rise;
        if (d.err) {
            EXPECT_EQ(d.doseML, 0);
        }
    }
}

// The factor is the requested amount over what the mix gives now, here half of its NO3. Every
// row's mass is multiplied by that factor while compound and purity stay as they were, so the mix
// keeps its proportions.
TEST(ScaleDry, OneFactorForTheWholeMix) {
    const std::vector<Ingredient> mix = {{"KNO3", 10, 1}, {"KH2PO4", 1, 0.5}};
    double no3 = DryDose(mix, 100).amounts.at("NO3");
    auto r = ScaleDry(mix, "NO3", no3 / 2, 100);
    ASSERT_FALSE(r.err);
    EXPECT_DOUBLE_EQ(r.factor, 0.5);
    ASSERT_EQ(r.ingredients.size(), 2u);
    EXPECT_EQ(r.ingredients[0].CompoundID, "KNO3");
    EXPECT_DOUBLE_EQ(r.ingredients[0].MassG, 5);
    EXPECT_EQ(r.ingredients[1].CompoundID, "KH2PO4");
    EXPECT_DOUBLE_EQ(r.ingredients[1].MassG, 0.5);
    EXPECT_EQ(r.ingredients[1].Purity, 0.5);

    // A zero rise is valid and gives a factor of zero, with every mass set to zero.
    auto zero = ScaleDry(mix, "NO3", 0, 100);
    ASSERT_FALSE(zero.err);
    EXPECT_EQ(zero.factor, 0);
    for (const auto& in : zero.ingredients) EXPECT_EQ(in.MassG, 0);
}

// The mix must carry the nutrient with some mass: an empty mix or a zero mass gives
// ZERO_NUTRIENT_CONTENT. The last case scales a huge KCl row by a huge factor, and its mass
// overflows. On error no rows are returned and the factor is zero.
TEST(ScaleDry, ChecksInOrder) {
    struct Case {
        std::vector<Ingredient> mix;
        std::string nutrient;
        double rise, tank;
        std::string err;
    } cases[] = {
        {{{"Nope", 1, 1}}, "NO3", -1, 0, "INVALID_VOLUME (tank_l)"},
        {{{"Nope", 1, 1}}, "NO3", -1, 100, "ZERO_NUTRIENT_CONTENT (compound)"},
        {{{"KNO3", 1, 1}}, "Ca", -1, 100, "ZERO_NUTRIENT_CONTENT (nutrient)"},
        {{{"KNO3", 0, 1}}, "NO3", 1, 100, "ZERO_NUTRIENT_CONTENT (nutrient)"},
        {{}, "NO3", 1, 100, "ZERO_NUTRIENT_CONTENT (nutrient)"},
        {{{"KNO3", 1, 1}}, "NO3", -1, 100, "UNKNOWN_CONCENTRATION (target)"},
        {{{"KNO3", 1, 1}}, "NO3", kInf, 100, "UNKNOWN_CONCENTRATION (target)"},
        {{{"KNO3", 1e-300, 1}, {"KCl", 1e300, 1}}, "NO3", 1e300, 1, "INVALID_MASS (mass_g)"},
    };
    for (const auto& c : cases) {
        auto r = ScaleDry(c.mix, c.nutrient, c.rise, c.tank);
        EXPECT_EQ(ErrText(r.err), c.err) << c.nutrient << " " << c.rise;
        if (r.err) {
            EXPECT_TRUE(r.ingredients.empty() && r.factor == 0);
        }
    }
}

// A dose counts as large only above 1 % of the tank water: 10 mL in 1 L is exactly 1 % and is not
// large, while 10.5 mL is. NaN compares false and is never large.
TEST(LargeDose, MoreThanOnePercentOfTheWater) {
    EXPECT_FALSE(LargeDose(10, 1));
    EXPECT_TRUE(LargeDose(10.5, 1));
    EXPECT_FALSE(LargeDose(400, 40));
    EXPECT_TRUE(LargeDose(400.1, 40));
    EXPECT_FALSE(LargeDose(kNaN, 40));
}

// No argument, however odd, makes a result that is not a finite number.
TEST(Dose, SpecialArgumentsNeverGiveNonFiniteResults) {
    for (double x : testing::SpecialValues()) {
        for (double y : testing::SpecialValues()) {
            expectFinite(DryDose({{"KNO3", x, 1}, {"CSM_B", 1, 1}}, y).amounts);
            expectFinite(Stock({{"KHCO3", 1, x}}, y).amounts);
            expectFinite(Apply({{"NO3", x}, {"K", 1}}, y, 1).amounts);
            expectFinite(Apply({{"NO3", 1}}, x, y).amounts);
            auto d = DesiredDelta(x, y);
            EXPECT_TRUE(std::isfinite(d.rise));
            // z takes the values zero, one and a tiny positive value, used as concentrations
            // directly and, shifted by a positive amount, as tank or stock values.
            for (double z : {0.0, 1.0, 1e-300}) {
                auto m = RequiredMass("KNO3", "NO3", z, x, y, 1);
                EXPECT_TRUE(std::isfinite(m.massG));
                expectFinite(m.effect);
                auto p = RequiredMass("K2CO3", "KH", 0, z, x, y);
                EXPECT_TRUE(std::isfinite(p.massG));
                expectFinite(p.effect);
                // Adding 1 or 1e-300 keeps the tank or stock entry strictly positive, so the sweep
                // gets past the first checks into the arithmetic.
                EXPECT_TRUE(std::isfinite(RequiredDoseML({{"NO3", x}}, "NO3", y, z + 1).doseML));
                EXPECT_TRUE(std::isfinite(RequiredDoseML({{"NO3", z + 1e-300}}, "NO3", x, y).doseML));
                auto s = ScaleDry({{"KNO3", x, 1}, {"KCl", 1, 1}}, "NO3", y, z + 1);
                EXPECT_TRUE(std::isfinite(s.factor));
                for (const auto& in : s.ingredients) EXPECT_TRUE(std::isfinite(in.MassG));
            }
        }
    }
}

}  // namespace
}  // namespace tidewell::domain
