// Compound option texts, nutrient amount tables and the recommended-values
// card, shared by the nutrient, liquid fertiliser and remineralisation pages.
#include "ui/recommend.h"

#include <algorithm>
#include <array>

#include "i18n/format.h"
#include "ui/app.h"

namespace tidewell::ui {

std::string compoundLabel(std::string_view lang, const domain::Compound& compound) {
    return plainFormula(compound.Formula) + " - " + (lang == "hr-HR" ? compound.NameHR : compound.NameEN);
}

std::vector<amountRow> amountRows(const domain::Amounts& amounts, const std::string& unit, bool signedValues,
                                  std::string_view lang) {
    std::vector<amountRow> rows;
    for (const auto& n : domain::NutrientOrder()) {
        auto it = amounts.find(n);
        if (it == amounts.end()) continue;
        std::string rowUnit = unit;
        if (n == "KH") {
            // Carbonate hardness is a tank figure in dKH; a stock has none.
            if (unit != "mg/L") continue;
            rowUnit = "dKH";
        }
        std::string value = i18n::FormatAuto(lang, it->second).text;
        if (signedValues && it->second > 0 && !value.starts_with("<")) value = "+" + value;
        rows.push_back({n, std::move(value), std::move(rowUnit)});
    }
    return rows;
}

toolkit::WidgetPtr amountTable(App& app, const domain::Amounts& amounts, const std::string& unit,
                               bool signedValues) {
    return app.NutrientTable(amountRows(amounts, unit, signedValues, app.Cat().Lang()));
}

toolkit::WidgetPtr recCard(App& app, const std::vector<std::string>& names) {
    static constexpr std::array<std::string_view, 9> order = {"NO3", "PO4", "K",  "Ca",     "Mg",
                                                              "Fe",  "SO4", "Cl", "N_total"};
    const auto& cat = app.Cat();
    auto box = toolkit::NewVBox();
    for (std::string_view name : order) {
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        std::string key(name);
        std::string title = name == "N_total" ? cat.T("rec.N_total.name") : key;
        auto head = toolkit::NewLabel(title + " - " + cat.T("rec." + key + ".range"));
        head->SetBold(true);
        box->Add(head);
        box->Add(Muted(cat.T("rec." + key + ".note")));
    }
    if (box->Objects().empty()) return nullptr;
    return app.ResultCard(cat.T("rec.title"), box);
}

}  // namespace tidewell::ui
