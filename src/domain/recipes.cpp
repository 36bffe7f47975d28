// Built-in recipes: the embedded document read once, as it stands.
#include "domain/recipes.h"

#include <nlohmann/json.hpp>

#include "domain/catalog.h"
#include "domain/embedded_json.h"

namespace tidewell::domain {

namespace {

using nlohmann::json;

using internal::member;

// Each field is read through member with an empty or zero fallback. A "rows" member that is
// present but not an array makes get_ref throw json::type_error, which ParseRecipes turns into a
// stop of the program.
Recipe readRecipe(const json& r) {
    Recipe out;
    out.ID = member<std::string>(r, "id", "");
    out.NameHR = member<std::string>(r, "name_hr", "");
    out.NameEN = member<std::string>(r, "name_en", "");
    out.FinalML = member<double>(r, "final_ml", 0);
    auto rows = r.find("rows");
    if (rows != r.end() && !rows->is_null()) {
        for (const auto& row : rows->get_ref<const json::array_t&>()) {
            out.Rows.push_back({member<std::string>(row, "compound", ""), member<double>(row, "mass_g", 0)});
        }
    }
    out.DoseML = member<double>(r, "dose_ml", 0);
    out.DosePerL = member<double>(r, "dose_per_l", 0);
    out.DescHR = member<std::string>(r, "desc_hr", "");
    out.DescEN = member<std::string>(r, "desc_en", "");
    out.Source = member<std::string>(r, "source", "");
    return out;
}

}  // namespace

namespace internal {

std::vector<Recipe> ParseRecipes(std::string_view text) {
    const std::string name = "recipes.json";
    // Syntax errors are dealt with by parseEmbedded, outside the try. The try below covers only
    // mistakes in how the document is built.
    json doc = parseEmbedded(name, text);
    try {
        std::vector<Recipe> out;
        auto list = doc.find("recipes");
        if (list != doc.end() && !list->is_null()) {
            for (const auto& r : list->get_ref<const json::array_t&>()) out.push_back(readRecipe(r));
        }
        return out;
    } catch (const json::exception& e) {
        stopProgram("embedded " + name + ": " + e.what());
    }
}

}  // namespace internal

const std::vector<Recipe>& Recipes() {
    // The function-local static is parsed on the first call, and C++ makes that initialisation
    // happen once even with several threads. A bad document therefore stops the program at first
    // use, not at start-up.
    static const std::vector<Recipe> recipes = internal::ParseRecipes(internal::embeddedText("recipes.json"));
    return recipes;
}

// The search is linear and the first match wins if two recipes share an ID. Both the returned
// reference and the static empty recipe live as long as the program.
std::pair<const Recipe&, bool> RecipeByID(std::string_view id) {
    static const Recipe none;
    for (const auto& r : Recipes()) {
        if (r.ID == id) return {r, true};
    }
    return {none, false};
}

}  // namespace tidewell::domain
