// Liquid fertiliser labels: each declaration converted from its basis to mg/mL
// and from its declared form to the ion the plants take up.
#include "domain/declaration.h"

namespace tidewell::domain {

namespace {

// Converts a value to mg/mL of product. percent_wv is g per 100 mL, so 2 % gives 20 mg/mL.
// percent_ww also multiplies by the density, so 2 % at 1.25 g/mL gives 25 mg/mL. mg_l_product
// divides by 1000. Any other basis fails on the field "basis".
ValueResult basisToMgML(const Basis& basis, double v, Known density) {
    if (basis == bases::MG_ML) return {v, std::nullopt};
    if (basis == bases::PERCENT_WV) return {v * 10, std::nullopt};
    if (basis == bases::PERCENT_WW) {
        // The density is checked only on this branch; an unknown, non-finite or non-positive
        // density gives DENSITY_REQUIRED.
        if (density.OK && finite(density.V) && density.V > 0) return {(v * 10) * density.V, std::nullopt};
        return {0, NewError(codes::DENSITY_REQUIRED, "density")};
    }
    if (basis == bases::MG_L_PRODUCT) return {v / 1000, std::nullopt};
    return {0, NewError(codes::INVALID_NUMBER, "basis")};
}

// Mass of phosphorus in x of P2O5, which holds two P atoms per formula unit.
double pFromP2O5(double x) { return (2 * x * am("P")) / mmP2O5(); }

// The value as a known amount, or the error when the arithmetic overflowed.
Err setKnown(KnownAmounts& map, const Nutrient& key, double v, const std::string& field) {
    if (!finite(v)) return NewError(codes::INVALID_MASS, field);
    map[key] = Known::Of(v);
    return std::nullopt;
}

}  // namespace

ValueResult NormalizeDeclaration(const Basis& basis, Known densityGML, const std::string& name,
                                 double value) {
    // Negative, NaN or infinite declarations are refused before any conversion, with the
    // declaration name as the field.
    if (!(finite(value) && value >= 0)) return {0, NewError(codes::INVALID_MASS, name)};
    ValueResult v = basisToMgML(basis, value, densityGML);
    if (v.err) return v;
    double out = v.value;
    // P2O5 goes to P, then to PO4 by the PO4/P mass ratio. N_NO3 is nitrogen scaled up to nitrate,
    // and K2O gives two K per unit. Mg, Fe and N_total pass through unchanged.
    if (name == declarations::P2O5) {
        out = (mmPO4() * pFromP2O5(v.value)) / am("P");
    } else if (name == declarations::N_NO3) {
        out = (mmNO3() * v.value) / am("N");
    } else if (name == declarations::K2O) {
        out = (2 * v.value * am("K")) / mmK2O();
    }
    // A declaration near the largest double can leave the range on conversion.
    if (!finite(out)) return {0, NewError(codes::INVALID_MASS, name)};
    return {out, std::nullopt};
}

KnownAmountsResult NormalizeLabel(const Label& label) {
    KnownAmounts map;
    // Every key starts unknown, so the result always holds all seven; only declared values
    // overwrite them.
    for (const char* key : {"NO3", "NO3_eq_total_N", "PO4_eq", "P", "K", "Mg", "Fe"}) {
        map[key] = Known::Unknown();
    }
    auto declare = [&](const Known& declared, const std::string& name) -> ValueResult {
        return NormalizeDeclaration(label.Basis, label.DensityGML, name, declared.V);
    };
    if (label.NNO3.OK) {
        ValueResult v = declare(label.NNO3, declarations::N_NO3);
        if (v.err) return {{}, v.err};
        map["NO3"] = Known::Of(v.value);
    }
    if (label.NTotal.OK) {
        ValueResult n = declare(label.NTotal, declarations::N_TOTAL);
        if (n.err) return {{}, n.err};
        // Total nitrogen is counted as if all of it were nitrate and kept apart from "NO3". This
        // product is formed after NormalizeDeclaration's own range check, so setKnown guards it.
        if (auto err = setKnown(map, "NO3_eq_total_N", (n.value * mmNO3()) / am("N"), declarations::N_TOTAL)) {
            return {{}, err};
        }
    }
    if (label.P2O5.OK) {
        ValueResult po4 = declare(label.P2O5, declarations::P2O5);
        if (po4.err) return {{}, po4.err};
        map["PO4_eq"] = Known::Of(po4.value);
        // P is recovered from the PO4 value, which gives the same mass as converting P2O5
        // directly.
        map["P"] = Known::Of((am("P") * po4.value) / mmPO4());
    }
    const std::pair<const Known*, const std::string*> plain[] = {
        {&label.K2O, &declarations::K2O}, {&label.Mg, &declarations::MG}, {&label.Fe, &declarations::FE}};
    for (const auto& [declared, name] : plain) {
        if (!declared->OK) continue;
        ValueResult v = declare(*declared, *name);
        if (v.err) return {{}, v.err};
        // K2O is already converted to potassium, so it is stored under "K"; Mg and Fe keep their
        // names.
        map[*name == declarations::K2O ? "K" : *name] = Known::Of(v.value);
    }
    return {std::move(map), std::nullopt};
}

// mg/mL times mL of dose, divided by litres of tank, gives mg/L: 4 mg/mL at 5 mL into 100 L gives
// 0.2 mg/L. Unknown entries stay unknown, and a zero dose gives zeros.
KnownAmountsResult LiquidDose(const KnownAmounts& mgML, double doseML, double tankL) {
    if (!(finite(doseML) && doseML >= 0)) return {{}, NewError(codes::INVALID_DOSE, "dose_ml")};
    if (!(finite(tankL) && tankL > 0)) return {{}, NewError(codes::INVALID_VOLUME, "tank_l")};
    KnownAmounts out;
    for (const auto& [nutrient, amount] : mgML) {
        if (!amount.OK) {
            out[nutrient] = Known::Unknown();
            continue;
        }
        // Amounts come from NormalizeLabel or a saved product; a value that is
        // not a finite number cannot give a dose.
        if (!finite(amount.V)) return {{}, NewError(codes::INVALID_NUMBER, nutrient)};
        double v = (amount.V * doseML) / tankL;
        if (!finite(v)) return {{}, NewError(codes::INVALID_DOSE, "dose_ml")};
        out[nutrient] = Known::Of(v);
    }
    return {std::move(out), std::nullopt};
}

}  // namespace tidewell::domain
