// Virtual collections: a List of rows and a Table of cells. Both ask for
// their size through a callback, make cells from a template callback and
// fill only the cells that are visible; cells are reused while scrolling.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/types.h"
#include "toolkit/widget.h"

namespace tidewell::toolkit {

namespace detail {
struct Access;
}

class List : public Widget {
public:
    List(std::function<int()> length, std::function<WidgetPtr()> createItem,
         std::function<void(int, const WidgetPtr&)> updateItem)
        : Widget(WidgetKind::List), Length(std::move(length)), CreateItem(std::move(createItem)),
          UpdateItem(std::move(updateItem)) {}

    // Selects a row (runs OnSelected when it was not selected).
    void SelectRow(int row);
    void UnselectRow(int row);
    void UnselectAll();
    // The selected row, -1 when none.
    int Selected() const { return selected_; }
    void ScrollTo(int row);
    // Refills every visible row on the next frame.
    void Refresh() override;
    // Every row this many units high, its cell centred in it (0, the
    // default: as high as the template's natural height plus the theme's
    // inner padding). A page that shows n whole rows makes the list n row
    // heights high.
    void SetRowHeight(float units);
    // The height of a row in units: as set, else as measured when the list
    // was last drawn (0 before that).
    float RowHeight() const { return rowHeightSet_ > 0 ? rowHeightSet_ : measuredRowHeight_; }

    std::function<int()> Length;
    std::function<WidgetPtr()> CreateItem;
    std::function<void(int, const WidgetPtr&)> UpdateItem;
    std::function<void(int)> OnSelected;
    std::function<void(int)> OnUnselected;

private:
    friend struct detail::Access;
    int selected_ = -1;
    int scrollTo_ = -1;
    bool dirty_ = true;
    float rowHeightSet_ = 0;
    float measuredRowHeight_ = 0;  // units
    float cellPixels_ = 0;          // the template's natural height
    unsigned rowEpoch_ = 0;
    std::vector<WidgetPtr> pool_;                   // cells not showing a row
    std::unordered_map<int, WidgetPtr> shown_;      // row -> cell
};

struct TableCellID {
    int Row = 0;
    int Col = 0;
    friend bool operator==(const TableCellID&, const TableCellID&) = default;
};

struct TableSize {
    int Rows = 0;
    int Cols = 0;
};

class Table : public Widget {
public:
    Table(std::function<TableSize()> length, std::function<WidgetPtr()> createCell,
          std::function<void(TableCellID, const WidgetPtr&)> updateCell)
        : Widget(WidgetKind::Table), Length(std::move(length)), CreateCell(std::move(createCell)),
          UpdateCell(std::move(updateCell)) {}

    void SelectCell(TableCellID cell);
    void UnselectAll();
    bool HasSelection() const { return hasSelection_; }
    TableCellID Selected() const { return selected_; }
    // Width of one column; the other columns are as wide as the template.
    void SetColumnWidth(int col, float width);
    // When the whole grid fits in the area the table is given with room to
    // spare, its columns and rows grow in step to fill it.
    void SetFillsArea(bool fills) { fillsArea_ = fills; }
    bool FillsArea() const { return fillsArea_; }
    void ScrollTo(TableCellID cell);
    // Scroll offset in units from the top-left corner.
    void SetOffset(Position offset);
    Position Offset() const { return offset_; }
    // Refills every visible cell on the next frame and makes the template
    // anew, so that columns follow a content whose widest text changed.
    void Refresh() override;

    std::function<TableSize()> Length;
    std::function<WidgetPtr()> CreateCell;
    std::function<void(TableCellID, const WidgetPtr&)> UpdateCell;
    std::function<void(TableCellID)> OnSelected;
    std::function<void(TableCellID)> OnUnselected;

    // For assistive technology: the first rows are column headers and the
    // first columns row headers; each cell's text (every cell is then
    // described, also those out of view) and what is said about it.
    void SetHeaders(int rows, int columns) {
        headerRows_ = rows;
        headerColumns_ = columns;
    }
    int HeaderRows() const { return headerRows_; }
    int HeaderColumns() const { return headerColumns_; }
    std::function<std::string(TableCellID)> AccessCellText;
    std::function<std::string(TableCellID)> AccessCellDescription;

private:
    friend struct detail::Access;
    bool hasSelection_ = false;
    TableCellID selected_;
    std::unordered_map<int, float> widths_;
    Position offset_;
    bool setOffset_ = false;
    TableCellID scrollTo_;
    bool hasScrollTo_ = false;
    bool dirty_ = true;
    bool fillsArea_ = false;
    int headerRows_ = 0;
    int headerColumns_ = 0;
    Size cellSize_;  // measured from the template
    WidgetPtr template_;  // made once for measuring; never filled or drawn
    unsigned cellEpoch_ = 0;
    std::vector<WidgetPtr> pool_;
    std::unordered_map<long long, WidgetPtr> shown_;  // row * 2^32 + col -> cell
};

std::shared_ptr<List> NewList(std::function<int()> length, std::function<WidgetPtr()> createItem,
                              std::function<void(int, const WidgetPtr&)> updateItem);
std::shared_ptr<Table> NewTable(std::function<TableSize()> length, std::function<WidgetPtr()> createCell,
                                std::function<void(TableCellID, const WidgetPtr&)> updateCell);

}  // namespace tidewell::toolkit
