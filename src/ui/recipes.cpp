// The recipe and mix bar of the nutrient page (built-in recipes and saved
// mixes in one select, saving and deleting mixes) and the recipe card with
// the published dose scaled to the tank.
#include <algorithm>

#include "domain/parse.h"
#include "domain/recipes.h"
#include "i18n/format.h"
#include "ui/tab_nutrients.h"

namespace tidewell::ui {

namespace {

const std::string& recipeName(const domain::Recipe& r, std::string_view lang) {
    return lang == "hr-HR" ? r.NameHR : r.NameEN;
}

}  // namespace

toolkit::WidgetPtr nutrientsTab::recipeBar() {
    App& app = *app_;
    const auto& cat = app.Cat();
    recipeActions_.clear();

    std::vector<std::string> options{cat.T("mix.none")};
    std::string shown = options.front();
    for (const auto& r : domain::Recipes()) {
        const std::string& text = recipeName(r, cat.Lang());
        options.push_back(text);
        recipeActions_[text] = [this, id = r.ID] { selectRecipe(id); };
        if (!recipeID.empty() && r.ID == recipeID) shown = text;
    }
    for (const auto& mix : app.Settings().Mixes) {
        std::string text = cat.Tp("mix.mine", {{"name", mix.Name}});
        options.push_back(text);
        recipeActions_[text] = [this, name = mix.Name] { selectMix(name); };
        if (!mixName.empty() && mix.Name == mixName) shown = text;
    }

    auto select = toolkit::NewSelect(std::move(options), nullptr);
    select->SetMinWidth(330);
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
    if (!mixName.empty()) {
        bar->Add(toolkit::NewButton(cat.T("settings.tank_delete"), [this, name = mixName] {
            const auto& c = app_->Cat();
            app_->ShowConfirm(c.T("settings.tank_delete"), c.Tp("mix.delete_q", {{"name", name}}),
                              c.T("settings.tank_delete"), [this, name](bool yes) {
                                  if (yes) deleteMix(name);
                              });
        }));
    }
    return bar;
}

void nutrientsTab::openSaveDialog() {
    const auto& cat = app_->Cat();
    auto entry = app_->NewEntry(nullptr);
    entry->SetText(mixName);
    entry->SetMinWidth(260);
    toolkit::ShowFormDialog(
        cat.T("mix.save"), cat.T("mix.save"), cat.T("action.cancel"), {{cat.T("mix.name"), entry}},
        [this, entry](bool confirmed) {
            if (!confirmed) return;
            if (domain::TrimBlanks(entry->Text()).empty()) {
                const auto& c = app_->Cat();
                app_->ShowInfo(c.T("mix.save"), c.T("settings.name_required"));
                return;
            }
            saveMix(entry->Text());
        },
        app_->Window());
}

void nutrientsTab::selectRecipe(const std::string& id) {
    if (!m.LoadRecipe(id)) return;
    recipeID = id;
    mixName.clear();
    app_->Rebuild();
}

void nutrientsTab::selectMix(const std::string& name) {
    const auto& mixes = app_->Settings().Mixes;
    auto it = std::find_if(mixes.begin(), mixes.end(), [&](const settings::Mix& x) { return x.Name == name; });
    if (it == mixes.end()) return;
    m.LoadMix(*it);
    recipeID.clear();
    mixName = name;
    app_->Rebuild();
}

void nutrientsTab::saveMix(const std::string& name) {
    settings::Mix mix = m.ToMix(name);
    auto& mixes = app_->Settings().Mixes;
    bool replaced = false;
    for (auto& x : mixes) {
        if (x.Name == mix.Name) {
            x = mix;
            replaced = true;
        }
    }
    if (!replaced) mixes.push_back(mix);
    recipeID.clear();
    mixName = mix.Name;
    app_->SaveSettings();
    app_->Rebuild();
}

void nutrientsTab::deleteMix(const std::string& name) {
    std::erase_if(app_->Settings().Mixes, [&](const settings::Mix& x) { return x.Name == name; });
    if (mixName == name) mixName.clear();
    app_->SaveSettings();
    app_->Rebuild();
}

toolkit::WidgetPtr nutrientsTab::recipeCard() {
    if (recipeID.empty() || !m.MatchesRecipe(recipeID)) return nullptr;
    auto [recipe, found] = domain::RecipeByID(recipeID);
    if (!found) return nullptr;
    App& app = *app_;
    const auto& cat = app.Cat();
    const auto& lang = cat.Lang();

    auto box = toolkit::NewVBox();
    auto dose = vm::RecipeDoseML(recipeID, tankL);
    if (dose.found) {
        double step = app.Settings().VolumeStepML;
        box->Add(app.BigNumber(
            i18n::FormatNumber(domain::RoundToStep(dose.doseML, step), domain::StepDecimals(step), lang) + " mL"));
        auto note = Wrapped(cat.Tp("mix.dose_for_tank", {{"dose", i18n::FormatNumber(recipe.DoseML, 2, lang)},
                                                                   {"per", i18n::FormatNumber(recipe.DosePerL, 1, lang)},
                                                                   {"liters", i18n::FormatNumber(tankL, 1, lang)}}));
        box->Add(note);
    }
    auto desc = Wrapped(lang == "hr-HR" ? recipe.DescHR : recipe.DescEN);
    box->Add(desc);
    box->Add(Muted(cat.Tp("mix.source", {{"source", recipe.Source}})));
    return app.ResultCard(recipeName(recipe, lang), box);
}

}  // namespace tidewell::ui
