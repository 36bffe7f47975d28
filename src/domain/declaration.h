// Liquid fertiliser labels: declared forms (N, P2O5, K2O, ...) on any basis to
// mg/mL of the usable ion, and a dose of the product to mg/L in the tank.
#pragma once

#include <map>
#include <string>

#include "domain/catalog.h"
#include "domain/errors.h"
#include "domain/known.h"
#include "domain/results.h"

namespace tidewell::domain {

// Unit of every declaration on a label.
using Basis = std::string;

namespace bases {
inline const Basis MG_ML = "mg_ml";                // mg per mL of product
inline const Basis PERCENT_WV = "percent_wv";      // g per 100 mL
inline const Basis PERCENT_WW = "percent_ww";      // g per 100 g; needs the density
inline const Basis MG_L_PRODUCT = "mg_l_product";  // mg per litre of product
}  // namespace bases

// Names of the declarations, also the error fields.
namespace declarations {
inline const std::string N_NO3 = "N_NO3";
inline const std::string N_TOTAL = "N_total";
inline const std::string P2O5 = "P2O5";
inline const std::string K2O = "K2O";
inline const std::string MG = "Mg";
inline const std::string FE = "Fe";
}  // namespace declarations

struct Label {
    domain::Basis Basis;
    Known DensityGML;  // g/mL; used only with percent_ww
    Known NNO3;        // nitrate nitrogen
    Known NTotal;      // total nitrogen
    Known P2O5;
    Known K2O;
    Known Mg;
    Known Fe;
};

// Nutrient to optional amount; unknown means not declared.
using KnownAmounts = std::map<Nutrient, Known>;

struct KnownAmountsResult {
    KnownAmounts amounts;  // empty on error
    Err err;
};

// One declaration in mg/mL of its usable form: NO3 for N_NO3, PO4 for P2O5, K for
// K2O, the declared form otherwise.
ValueResult NormalizeDeclaration(const Basis& basis, Known densityGML, const std::string& name,
                                 double value);

// The label in mg/mL of product, with exactly the keys "NO3", "NO3_eq_total_N",
// "PO4_eq", "P", "K", "Mg", "Fe".
KnownAmountsResult NormalizeLabel(const Label& label);

// mg/L in the tank from doseML of a product with the normalised amounts.
KnownAmountsResult LiquidDose(const KnownAmounts& mgML, double doseML, double tankL);

}  // namespace tidewell::domain
