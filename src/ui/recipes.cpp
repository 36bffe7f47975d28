// The recipe and mix bar of the nutrient page (built-in recipes and saved
// mixes in one select, saving and deleting mixes) and the recipe card with
// the published dose scaled to the tank and what that dose adds to it.
#include <algorithm>

#include "domain/parse.h"
#include "domain/recipes.h"
#include "i18n/format.h"
#include "ui/recommend.h"
#include "ui/tab_nutrients.h"

namespace tidewell::ui {

namespace {

// Only "hr-HR" picks the Croatian name; every other tag gets the English one.
const std::string& recipeName(const domain::Recipe& r, std::string_view lang) {
    return lang == "hr-HR" ? r.NameHR : r.NameEN;
}

// "NO3 +2.42, PO4 +0.459, K +1.72 mg/L": the signed amounts in display order,
// each run of one unit closed by that unit (so KH ends in dKH).
std::string signedAmountsText(const domain::Amounts& amounts, std::string_view lang) {
    const std::vector<AmountRow> rows = AmountRows(amounts, "mg/L", true, lang);
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += ", ";
        out += rows[i].Name + " " + rows[i].Value;
        // A unit is written only where the run of rows sharing it ends. For example, NO3 mg/L, PO4
        // mg/L and KH dKH give "NO3 +1, PO4 +0.1 mg/L, KH +0.5 dKH".
        if (i + 1 == rows.size() || rows[i + 1].Unit != rows[i].Unit) out += " " + rows[i].Unit;
    }
    return out;
}

}  // namespace

// The options are "none" first, then the built-in recipes, then the saved mixes. recipeActions_
// maps each option's text to its action and is refilled on every build. When two options share a
// text, the later action replaces the earlier one. The shown option starts as "none" and becomes
// the loaded recipe or mix; a mix found later overrides a recipe.
toolkit::WidgetPtr NutrientsTab::recipeBar() {
    const auto& cat = s_.language.Cat();
    recipeActions_.clear();

    std::vector<std::string> options{cat.T("mix.none")};
    std::string shown = options.front();
    for (const auto& r : domain::Recipes()) {
        const std::string& text = recipeName(r, cat.Lang());
        options.push_back(text);
        recipeActions_[text] = [this, id = r.ID] { SelectRecipe(id); };
        if (!recipeID.empty() && r.ID == recipeID) shown = text;
    }
    for (const auto& mix : s_.settings.Record().Mixes) {
        std::string text = cat.Tp("mix.mine", {{"name", mix.Name}});
        options.push_back(text);
        recipeActions_[text] = [this, name = mix.Name] { SelectMix(name); };
        if (!mixName.empty() && mix.Name == mixName) shown = text;
    }

    auto select = toolkit::NewSelect(std::move(options), nullptr);
    select->SetMinWidth(330);
    // The initial selection is set silently, so showing the loaded option does not run its action
    // again.
    select->SetSelectedSilently(shown);
    select->OnChanged = [this](const std::string& text) {
        auto it = recipeActions_.find(text);
        if (it == recipeActions_.end()) return;  // "Own entry" loads nothing
        // The action rebuilds the page, which replaces the map: run a copy.
        auto action = it->second;
        action();
    };

    auto bar = toolkit::NewHBox({toolkit::NewLabel(cat.T("mix.recipe")), select,
                                 toolkit::NewButton(cat.T("mix.save"), [this] { openSaveDialog(); })});
    // The delete button appears only while a mix is loaded. It captures that name, so the
    // confirmation deletes the mix that was shown.
    if (!mixName.empty()) {
        bar->Add(toolkit::NewButton(cat.T("settings.tank_delete"), [this, name = mixName] {
            const auto& c = s_.language.Cat();
            s_.dialogs.ShowConfirm(c.T("settings.tank_delete"), c.Tp("mix.delete_q", {{"name", name}}),
                                   c.T("settings.tank_delete"), [this, name](bool yes) {
                                       if (yes) DeleteMix(name);
                                   });
        }));
    }
    return bar;
}

// The entry starts with the loaded mix's name, so saving without changing it overwrites that mix.
void NutrientsTab::openSaveDialog() {
    const auto& cat = s_.language.Cat();
    auto entry = s_.look.NewEntry(nullptr);
    entry->SetText(mixName);
    entry->SetMinWidth(260);
    auto dialog = toolkit::NewFormDialog(
        cat.T("mix.save"), cat.T("mix.save"), cat.T("action.cancel"), {{cat.T("mix.name"), entry}},
        [this, entry](bool confirmed) {
            if (confirmed) SaveMix(entry->Text());
        },
        s_.dialogs.Window());
    // A mix needs a name: the form stays open under the message.
    dialog->OnConfirming = [this, entry] {
        if (!domain::TrimBlanks(entry->Text()).empty()) return true;
        const auto& c = s_.language.Cat();
        s_.dialogs.ShowInfo(c.T("mix.save"), c.T("settings.name_required"));
        return false;
    };
    dialog->Show();
}

