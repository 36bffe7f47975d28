// Solubility table: the embedded document read once; the bottle check that
// compares each salt's share of the bottle's water with its solubility.
#include "domain/solubility.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "domain/catalog.h"
#include "domain/embedded_json.h"

namespace tidewell::domain {

namespace {

using nlohmann::json;
using internal::member;

// Returns a pointer into the static table, which stays valid for the whole program. If a compound
// has two rows, the first one is used.
const SolubilityRow* rowOf(std::string_view compoundID) {
    for (const auto& r : Solubilities().Rows) {
        if (r.CompoundID == compoundID) return &r;
    }
    return nullptr;
}

// The inputs must be non-empty, of equal length and ascending in temps, which ParseSolubilities
// enforces. For temps {10,20}, values {30,35} and t = 14: f = 0.4 and the result is 32. Equal
// neighbouring temperatures never divide by zero, because t must lie above temps[i-1].
double interpolate(const std::vector<double>& temps, const std::vector<double>& values, double t) {
    if (t <= temps.front()) return values.front();
    if (t >= temps.back()) return values.back();
    for (std::size_t i = 1; i < temps.size(); ++i) {
        if (t <= temps[i]) {
            const double f = (t - temps[i - 1]) / (temps[i] - temps[i - 1]);
            return values[i - 1] + f * (values[i] - values[i - 1]);
        }
    }
    return values.back();
}

// A compound counts as a potassium salt when its catalogue entry gives K a fraction above zero. A
// compound missing from the catalogue counts as no potassium salt.
bool potassiumSalt(const std::string& compoundID) {
    auto [c, found] = CompoundByID(compoundID);
    if (!found) return false;
    auto k = c.Fractions.find("K");
    return k != c.Fractions.end() && k->second > 0;
}

}  // namespace

namespace internal {

SolubilityTable ParseSolubilities(std::string_view text) {
    const std::string name = "solubility.json";
    json doc = parseEmbedded(name, text);
    SolubilityTable t;
    try {
        t.Source = member<std::string>(doc, "source", "");
        t.TemperaturesC = member<std::vector<double>>(doc, "temperatures_c", {});
        auto list = doc.find("salts");
        if (list != doc.end() && !list->is_null()) {
            for (const auto& s : list->get_ref<const json::array_t&>()) {
                SolubilityRow r;
                r.CompoundID = member<std::string>(s, "compound", "");
                // A missing basis makes the salt its own basis, that is, anhydrous.
                r.Basis = member<std::string>(s, "basis", r.CompoundID);
                r.GPer100G = member<std::vector<double>>(s, "g_per_100g_water", {});
                t.Rows.push_back(std::move(r));
            }
        }
    } catch (const json::exception& e) {
        stopProgram("embedded " + name + ": " + e.what());
    }
    // The checks run after the try, so a document with good syntax but a wrong structure still
    // stops here. This keeps interpolate supplied with a non-empty, ascending axis and rows of
    // matching length.
    if (t.TemperaturesC.empty() || !std::is_sorted(t.TemperaturesC.begin(), t.TemperaturesC.end()))
        stopProgram("embedded " + name + ": temperatures must be given in ascending order");
    for (const auto& r : t.Rows) {
        if (r.GPer100G.size() != t.TemperaturesC.size())
            stopProgram("embedded " + name + ": " + r.CompoundID + " needs one value per temperature");
    }
    return t;
}

}  // namespace internal

const SolubilityTable& Solubilities() {
    static const SolubilityTable table = internal::ParseSolubilities(internal::embeddedText("solubility.json"));
    return table;
}

std::optional<double> SolubilityAt(std::string_view compoundID, double tempC) {
    const SolubilityRow* r = rowOf(compoundID);
    if (!r) return std::nullopt;
    return interpolate(Solubilities().TemperaturesC, r->GPer100G, tempC);
}

std::optional<double> AnhydrousShare(std::string_view compoundID) {
    const SolubilityRow* r = rowOf(compoundID);
    if (!r) return std::nullopt;
    // A salt that is its own basis counts fully. A hydrate's share is the ratio of molar masses,
    // basis over hydrate. If either compound is unknown, or the hydrate's molar mass is not
    // positive, the result is nothing.
    if (r->Basis == r->CompoundID) return 1.0;
    auto [hydrate, foundHydrate] = CompoundByID(r->CompoundID);
    auto [basis, foundBasis] = CompoundByID(r->Basis);
    if (!foundHydrate || !foundBasis || hydrate.MolarMass <= 0) return std::nullopt;
    return basis.MolarMass / hydrate.MolarMass;
}

std::vector<SaltCheck> CheckBottle(const std::vector<Ingredient>& salts, double finalML, double tempC) {
    // Anhydrous grams of every ingredient; a salt the table lacks still takes
    // its own mass out of the water.
    std::vector<double> anhydrous(salts.size(), 0);
    std::vector<const SolubilityRow*> rows(salts.size(), nullptr);
    double allSalts = 0;
    std::set<std::string> potassium;
    for (std::size_t i = 0; i < salts.size(); ++i) {
        const Ingredient& in = salts[i];
        const double pure = in.MassG * in.Purity;
        rows[i] = rowOf(in.CompoundID);
        // Ingredients with no row or no share count at their full pure mass, so they still reduce
        // the water.
        anhydrous[i] = pure * AnhydrousShare(in.CompoundID).value_or(1.0);
        allSalts += anhydrous[i];
        // Only distinct compound IDs with a positive pure mass are collected. SharedPotassium
        // therefore needs at least two different potassium compounds.
        if (pure > 0 && potassiumSalt(in.CompoundID)) potassium.insert(in.CompoundID);
    }

    std::vector<SaltCheck> out;
    out.reserve(salts.size());
    for (std::size_t i = 0; i < salts.size(); ++i) {
        SaltCheck c;
        c.CompoundID = salts[i].CompoundID;
        const SolubilityRow* row = rows[i];
        if (!row) {
            out.push_back(std::move(c));
            continue;
        }
        c.Checked = true;
        c.SharedPotassium = potassium.size() > 1 && potassium.count(c.CompoundID) > 0;

        double group = 0;  // anhydrous grams of this ingredient's basis in the bottle
        for (std::size_t j = 0; j < salts.size(); ++j) {
            if (rows[j] && rows[j]->Basis == row->Basis) group += anhydrous[j];
        }
        const double others = allSalts - group;
        // Millilitres are taken as grams of water, so water = 100 − 10 = 90 g when 10 g of salt
        // goes into 100 mL.
        const double water = finalML - allSalts;
        const double solubility = interpolate(Solubilities().TemperaturesC, row->GPer100G, tempC);
        // With a solubility of 35 g per 100 g, the limit is 0.9 × 0.35 = 0.315 g of basis per gram
        // of water.
        const double limit = kStockLimitPct / 100 * solubility / 100;  // grams of basis per gram of water

        // With group 10 g and water 90 g: 11.1 g per 100 g of water, which is 31.7 % of a
        // solubility of 35.
        if (group <= 0)
            c.FillPct = 0;
        else if (water <= 0)
            c.FillPct = std::numeric_limits<double>::infinity();
        else
            c.FillPct = group / water * 100 / solubility * 100;
        c.AtLimit = c.FillPct >= kStockLimitPct;

        // At the limit the basis takes `limit` grams per gram of the water that
        // the final volume leaves beside the other salts and the basis itself.
        const double groupAtLimit = limit * std::max(finalML - others, 0.0) / (1 + limit);
        // The other ingredients sharing this basis use up part of the allowance, and what remains
        // is never negative.
        const double ownAtLimit = std::max(groupAtLimit - (group - anhydrous[i]), 0.0);
        // This converts anhydrous grams back into grams of the ingredient as weighed. For example,
        // 23.95 g at purity 1 and share 0.488 gives about 49 g of the hydrate.
        const double perGram = salts[i].Purity * AnhydrousShare(c.CompoundID).value_or(1.0);
        c.MaxMassG = perGram > 0 ? ownAtLimit / perGram : 0;
        // The water needed is group/limit, plus the mass of every salt. With group 10, others 0
        // and limit 0.315: 31.7 + 10 ≈ 41.7 mL.
        c.FinalMLNeeded = group / limit + others + group;
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace tidewell::domain
