// The solubility table as loaded against the handbook table, interpolation,
// hydrate shares and the bottle check on published and failing stocks.
#include "domain/solubility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "domain/catalog.h"
#include "domain/recipes.h"

namespace tidewell::domain {
namespace {

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) {
        const auto from = cell.find_first_not_of(' ');
        const auto to = cell.find_last_not_of(' ');
        out.push_back(from == std::string::npos ? "" : cell.substr(from, to - from + 1));
    }
    return out;
}

// Every value of the handbook table (the fixture) is the loaded value; a row
// with dashes is a salt the table must not hold.
TEST(Solubility, LoadedTableIsTheHandbookTable) {
    std::ifstream file(std::string(TIDEWELL_FIXTURES) + "/solubility/handbook_table.md");
    ASSERT_TRUE(file);
    const SolubilityTable& t = Solubilities();
    EXPECT_EQ(t.Source, "the common handbook tables of aqueous solubility of inorganic compounds");
    std::string line;
    std::vector<double> temps;
    std::size_t salts = 0, unchecked = 0;
    while (std::getline(file, line)) {
        if (!line.starts_with("| ") || line.starts_with("|---")) continue;
        const auto c = cells(line);
        ASSERT_EQ(c.size(), 7u) << line;
        if (c[0] == "catalogue id") {
            for (std::size_t i = 2; i < 7; ++i) temps.push_back(std::stod(c[i]));
            EXPECT_EQ(t.TemperaturesC, temps);
            continue;
        }
        SCOPED_TRACE(c[0]);
        EXPECT_TRUE(CompoundByID(c[0]).second);
        if (c[1] == "—") {
            ++unchecked;
            EXPECT_FALSE(SolubilityAt(c[0], 20));
            continue;
        }
        ++salts;
        auto row = std::find_if(t.Rows.begin(), t.Rows.end(), [&](const SolubilityRow& r) { return r.CompoundID == c[0]; });
        ASSERT_NE(row, t.Rows.end());
        EXPECT_EQ(row->Basis, c[1]);
        ASSERT_EQ(row->GPer100G.size(), temps.size());
        for (std::size_t i = 0; i < temps.size(); ++i) {
            EXPECT_EQ(row->GPer100G[i], std::stod(c[2 + i])) << temps[i] << " °C";
            EXPECT_EQ(*SolubilityAt(c[0], temps[i]), std::stod(c[2 + i])) << temps[i] << " °C";
        }
    }
    EXPECT_EQ(temps.size(), 5u);
    EXPECT_EQ(salts, 12u);
    EXPECT_EQ(unchecked, 3u);
    EXPECT_EQ(t.Rows.size(), salts);
}

TEST(Solubility, InterpolatesLinearlyAndHoldsAtTheEnds) {
    struct Case {
        const char* id;
        double tempC, want;
    };
    for (const Case& c : {Case{"K2SO4", 4, 7.35 + 0.4 * (9.22 - 7.35)}, Case{"KNO3", 4, 13.3 + 0.4 * 7.6},
                          Case{"KNO3", 22.5, 31.6 + 0.5 * 6.7}, Case{"CaCl2", 27.5, 81.3 + 0.5 * 18.7},
                          Case{"KNO3", -5, 13.3}, Case{"KNO3", 40, 45.8}}) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.tempC));
        EXPECT_NEAR(*SolubilityAt(c.id, c.tempC), c.want, 1e-12);
    }
    EXPECT_FALSE(SolubilityAt("NaCl", 20));
}

TEST(Solubility, HydratesShareFromMolarMasses) {
    EXPECT_NEAR(1 - *AnhydrousShare("MgSO4_7H2O"), 0.512, 0.0005);
    EXPECT_NEAR(1 - *AnhydrousShare("CaCl2_2H2O"), 0.245, 0.0005);
    EXPECT_NEAR(1 - *AnhydrousShare("CaSO4_2H2O"), 0.209, 0.0005);
    EXPECT_EQ(*AnhydrousShare("K2SO4"), 1.0);
    EXPECT_FALSE(AnhydrousShare("Fe_DTPA"));
}

