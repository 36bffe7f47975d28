// Built-in chemistry: reading the embedded constants and compound documents
// once, deriving each compound's nutrient fractions from its formula.
#include "domain/catalog.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "domain/embedded_json.h"
#include "resources.h"

namespace tidewell::domain {

namespace {

using nlohmann::json;
using internal::member;
using internal::memberOrEmpty;

// A missing "atoms" key gives an empty Atoms, so a compound without it has molar mass 0.
Atoms atomsOf(const json& object, const char* key) { return member<Atoms>(object, key, {}); }

// The catalogue record as the file gives it, before derivation.
struct CompoundEntry {
    std::string id, nameHR, nameEN, formula;
    Atoms atoms;
    // Per nutrient, the atoms of one group and how many such groups one formula unit holds.
    std::vector<std::pair<Nutrient, std::pair<Atoms, double>>> groups;
    Amounts labelFractions;
    bool hasLabel = false;
    double khMeq = 0;
};

// Missing keys fall back to empty strings and zeros, and a "label_fractions" that is present but
// null counts as absent; a value of the wrong type throws json::exception, which ParseCompounds
// turns into a stop.
CompoundEntry readEntry(const json& e) {
    CompoundEntry c;
    c.id = member<std::string>(e, "id", "");
    c.nameHR = member<std::string>(e, "name_hr", "");
    c.nameEN = member<std::string>(e, "name_en", "");
    c.formula = member<std::string>(e, "formula", "");
    c.atoms = atomsOf(e, "atoms");
    for (const auto& [nutrient, group] : memberOrEmpty(e, "nutrient_groups").items()) {
        c.groups.push_back({nutrient, {atomsOf(group, "atoms"), member<double>(group, "count", 0)}});
    }
    auto label = e.find("label_fractions");
    c.hasLabel = label != e.end() && !label->is_null();
    if (c.hasLabel) c.labelFractions = label->get<Amounts>();
    c.khMeq = member<double>(e, "kh_meq", 0);
    return c;
}

// Label fractions are taken as printed, and then MolarMass stays 0 and no KH is derived. Otherwise
// each nutrient's share is count × group mass / compound mass: for KNO3 with one NO3 group and
// standard masses, 62.0 / 101.1 ≈ 0.613 mg NO3 per mg.
Compound derive(const CompoundEntry& e, const Constants& k) {
    Compound c{e.id, e.nameHR, e.nameEN, e.formula, 0, {}, false};
    if (e.hasLabel) {
        c.Fractions = e.labelFractions;
        c.Label = true;
        return c;
    }
    double m = internal::molarMassWith(k.AtomicMass, e.atoms);
    for (const auto& [nutrient, group] : e.groups) {
        c.Fractions[nutrient] = group.second * internal::molarMassWith(k.AtomicMass, group.first) / m;
    }
    if (e.khMeq > 0) {
        // kh_meq / M milliequivalents per mg; one milliequivalent is half a
        // millimole of CaCO3.
        double caco3 = internal::molarMassWith(k.AtomicMass, {{"Ca", 1}, {"C", 1}, {"O", 3}});
        // The result is dKH per mg/L dosed: NaHCO3 with kh_meq 1, M ≈ 84.0 and 17.85 mg CaCO3 per
        // dH gives 50.04 × (1/84.0) / 17.85 ≈ 0.0334.
        c.Fractions["KH"] = (0.5 * caco3) * (e.khMeq / m) / k.MgCaCO3PerDH;
    }
    c.MolarMass = m;
    return c;
}

}  // namespace

namespace internal {

// Hands back a reference to one static null value rather than a copy, so nested lookups can chain
// on a missing object and the reference stays valid after the call.
const json& memberOrEmpty(const json& object, const char* key) {
    static const json empty;
    auto it = object.find(key);
    return it == object.end() ? empty : *it;
}

// A missing resource stops the program; the view refers to the resource's own text.
std::string_view embeddedText(const std::string& name) {
    auto text = resources::Find("chemistry/" + name);
    if (!text) stopProgram("embedded " + name + ": not found");
    return *text;
}

// Both a syntax error and a top level that is not an object stop the program, so this returns only
// a parsed object.
json parseEmbedded(const std::string& name, std::string_view text) {
    try {
        json doc = json::parse(text);
        if (!doc.is_object()) stopProgram("embedded " + name + ": not a JSON object");
        return doc;
    } catch (const json::exception& e) {
        stopProgram("embedded " + name + ": " + e.what());
    }
}

// The message is flushed before abort, which leaves without flushing streams.
void stopProgram(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

// An element missing from the table stops the program; empty atoms sum to 0.
double molarMassWith(const std::map<std::string, double>& atomicMass, const Atoms& atoms) {
    double sum = 0;
    for (const auto& [symbol, count] : atoms) {
        auto it = atomicMass.find(symbol);
        if (it == atomicMass.end()) stopProgram("unknown element " + symbol);
        sum += count * it->second;
    }
    return sum;
}

// Missing keys give 0 or empty; only a value of the wrong type stops the program.
Constants ParseConstants(std::string_view text) {
    const std::string name = "chemistry_constants.json";
    json doc = parseEmbedded(name, text);
    try {
        Constants k;
        k.Version = member<std::string>(doc, "version", "");
        k.AtomicMass = member<std::map<std::string, double>>(doc, "atomic_mass_g_mol", {});
        k.LitersPerUSGal = member<double>(doc, "liters_per_us_gallon", 0);
        k.LitersPerImpGal = member<double>(doc, "liters_per_imperial_gallon", 0);
        k.MgCaCO3PerDH = member<double>(doc, "mg_CaCO3_per_dH", 0);
        const json& m = memberOrEmpty(doc, "co2_model");
        k.CO2.ID = member<std::string>(m, "id", "");
        k.CO2.Coefficient = member<double>(m, "coefficient", 0);
        k.CO2.PHMin = member<double>(m, "ph_min", 0);
        k.CO2.PHMax = member<double>(m, "ph_max", 0);
        k.CO2.KHMax = member<double>(m, "kh_dkh_max", 0);
        return k;
    } catch (const json::exception& e) {
        stopProgram("embedded " + name + ": " + e.what());
    }
}

// Every entry is read before any is derived, so a malformed entry stops the program before any
// molar mass is computed; an absent or null "compounds" gives an empty list.
std::vector<Compound> ParseCompounds(std::string_view text, const Constants& constants) {
    const std::string name = "compounds.json";
    json doc = parseEmbedded(name, text);
    std::vector<CompoundEntry> entries;
    try {
        auto list = doc.find("compounds");
        if (list != doc.end() && !list->is_null()) {
            for (const auto& e : list->get_ref<const json::array_t&>()) entries.push_back(readEntry(e));
        }
    } catch (const json::exception& e) {
        stopProgram("embedded " + name + ": " + e.what());
    }
    std::vector<Compound> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(derive(e, constants));
    return out;
}

}  // namespace internal

// Parsed once, on the first call, by a function-local static.
const Constants& Consts() {
    static const Constants constants = internal::ParseConstants(internal::embeddedText("chemistry_constants.json"));
    return constants;
}

// The first call also parses the constants, which derivation needs.
const std::vector<Compound>& Compounds() {
    static const std::vector<Compound> compounds =
        internal::ParseCompounds(internal::embeddedText("compounds.json"), Consts());
    return compounds;
}

// Linear search by ID; on a miss the pair holds a default static Compound and false, and the
// reference stays valid.
std::pair<const Compound&, bool> CompoundByID(std::string_view id) {
    static const Compound none;
    for (const auto& c : Compounds()) {
        if (c.ID == id) return {c, true};
    }
    return {none, false};
}

const std::vector<Nutrient>& NutrientOrder() {
    static const std::vector<Nutrient> order = {"NO3", "PO4", "K",  "SO4", "Mg", "Ca", "Cl",
                                                "Fe",  "Mn",  "Zn", "Cu",  "B",  "Mo", "KH"};
    return order;
}

// Any name but "KH", including an unknown one, gets mg/L.
std::string UnitOf(const Nutrient& nutrient) { return nutrient == "KH" ? "dKH" : "mg/L"; }

double molarMass(const Atoms& atoms) { return internal::molarMassWith(Consts().AtomicMass, atoms); }

double am(const std::string& symbol) { return molarMass({{symbol, 1}}); }

// Computed on the first call and reused afterwards; each of these helpers parses the constants if
// nothing has yet.
double mmCaCO3() {
    static const double m = molarMass({{"Ca", 1}, {"C", 1}, {"O", 3}});
    return m;
}
double mmPO4() {
    static const double m = molarMass({{"P", 1}, {"O", 4}});
    return m;
}
double mmNO3() {
    static const double m = molarMass({{"N", 1}, {"O", 3}});
    return m;
}
double mmP2O5() {
    static const double m = molarMass({{"P", 2}, {"O", 5}});
    return m;
}
double mmK2O() {
    static const double m = molarMass({{"K", 2}, {"O", 1}});
    return m;
}

}  // namespace tidewell::domain
