/*
 * Checks the built-in recipe list: its order and every field of each entry, the doses named in
 * both description languages, lookup by id, and the loader that builds the list from the embedded
 * JSON. Compound ids in the rows must exist in the catalogue, and a malformed document ends the
 * program.
 */
#include "domain/recipes.h"

#include <gtest/gtest.h>

#include "domain/catalog.h"

namespace tidewell::domain {
namespace {

// Expected values for one recipe, in the order the list holds them.
struct RecipeCase {
    std::string id, nameEN, nameHR;
    double finalML;
    std::vector<std::pair<std::string, double>> rows;
    double doseML, dosePerL;
};

TEST(Recipes, BuiltInRecipesInFileOrder) {
    const RecipeCase cases[] = {
        {"pps_pro_macro", "PPS-Pro macro (bottle 1)", "PPS-Pro makro (boca 1)", 500,
         {{"KNO3", 33}, {"K2SO4", 29}, {"KH2PO4", 3}, {"MgSO4_7H2O", 20}}, 1, 40},
        {"pps_pro_micro", "PPS-Pro micro (bottle 2, CSM+B)", "PPS-Pro mikro (boca 2, CSM+B)", 500,
         {{"CSM_B", 29}}, 0.5, 40},
        {"ei_liquid", "EI solution (Estimative Index)", "EI otopina (Estimative Index)", 1000,
         {{"KNO3", 60}, {"KH2PO4", 10}}, 5, 75.7},
    };
    const auto& all = Recipes();
    // Adding or removing a recipe changes the count and fails here before any fields are compared.
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        const Recipe& r = all[i];
        const RecipeCase& c = cases[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(r.ID, c.id);
        EXPECT_EQ(r.NameEN, c.nameEN);
        EXPECT_EQ(r.NameHR, c.nameHR);
        EXPECT_EQ(r.FinalML, c.finalML);
        EXPECT_EQ(r.DoseML, c.doseML);
        EXPECT_EQ(r.DosePerL, c.dosePerL);
        ASSERT_EQ(r.Rows.size(), c.rows.size());
        for (size_t j = 0; j < c.rows.size(); ++j) {
            EXPECT_EQ(r.Rows[j].Compound, c.rows[j].first);
            EXPECT_EQ(r.Rows[j].MassG, c.rows[j].second);
            // Each row's compound must resolve in the catalogue.
            EXPECT_TRUE(CompoundByID(r.Rows[j].Compound).second) << r.Rows[j].Compound;
        }
        EXPECT_FALSE(r.DescEN.empty());
        EXPECT_FALSE(r.DescHR.empty());
        EXPECT_FALSE(r.Source.empty());
        EXPECT_EQ(r.Source.find('\n'), std::string::npos);  // a one-line citation
    }
}

TEST(Recipes, DescriptionsGiveTheDosesInBothLanguages) {
    const auto& macro = RecipeByID("pps_pro_macro").first;
    for (const char* dose : {"0.5 mL", "1 mL", "2 mL", "40 L", "50 %"}) EXPECT_NE(macro.DescEN.find(dose), std::string::npos) << dose;
    // The Croatian text writes decimals with a comma.
    for (const char* dose : {"0,5 mL", "1 mL", "2 mL", "40 L", "50 %"}) EXPECT_NE(macro.DescHR.find(dose), std::string::npos) << dose;
    const auto& micro = RecipeByID("pps_pro_micro").first;
    for (const char* dose : {"0.25 mL", "0.5 mL", "1 mL"}) EXPECT_NE(micro.DescEN.find(dose), std::string::npos) << dose;
    for (const char* dose : {"0,25 mL", "0,5 mL", "1 mL"}) EXPECT_NE(micro.DescHR.find(dose), std::string::npos) << dose;
    const auto& ei = RecipeByID("ei_liquid").first;
    for (const char* t : {"5 mL", "75.7 L", "20 US gallons", "25 g"}) EXPECT_NE(ei.DescEN.find(t), std::string::npos) << t;
    for (const char* t : {"5 mL", "75,7 L", "25 g"}) EXPECT_NE(ei.DescHR.find(t), std::string::npos) << t;
    EXPECT_NE(ei.Source.find("Barr"), std::string::npos);
}

// Lookup is case-sensitive and returns a reference into the list itself, which the address
// comparison checks; a missing id gives an empty recipe and false.
TEST(Recipes, LookupByID) {
    auto [ei, found] = RecipeByID("ei_liquid");
    ASSERT_TRUE(found);
    EXPECT_EQ(ei.FinalML, 1000);
    EXPECT_EQ(ei.Rows.size(), 2u);
    EXPECT_EQ(&ei, &Recipes()[2]);
    auto [none, missing] = RecipeByID("EI_LIQUID");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(none.ID.empty() && none.Rows.empty() && none.FinalML == 0);
}

// The loader copies rows without checking their compounds, ignores unknown keys, and leaves
// missing fields empty or zero.
TEST(Recipes, EntriesCopiedAsTheyStand) {
    auto list = internal::ParseRecipes(R"({"recipes": [
        {"id": "r", "final_ml": 250, "rows": [{"compound": "NoSuchSalt", "mass_g": 1.5}], "other": true},
        {"id": "empty"}]})");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Rows[0].Compound, "NoSuchSalt");
    EXPECT_EQ(list[0].Rows[0].MassG, 1.5);
    EXPECT_EQ(list[0].FinalML, 250);
    EXPECT_TRUE(list[1].Rows.empty());
    EXPECT_EQ(list[1].DoseML, 0);
}

// The threadsafe style runs the death in a freshly started child process. Malformed JSON and a
// value of the wrong type both stop the program with a message that starts with the document's
// name.
TEST(RecipesDeathTest, BrokenDocumentStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(internal::ParseRecipes("{\"recipes\": [}"), "^embedded recipes\\.json: .*parse error");
    EXPECT_DEATH(internal::ParseRecipes(R"({"recipes": [{"final_ml": "500"}]})"), "^embedded recipes\\.json: ");
}

}  // namespace
}  // namespace tidewell::domain
