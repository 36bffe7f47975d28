// The nutrient calculator page: salt rows, solution or dry mode, the backward
// dose, result cards, warnings, the explanation and the copied summary, with
// the recipe and mix bar at the top of its ingredients.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "settings/settings.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "ui/diary_record.h"
#include "vm/nutrients.h"

namespace tidewell::ui {

// The page record: lives for the whole run, so the model and what was loaded
// survive every rebuild; the widget references belong to the current build.
struct nutrientsTab : Tab {
    vm::NutrientsVM m;
    vm::NutrientsView view;  // of the last computation
    double tankL = 0;        // litres of the last computation; 0 when the volume was invalid

    std::shared_ptr<toolkit::Box> results;
    std::shared_ptr<toolkit::Label> errLine;
    toolkit::WidgetPtr root;
    std::shared_ptr<toolkit::Select> nutrientSel;
    std::map<std::string, domain::Nutrient> nutrientByLabel;
    std::shared_ptr<toolkit::Label> unitTarget, unitDelta;

    std::string recipeID;  // built-in recipe last loaded from the bar, or empty
    std::string mixName;   // saved mix last loaded or saved, or empty

    toolkit::WidgetPtr Build(App& app) override;
    std::string TitleKey() const override { return "tab.nutrients"; }

    // Reads the tank, computes the model and redraws the results.
    void recompute();
    void render();
    // The explanation dialog and its text; the plain-text summary that
    // "Copy result" puts on the clipboard.
    void showExplain();
    std::string explainText() const;
    std::string plainText() const;
    // Opens the dialog that records what the page shows into the aquarium.
    void recordDose(const std::string& tankID, RecordedFunc done);

    // --- recipe and mix bar ---------------------------------------------------
    toolkit::WidgetPtr recipeBar();
    // The loaded recipe with its published dose scaled to the tank, while the
    // rows still equal it; null otherwise.
    toolkit::WidgetPtr recipeCard();
    void selectRecipe(const std::string& id);
    void selectMix(const std::string& name);
    void saveMix(const std::string& name);
    void deleteMix(const std::string& name);

private:
    App* app_ = nullptr;  // of the current build
    std::shared_ptr<toolkit::Box> rowsBox_;
    // Option text of the recipe bar to what choosing it does.
    std::map<std::string, std::function<void()>> recipeActions_;

    void rebuildRows();
    toolkit::WidgetPtr rowLine(std::size_t i);
    void refreshNutrientChoice();
    void refreshReverseUnit();
    toolkit::WidgetPtr reverseCard();
    void openSaveDialog();
};

// The page with its model made from the loaded settings.
std::unique_ptr<nutrientsTab> newNutrientsTab(const settings::Settings& s);

}  // namespace tidewell::ui
