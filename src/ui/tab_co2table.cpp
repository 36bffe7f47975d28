// The CO2 table page: the legend, the virtual table over the settings' pH and
// KH ranges, and the description of the selected cell.
//
// Sections: layout · grid rebuild and legend · cells.
#include "ui/tab_co2table.h"

#include <cmath>
#include <string_view>

#include "i18n/format.h"
#include "ui/co2color.h"

namespace tidewell::ui {

namespace {

namespace codes = domain::codes;

// Width of the header column, in units; the others are as wide as the
// widest value of the grid (see widestTemplate).
constexpr float kHeaderColumnWidth = 90;

// The text that sizes the value columns: the longest value as shown, its
// digits written as zeros (no digit is wider), and never narrower than a
// value of three digits and one decimal.
std::string widestTemplate(const domain::CO2Grid& grid, std::string_view lang) {
    std::string widest = i18n::FormatNumber(100, 1, lang);
    for (const auto& row : grid.Cells)
        for (double v : row) {
            std::string text = i18n::FormatNumber(v, 1, lang);
            if (text.size() > widest.size()) widest = std::move(text);
        }
    for (char& c : widest)
        if (c >= '1' && c <= '9') c = '0';
    return widest;
}

}  // namespace

double LegendValue(int i, double lo, double hi) {
    return (lo / 6) * std::pow(36 * hi / lo, static_cast<double>(i) / (kLegendSwatches - 1));
}

// --- layout ---------------------------------------------------------------------

toolkit::WidgetPtr CO2TableTab::Build() {
    pal_ = s_.look.Pal();
    dark_ = pal_ == NightPalette();
    const auto& cat = s_.language.Cat();

    desc = Wrapped(cat.T("co2table.pick"));
    errLabel = Wrapped("");
    errLabel->Hide();
    strip = toolkit::NewUniformGrid(kLegendSwatches);
    legendRow = toolkit::NewUniformGrid(3);

    table = toolkit::NewTable(
        [this] {
            if (!hasGrid) return toolkit::TableSize{};
            return toolkit::TableSize{static_cast<int>(grid.KH.size()) + 1, static_cast<int>(grid.PH.size()) + 1};
        },
        [this] { return emptyCell(); },
        [this](toolkit::TableCellID cell, const toolkit::WidgetPtr& w) { fillCell(cell, w); });
    // The grid uses the room a large window gives it; the description stays
    // right under it.
    table->SetFillsArea(true);
    // Screen readers read the pH row and the KH column as headers, every
    // cell with the description the page writes for it.
    table->SetHeaders(1, 1);
    table->SetAccessName(cat.T("tab.co2table"));
    table->AccessCellText = [this](toolkit::TableCellID cell) { return cellText(cell); };
    table->AccessCellDescription = [this](toolkit::TableCellID cell) { return Describe(cell); };
    table->OnSelected = [this](toolkit::TableCellID cell) {
        // Headers and an empty table leave the description as it is.
        std::string text = Describe(cell);
        if (text.empty()) return;
        desc->SetText(std::move(text));
    };
    s_.settings.OnChanged([this] { RebuildGrid(); });
    RebuildGrid();

    auto top = toolkit::NewPadded(toolkit::NewVBox({strip, legendRow, errLabel, Muted(cat.T("co2table.legend"))}));
    return toolkit::NewBorder(top, toolkit::NewPadded(desc), nullptr, nullptr, {table});
}

// --- grid rebuild and legend ------------------------------------------------------

void CO2TableTab::RebuildGrid() {
    if (!table) return;
    const auto& cat = s_.language.Cat();
    const auto& co2 = s_.settings.Record().CO2;
    auto result = domain::BuildCO2Grid(co2.PH, co2.KH);
    desc->SetText(cat.T("co2table.pick"));
    if (result.err) {
        hasGrid = false;
        std::string text = cat.ErrorText(*result.err);
        // The too-many-cells text already says to change the range in Settings.
        if (result.err->Code != codes::TOO_MANY_CELLS) text += " " + cat.T("co2table.fix_in_settings");
        errLabel->SetText(std::move(text));
        errLabel->Show();
    } else {
        grid = std::move(result.grid);
        hasGrid = true;
        widest_ = widestTemplate(grid, cat.Lang());
        errLabel->Hide();
        table->SetColumnWidth(0, kHeaderColumnWidth);
    }
    fillLegend();
    table->UnselectAll();
    table->Refresh();
}

void CO2TableTab::fillLegend() {
    const auto& cat = s_.language.Cat();
    const auto& co2 = s_.settings.Record().CO2;
    strip->RemoveAll();
    for (int i = 0; i < kLegendSwatches; ++i) {
        auto swatch = toolkit::NewRectangle(
            CellColor(co2.Colors, dark_, LegendValue(i, co2.GoodMin, co2.GoodMax), co2.GoodMin, co2.GoodMax));
        swatch->SetMinSize({8, 18});
        strip->Add(swatch);
    }
    legendRow->RemoveAll();
    auto little = toolkit::NewLabel(cat.T("co2table.too_little"));
    auto inRange = toolkit::NewLabel(cat.Tp("co2table.in_range", {{"lo", FormatPlain(cat.Lang(), co2.GoodMin)},
                                                                  {"hi", FormatPlain(cat.Lang(), co2.GoodMax)}}));
    inRange->SetBold(true);
    inRange->SetAlignment(toolkit::Align::Center);
    auto much = toolkit::NewLabel(cat.T("co2table.too_much"));
    much->SetAlignment(toolkit::Align::Trailing);
    legendRow->SetObjects({little, inRange, much});
    strip->Refresh();
    legendRow->Refresh();
}

// --- cells ------------------------------------------------------------------------

std::string CO2TableTab::Describe(toolkit::TableCellID cell) const {
    if (!hasGrid || cell.Row < 1 || cell.Col < 1) return {};
    const auto r = static_cast<std::size_t>(cell.Row - 1), c = static_cast<std::size_t>(cell.Col - 1);
    if (r >= grid.KH.size() || c >= grid.PH.size()) return {};
    const auto& cat = s_.language.Cat();
    const auto& co2 = s_.settings.Record().CO2;
    const double v = grid.Cells[r][c];
    return "pH " + FormatPlain(cat.Lang(), grid.PH[c]) + " · KH " + FormatPlain(cat.Lang(), grid.KH[r]) + " dKH · " +
           i18n::FormatNumber(v, 2, cat.Lang()) + " mg/L · " +
           cat.T(CO2StatusKey(domain::ClassifyCO2(v, co2.GoodMin, co2.GoodMax)));
}

// One template for every cell; its text sizes the columns for the widest
// value of the grid (the table makes it anew at every refresh).
toolkit::WidgetPtr CO2TableTab::emptyCell() const {
    auto text = toolkit::NewText(widest_, pal_.Fg);
    text->SetTextSize(ThemeTextSize());
    text->SetAlignment(toolkit::Align::Center);
    return toolkit::NewStack({toolkit::NewRectangle(pal_.FieldsetBg), text});
}

void CO2TableTab::fillCell(toolkit::TableCellID cell, const toolkit::WidgetPtr& w) const {
    auto stack = std::static_pointer_cast<toolkit::Stack>(w);
    auto bg = std::static_pointer_cast<toolkit::Rectangle>(stack->Objects().at(0));
    auto text = std::static_pointer_cast<toolkit::CanvasText>(stack->Objects().at(1));
    text->SetStyle({});
    const auto& co2 = s_.settings.Record().CO2;
    Color fill = pal_.TabBarBg;
    Color fg = pal_.Fg;
    bool bold = true;
    std::string label = cellText(cell);
    const auto r = static_cast<std::size_t>(cell.Row), c = static_cast<std::size_t>(cell.Col);
    if (hasGrid && r >= 1 && c >= 1 && r <= grid.KH.size() && c <= grid.PH.size()) {
        const CO2Look look = LookOfCO2(co2, dark_, grid.Cells[r - 1][c - 1]);
        fill = look.fill;
        fg = look.text;
        bold = look.bold;
    }
    bg->SetFillColor(fill);
    text->SetColor(fg);
    text->SetText(std::move(label));
    if (bold) text->SetStyle({.Bold = true});
    bg->Refresh();
    text->Refresh();
}

std::string CO2TableTab::cellText(toolkit::TableCellID cell) const {
    const auto& lang = s_.language.Lang();
    const auto r = static_cast<std::size_t>(cell.Row), c = static_cast<std::size_t>(cell.Col);
    if (!hasGrid || cell.Row < 0 || cell.Col < 0 || r > grid.KH.size() || c > grid.PH.size()) return {};
    if (r == 0 && c == 0) return "KH \\ pH";
    if (r == 0) return FormatPlain(lang, grid.PH[c - 1]);
    if (c == 0) return FormatPlain(lang, grid.KH[r - 1]);
    return i18n::FormatNumber(grid.Cells[r - 1][c - 1], 1, lang);
}

}  // namespace tidewell::ui
