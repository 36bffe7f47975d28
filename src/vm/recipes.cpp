// Built-in recipes and the user's saved mixes on the nutrient calculator:
// loading them into the rows, recognising an unchanged recipe, and the
// published dose scaled to the tank.
#include "vm/nutrients.h"

#include <string>

#include "domain/dose.h"
#include "domain/parse.h"
#include "domain/recipes.h"
#include "vm/input.h"

namespace tidewell::vm {

namespace {

// True when the text reads as exactly this number.
bool parsesTo(const std::string& text, double want) {
    ValueResult v = Parse(text, "");
    return !v.err && v.value == want;
}

}  // namespace

// The rows are cleared only after the recipe is found, so an unknown ID leaves the model
// untouched. Each row gets purity "100" and the recipe's mass, the mode becomes solution and the
// volume comes from the recipe; Reverse is not touched.
bool NutrientsVM::LoadRecipe(const std::string& id) {
    auto [recipe, found] = domain::RecipeByID(id);
    if (!found) return false;
    Rows.clear();
    for (const domain::RecipeRow& r : recipe.Rows) {
        Rows.push_back(Row{r.Compound, trimFloat(r.MassG), "100"});
    }
    Solution = true;
    FinalMLText = trimFloat(recipe.FinalML);
    return true;
}

bool NutrientsVM::MatchesRecipe(const std::string& id) const {
    auto [recipe, found] = domain::RecipeByID(id);
    // Dry mode never matches. Rows are compared in order, so the same salts in another order are
    // not the recipe.
    if (!found || !Solution || Rows.size() != recipe.Rows.size()) return false;
    // The field name is empty because a mismatch here is only a false, never an error shown on a
    // field. Any parse error counts as a mismatch, and the parsed value must equal the recipe's
    // exactly, so "33.01" does not match 33.
    if (!parsesTo(FinalMLText, recipe.FinalML)) return false;
    for (size_t i = 0; i < Rows.size(); ++i) {
        const Row& row = Rows[i];
        const domain::RecipeRow& want = recipe.Rows[i];
        if (row.CompoundID != want.Compound) return false;
        if (!parsesTo(row.MassText, want.MassG)) return false;
        // A blank purity counts as 100, as it does for a typed row. So both the "100" that
        // LoadRecipe writes and a cleared purity still match.
        if (!blankText(row.PurityPctText) && !parsesTo(row.PurityPctText, 100)) return false;
    }
    return true;
}

RecipeDose RecipeDoseML(const std::string& id, double tankL) {
    auto [recipe, found] = domain::RecipeByID(id);
    // The negated comparison also turns away a NaN tank volume.
    if (!found || !(tankL > 0)) return {0, false};
    // A recipe published without a dose has nothing to scale.
    if (!(recipe.DoseML > 0) || !(recipe.DosePerL > 0)) return {0, false};
    // The published dose is DoseML for every DosePerL litres, scaled linearly: 5 mL per 100 L
    // gives 5 × 60 / 100 = 3 mL for a 60 L tank.
    return {recipe.DoseML * tankL / recipe.DosePerL, true};
}

std::optional<PublishedDose> PublishedDoseAdds(const std::string& id, const NutrientsView& view, double tankL,
                                               double volumeStepML) {
    RecipeDose dose = RecipeDoseML(id, tankL);
    if (!dose.found || !view.StockMgML) return std::nullopt;
    PublishedDose out;
    // The effect is computed from the rounded volume, not the scaled one, so adds is what the
    // measured dose really brings.
    out.roundedML = domain::RoundToStep(dose.doseML, volumeStepML);
    domain::AmountsResult eff = domain::Apply(*view.StockMgML, out.roundedML, tankL);
    if (eff.err) return std::nullopt;
    out.adds = std::move(eff.amounts);
    return out;
}

settings::Mix NutrientsVM::ToMix(const std::string& name) const {
    settings::Mix mix;
    // Only the name is trimmed; the row and volume texts are saved as typed, even when they do not
    // parse.
    mix.Name = std::string(domain::TrimBlanks(name));
    mix.Solution = Solution;
    mix.FinalML = FinalMLText;
    mix.Rows.reserve(Rows.size());
    for (const Row& r : Rows) mix.Rows.push_back({r.CompoundID, r.MassText, r.PurityPctText});
    return mix;
}

void NutrientsVM::LoadMix(const settings::Mix& mix) {
    Rows.clear();
    Rows.reserve(mix.Rows.size());
    for (const settings::MixRow& r : mix.Rows) Rows.push_back({r.Compound, r.Mass, r.Purity});
    Solution = mix.Solution;
    FinalMLText = mix.FinalML;
}

}  // namespace tidewell::vm
