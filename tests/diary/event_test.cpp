// A dose from the calculators in the diary's terms.
#include "diary/event.h"

#include <gtest/gtest.h>

#include "domain/hardness.h"

namespace tidewell::diary {
namespace {

TEST(DoseValues, KeepsTheFollowedNutrientsAndAddsTheHardnessOfCalciumAndMagnesium) {
    const domain::Amounts amounts = {{"NO3", 1.5}, {"K", 0.9}, {"SO4", 2}, {"Ca", 3}, {"Mg", 1},
                                     {"Cl", 4},    {"KH", 0.2}, {"Mn", 0}, {"PO4", 0}};
    const Values v = DoseValues(amounts);
    EXPECT_EQ(v.size(), 6u);  // NO3, K, Ca, Mg, KH and GH; a zero adds nothing
    EXPECT_EQ(v.at("NO3"), 1.5);
    EXPECT_EQ(v.at("KH"), 0.2);
    EXPECT_EQ(v.at("GH"), domain::GH(3, 1).dGH);
    EXPECT_NEAR(v.at("GH"), 3 / 7.147 + 1 / 4.336, 1e-3);
    EXPECT_FALSE(v.count("SO4"));
    EXPECT_TRUE(DoseValues({{"NO3", 2}}).count("GH") == 0);
}

}  // namespace
}  // namespace tidewell::diary
