// The liquid fertiliser model: a label's declaration as typed, what a dose of
// the product adds to the tank, and the conversion to and from saved products.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/declaration.h"
#include "domain/errors.h"
#include "i18n/i18n.h"
#include "settings/settings.h"

namespace tidewell::vm {

struct LiquidView {
    domain::Err Err;                   // first failure
    domain::KnownAmounts MgL;          // mg/L from the dose; empty on error
    std::vector<domain::Nutrient> Unknown;  // of NO3, PO4_eq, K, Mg, Fe: those not known
    bool Partial = false;              // Unknown is not empty
};

struct LabelResult {
    domain::Label label;
    domain::Err err;
};

struct ProductResult {
    settings::LiquidProduct product;
    domain::Err err;
};

struct LiquidVM {
    std::string Name;
    domain::Basis Basis;      // "percent_wv", "percent_ww", "mg_ml" or "mg_l_product"
    std::string DensityText;  // g/mL, for percent_ww
    std::string NNO3;         // declarations in the unit of the basis; blank = not declared
    std::string NTotal;
    std::string P2O5;
    std::string K2O;
    std::string Mg;
    std::string Fe;
    std::string DoseText;     // mL

    // What DoseText mL of the product adds to a tank of tankL litres.
    LiquidView Compute(double tankL) const;
    // The declaration as a saved product; only parse errors are reported.
    ProductResult ToProduct() const;
    // Fills the texts from a saved product, numbers written in the language.
    void Load(const settings::LiquidProduct& product, const i18n::Lang& lang);

    // The declaration texts read into a label, in density-first order.
    LabelResult label() const;
};

LiquidVM NewLiquidVM();

// A saved number as an entry text: up to six decimals, trailing zeros dropped,
// the language's separator; empty when absent.
std::string textOf(const std::optional<double>& value, const i18n::Lang& lang);

// The number of a known value, absent for an unknown one.
std::optional<double> ptrOf(domain::Known k);

}  // namespace tidewell::vm
