// Salt dosing: totals of weighed salts, tank and stock concentrations, doses of
// stock, and the reverse calculations from a wanted rise.
#include "domain/dose.h"

#include "domain/known.h"

namespace tidewell::domain {

namespace {

Err checkVolume(double v, const char* field) {
    if (!(finite(v) && v > 0)) return NewError(codes::INVALID_VOLUME, field);
    return std::nullopt;
}

// The compound of an ingredient, after checking its mass and purity.
const Compound* checkIngredient(const Ingredient& in, Err& err) {
    auto [compound, found] = CompoundByID(in.CompoundID);
    if (!found) {
        err = NewError(codes::ZERO_NUTRIENT_CONTENT, "compound");
        return nullptr;
    }
    if (!(finite(in.MassG) && in.MassG >= 0)) {
        err = NewError(codes::INVALID_MASS, "mass_g");
        return nullptr;
    }
    if (!(finite(in.Purity) && in.Purity > 0 && in.Purity <= 1)) {
        err = NewError(codes::INVALID_PURITY, "purity");
        return nullptr;
    }
    return &compound;
}

// Milligrams of every nutrient in the ingredients. A mass so large that the
// total leaves the range of a double is refused as a mass.
AmountsResult totalMg(const std::vector<Ingredient>& ingredients) {
    AmountsResult out;
    for (const auto& in : ingredients) {
        Err err;
        const Compound* c = checkIngredient(in, err);
        if (!c) return {{}, err};
        double mg = in.Purity * (1000 * in.MassG);
        for (const auto& [nutrient, fraction] : c->Fractions) {
            double& total = out.amounts[nutrient];
            total += mg * fraction;
            if (!finite(total)) return {{}, NewError(codes::INVALID_MASS, "mass_g")};
        }
    }
    return out;
}

// Every amount times the factor, in place; a product out of range is blamed on the field.
Err scale(Amounts& amounts, double factor, const Code& code, const char* field) {
    for (auto& [nutrient, v] : amounts) {
        v *= factor;
        if (!finite(v)) return NewError(code, field);
    }
    return std::nullopt;
}

// Amounts of the ingredients per unit of volume.
AmountsResult perVolume(const std::vector<Ingredient>& ingredients, double volume, const char* field) {
    if (auto err = checkVolume(volume, field)) return {{}, err};
    AmountsResult total = totalMg(ingredients);
    if (total.err) return total;
    // A volume so small that its reciprocal overflows cannot hold the salts.
    double per = 1 / volume;
    if (!finite(per)) return {{}, NewError(codes::INVALID_VOLUME, field)};
    if (auto err = scale(total.amounts, per, codes::INVALID_VOLUME, field)) return {{}, err};
    return total;
}

double amountOf(const Amounts& amounts, const Nutrient& nutrient) {
    auto it = amounts.find(nutrient);
    return it == amounts.end() ? 0 : it->second;
}

}  // namespace

AmountsResult DryDose(const std::vector<Ingredient>& ingredients, double tankL) {
    return perVolume(ingredients, tankL, "tank_l");
}

AmountsResult Stock(const std::vector<Ingredient>& ingredients, double finalML) {
    return perVolume(ingredients, finalML, "final_ml");
}

AmountsResult Apply(const Amounts& stockMgML, double doseML, double tankL) {
    if (auto err = checkVolume(tankL, "tank_l")) return {{}, err};
    if (!(finite(doseML) && doseML >= 0)) return {{}, NewError(codes::INVALID_DOSE, "dose_ml")};
    for (const auto& [nutrient, v] : stockMgML) {
        if (!finite(v)) return {{}, NewError(codes::INVALID_NUMBER, "stock")};
    }
    double factor = doseML / tankL;
    if (!finite(factor)) return {{}, NewError(codes::INVALID_DOSE, "dose_ml")};
    AmountsResult out{stockMgML, std::nullopt};
    if (auto err = scale(out.amounts, factor, codes::INVALID_DOSE, "dose_ml")) return {{}, err};
    return out;
}

DeltaResult DesiredDelta(double current, double target) {
    if (current >= target) return {0, codes::NO_ADDITION_NEEDED, std::nullopt};
    double rise = target - current;
    // A rise that is not a number, or beyond the largest double, is no rise to dose.
    if (!finite(rise)) {
        return {0, "", NewError(codes::UNKNOWN_CONCENTRATION, finite(current) ? "target" : "current")};
    }
    return {rise, "", std::nullopt};
}

MassResult RequiredMass(const std::string& compoundID, const Nutrient& nutrient, double current,
                        double target, double tankL, double purity) {
    Err err;
    const Compound* c = checkIngredient({compoundID, 0, purity}, err);
    if (!c) return {{}, "", 0, err};
    if (auto e = checkVolume(tankL, "tank_l")) return {{}, "", 0, e};
    double f = amountOf(c->Fractions, nutrient);
    if (!(f > 0)) return {{}, "", 0, NewError(codes::ZERO_NUTRIENT_CONTENT, "nutrient")};
    if (!(finite(current) && current >= 0)) return {{}, "", 0, NewError(codes::UNKNOWN_CONCENTRATION, "current")};
    if (!(finite(target) && target >= 0)) return {{}, "", 0, NewError(codes::UNKNOWN_CONCENTRATION, "target")};
    DeltaResult delta = DesiredDelta(current, target);
    if (delta.err) return {{}, "", 0, delta.err};
    double mass = (delta.rise * tankL) / (f * (1000 * purity));
    // A target that needs more salt than a double can count.
    if (!finite(mass)) return {{}, "", 0, NewError(codes::INVALID_MASS, "mass_g")};
    AmountsResult effect = DryDose({{compoundID, mass, purity}}, tankL);
    if (effect.err) return {{}, "", 0, effect.err};
    return {std::move(effect.amounts), delta.notice, mass, std::nullopt};
}

DoseResult RequiredDoseML(const Amounts& stockMgML, const Nutrient& nutrient, double rise,
                          double tankL) {
    if (auto err = checkVolume(tankL, "tank_l")) return {0, err};
    double c = amountOf(stockMgML, nutrient);
    if (!(finite(c) && c > 0)) return {0, NewError(codes::ZERO_NUTRIENT_CONTENT, "nutrient")};
    if (!(finite(rise) && rise >= 0)) return {0, NewError(codes::UNKNOWN_CONCENTRATION, "target")};
    double dose = (rise * tankL) / c;
    if (!finite(dose)) return {0, NewError(codes::INVALID_DOSE, "dose_ml")};
    return {dose, std::nullopt};
}

ScaleResult ScaleDry(const std::vector<Ingredient>& ingredients, const Nutrient& nutrient,
                     double rise, double tankL) {
    AmountsResult a = DryDose(ingredients, tankL);
    if (a.err) return {{}, 0, a.err};
    double have = amountOf(a.amounts, nutrient);
    if (!(have > 0)) return {{}, 0, NewError(codes::ZERO_NUTRIENT_CONTENT, "nutrient")};
    if (!(finite(rise) && rise >= 0)) return {{}, 0, NewError(codes::UNKNOWN_CONCENTRATION, "target")};
    double k = rise / have;
    ScaleResult out{{}, k, std::nullopt};
    out.ingredients.reserve(ingredients.size());
    for (const auto& in : ingredients) {
        double mass = in.MassG * k;
        // A mix that holds a trace of the nutrient may need more salt than a double can count.
        if (!finite(mass)) return {{}, 0, NewError(codes::INVALID_MASS, "mass_g")};
        out.ingredients.push_back({in.CompoundID, mass, in.Purity});
    }
    return out;
}

bool LargeDose(double doseML, double tankL) { return doseML > 10 * tankL; }

}  // namespace tidewell::domain
