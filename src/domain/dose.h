// Dry salts to nutrient concentrations and back: doses straight into the tank,
// stock solutions, and the mass or volume that gives a wanted rise.
#pragma once

#include <string>
#include <vector>

#include "domain/catalog.h"
#include "domain/errors.h"

namespace tidewell::domain {

struct Ingredient {
    std::string CompoundID;
    double MassG = 0;   // grams weighed out
    double Purity = 1;  // mass fraction of the compound, in (0, 1]
};

// Amounts or the first error; on error the amounts are empty.
struct AmountsResult {
    Amounts amounts;
    Err err;
};

struct DeltaResult {
    double rise = 0;
    Code notice;  // empty or NO_ADDITION_NEEDED
    Err err;      // only for arguments that are not finite numbers
};

struct MassResult {
    Amounts effect;  // mg/L (dKH for "KH") that the mass adds to each nutrient
    Code notice;     // empty or NO_ADDITION_NEEDED
    double massG = 0;
    Err err;
};

struct DoseResult {
    double doseML = 0;
    Err err;
};

struct ScaleResult {
    std::vector<Ingredient> ingredients;  // same order, masses scaled
    double factor = 0;
    Err err;
};

// mg/L in the tank from dosing the salts dry.
AmountsResult DryDose(const std::vector<Ingredient>& ingredients, double tankL);

// mg/mL of a stock solution of the salts made up to finalML.
AmountsResult Stock(const std::vector<Ingredient>& ingredients, double finalML);

// mg/L in the tank from doseML of a stock.
AmountsResult Apply(const Amounts& stockMgML, double doseML, double tankL);

// The rise still needed from current to target; NO_ADDITION_NEEDED when none.
DeltaResult DesiredDelta(double current, double target);

// Grams of one compound, dosed dry, that raise one nutrient from current to target.
MassResult RequiredMass(const std::string& compoundID, const Nutrient& nutrient, double current,
                        double target, double tankL, double purity);

// Millilitres of stock that raise one nutrient by rise mg/L.
DoseResult RequiredDoseML(const Amounts& stockMgML, const Nutrient& nutrient, double rise,
                          double tankL);

// One factor for every mass of a dry mix so that one nutrient rises by rise mg/L.
ScaleResult ScaleDry(const std::vector<Ingredient>& ingredients, const Nutrient& nutrient,
                     double rise, double tankL);

// True when the dose is more than 1 % of the tank's water.
bool LargeDose(double doseML, double tankL);

}  // namespace tidewell::domain