void NutrientsTab::SelectRecipe(const std::string& id) {
    // If the recipe does not load, nothing changes and the page is not rebuilt.
    if (!m.LoadRecipe(id)) return;
    recipeID = id;
    // A recipe and a mix are never both marked as loaded. Clearing the other one keeps the select
    // and the card consistent after the rebuild.
    mixName.clear();
    s_.shell.Rebuild();
}

void NutrientsTab::SelectMix(const std::string& name) {
    const auto& mixes = s_.settings.Record().Mixes;
    auto it = std::find_if(mixes.begin(), mixes.end(), [&](const settings::Mix& x) { return x.Name == name; });
    // A name no longer among the saved mixes is ignored.
    if (it == mixes.end()) return;
    m.LoadMix(*it);
    recipeID.clear();
    mixName = name;
    s_.shell.Rebuild();
}

void NutrientsTab::SaveMix(const std::string& name) {
    settings::Mix mix = m.ToMix(name);
    auto& mixes = s_.settings.Record().Mixes;
    bool replaced = false;
    // Every saved mix with this name is overwritten; a new name is appended at the end.
    for (auto& x : mixes) {
        if (x.Name == mix.Name) {
            x = mix;
            replaced = true;
        }
    }
    if (!replaced) mixes.push_back(mix);
    recipeID.clear();
    mixName = mix.Name;
    s_.settings.Save();
    s_.shell.Rebuild();
}

void NutrientsTab::DeleteMix(const std::string& name) {
    // Every mix with this name is removed. The loaded name is cleared only if it was the deleted
    // mix.
    std::erase_if(s_.settings.Record().Mixes, [&](const settings::Mix& x) { return x.Name == name; });
    if (mixName == name) mixName.clear();
    s_.settings.Save();
    s_.shell.Rebuild();
}

toolkit::WidgetPtr NutrientsTab::recipeCard() {
    // The card shows only while a recipe is marked and m.MatchesRecipe still accepts it for the
    // current rows; otherwise no card is placed.
    if (recipeID.empty() || !m.MatchesRecipe(recipeID)) return nullptr;
    auto [recipe, found] = domain::RecipeByID(recipeID);
    if (!found) return nullptr;
    const auto& cat = s_.language.Cat();
    const auto& lang = cat.Lang();

    auto box = toolkit::NewVBox();
    // The big figure is the dose scaled to tankL, rounded by RoundToStep to the user's volume step
    // and written with StepDecimals(step) decimals.
    auto dose = vm::RecipeDoseML(recipeID, tankL);
    if (dose.found) {
        double step = s_.settings.Record().VolumeStepML;
        box->Add(s_.look.BigNumber(
            i18n::FormatNumber(domain::RoundToStep(dose.doseML, step), domain::StepDecimals(step), lang) + " mL"));
        // The note quotes the published dose with 2 decimals per DosePerL litres with 1 decimal,
        // next to the tank's litres.
        auto note = Wrapped(cat.Tp("mix.dose_for_tank", {{"dose", i18n::FormatNumber(recipe.DoseML, 2, lang)},
                                                                   {"per", i18n::FormatNumber(recipe.DosePerL, 1, lang)},
                                                                   {"liters", i18n::FormatNumber(tankL, 1, lang)}}));
        box->Add(note);
        // What that dose brings to this tank, from the stock the rows make.
        auto published = vm::PublishedDoseAdds(recipeID, view, tankL, step);
        // The line on what the dose adds appears only when PublishedDoseAdds returns a result
        // whose adds are not empty.
        if (published && !published->adds.empty()) {
            box->Add(Wrapped(cat.Tp(
                "mix.dose_adds",
                {{"dose", i18n::FormatNumber(published->roundedML, domain::StepDecimals(step), lang)},
                 {"amounts", signedAmountsText(published->adds, lang)}})));
        }
    }
    // The description follows the same language rule as the name; the source is shown muted below
    // it.
    auto desc = Wrapped(lang == "hr-HR" ? recipe.DescHR : recipe.DescEN);
    box->Add(desc);
    box->Add(Muted(cat.Tp("mix.source", {{"source", recipe.Source}})));
    return s_.look.ResultCard(recipeName(recipe, lang), box);
}

}  // namespace tidewell::ui
