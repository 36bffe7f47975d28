// Data of the "Show calculation" dialog: the inputs as read, the formula and
// assumptions that apply to the mode, and the chemistry constants' version.
#include "vm/nutrients.h"

#include "vm/input.h"

namespace tidewell::vm {

namespace {

// A typed number for display: the default when blank, 0 when it does not parse.
double readOr(const std::string& text, double blankValue, const std::string& field) {
    if (blankText(text)) return blankValue;
    ValueResult v = Parse(text, field);
    return v.err ? 0 : v.value;
}

}  // namespace

Explanation NutrientsView::Explain(const NutrientsVM& model, double tankL) const {
    Explanation e;
    e.TankL = tankL;
    e.Solution = model.Solution;
    e.ConstantsVersion = domain::Consts().Version;
    e.AssumptionKeys = {"calc.assume_net_volume", "calc.assume_no_rounding"};
    if (model.Solution) {
        e.FormulaKey = "calc.formula_stock";
        ValueResult f = Parse(model.FinalMLText, "final_ml");
        e.FinalML = f.err ? 0 : f.value;
        e.AssumptionKeys.push_back("calc.assume_final_volume");
        e.AssumptionKeys.push_back("calc.assume_dose_volume");
    } else {
        e.FormulaKey = "calc.formula_dry";
        e.FinalML = 0;
    }
    e.Ingredients.reserve(model.Rows.size());
    for (const Row& r : model.Rows) {
        auto [c, found] = domain::CompoundByID(r.CompoundID);
        ExplainIngredient in;
        if (found) {
            in.Formula = c.Formula;
            in.MolarMass = c.MolarMass;
            in.Fractions = c.Fractions;
        }
        in.MassG = readOr(r.MassText, 0, "mass_g");
        in.PurityPct = readOr(r.PurityPctText, 100, "purity");
        e.Ingredients.push_back(std::move(in));
    }
    return e;
}

}  // namespace tidewell::vm