struct BottleCase {
    const char* name;
    std::vector<Ingredient> salts;
    double finalML, tempC;
    std::vector<double> fillPct;  // whole percent as shown, per ingredient
    std::vector<bool> atLimit;
};

TEST(CheckBottle, PublishedAndFailingStocks) {
    const std::vector<BottleCase> cases = {
        {"PPS at room temperature", {{"KNO3", 20.38, 1}, {"KH2PO4", 5.97, 1}, {"K2SO4", 15.74, 1}}, 500, 20,
         {14, 6, 31}, {false, false, false}},
        {"16 g K2SO4 in 250 mL, room", {{"K2SO4", 16, 1}}, 250, 20, {62}, {false}},
        {"16 g K2SO4 in 250 mL, fridge", {{"K2SO4", 16, 1}}, 250, 4, {84}, {false}},
        {"16 g K2SO4 in 200 mL, room", {{"K2SO4", 16, 1}}, 200, 20, {78}, {false}},
        {"16 g K2SO4 in 200 mL, fridge", {{"K2SO4", 16, 1}}, 200, 4, {107}, {true}},
        // 100 g of the heptahydrate: 48.8 g MgSO4, 51.2 g water of crystallisation
        // that joins the solvent: 48.8 g in 251.2 g of water at 4 °C (24.48 g).
        {"heptahydrate in the fridge", {{"MgSO4_7H2O", 100, 1}}, 300, 4, {79}, {false}},
        // The same MgSO4 bought anhydrous weighs 48.8 g and leaves the same water.
        {"the same as anhydrous salt", {{"MgSO4", 48.8, 1}}, 300, 4, {79}, {false}},
        // Half purity halves the salt.
        {"purity counts", {{"K2SO4", 32, 0.5}}, 200, 4, {107}, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = CheckBottle(c.salts, c.finalML, c.tempC);
        ASSERT_EQ(got.size(), c.salts.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].CompoundID, c.salts[i].CompoundID);
            EXPECT_TRUE(got[i].Checked);
            EXPECT_EQ(std::lround(got[i].FillPct), c.fillPct[i]) << got[i].FillPct;
            EXPECT_EQ(got[i].AtLimit, c.atLimit[i]);
        }
    }
}

// The two answers to a full bottle land exactly on the limit: the largest mass
// in the typed volume, and the volume for the typed mass.
TEST(CheckBottle, LargestMassAndNeededVolumeSitOnTheLimit) {
    const std::vector<Ingredient> bottle = {{"K2SO4", 16, 1}, {"KNO3", 10, 1}, {"MgSO4_7H2O", 30, 0.98}};
    for (double temp : {4.0, 20.0}) {
        const auto got = CheckBottle(bottle, 200, temp);
        for (std::size_t i = 0; i < bottle.size(); ++i) {
            SCOPED_TRACE(bottle[i].CompoundID + " at " + std::to_string(temp));
            auto atMax = bottle;
            atMax[i].MassG = got[i].MaxMassG;
            EXPECT_NEAR(CheckBottle(atMax, 200, temp)[i].FillPct, kStockLimitPct, 1e-9);
            EXPECT_NEAR(CheckBottle(bottle, got[i].FinalMLNeeded, temp)[i].FillPct, kStockLimitPct, 1e-9);
        }
    }
    // 16 g K2SO4 in 200 mL at 4 °C: 13.59 g fits, or the same 16 g in 235.5 mL.
    const auto k2so4 = CheckBottle({{"K2SO4", 16, 1}}, 200, 4)[0];
    EXPECT_NEAR(k2so4.MaxMassG, 13.586, 0.001);
    EXPECT_NEAR(k2so4.FinalMLNeeded, 235.53, 0.01);
}

