/*
 * Checks the built-in compound catalogue and chemistry constants, and the parsers that build them
 * from JSON text. Compounds() and Consts() return shared tables that are loaded once, and
 * CompoundByID finds an entry by its exact ID. Each non-label compound gets its molar mass and
 * nutrient fractions from its atoms and the atomic masses in the constants. Label compounds keep
 * the fractions they declare. The Loading tests pass small documents to internal::ParseConstants
 * and internal::ParseCompounds so the results come out in round numbers. The death tests show that
 * malformed input or an unknown element ends the process with a message.
 */
#include "domain/catalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace tidewell::domain {
namespace {

using ::testing::ElementsAre;
using ::testing::Key;

// One expected catalogue row: the compound ID, its molar mass in g/mol and the nutrient fractions
// it must carry.
struct DerivedCase {
    std::string id;
    double molarMass;
    Amounts fractions;  // to three places; exactly these nutrients
};

// Molar masses and fractions as the chemistry tables give them.
TEST(Compounds, FractionsDerivedFromFormulas) {
    // Hydrates such as MgSO4_7H2O have fractions that add up to less than 1, because the water
    // counts in the molar mass but carries no nutrient. KHCO3 and K2CO3 list a KH fraction beside
    // K.
    const DerivedCase cases[] = {
        {"KNO3", 101.103, {{"NO3", 0.613}, {"K", 0.387}}},
        {"KH2PO4", 136.086, {{"PO4", 0.698}, {"K", 0.287}}},
        {"K2SO4", 174.259, {{"K", 0.449}, {"SO4", 0.551}}},
        {"KCl", 74.551, {{"K", 0.524}, {"Cl", 0.476}}},
        {"MgSO4", 120.368, {{"Mg", 0.202}, {"SO4", 0.798}}},
        {"MgSO4_7H2O", 246.475, {{"Mg", 0.099}, {"SO4", 0.390}}},
        {"CaCl2", 110.984, {{"Ca", 0.361}, {"Cl", 0.639}}},
        {"CaCl2_2H2O", 147.015, {{"Ca", 0.273}, {"Cl", 0.482}}},
        {"KHCO3", 100.115, {{"K", 0.391}, {"KH", 0.028}}},
        {"K2CO3", 138.206, {{"K", 0.566}, {"KH", 0.041}}},
        {"CaSO4", 136.141, {{"Ca", 0.294}, {"SO4", 0.706}}},
        {"CaSO4_2H2O", 172.171, {{"Ca", 0.233}, {"SO4", 0.558}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto [compound, found] = CompoundByID(c.id);
        ASSERT_TRUE(found);
        // Compounds derived from formulas are not labels; only label entries skip derivation.
        EXPECT_FALSE(compound.Label);
        EXPECT_NEAR(compound.MolarMass, c.molarMass, 5e-4);
        // The size check plus one count per key makes the fraction set exact, so an extra nutrient
        // in the catalogue fails here.
        ASSERT_EQ(compound.Fractions.size(), c.fractions.size());
        for (const auto& [nutrient, fraction] : c.fractions) {
            ASSERT_EQ(compound.Fractions.count(nutrient), 1u) << nutrient;
            EXPECT_NEAR(compound.Fractions.at(nutrient), fraction, 5e-4) << nutrient;
        }
    }
}

TEST(Compounds, CarbonateHardnessPerGramIn100Litres) {
    // 1 g of KHCO3 in 100 L is 10 mg/L and raises KH by about 0.28 dKH.
    auto [khco3, found] = CompoundByID("KHCO3");
    ASSERT_TRUE(found);
    // A fraction is per mg of compound, so 10 mg/L times about 0.02801 gives the 0.2801 dKH rise.
    // KHCO3 adds no Ca and KNO3 adds no KH.
    EXPECT_NEAR(khco3.Fractions.at("KH") * 10, 0.2801, 1e-4);
    EXPECT_EQ(khco3.Fractions.count("Ca"), 0u);
    EXPECT_EQ(CompoundByID("KNO3").first.Fractions.count("KH"), 0u);
}

TEST(Compounds, LabelCompoundsKeepTheirDeclaredFractions) {
    auto [csm, found] = CompoundByID("CSM_B");
    ASSERT_TRUE(found);
    EXPECT_TRUE(csm.Label);
    // Label compounds report a molar mass of 0 and keep their declared fractions unchanged, which
    // is why exact equality is used instead of a tolerance.
    EXPECT_EQ(csm.MolarMass, 0);
    EXPECT_EQ(csm.Formula, "CSM+B");
    const Amounts expected = {{"Fe", 0.0653}, {"Mn", 0.0187}, {"B", 0.0118}, {"Zn", 0.0037},
                              {"Cu", 0.0009}, {"Mo", 0.0005}, {"Mg", 0.014}};
    EXPECT_EQ(csm.Fractions, expected);
    EXPECT_EQ(CompoundByID("Fe_DTPA").first.Fractions, (Amounts{{"Fe", 0.11}}));
    EXPECT_EQ(CompoundByID("Fe_EDTA").first.Fractions, (Amounts{{"Fe", 0.13}}));
}

TEST(Compounds, CatalogueOrderAndNames) {
    std::vector<std::string> ids;
    // Compounds() keeps its declared order, with the three label products after all the salts
    // derived from formulas.
    for (const auto& c : Compounds()) ids.push_back(c.ID);
    EXPECT_THAT(ids, ElementsAre("KNO3", "KH2PO4", "K2SO4", "KCl", "MgSO4", "MgSO4_7H2O", "CaCl2",
                                 "CaCl2_2H2O", "KHCO3", "K2CO3", "CaSO4", "CaSO4_2H2O", "Fe_DTPA",
                                 "Fe_EDTA", "CSM_B"));
    const auto& gypsum = CompoundByID("CaSO4_2H2O").first;
    EXPECT_EQ(gypsum.Formula, "CaSO4\u00B72H2O");
    EXPECT_EQ(gypsum.NameEN, "Calcium sulfate dihydrate (gypsum)");
    EXPECT_EQ(gypsum.NameHR, "Kalcijev sulfat dihidrat (gips)");
    EXPECT_EQ(CompoundByID("Fe_DTPA").first.NameHR, "\u017Deljezni kelat (11 % Fe)");
}

TEST(Compounds, LookupIsExactAndCaseSensitive) {
    for (const char* id : {"kno3", "KNO3 ", "", "Unknown"}) {
        auto [c, found] = CompoundByID(id);
        EXPECT_FALSE(found) << id;
        // A miss returns a default-built compound with empty fields and zero molar mass, so
        // callers must check the flag and not the entry.
        EXPECT_TRUE(c.ID.empty() && c.Formula.empty() && c.Fractions.empty() && c.MolarMass == 0);
    }
}

TEST(Compounds, LoadedOnceAndShared) {
    // Both tables are built once and returned by reference. The entry from CompoundByID is the
    // same object as Compounds()[3], not a copy.
    EXPECT_EQ(&Compounds(), &Compounds());
    EXPECT_EQ(&CompoundByID("KCl").first, &Compounds()[3]);
    EXPECT_EQ(&Consts(), &Consts());
}

TEST(Constants, ValuesOfTheBuiltInTable) {
    const Constants& k = Consts();
    EXPECT_EQ(k.Version, "CHEM_V1_2026_11");
    const std::map<std::string, double> atomic = {
        {"H", 1.00794}, {"C", 12.0107}, {"N", 14.0067}, {"O", 15.9994}, {"K", 39.0983}, {"P", 30.973762},
        {"S", 32.065},  {"Mg", 24.305}, {"Ca", 40.078}, {"Cl", 35.453}, {"Fe", 55.845}};
    // Exact equality holds because these values are read from the table, not computed.
    EXPECT_EQ(k.AtomicMass, atomic);
    EXPECT_EQ(k.LitersPerUSGal, 3.785411784);
    EXPECT_EQ(k.LitersPerImpGal, 4.54609);
    EXPECT_EQ(k.MgCaCO3PerDH, 17.848);
    EXPECT_EQ(k.CO2.ID, "LEGACY_KH_PH_3_V1");
    EXPECT_EQ(k.CO2.Coefficient, 3);
    EXPECT_EQ(k.CO2.PHMin, 4);
    EXPECT_EQ(k.CO2.PHMax, 10);
    EXPECT_EQ(k.CO2.KHMax, 40);
}

TEST(Constants, SmallFormulaMolarMasses) {
    EXPECT_NEAR(mmCaCO3(), 100.0869, 1e-4);
    EXPECT_NEAR(mmNO3(), 62.0049, 1e-4);
    EXPECT_NEAR(mmPO4(), 94.9714, 1e-4);
    EXPECT_NEAR(mmP2O5(), 141.9445, 1e-4);
    EXPECT_NEAR(mmK2O(), 94.196, 1e-4);
    EXPECT_EQ(am("Fe"), 55.845);
    // molarMass sums atomic mass times count over the atoms in any order, so it matches the CaCO3
    // helper to within rounding.
    EXPECT_NEAR(molarMass({{"O", 3}, {"Ca", 1}, {"C", 1}}), mmCaCO3(), 1e-12);
}

TEST(Nutrients, DisplayOrderAndUnits) {
    EXPECT_THAT(NutrientOrder(), ElementsAre("NO3", "PO4", "K", "SO4", "Mg", "Ca", "Cl", "Fe", "Mn", "Zn",
                                             "Cu", "B", "Mo", "KH"));
    // KH is the only key shown in dKH. Every other key reads as mg/L, even one outside the display
    // order such as PO4_eq.
    EXPECT_EQ(UnitOf("KH"), "dKH");
    EXPECT_EQ(UnitOf("NO3"), "mg/L");
    EXPECT_EQ(UnitOf("PO4_eq"), "mg/L");
}

// Every nutrient of the catalogue can be listed.
TEST(Nutrients, OrderCoversTheCatalogue) {
    // Every fraction key must appear in NutrientOrder and be positive, so a nutrient added to a
    // compound also needs a place in that order.
    for (const auto& c : Compounds()) {
        for (const auto& [nutrient, fraction] : c.Fractions) {
            EXPECT_THAT(NutrientOrder(), ::testing::Contains(nutrient)) << c.ID;
            EXPECT_GT(fraction, 0) << c.ID << " " << nutrient;
        }
    }
}

// Only the members the tests need are given. Unknown members such as "note" are ignored, and
// absent ones read as 0.
const char* kConstants = R"({"version": "T", "atomic_mass_g_mol": {"K": 39, "C": 12, "O": 16, "H": 1, "Ca": 40},
    "mg_CaCO3_per_dH": 20, "note": "ignored"})";

TEST(Loading, CompoundsDerivedAgainstInjectedConstants) {
    Constants k = internal::ParseConstants(kConstants);
    EXPECT_EQ(k.Version, "T");
    EXPECT_EQ(k.LitersPerUSGal, 0);  // absent members read as 0
    EXPECT_EQ(k.CO2.Coefficient, 0);
    // With these masses X weighs 39 + 1 + 12 + 48 = 100, so its K fraction is 39 ÷ 100 = 0.39. Its
    // kh_meq produces a KH fraction, and the unknown member "extra" is skipped.
    auto list = internal::ParseCompounds(R"({"compounds": [
        {"id": "X", "formula": "KHCO3", "atoms": {"K": 1, "H": 1, "C": 1, "O": 3},
         "nutrient_groups": {"K": {"atoms": {"K": 1}, "count": 1}}, "kh_meq": 2, "extra": [1, 2]},
        {"id": "L", "atoms": {"Unobtainium": 1}, "label_fractions": {"Fe": 0.5}},
        {"id": "Z", "atoms": {"K": 2, "O": 1}, "nutrient_groups": {"K": {"atoms": {"K": 1}, "count": 2}}}
    ]})", k);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].MolarMass, 100);
    EXPECT_DOUBLE_EQ(list[0].Fractions.at("K"), 0.39);
    // (0.5 × 100) × (2 ÷ 100) ÷ 20
    EXPECT_DOUBLE_EQ(list[0].Fractions.at("KH"), 0.05);
    // A label compound computes nothing, so its atoms are never looked up.
    EXPECT_TRUE(list[1].Label);
    EXPECT_EQ(list[1].MolarMass, 0);
    EXPECT_EQ(list[1].Fractions, (Amounts{{"Fe", 0.5}}));
    // Z's K group counts two atoms, giving 2 × 39 ÷ (78 + 16) = 78/94. Without kh_meq no KH key is
    // made.
    EXPECT_DOUBLE_EQ(list[2].Fractions.at("K"), 78.0 / 94.0);
    EXPECT_EQ(list[2].Fractions.count("KH"), 0u);
}

