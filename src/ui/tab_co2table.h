// The CO2 table page: estimated CO2 for every pH and KH of the two ranges
// chosen in the settings, coloured against the good range, with a colour
// legend above and a description of the selected cell below.
#pragma once

#include <memory>
#include <string>

#include "domain/co2.h"
#include "toolkit/toolkit.h"
#include "ui/services.h"

namespace tidewell::ui {

// Number of swatches in the legend strip.
inline constexpr int kLegendSwatches = 40;

// The CO2 value that legend swatch i stands for: geometric steps from lo/6
// (swatch 0) to 6·hi (the last swatch).
double LegendValue(int i, double lo, double hi);

// The page record: lives for the whole run; the grid is built anew from the
// settings at every build and settings change, the widgets at every build.
class CO2TableTab : public Tab {
public:
    explicit CO2TableTab(const Services& s) : s_(s) {}

    domain::CO2Grid grid;  // the last grid that could be built
    bool hasGrid = false;  // whether the current settings give a grid

    std::shared_ptr<toolkit::Label> desc;      // the selected cell in words
    std::shared_ptr<toolkit::Label> errLabel;  // why there is no table
    std::shared_ptr<toolkit::Grid> strip;      // the colour swatches
    std::shared_ptr<toolkit::Grid> legendRow;  // too little · in range · too much
    std::shared_ptr<toolkit::Table> table;

    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.co2table"; }

    // Builds the grid from the settings and shows it (or why it cannot be
    // built), redraws the legend and clears the selection.
    void RebuildGrid();
    // "pH 7 · KH 4 dKH · 12.00 mg/L · Within the selected range" for a data
    // cell (row and column counted from 1); empty for headers or no grid.
    std::string Describe(toolkit::TableCellID cell) const;

private:
    Services s_;
    Palette pal_;         // of the current build
    bool dark_ = false;   // the night palette is in use; fixed per build
    std::string widest_ = "000.0";  // sizes the value columns; see RebuildGrid

    void fillLegend();
    toolkit::WidgetPtr emptyCell() const;
    void fillCell(toolkit::TableCellID cell, const toolkit::WidgetPtr& w) const;
    // The text a cell shows: the corner, a pH or KH header, or the value.
    std::string cellText(toolkit::TableCellID cell) const;
};

}  // namespace tidewell::ui
