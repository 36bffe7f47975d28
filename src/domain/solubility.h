// Solubility of the catalogue's salts in water and the stock-bottle check:
// how close each salt of a bottle comes to crystallising at the temperature
// the bottle is kept at.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/dose.h"

namespace tidewell::domain {

// One salt of the table: grams of its anhydrous basis that saturate 100 g of
// water at each of the table's temperatures.
struct SolubilityRow {
    std::string CompoundID;      // compound of the catalogue
    std::string Basis;           // compound ID of the anhydrous salt (itself unless a hydrate)
    std::vector<double> GPer100G;  // one value per table temperature
};

struct SolubilityTable {
    std::string Source;
    std::vector<double> TemperaturesC;  // ascending
    std::vector<SolubilityRow> Rows;
};

// The built-in table, loaded on first use.
const SolubilityTable& Solubilities();

// Grams of anhydrous salt per 100 g of water at tempC, interpolated linearly
// between the table's temperatures and held at its ends; nothing for a
// compound without a row.
std::optional<double> SolubilityAt(std::string_view compoundID, double tempC);

// Mass fraction of the compound that is its anhydrous basis (1 for an
// anhydrous salt, about 0.488 for MgSO4·7H2O), from the catalogue's molar
// masses; nothing for a compound without a row.
std::optional<double> AnhydrousShare(std::string_view compoundID);

// A bottle is warned about from this fill on (% of saturation).
inline constexpr double kStockLimitPct = 90;

// Result of the check for one ingredient of a bottle.
struct SaltCheck {
    std::string CompoundID;
    bool Checked = false;          // false: the table has no figure for it
    double FillPct = 0;            // anhydrous salt per 100 g of water, % of its solubility
    double MaxMassG = 0;           // largest mass of this ingredient that stays below the limit
    double FinalMLNeeded = 0;      // final volume that holds the typed mass below the limit
    bool AtLimit = false;          // FillPct at or above kStockLimitPct
    bool SharedPotassium = false;  // a potassium salt in a bottle with other potassium salts
};

// The check of every ingredient, in order, for a bottle made up to finalML
// millilitres and kept at tempC. The water in the bottle is the final volume
// taken as grams (about 1 g/mL) less the anhydrous salts dissolved in it; the
// water of crystallisation of a hydrate is thereby part of the solvent.
// Ingredients with the same anhydrous basis (MgSO4 and MgSO4·7H2O) count
// together. A bottle with no water left reads as infinitely full.
std::vector<SaltCheck> CheckBottle(const std::vector<Ingredient>& salts, double finalML, double tempC);

namespace internal {
// Parser of the embedded solubility document; a document that does not parse,
// or a row whose values do not match the temperatures, stops the program.
SolubilityTable ParseSolubilities(std::string_view json);
}  // namespace internal

}  // namespace tidewell::domain