class LoadingDeathTest : public ::testing::Test {
protected:
    // The threadsafe death-test style re-runs the test binary in the child process instead of
    // forking the current state.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(LoadingDeathTest, BrokenConstantsStopTheProgram) {
    // Each failure ends the process with a message that names the embedded source. Truncated JSON,
    // a root that is not an object and a member of the wrong type all stop loading.
    EXPECT_DEATH(internal::ParseConstants("{\"version\": "), "^embedded chemistry_constants\\.json: .*parse error");
    EXPECT_DEATH(internal::ParseConstants("[]"), "^embedded chemistry_constants\\.json: ");
    EXPECT_DEATH(internal::ParseConstants(R"({"version": 5})"), "^embedded chemistry_constants\\.json: .*type");
}

TEST_F(LoadingDeathTest, BrokenCompoundsStopTheProgram) {
    Constants k = internal::ParseConstants(kConstants);
    EXPECT_DEATH(internal::ParseCompounds("{\"compounds\": [", k), "^embedded compounds\\.json: .*parse error");
    EXPECT_DEATH(internal::ParseCompounds(R"({"compounds": {"id": "X"}})", k), "^embedded compounds\\.json: ");
    // An element missing from the atomic-mass table is fatal wherever it appears: in a compound's
    // atoms, in a nutrient group's atoms or in a direct molarMass call.
    EXPECT_DEATH(internal::ParseCompounds(R"({"compounds": [{"id": "X", "atoms": {"Xe": 1}}]})", k),
                 "^unknown element Xe");
    EXPECT_DEATH(internal::ParseCompounds(
                     R"({"compounds": [{"id": "X", "atoms": {"K": 1},
                         "nutrient_groups": {"K": {"atoms": {"Kr": 1}, "count": 1}}}]})",
                     k),
                 "^unknown element Kr");
    EXPECT_DEATH(molarMass({{"Uuo", 1}}), "^unknown element Uuo");
}

}  // namespace
}  // namespace tidewell::domain
