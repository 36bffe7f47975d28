// A dose from the calculators in the diary's terms, and an event's values.
#include "diary/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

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

// An event's values read as a map of them would: in name order whatever the
// order they came in, one value per name (the first), absent names absent.
TEST(EventValues, BehaveAsAMapOfNameToValue) {
    Values v = {{"PO4", 1}, {"K", 2}, {"NO3", 3}, {"K", 9}};
    v.emplace("Ca", 4);
    v["Fe"] = 0.1;
    EXPECT_FALSE(v.emplace("NO3", 7).second);
    std::vector<std::string> names;
    for (const auto& [name, value] : v) names.push_back(name);
    EXPECT_THAT(names, ::testing::ElementsAre("Ca", "Fe", "K", "NO3", "PO4"));
    EXPECT_EQ(v.at("K"), 2);
    EXPECT_EQ(v.at("NO3"), 3);
    EXPECT_TRUE(v.find("GH") == v.end());
    EXPECT_THROW((void)v.at("GH"), std::out_of_range);
    EXPECT_EQ(v.erase("Ca"), 1u);
    EXPECT_EQ(v.erase("Ca"), 0u);
    v.insert_or_assign("K", 5);
    EXPECT_EQ(v, (Values{{"Fe", 0.1}, {"K", 5}, {"NO3", 3}, {"PO4", 1}}));
    EXPECT_NE(v, (Values{{"Fe", 0.1}, {"K", 5}, {"NO3", 3}}));
}

}  // namespace
}  // namespace tidewell::diary
