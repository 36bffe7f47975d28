/*
 * Checks the text helpers of the recommendation screens: compound labels in each language,
 * nutrient amount rows in their display order and number format, and the recommended-values card
 * built from a list of nutrient keys through the app fixture's services.
 */
#include "ui/recommend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "nutrients_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using testing::AppTest;

// Joins each row's name, value and unit with single spaces, so a whole table compares as one list
// of strings, e.g. "NO3 12.35 mg/L".
std::vector<std::string> shown(const std::vector<AmountRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.Name + " " + r.Value + " " + r.Unit);
    return out;
}

TEST(CompoundLabel, WritesTheFormulaWithPlusAndTheNameOfTheLanguage) {
    auto [salt, found] = domain::CompoundByID("MgSO4_7H2O");
    ASSERT_TRUE(found);
    EXPECT_EQ(CompoundLabel("en-GB", salt), "MgSO4+7H2O - Magnesium sulfate heptahydrate");
    EXPECT_EQ(CompoundLabel("hr-HR", salt), "MgSO4+7H2O - Magnezijev sulfat heptahidrat");
    EXPECT_EQ(CompoundLabel("de-DE", domain::CompoundByID("CSM_B").first), "CSM+B - Trace element mix");
}

TEST(AmountRows, FollowTheDisplayOrderWithKHOnlyInTankTablesAndSignsOnlyOnShownGains) {
    // Given out of order on purpose, the rows must come back as NO3, K, Mg, Fe, KH. Here 12.345
    // shows as 12.35, 0.00001 shows as the bound "< 0.0001", and KH keeps its dKH unit whatever
    // unit is asked for.
    const domain::Amounts amounts = {{"KH", 0.25}, {"K", 0.00001}, {"NO3", 12.345}, {"Fe", 0}, {"Mg", -0.5}};
    EXPECT_THAT(shown(AmountRows(amounts, "mg/L", false, "en-GB")),
                ElementsAre("NO3 12.35 mg/L", "K < 0.0001 mg/L", "Mg -0.500 mg/L", "Fe 0 mg/L", "KH 0.250 dKH"));
    // Signed: a gain gets "+", a bound, a zero or a loss does not.
    EXPECT_THAT(shown(AmountRows(amounts, "mg/L", true, "hr-HR")),
                ElementsAre("NO3 +12,35 mg/L", "K < 0,0001 mg/L", "Mg -0,500 mg/L", "Fe 0 mg/L", "KH +0,250 dKH"));
    // A stock holds no hardness.
    EXPECT_THAT(shown(AmountRows(amounts, "mg/mL", false, "en-GB")),
                ElementsAre("NO3 12.35 mg/mL", "K < 0.0001 mg/mL", "Mg -0.500 mg/mL", "Fe 0 mg/mL"));
}

TEST_F(AppTest, TheRecommendedValuesCardKeepsItsOwnOrderAndNamesTotalNitrogen) {
    Start();
    // None of these keys has a recommended value, so no card is made at all.
    EXPECT_EQ(RecCard(app->Services(), {"Mn", "KH", "B"}), nullptr);
    // Asked for as N_total, Cl, NO3, Zn, the card lists NO3, Cl, N total; Zn has no entry and
    // drops out.
    auto card = RecCard(app->Services(), {"N_total", "Cl", "NO3", "Zn"});
    ASSERT_TRUE(card);
    EXPECT_THAT(testing::Lines(card),
                ElementsAre("Recommended values", "NO3 - 10–20 mg/L",
                            "Include nitrate from the source water and from feeding.", "Cl - no universal target",
                            "Chloride is not the same as free chlorine.", "N total - no separate general target",
                            "Not the same as NO3; do not add them up directly."));
    auto heads = toolkit::Driver::FindAll<toolkit::Label>(card);
    EXPECT_TRUE(heads.at(0)->Style().Bold);
    EXPECT_TRUE(heads.at(1)->Style().Italic);
    EXPECT_EQ(heads.at(1)->GetWrapping(), toolkit::Wrapping::Word);
}

}  // namespace
}  // namespace tidewell::ui
