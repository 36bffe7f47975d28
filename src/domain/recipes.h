// Built-in published fertiliser recipes, read-only.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tidewell::domain {

struct RecipeRow {
    std::string Compound;  // a compound ID of the catalogue
    double MassG = 0;      // grams in FinalML of solution
};

struct Recipe {
    std::string ID;
    std::string NameHR;
    std::string NameEN;
    double FinalML = 0;
    std::vector<RecipeRow> Rows;
    double DoseML = 0;    // DoseML millilitres of stock ...
    double DosePerL = 0;  // ... for every DosePerL litres of tank water
    std::string DescHR;
    std::string DescEN;
    std::string Source;
};

// The built-in recipes in file order.
const std::vector<Recipe>& Recipes();

// The recipe with exactly this ID and true, or an all-empty recipe and false.
std::pair<const Recipe&, bool> RecipeByID(std::string_view id);

namespace internal {
// Parser of the embedded recipe document; a document that does not parse stops
// the program.
std::vector<Recipe> ParseRecipes(std::string_view json);
}  // namespace internal

}  // namespace tidewell::domain
