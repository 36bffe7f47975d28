/*
 * Checks how fertiliser label declarations become product concentrations and then tank doses.
 * NormalizeDeclaration turns one declared value on a basis into mg/mL of the usable form.
 * NormalizeLabel applies it to each declared field of a Label and returns a fixed seven-key map of
 * Known values. LiquidDose scales that map by millilitres dosed per litre of tank. A Known pairs a
 * value with an OK flag, which keeps an undeclared value apart from a zero. The cases fix which
 * error wins when several inputs are bad, and they show that a failure returns an empty map.
 */
#include "domain/declaration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "domain/special_values.h"

namespace tidewell::domain {
namespace {

using testing::ErrText;
using testing::kNaN;
using testing::kUnknown;


// The seven keys that NormalizeLabel always returns, whether declared or not.
const char* const kKeys[] = {"NO3", "NO3_eq_total_N", "PO4_eq", "P", "K", "Mg", "Fe"};

// Builds a Label with only its basis set, so every declaration starts out undeclared.
Label onBasis(const Basis& basis) {
    Label l;
    l.Basis = basis;
    return l;
}

struct DeclarationCase {
    Basis basis;
    Known density;
    std::string name;
    double value;
    double expected;  // mg/mL of the usable form
    std::string err;
};

// On percent w/v, 1 % is 10 mg/mL. N as nitrate becomes NO3 through 62.0049 ÷ 14.0067, so 1 %
// gives 44.268. P2O5 becomes PO4 through 2 × 94.9714 ÷ 141.9445, and K2O becomes K through 2 ×
// 39.0983 ÷ 94.196.
TEST(NormalizeDeclaration, BasesAndForms) {
    // mg/L of product is divided by 1000, so 500 gives 0.5. Percent w/w is multiplied by the
    // density, so 1 % at 1.2 g/mL gives 12. That density must be known, finite and positive. The
    // value is checked before the basis, and an overflow from conversion is reported as
    // INVALID_MASS.
    const DeclarationCase cases[] = {
        {bases::PERCENT_WV, kUnknown, "N_NO3", 1, 44.268, "ok"},
        {bases::PERCENT_WV, kUnknown, "P2O5", 1, 13.381, "ok"},
        {bases::PERCENT_WV, kUnknown, "K2O", 1, 8.301, "ok"},
        {bases::PERCENT_WV, kUnknown, "Mg", 1, 10, "ok"},
        {bases::PERCENT_WV, kUnknown, "N_total", 1, 10, "ok"},
        {bases::MG_ML, kUnknown, "Fe", 2.5, 2.5, "ok"},
        {bases::MG_L_PRODUCT, kUnknown, "Fe", 500, 0.5, "ok"},
        {bases::PERCENT_WW, Known::Of(1.2), "Mg", 1, 12, "ok"},
        {bases::PERCENT_WW, kUnknown, "Mg", 1, 0, "DENSITY_REQUIRED (density)"},
        {bases::PERCENT_WW, Known::Of(0), "Mg", 1, 0, "DENSITY_REQUIRED (density)"},
        {bases::PERCENT_WW, Known::Of(kNaN), "Mg", 1, 0, "DENSITY_REQUIRED (density)"},
        {bases::PERCENT_WW, Known{1.2, false}, "Mg", 1, 0, "DENSITY_REQUIRED (density)"},
        {bases::PERCENT_WV, Known::Of(-3), "Mg", 1, 10, "ok"},  // density is read only for percent_ww
        {"", kUnknown, "Mg", 1, 0, "INVALID_NUMBER (basis)"},
        {"percent", kUnknown, "Mg", 1, 0, "INVALID_NUMBER (basis)"},
        {"", kUnknown, "K2O", -1, 0, "INVALID_MASS (K2O)"},  // the value is checked before the basis
        {bases::MG_ML, kUnknown, "Fe", kNaN, 0, "INVALID_MASS (Fe)"},
        {bases::MG_ML, kUnknown, "N_NO3", 0, 0, "ok"},
        {bases::PERCENT_WW, Known::Of(1e300), "Mg", 1e10, 0, "INVALID_MASS (Mg)"},
        {bases::MG_ML, kUnknown, "N_NO3", 1e308, 0, "INVALID_MASS (N_NO3)"},
    };
    for (const auto& c : cases) {
        auto r = NormalizeDeclaration(c.basis, c.density, c.name, c.value);
        EXPECT_EQ(ErrText(r.err), c.err) << c.basis << " " << c.name << " " << c.value;
        EXPECT_NEAR(r.value, c.expected, 5e-4) << c.basis << " " << c.name << " " << c.value;
    }
}

TEST(NormalizeLabel, EveryDeclarationOnPercentWeightPerVolume) {
    Label l = onBasis(bases::PERCENT_WV);
    l.NNO3 = l.NTotal = l.P2O5 = l.K2O = l.Mg = l.Fe = Known::Of(1);
    auto r = NormalizeLabel(l);
    ASSERT_FALSE(r.err);
    ASSERT_EQ(r.amounts.size(), 7u);
    // N_total is declared as N but reported as its NO3 equivalent, so NO3_eq_total_N equals NO3. P
    // comes from PO4_eq through 30.973762 ÷ 94.9714, turning 13.38 into 4.364.
    const std::pair<const char*, double> expected[] = {
        {"NO3", 44.27}, {"NO3_eq_total_N", 44.27}, {"PO4_eq", 13.38}, {"P", 4.364}, {"K", 8.301},
        {"Mg", 10}, {"Fe", 10}};
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(r.amounts.at(key).OK) << key;
        EXPECT_NEAR(r.amounts.at(key).V, value, 5e-3) << key;
    }
    // P2O5 → PO4 → P returns to the phosphorus of the declaration.
    EXPECT_NEAR(r.amounts.at("P").V, 10 * 2 * 30.973762 / 141.9445, 1e-3);
}

TEST(NormalizeLabel, UndeclaredStaysUnknownAndZeroStaysKnown) {
    Label onlyTotal = onBasis(bases::MG_ML);
    onlyTotal.NTotal = Known::Of(0);
    auto r = NormalizeLabel(onlyTotal);
    ASSERT_FALSE(r.err);
    for (const char* key : kKeys) {
        if (std::string(key) == "NO3_eq_total_N") {
            // A declared zero stays known, while every key with nothing declared behind it stays
            // unknown.
            EXPECT_EQ(r.amounts.at(key), Known::Of(0));
        } else {
            EXPECT_EQ(r.amounts.at(key), kUnknown) << key;
        }
    }
}

// The basis is only checked when some value is declared, so an empty or unknown basis, or
// percent_ww without a density, passes.
TEST(NormalizeLabel, NothingDeclaredNeedsNoBasis) {
    for (const Basis& basis : {std::string(""), std::string("nonsense"), bases::PERCENT_WW}) {
        auto r = NormalizeLabel(onBasis(basis));
        ASSERT_FALSE(r.err) << basis;
        ASSERT_EQ(r.amounts.size(), 7u);
        for (const char* key : kKeys) EXPECT_EQ(r.amounts.at(key), kUnknown) << key;
    }
}

TEST(NormalizeLabel, FirstFailingDeclarationWins) {
    struct Case {
        Label label;
        std::string err;
    };
    auto with = [](Basis basis, auto set) {
        Label l = onBasis(basis);
        set(l);
        return l;
    };
    // Declarations are checked in a fixed order and the first failure is returned: N_NO3 before
    // N_total, N_total before P2O5, P2O5 before Mg, and K2O before Fe. A Known whose OK flag is
    // false is never read, even if its value is bad.
    const Case cases[] = {
        {with("", [](Label& l) { l.Fe = Known::Of(1); }), "INVALID_NUMBER (basis)"},
        {with(bases::PERCENT_WW, [](Label& l) { l.Mg = Known::Of(1); }), "DENSITY_REQUIRED (density)"},
        {with(bases::MG_ML, [](Label& l) { l.K2O = Known::Of(-1); }), "INVALID_MASS (K2O)"},
        {with(bases::MG_ML, [](Label& l) { l.Fe = Known::Of(-1); l.K2O = Known::Of(-1); }), "INVALID_MASS (K2O)"},
        {with(bases::MG_ML, [](Label& l) { l.NNO3 = Known::Of(-1); l.NTotal = Known::Of(-1); }), "INVALID_MASS (N_NO3)"},
        {with(bases::MG_ML, [](Label& l) { l.NTotal = Known::Of(-1); l.P2O5 = Known::Of(-1); }), "INVALID_MASS (N_total)"},
        {with(bases::MG_ML, [](Label& l) { l.P2O5 = Known::Of(kNaN); l.Mg = Known::Of(-1); }), "INVALID_MASS (P2O5)"},
        {with(bases::MG_ML, [](Label& l) { l.NTotal = Known::Of(1e308); }), "INVALID_MASS (N_total)"},
        {with(bases::MG_ML, [](Label& l) { l.Fe = Known{-1, false}; }), "ok"},  // not declared, not read
    };
    for (const auto& c : cases) {
        auto r = NormalizeLabel(c.label);
        EXPECT_EQ(ErrText(r.err), c.err);
        if (r.err) {
            EXPECT_TRUE(r.amounts.empty());
        }
    }
}

TEST(LiquidDose, DoseOfProductInTheTank) {
    Label l = onBasis(bases::PERCENT_WV);
    l.NNO3 = Known::Of(1);
    auto product = NormalizeLabel(l).amounts;
    // 44.268 mg/mL × 5 mL ÷ 100 L ≈ 2.213 mg/L. Undeclared keys stay unknown, and a dose of zero
    // gives known zeros.
    auto r = LiquidDose(product, 5, 100);
    ASSERT_FALSE(r.err);
    ASSERT_TRUE(r.amounts.at("NO3").OK);
    EXPECT_NEAR(r.amounts.at("NO3").V, 2.213, 5e-4);
    EXPECT_EQ(r.amounts.size(), 7u);
    EXPECT_EQ(r.amounts.at("Fe"), kUnknown);
    EXPECT_EQ(LiquidDose(product, 0, 100).amounts.at("NO3"), Known::Of(0));
}

TEST(LiquidDose, DoseCheckedBeforeVolume) {
    const KnownAmounts product = {{"NO3", Known::Of(44)}, {"Fe", kUnknown}};
    struct Case {
        KnownAmounts product;
        double dose, tank;
        std::string err;
    } cases[] = {
        {product, -1, 0, "INVALID_DOSE (dose_ml)"},
        {product, kNaN, 100, "INVALID_DOSE (dose_ml)"},
        {product, 5, 0, "INVALID_VOLUME (tank_l)"},
        {product, 5, kNaN, "INVALID_VOLUME (tank_l)"},
        {product, 1e300, 1e-300, "INVALID_DOSE (dose_ml)"},
        {{{"NO3", Known::Of(kNaN)}}, 5, 100, "INVALID_NUMBER (NO3)"},
        {{{"NO3", Known{kNaN, false}}}, 5, 100, "ok"},
    };
    for (const auto& c : cases) {
        auto r = LiquidDose(c.product, c.dose, c.tank);
        EXPECT_EQ(ErrText(r.err), c.err) << c.dose << " mL in " << c.tank << " L";
        if (r.err) {
            EXPECT_TRUE(r.amounts.empty());
        }
    }
}

TEST(Declaration, SpecialArgumentsNeverGiveNonFiniteResults) {
    // Every special double is tried as value, density, dose and tank volume. Results may be errors
    // or unknown entries, but no known entry may be non-finite.
    for (double x : testing::SpecialValues()) {
        for (double y : testing::SpecialValues()) {
            for (const Basis& b : {bases::MG_ML, bases::PERCENT_WV, bases::PERCENT_WW, bases::MG_L_PRODUCT}) {
                for (const char* name : {"N_NO3", "N_total", "P2O5", "K2O", "Mg", "Fe"}) {
                    EXPECT_TRUE(std::isfinite(NormalizeDeclaration(b, Known::Of(y), name, x).value));
                }
                Label l = onBasis(b);
                l.DensityGML = Known::Of(y);
                l.NNO3 = l.NTotal = l.P2O5 = l.K2O = l.Mg = l.Fe = Known::Of(x);
                for (const auto& [key, v] : NormalizeLabel(l).amounts) {
                    EXPECT_TRUE(!v.OK || std::isfinite(v.V)) << key;
                }
            }
            // Tank sizes at both extremes push the scaling toward overflow and underflow.
            for (double z : {1e-300, 1.0, 1e300}) {
                for (const auto& [key, v] : LiquidDose({{"NO3", Known::Of(x)}}, y, z).amounts) {
                    EXPECT_TRUE(!v.OK || std::isfinite(v.V)) << key;
                }
                for (const auto& [key, v] : LiquidDose({{"NO3", Known::Of(z)}}, x, y).amounts) {
                    EXPECT_TRUE(!v.OK || std::isfinite(v.V)) << key;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tidewell::domain
