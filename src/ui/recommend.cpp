// Compound option texts, nutrient amount tables and the recommended-values
// card, shared by the nutrient, liquid fertiliser and remineralisation pages.
#include "ui/recommend.h"

#include <algorithm>
#include <array>

#include "i18n/format.h"

namespace tidewell::ui {

// Only the exact language tag "hr-HR" picks the Croatian name; every other tag, including an empty
// one, gets the English name.
std::string CompoundLabel(std::string_view lang, const domain::Compound& compound) {
    return plainFormula(compound.Formula) + " - " + (lang == "hr-HR" ? compound.NameHR : compound.NameEN);
}

std::vector<AmountRow> AmountRows(const domain::Amounts& amounts, const std::string& unit, bool signedValues,
                                  std::string_view lang) {
    std::vector<AmountRow> rows;
    // Rows follow domain::NutrientOrder, not the map's own order, so a key in `amounts` that the
    // order does not list never gets a row.
    for (const auto& n : domain::NutrientOrder()) {
        auto it = amounts.find(n);
        if (it == amounts.end()) continue;
        std::string rowUnit = unit;
        // For any unit other than exactly "mg/L", KH is skipped entirely; in a "mg/L" table its
        // row is relabelled "dKH" while the other rows keep "mg/L".
        if (n == "KH") {
            // Carbonate hardness is a tank figure in dKH; a stock has none.
            if (unit != "mg/L") continue;
            rowUnit = "dKH";
        }
        std::string value = i18n::FormatAuto(lang, it->second).text;
        // The sign test uses the number, not its text, so zero and negative amounts never get a
        // "+"; a positive amount whose formatted text starts with "<" stays unsigned.
        if (signedValues && it->second > 0 && !value.starts_with("<")) value = "+" + value;
        rows.push_back({n, std::move(value), std::move(rowUnit)});
    }
    return rows;
}

toolkit::WidgetPtr AmountTable(const Services& s, const domain::Amounts& amounts, const std::string& unit,
                               bool signedValues) {
    return s.look.NutrientTable(AmountRows(amounts, unit, signedValues, s.language.Lang()));
}

toolkit::WidgetPtr RecCard(const Services& s, const std::vector<std::string>& names) {
    // The card's order is fixed here. Names outside this list are ignored, and a name repeated in
    // `names` still yields one entry, because the loop walks this list, not `names`.
    static constexpr std::array<std::string_view, 9> order = {"NO3", "PO4", "K",  "Ca",     "Mg",
                                                              "Fe",  "SO4", "Cl", "N_total"};
    const auto& cat = s.language.Cat();
    auto box = toolkit::NewVBox();
    for (std::string_view name : order) {
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        std::string key(name);
        // Only "N_total" has a translated title; every other nutrient is titled by its key, e.g.
        // "NO3 - " followed by its range text.
        std::string title = name == "N_total" ? cat.T("rec.N_total.name") : key;
        box->Add(BoldLabel(title + " - " + cat.T("rec." + key + ".range")));
        box->Add(Muted(cat.T("rec." + key + ".note")));
    }
    // When no given name is in the list, callers get null, not an empty card.
    if (box->Objects().empty()) return nullptr;
    return s.look.ResultCard(cat.T("rec.title"), box);
}

}  // namespace tidewell::ui