TEST(CheckBottle, ChelatesAreNotCheckedButTakeUpRoom) {
    const auto alone = CheckBottle({{"K2SO4", 16, 1}}, 250, 4)[0].FillPct;
    const auto got = CheckBottle({{"K2SO4", 16, 1}, {"Fe_DTPA", 20, 1}, {"CSM_B", 10, 1}}, 250, 4);
    EXPECT_TRUE(got[0].Checked);
    EXPECT_FALSE(got[1].Checked);
    EXPECT_FALSE(got[2].Checked);
    EXPECT_FALSE(got[1].AtLimit);
    EXPECT_GT(got[0].FillPct, alone);
}

TEST(CheckBottle, SharedPotassiumIsNotedOnEveryPotassiumSalt) {
    struct Case {
        const char* name;
        std::vector<Ingredient> salts;
        std::vector<bool> shared;
    };
    for (const Case& c : {
             Case{"one potassium salt", {{"K2SO4", 10, 1}, {"MgSO4", 10, 1}}, {false, false}},
             Case{"two potassium salts", {{"K2SO4", 10, 1}, {"MgSO4", 10, 1}, {"KNO3", 5, 1}}, {true, false, true}},
             Case{"the same salt twice", {{"KNO3", 10, 1}, {"KNO3", 5, 1}}, {false, false}},
             Case{"a potassium salt with no mass", {{"KNO3", 10, 1}, {"K2SO4", 0, 1}}, {false, false}},
         }) {
        SCOPED_TRACE(c.name);
        const auto got = CheckBottle(c.salts, 500, 20);
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].SharedPotassium, c.shared[i]) << i;
    }
}

// Two rows of one salt, or a salt and its hydrate, fill the bottle together.
TEST(CheckBottle, RowsOfOneBasisCountTogether) {
    const double one = CheckBottle({{"K2SO4", 16, 1}}, 200, 4)[0].FillPct;
    const auto split = CheckBottle({{"K2SO4", 8, 1}, {"K2SO4", 8, 1}}, 200, 4);
    EXPECT_NEAR(split[0].FillPct, one, 1e-9);
    EXPECT_NEAR(split[1].FillPct, one, 1e-9);
    EXPECT_NEAR(split[0].MaxMassG, 13.586 - 8, 0.001);
    const auto mixed = CheckBottle({{"MgSO4", 20, 1}, {"MgSO4_7H2O", 40.98, 1}}, 200, 20);
    const auto whole = CheckBottle({{"MgSO4", 40, 1}}, 200, 20);
    EXPECT_NEAR(mixed[0].FillPct, whole[0].FillPct, 0.05);
    EXPECT_NEAR(mixed[1].FillPct, whole[0].FillPct, 0.05);
}

TEST(CheckBottle, ABottleWithNoWaterLeftIsOverfull) {
    const auto got = CheckBottle({{"K2CO3", 120, 1}}, 100, 20)[0];
    EXPECT_TRUE(std::isinf(got.FillPct));
    EXPECT_TRUE(got.AtLimit);
    EXPECT_GT(got.FinalMLNeeded, 100);
    EXPECT_LT(got.MaxMassG, 120);
}

// No built-in recipe comes near the limit in a bottle kept at room temperature.
TEST(CheckBottle, EveryBuiltInRecipeStaysBelowTheLimitAtRoomTemperature) {
    ASSERT_FALSE(Recipes().empty());
    for (const Recipe& r : Recipes()) {
        std::vector<Ingredient> salts;
        for (const auto& row : r.Rows) salts.push_back({row.Compound, row.MassG, 1});
        for (const auto& c : CheckBottle(salts, r.FinalML, 20)) {
            SCOPED_TRACE(r.ID + " " + c.CompoundID);
            EXPECT_FALSE(c.AtLimit) << c.FillPct;
        }
    }
}

}  // namespace
}  // namespace tidewell::domain
