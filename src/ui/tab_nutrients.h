// The nutrient calculator page: salt rows, solution or dry mode, the backward
// dose, result cards, warnings, the explanation and the copied summary, with
// the recipe and mix bar at the top of its ingredients.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "toolkit/toolkit.h"
#include "ui/diary_record.h"
#include "ui/services.h"
#include "vm/nutrients.h"

namespace tidewell::ui {

// The page record: lives for the whole run, so the model and what was loaded
// survive every rebuild; the widget references belong to the current build.
class NutrientsTab : public Tab {
public:
    // The model starts from the loaded settings.
    explicit NutrientsTab(const Services& s);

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

    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.nutrients"; }
    bool ShowsTankBar() const override { return true; }

    // Reads the tank, computes the model and redraws the results.
    void Recompute();
    void Render();
    // The explanation dialog and its text; the plain-text summary that
    // "Copy result" puts on the clipboard.
    void ShowExplain();
    std::string ExplainText() const;
    std::string PlainText() const;
    // Opens the dialog that records what the page shows into the aquarium.
    void RecordDose(const std::string& tankID, RecordedFunc done);

    // --- recipe and mix bar ---------------------------------------------------
    // Loading a built-in recipe or a saved mix, saving and deleting mixes;
    // each builds the window again.
    void SelectRecipe(const std::string& id);
    void SelectMix(const std::string& name);
    void SaveMix(const std::string& name);
    void DeleteMix(const std::string& name);

private:
    Services s_;
    std::shared_ptr<toolkit::Box> rowsBox_;
    // Each salt row's mass and purity entries: the error of their row
    // describes them to a screen reader.
    std::vector<std::pair<std::shared_ptr<FieldEntry>, std::shared_ptr<FieldEntry>>> rowEntries_;
    // Option text of the recipe bar to what choosing it does.
    std::map<std::string, std::function<void()>> recipeActions_;

    // The two field sets above the results: the salt rows with the mode and
    // the recipe bar, and the backward calculation.
    toolkit::WidgetPtr ingredientsBox();
    toolkit::WidgetPtr reverseBox();
    toolkit::WidgetPtr recipeBar();
    // The loaded recipe with its published dose scaled to the tank, while the
    // rows still equal it; null otherwise.
    toolkit::WidgetPtr recipeCard();
    void rebuildRows();
    toolkit::WidgetPtr rowLine(std::size_t i);
    void refreshNutrientChoice();
    void refreshReverseUnit();
    toolkit::WidgetPtr reverseCard();
    toolkit::WidgetPtr storageChoice();
    void addStockCheck();
    void openSaveDialog();
};

}  // namespace tidewell::ui
