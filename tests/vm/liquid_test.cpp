/*
 * Tests the liquid fertiliser model, which turns label texts on a chosen basis, plus a dose in mL,
 * into the mg/L that each dose adds to a tank. Compute reads the texts and checks them in a fixed
 * order. It returns either an error with empty results or a map of seven nutrients, each known or
 * unknown. ToProduct and Load convert between the texts and a stored product, and hostile texts
 * are run through every entry.
 */
#include "vm/liquid.h"

#include <gtest/gtest.h>

#include <functional>

#include "vm/hostile.h"

namespace tidewell::vm {
namespace {

namespace codes = domain::codes;
using domain::Known;

// Looks up one nutrient and records a failure if it is missing or unknown. A missing one returns
// -1, so the caller's own comparison fails too.
double known(const LiquidView& v, const std::string& n) {
    auto it = v.MgL.find(n);
    EXPECT_NE(it, v.MgL.end()) << n;
    if (it == v.MgL.end()) return -1;
    EXPECT_TRUE(it->second.OK) << n;
    return it->second.V;
}

TEST(LiquidVM, NewModelDeclaresNothing) {
    LiquidVM m = NewLiquidVM();
    EXPECT_EQ(m.Basis, "percent_wv");
    EXPECT_EQ(m.DoseText, "1");
    // With nothing declared there is no error, and each of the seven entries is Unknown. P and
    // total N are left out of the five-name Unknown list, and Partial flags the gap.
    LiquidView v = m.Compute(100);
    ASSERT_FALSE(v.Err) << v.Err->Text();
    EXPECT_EQ(v.MgL.size(), 7u);
    for (const auto& [n, k] : v.MgL) EXPECT_EQ(k, Known::Unknown()) << n;
    EXPECT_EQ(v.Unknown, (std::vector<domain::Nutrient>{"NO3", "PO4_eq", "K", "Mg", "Fe"}));
    EXPECT_TRUE(v.Partial);
}

TEST(LiquidVM, WhatADoseAddsToTheTank) {
    LiquidVM m = NewLiquidVM();
    m.NNO3 = "1";
    m.P2O5 = "1,0";
    m.K2O = " 1 ";
    m.Mg = "1";
    m.Fe = "0";
    m.DoseText = "1";
    // On this basis 1 % w/v is 10 mg per mL of product, so 1 mL in 1 L gives 10 mg/L of Mg. The N,
    // P2O5 and K2O figures are those 10 mg/L expressed as NO3, PO4, P and K.
    LiquidView v = m.Compute(1);
    ASSERT_FALSE(v.Err) << v.Err->Text();
    EXPECT_NEAR(known(v, "NO3"), 44.27, 0.005);
    EXPECT_NEAR(known(v, "PO4_eq"), 13.38, 0.005);
    EXPECT_NEAR(known(v, "P"), 4.364, 0.0005);
    EXPECT_NEAR(known(v, "K"), 8.301, 0.0005);
    EXPECT_EQ(known(v, "Mg"), 10);
    EXPECT_EQ(known(v, "Fe"), 0);  // a declared zero is known
    // Total N was left blank, so it stays unknown without making the result partial.
    EXPECT_FALSE(v.MgL.at("NO3_eq_total_N").OK);
    EXPECT_TRUE(v.Unknown.empty());  // total N does not count
    EXPECT_FALSE(v.Partial);

    m.DoseText = "5";
    // Five times the dose in a hundred times the tank gives 44.27 × 5 / 100 ≈ 2.213 mg/L.
    EXPECT_NEAR(known(m.Compute(100), "NO3"), 2.213, 0.0005);
}

TEST(LiquidVM, PartlyDeclaredLabel) {
    LiquidVM m = NewLiquidVM();
    // On this basis values are mg per litre of product. 500 mg/L × 2 mL = 1 mg of Fe, which spread
    // over 10 L gives 0.1 mg/L.
    m.Basis = "mg_l_product";
    m.NTotal = "2000";
    m.Fe = "500";
    m.DoseText = "2";
    LiquidView v = m.Compute(10);
    ASSERT_FALSE(v.Err);
    EXPECT_NEAR(known(v, "Fe"), 0.1, 1e-12);
    // Declaring only total N yields the total-N figure, while NO3 itself stays unknown and is
    // counted in the Unknown list.
    EXPECT_GT(known(v, "NO3_eq_total_N"), 0);
    EXPECT_FALSE(v.MgL.at("NO3").OK);
    EXPECT_EQ(v.Unknown, (std::vector<domain::Nutrient>{"NO3", "PO4_eq", "K", "Mg"}));
    EXPECT_TRUE(v.Partial);
}

TEST(LiquidVM, ErrorsComeInTheirOrder) {
    struct Case {
        std::string name;
        std::function<void(LiquidVM&)> edit;
        double tankL;
        domain::Code code;
        std::string field;
    };
    // Each case starts from a model with N_NO3 set to 1 and makes one or two edits. Together they
    // fix the order: density text first, then declaration texts, where a parse fault on any entry
    // beats a refused value on an earlier one. Next come the basis and density requirement, then
    // the dose, and the tank volume last.
    const Case cases[] = {
        {"blank dose", [](LiquidVM& m) { m.DoseText = ""; }, 100, codes::INVALID_NUMBER, "dose_ml"},
        {"declaration before dose",
         [](LiquidVM& m) { m.DoseText = ""; m.NNO3 = "x"; }, 100, codes::INVALID_NUMBER, "n_no3"},
        {"negative declaration", [](LiquidVM& m) { m.NNO3 = "-1"; }, 100, codes::INVALID_MASS,
         "N_NO3"},
        {"ambiguous P2O5", [](LiquidVM& m) { m.P2O5 = "1,2,3"; }, 100, codes::AMBIGUOUS_NUMBER,
         "p2o5"},
        {"density read first",
         [](LiquidVM& m) { m.DensityText = "dense"; m.NNO3 = "x"; }, 100, codes::INVALID_NUMBER,
         "density"},
        {"parse faults before refused values",
         [](LiquidVM& m) { m.NNO3 = "-1"; m.Fe = "1.2.3"; }, 100, codes::AMBIGUOUS_NUMBER, "fe"},
        {"mass fraction without density",
         [](LiquidVM& m) { m.Basis = "percent_ww"; m.K2O = "2"; }, 100, codes::DENSITY_REQUIRED,
         "density"},
        {"unknown basis", [](LiquidVM& m) { m.Basis = ""; m.Mg = "1"; }, 100,
         codes::INVALID_NUMBER, "basis"},
        {"label faults before dose",
         [](LiquidVM& m) { m.Basis = "percent_ww"; m.Mg = "1"; m.DoseText = "x"; }, 100,
         codes::DENSITY_REQUIRED, "density"},
        {"negative dose", [](LiquidVM& m) { m.DoseText = "-1"; }, 100, codes::INVALID_DOSE,
         "dose_ml"},
        {"dose before tank", [](LiquidVM& m) { m.DoseText = "-1"; }, 0, codes::INVALID_DOSE,
         "dose_ml"},
        {"tank 0", [](LiquidVM&) {}, 0, codes::INVALID_VOLUME, "tank_l"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiquidVM m = NewLiquidVM();
        m.NNO3 = "1";
        c.edit(m);
        LiquidView v = m.Compute(c.tankL);
        ASSERT_TRUE(v.Err);
        EXPECT_EQ(v.Err->Code, c.code);
        // Field names differ by stage: parse errors name the entry, such as n_no3, while a refused
        // negative declaration names N_NO3.
        EXPECT_EQ(v.Err->Field, c.field);
        // A failed Compute returns no partial results: the map and the Unknown list are empty and
        // Partial is false.
        EXPECT_TRUE(v.MgL.empty());
        EXPECT_TRUE(v.Unknown.empty());
        EXPECT_FALSE(v.Partial);
    }
}

TEST(LiquidVM, MassFractionNeedsDensityOnlyForDeclaredValues) {
    LiquidVM m = NewLiquidVM();
    m.Basis = "percent_ww";
    // With nothing declared, a mass-fraction basis needs no density.
    EXPECT_FALSE(m.Compute(100).Err);
    m.Mg = "1";
    m.DensityText = "1,2";
    // 1 % w/w of a product at 1.2 g/mL is 12 mg per mL, so the default 1 mL dose into 1 L gives 12
    // mg/L.
    LiquidView v = m.Compute(1);
    ASSERT_FALSE(v.Err);
    EXPECT_NEAR(known(v, "Mg"), 12, 1e-12);
}

TEST(LiquidVM, ToProductKeepsDeclaredValuesAndLeavesTheRestAbsent) {
    LiquidVM m = NewLiquidVM();
    m.Name = "  Green drops ";
    m.Basis = "mg_ml";
    m.NNO3 = "12,5";
    m.K2O = "-3";  // stored as typed; the calculation refuses it later
    m.Fe = "0";
    // The name is trimmed and declared texts are stored as numbers, even negative ones, while
    // blank texts stay absent rather than zero.
    ProductResult p = m.ToProduct();
    ASSERT_FALSE(p.err);
    EXPECT_EQ(p.product, (settings::LiquidProduct{"Green drops", "mg_ml", std::nullopt, 12.5,
                                                  std::nullopt, std::nullopt, -3, std::nullopt,
                                                  0}));

    m.Mg = "x";
    // One malformed entry makes the whole conversion fail, naming that entry and leaving an empty
    // product.
    p = m.ToProduct();
    ASSERT_TRUE(p.err);
    EXPECT_EQ(p.err->Code, codes::INVALID_NUMBER);
    EXPECT_EQ(p.err->Field, "mg");
    EXPECT_EQ(p.product, settings::LiquidProduct{});
}

TEST(LiquidVM, LoadWritesNumbersInTheLanguage) {
    settings::LiquidProduct p{"Iron", "percent_ww", 1.25, std::nullopt, std::nullopt, 3, 12.5,
                              1.23456789, 0.05};
    LiquidVM m = NewLiquidVM();
    m.DoseText = "2,5";
    m.NTotal = "old";
    // Loading replaces every label text, clearing those the product lacks. It writes decimals with
    // the language's separator and at most six decimals, and it leaves the dose as typed.
    m.Load(p, "hr-HR");
    EXPECT_EQ(m.Name, "Iron");
    EXPECT_EQ(m.Basis, "percent_ww");
    EXPECT_EQ(m.DensityText, "1,25");
    EXPECT_EQ(m.NNO3, "");
    EXPECT_EQ(m.NTotal, "");
    EXPECT_EQ(m.P2O5, "3");
    EXPECT_EQ(m.K2O, "12,5");
    EXPECT_EQ(m.Mg, "1,234568");
    EXPECT_EQ(m.Fe, "0,05");
    EXPECT_EQ(m.DoseText, "2,5");

    m.Load(p, "en-GB");
    EXPECT_EQ(m.K2O, "12.5");
    EXPECT_EQ(m.Fe, "0.05");
    // What was loaded reads back as the same product.
    ProductResult back = m.ToProduct();
    ASSERT_FALSE(back.err);
    EXPECT_EQ(back.product.Fe, 0.05);
    EXPECT_EQ(back.product.DensityGML, 1.25);
}

TEST(TextOf, SixDecimalsAtMostWithoutTrailingZeros) {
    const std::tuple<std::optional<double>, std::string, std::string> cases[] = {
        {std::nullopt, "en-GB", ""}, {12.5, "en-GB", "12.5"}, {12.5, "hr-HR", "12,5"},
        {3, "hr-HR", "3"},           {100, "en-GB", "100"},   {0, "en-GB", "0"},
        {1e-7, "en-GB", "0"},        {-0.5, "hr-HR", "-0,5"}, {2.0000004, "en-GB", "2"},
        {0.1234565, "en-GB", "0.123456"},
    };
    // Values are rounded to six decimals and trailing zeros are dropped, so 1e-7 becomes 0 and
    // 2.0000004 becomes 2; an absent value becomes empty text.
    for (const auto& [v, lang, want] : cases) EXPECT_EQ(textOf(v, lang), want);
}

TEST(PtrOf, UnknownIsAbsent) {
    EXPECT_EQ(ptrOf(Known::Unknown()), std::nullopt);
    // A known zero stays a present 0, unlike Unknown.
    EXPECT_EQ(ptrOf(Known::Of(0)), 0.0);
    EXPECT_EQ(ptrOf(Known::Of(-2.5)), -2.5);
}

TEST(LiquidVM, HostileTextsInEveryField) {
    struct Field {
        // A captureless lambda converts to this function pointer, which returns the entry text to
        // overwrite.
        std::string* (*slot)(LiquidVM&);
        std::string field;
        bool blankIsFine;
    };
    const Field fields[] = {
        {[](LiquidVM& m) { return &m.DensityText; }, "density", true},
        {[](LiquidVM& m) { return &m.NNO3; }, "n_no3", true},
        {[](LiquidVM& m) { return &m.NTotal; }, "n_total", true},
        {[](LiquidVM& m) { return &m.P2O5; }, "p2o5", true},
        {[](LiquidVM& m) { return &m.K2O; }, "k2o", true},
        {[](LiquidVM& m) { return &m.Mg; }, "mg", true},
        {[](LiquidVM& m) { return &m.Fe; }, "fe", true},
        {[](LiquidVM& m) { return &m.DoseText; }, "dose_ml", false},
    };
    for (const auto& h : testing::HostileTexts()) {
        for (const auto& f : fields) {
            SCOPED_TRACE(h.name + " in " + f.field);
            LiquidVM m = NewLiquidVM();
            *f.slot(m) = h.text;
            LiquidView v = m.Compute(100);
            // The density and every label entry may be blank. A blank dose is INVALID_NUMBER on
            // dose_ml, and any other hostile text gives the reader's code on the entry it was put
            // in.
            if (h.blank && f.blankIsFine) {
                EXPECT_FALSE(v.Err);
                continue;
            }
            ASSERT_TRUE(v.Err);
            EXPECT_EQ(v.Err->Code, h.blank ? codes::INVALID_NUMBER : h.code);
            EXPECT_EQ(v.Err->Field, f.field);
        }
        LiquidVM m = NewLiquidVM();
        // Any hostile text used as the basis, with an iron value declared, is refused on basis as
        // INVALID_NUMBER.
        m.Basis = h.text;
        m.Fe = "1";
        LiquidView v = m.Compute(100);
        ASSERT_TRUE(v.Err);
        EXPECT_EQ(v.Err->Code, codes::INVALID_NUMBER);
        EXPECT_EQ(v.Err->Field, "basis");
    }
}

}  // namespace
}  // namespace tidewell::vm
