// The whole App opened on the nutrient calculator page, with helpers that
// find what a user sees there: the tank bar's entries, the salt rows, the
// result cards as lines of text, the error line and the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dosing_fixture.h"
#include "ui/tab_nutrients.h"

namespace tidewell::ui::testing {

class NutrientsPage : public DosingPage {
protected:
    std::string PageKey() const override { return "tab.nutrients"; }

    NutrientsTab& Tab() { return PageOf<NutrientsTab>(); }
    std::shared_ptr<toolkit::Label> ErrLine() override { return Tab().errLine; }
    toolkit::WidgetPtr ResultBox() override { return Tab().results; }

    // --- the page --------------------------------------------------------
    // Salt rows, in order: each has a compound select and the mass and
    // purity entries (the first two entries of the page per row).
    std::vector<std::shared_ptr<toolkit::Entry>> Entries() { return Driver::FindAll<toolkit::Entry>(Page()); }
    toolkit::Entry& Mass(std::size_t row) { return *Entries().at(2 * row); }
    toolkit::Entry& Purity(std::size_t row) { return *Entries().at(2 * row + 1); }
    // The selects of the page: the recipe bar's first, then one per row,
    // then the backward nutrient while shown.
    std::vector<std::shared_ptr<toolkit::Select>> Selects() { return Driver::FindAll<toolkit::Select>(Page()); }
    toolkit::Select& RecipeSelect() { return *Selects().at(0); }
    toolkit::Select& CompoundSelect(std::size_t row) { return *Selects().at(1 + row); }
    std::vector<std::shared_ptr<toolkit::Button>> RemoveButtons() {
        std::vector<std::shared_ptr<toolkit::Button>> out;
        for (const auto& b : Driver::FindAll<toolkit::Button>(Page()))
            if (b->Icon() == "contentRemove") out.push_back(b);
        return out;
    }

    // Loads "33 g KNO3 in 500 mL" into the first row for a tank of `liters`.
    void KNO3Stock(const std::string& liters = "40") {
        SetTankLiters(liters);
        driver->Type(Mass(0), "33");
    }

    std::string Copied() {
        Tap(Cat().T("nutr.copy"));
        return driver->Clipboard();
    }
};

}  // namespace tidewell::ui::testing
