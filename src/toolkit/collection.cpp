// Selection, scrolling requests and refresh of the virtual List and Table.
#include "toolkit/collection.h"

namespace tidewell::toolkit {

// Rows outside 0 to Length()-1 are ignored, and so is every row when Length is unset, since n is
// then 0. The new row is stored before the callbacks run, so handlers already see it, and the old
// row's OnUnselected runs before the new row's OnSelected.
void List::SelectRow(int row) {
    int n = Length ? Length() : 0;
    if (row < 0 || row >= n || row == selected_) return;
    int old = selected_;
    selected_ = row;
    changed();
    if (old >= 0 && OnUnselected) OnUnselected(old);
    if (OnSelected) OnSelected(row);
}
// Only the selected row can be unselected; the row < 0 test makes UnselectAll do nothing when no
// row is selected.
void List::UnselectRow(int row) {
    if (row != selected_ || row < 0) return;
    selected_ = -1;
    changed();
    if (OnUnselected) OnUnselected(row);
}
void List::UnselectAll() { UnselectRow(selected_); }
void List::ScrollTo(int row) {
    scrollTo_ = row;
    changed();
}
// Setting the same height again skips changed().
void List::SetRowHeight(float units) {
    if (rowHeightSet_ == units) return;
    rowHeightSet_ = units;
    changed();
}
// dirty_ asks the next frame to refill the visible rows.
void List::Refresh() {
    dirty_ = true;
    changed();
}

void Table::SelectCell(TableCellID cell) {
    TableSize n = Length ? Length() : TableSize{};
    // Without Length the size is {0, 0}, so every cell is rejected.
    if (cell.Row < 0 || cell.Col < 0 || cell.Row >= n.Rows || cell.Col >= n.Cols) return;
    if (hasSelection_ && selected_ == cell) return;
    bool had = hasSelection_;
    TableCellID old = selected_;
    hasSelection_ = true;
    selected_ = cell;
    changed();
    if (had && OnUnselected) OnUnselected(old);
    if (OnSelected) OnSelected(cell);
}
// selected_ keeps the old cell after the flag is cleared, so OnUnselected still receives it.
void Table::UnselectAll() {
    if (!hasSelection_) return;
    hasSelection_ = false;
    changed();
    if (OnUnselected) OnUnselected(selected_);
}
// widths_ is keyed by column and col is not checked against the table's size.
void Table::SetColumnWidth(int col, float width) {
    widths_[col] = width;
    changed();
}
void Table::ScrollTo(TableCellID cell) {
    // The offset is worked out when the cell size is known (drawing).
    scrollTo_ = cell;
    hasScrollTo_ = true;
    changed();
}
void Table::SetOffset(Position offset) {
    offset_ = offset;
    setOffset_ = true;
    changed();
}
void Table::Refresh() {
    dirty_ = true;
    // Dropping the template and zeroing the cell size makes drawing measure them again.
    template_.reset();
    cellSize_ = {};
    changed();
}

std::shared_ptr<List> NewList(std::function<int()> length, std::function<WidgetPtr()> createItem,
                              std::function<void(int, const WidgetPtr&)> updateItem) {
    return std::make_shared<List>(std::move(length), std::move(createItem), std::move(updateItem));
}
std::shared_ptr<Table> NewTable(std::function<TableSize()> length, std::function<WidgetPtr()> createCell,
                                std::function<void(TableCellID, const WidgetPtr&)> updateCell) {
    return std::make_shared<Table>(std::move(length), std::move(createCell), std::move(updateCell));
}

}  // namespace tidewell::toolkit
