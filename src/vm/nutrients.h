// The nutrient calculator's model: salt rows as typed, solution or dry mode,
// the backward dose, recipes and saved mixes, and the explanation data.
//
// Sections: records; the model; the view and its explanation; recipes and mixes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/catalog.h"
#include "domain/errors.h"
#include "domain/solubility.h"
#include "settings/settings.h"

namespace tidewell::vm {

using domain::Amounts;
using domain::Nutrient;

// One salt row, texts exactly as typed.
struct Row {
    std::string CompoundID;     // compound of the catalogue, e.g. "KNO3"
    std::string MassText;       // grams; blank means 0
    std::string PurityPctText;  // percent; blank means 100

    friend bool operator==(const Row&, const Row&) = default;
};

// Inputs of the backward calculation (mg/L; dKH for "KH").
struct ReverseIn {
    bool Enabled = false;
    domain::Nutrient Nutrient;
    bool ByTarget = true;      // addition = target - current; else typed directly
    std::string CurrentText;
    std::string TargetText;
    std::string DeltaText;

    friend bool operator==(const ReverseIn&, const ReverseIn&) = default;
};

// Backward result.
struct ReverseView {
    domain::Code Notice;                 // NO_ADDITION_NEEDED or empty
    bool Single = false;                 // dry mode with exactly one row
    double Theoretical = 0;              // mL of solution or g of the one salt, unrounded
    double Rounded = 0;                  // Theoretical rounded to the volume or mass step
    double Factor = 0;                   // several dry salts: multiplier of every mass
    std::vector<double> ScaledMassG;     // several dry salts: mass x Factor per row
    std::vector<double> RoundedMassG;    // several dry salts: scaled masses rounded
    Amounts RoundedEffect;               // mg/L that the rounded dose or masses add
    bool LargeDose = false;              // solution: rounded dose over 1 % of the tank
};

struct ExplainIngredient {
    std::string Formula;
    double MassG = 0;
    double PurityPct = 0;
    double MolarMass = 0;  // g/mol; 0 for label compounds
    Amounts Fractions;
};

// Data of the "Show calculation" dialog.
struct Explanation {
    double TankL = 0;
    bool Solution = false;
    double FinalML = 0;  // 0 in dry mode or when the text does not parse
    std::vector<ExplainIngredient> Ingredients;
    std::string FormulaKey;                   // catalogue key of the formula text
    std::string ConstantsVersion;             // version of the chemistry constants
    std::vector<std::string> AssumptionKeys;  // catalogue keys, in display order
};

struct NutrientsVM;

// Result of NutrientsVM::Compute.
struct NutrientsView {
    domain::Err Err;                  // first failure, if any
    int64_t RowErr = -1;              // salt row of the failure, -1 for none
    std::optional<Amounts> PerUnit;   // mg/L from 1 mL (solution) or the whole amount (dry)
    std::optional<Amounts> StockMgML; // solution only: mg/mL in the stock
    std::optional<ReverseView> Rev;   // present when the backward part succeeded

    // The explanation of the model's current inputs; this view's own fields play no part.
    Explanation Explain(const NutrientsVM& model, double tankL) const;
};

// The stock-bottle check of the rows in solution mode.
struct StockCheckView {
    double TempC = 0;                      // storage temperature the check is made for
    double FinalML = 0;                    // the final volume checked
    std::vector<domain::SaltCheck> Salts;  // one per row, in row order
    std::vector<double> MassG;             // the rows' masses as typed, parsed
    std::vector<std::string> Unchecked;    // compounds with no solubility figure, once each, in row order
};

// The storage temperature of the setting, in °C.
double StorageTempC(settings::StockStorage storage);

struct RecipeDose {
    double doseML = 0;
    bool found = false;
};

struct NutrientsVM {
    std::vector<Row> Rows;
    bool Solution = true;      // stock solution of FinalMLText mL, else dry into the tank
    std::string FinalMLText;   // mL after dissolving
    ReverseIn Reverse;

    // Parses every text and computes the forward and, when enabled, the
    // backward result for a tank of tankL litres.
    NutrientsView Compute(double tankL, const settings::Settings& s) const;

    // Nutrients the rows' compounds supply, in display order, whatever the masses.
    std::vector<Nutrient> Nutrients() const;

    // Catalogue keys of the precipitation warnings; none in dry mode.
    std::vector<std::string> PrecipitationWarnings() const;

    // The saturation check of the bottle at the settings' storage temperature;
    // nothing in dry mode or while a row or the final volume does not parse
    // or the volume is not above 0. Salts without a mass are not in the bottle.
    std::optional<StockCheckView> StockCheck(const settings::Settings& s) const;

    // Replaces the rows by a built-in recipe; false (and nothing changed) for an unknown ID.
    bool LoadRecipe(const std::string& id);

    // True when rows, mode and volume are exactly the built-in recipe's
    // (numbers compared by value, so "33,0" matches 33).
    bool MatchesRecipe(const std::string& id) const;

    // The rows as a saved mix, texts unchanged.
    settings::Mix ToMix(const std::string& name) const;

    // Rows, mode and volume from a saved mix; the backward inputs stay.
    void LoadMix(const settings::Mix& mix);
};

NutrientsVM NewNutrientsVM(const settings::Settings& s);

// The formula with "·" written as "+": the form used in option texts, the
// explanation, the copied summary and the diary ("MgSO4+7H2O").
std::string plainFormula(std::string_view formula);

// The recipe's published dose scaled to a tank of tankL litres; not found
// for an unknown recipe, a recipe that publishes no dose or an invalid tank.
RecipeDose RecipeDoseML(const std::string& id, double tankL);

// One published dose of a recipe as the user measures it: the scaled dose
// rounded to the volume step, and what that much of the view's stock adds
// to the tank (mg/L; dKH for "KH").
struct PublishedDose {
    double roundedML = 0;
    Amounts adds;
};

// Nothing when RecipeDoseML finds no dose or the view holds no stock.
std::optional<PublishedDose> PublishedDoseAdds(const std::string& id, const NutrientsView& view, double tankL,
                                               double volumeStepML);

}  // namespace tidewell::vm
