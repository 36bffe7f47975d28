// Built-in chemistry: constants, the compound catalogue with nutrient fractions
// derived from the formulas, nutrient names, their display order and units.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tidewell::domain {

// A nutrient or derived quantity: "NO3", "PO4", "K", ..., "KH".
using Nutrient = std::string;

// Amount per nutrient (fractions, mg, mg/L or mg/mL; dKH-based for "KH").
// An absent nutrient counts as 0.
using Amounts = std::map<Nutrient, double>;

// Element symbol (or group) to count in one formula unit.
using Atoms = std::map<std::string, double>;

struct CO2Model {
    std::string ID;
    double Coefficient = 0;
    double PHMin = 0;
    double PHMax = 0;
    double KHMax = 0;
};

struct Constants {
    std::string Version;
    std::map<std::string, double> AtomicMass;  // g/mol by element symbol
    double LitersPerUSGal = 0;
    double LitersPerImpGal = 0;
    double MgCaCO3PerDH = 0;                   // mg/L CaCO3 in one German degree
    CO2Model CO2;
};

struct Compound {
    std::string ID;
    std::string NameHR;
    std::string NameEN;
    std::string Formula;
    double MolarMass = 0;  // g/mol; 0 for a compound taken from a product label
    Amounts Fractions;     // mg nutrient per mg compound; "KH": dKH per mg/L compound
    bool Label = false;    // fractions copied from a label, not derived from a formula
};

// The built-in constants, loaded on first use.
const Constants& Consts();

// The built-in compounds in catalogue order.
const std::vector<Compound>& Compounds();

// The compound with exactly this ID (case-sensitive) and true, or an all-empty
// compound and false.
std::pair<const Compound&, bool> CompoundByID(std::string_view id);

// The 14 nutrients of the catalogue in display order, "KH" last.
const std::vector<Nutrient>& NutrientOrder();

// "dKH" for "KH", "mg/L" for every other nutrient.
std::string UnitOf(const Nutrient& nutrient);

// Molar mass in g/mol of a formula given as element counts.
double molarMass(const Atoms& atoms);

// Atomic mass of one element.
double am(const std::string& symbol);

// Molar masses of the small formulas used by the label and hardness arithmetic.
double mmCaCO3();
double mmPO4();
double mmNO3();
double mmP2O5();
double mmK2O();

namespace internal {

// Parsers of the embedded documents. A document that does not parse, or names an
// element without an atomic mass, stops the program: the data is part of the build.
Constants ParseConstants(std::string_view json);
std::vector<Compound> ParseCompounds(std::string_view json, const Constants& constants);

// Molar mass against the given table of atomic masses; an unknown element stops
// the program.
double molarMassWith(const std::map<std::string, double>& atomicMass, const Atoms& atoms);

// Prints the message and stops the program.
[[noreturn]] void stopProgram(const std::string& message);

}  // namespace internal

}  // namespace tidewell::domain
