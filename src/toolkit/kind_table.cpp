// Table: a virtual grid of cells in a scrolled area, every cell as large as
// the template (or its column's set width); only the cells in view are made
// and filled, cells leaving the view are reused. A click selects a cell;
// with the focus, the arrows move the selection.
//
// Sections: Cell size · Drawing · Keys
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "toolkit/cell_pool.h"
#include "toolkit/collection.h"
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace table_kind {

// --- Cell size ---

Size cellSize(Painter& p, Table& t) {
    Size& cs = Access::CellSize(t);
    if (cs.Width <= 0 || Access::CellEpoch(t) != p.epoch) {
        Access::CellEpoch(t) = p.epoch;
        // The table's own template, never filled: cells that were filled
        // show their own texts, which may be shorter than the template
        // that sizes the columns.
        WidgetPtr& sample = Access::Template(t);
        if (!sample && t.CreateCell) sample = t.CreateCell();
        Size s = sample ? p.measure(*sample, FLT_MAX) : Size{p.textPx * 3, p.textPx};
        cs = {s.Width + 2 * p.ipad, s.Height + p.ipad};
    }
    return cs;
}

// --- Drawing ---

void draw(Painter& p, Widget& w, Rect r) {
    auto& t = static_cast<Table&>(w);
    TableSize n = t.Length ? t.Length() : TableSize{};
    n.Rows = std::max(0, n.Rows);
    n.Cols = std::max(0, n.Cols);
    Size cell = cellSize(p, t);
    // Column edges: the template's width unless set.
    auto& widths = Access::Widths(t);
    std::vector<float> xs(static_cast<std::size_t>(n.Cols) + 1, 0);
    for (int col = 0; col < n.Cols; ++col) {
        auto it = widths.find(col);
        xs[col + 1] = xs[col] + (it != widths.end() ? p.u(it->second) : cell.Width);
    }
    float rowH = cell.Height;
    if (t.FillsArea() && n.Rows > 0 && n.Cols > 0 && xs[n.Cols] <= r.w && rowH * static_cast<float>(n.Rows) <= r.h) {
        // The columns of the template's width share the room (those given
        // a width of their own keep it), in whole pixels and with a pixel
        // to spare, so that no scroll bar comes.
        const int growing = n.Cols - static_cast<int>(std::count_if(widths.begin(), widths.end(), [&](const auto& w) {
                                return w.first >= 0 && w.first < n.Cols;
                            }));
        if (growing > 0) {
            const float extra = std::floor((r.w - 1 - xs[n.Cols]) / static_cast<float>(growing));
            float added = 0;
            for (int col = 0; col < n.Cols; ++col) {
                xs[col] += added;
                if (!widths.contains(col)) added += extra;
            }
            xs[n.Cols] += added;
        }
        rowH = std::max(rowH, std::floor((r.h - 1) / static_cast<float>(n.Rows)));
    }
    if (p.beginScrollArea(t, r, ImGuiWindowFlags_HorizontalScrollbar)) {
        Position off;
        if (Access::TakeOffset(t, off)) p.scrollTo(off);
        TableCellID target;
        if (Access::TakeScrollTo(t, target) && target.Col < n.Cols && target.Row < n.Rows && target.Col >= 0 &&
            target.Row >= 0) {
            ImGui::SetScrollX(xs[target.Col]);
            ImGui::SetScrollY(static_cast<float>(target.Row) * rowH);
        }
        ImVec2 origin = ImGui::GetCursorScreenPos();
        float sx = ImGui::GetScrollX(), sy = ImGui::GetScrollY();
        Access::StoreOffset(t, {sx / p.scale, sy / p.scale});
        int firstRow = std::clamp(static_cast<int>(sy / rowH), 0, n.Rows);
        int lastRow = std::clamp(static_cast<int>(std::ceil((sy + r.h) / rowH)), 0, n.Rows);
        int firstCol = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), sx) - xs.begin()) - 1;
        firstCol = std::clamp(firstCol, 0, n.Cols);
        int lastCol = static_cast<int>(std::lower_bound(xs.begin(), xs.end(), sx + r.w) - xs.begin());
        lastCol = std::clamp(lastCol, 0, n.Cols);

        auto key = [](int row, int col) { return (static_cast<long long>(row) << 32) | static_cast<unsigned>(col); };
        auto& shown = Access::Shown(t);
        auto& pool = Access::Pool(t);
        ReleaseCells(shown, pool, [&](long long k) {
            int row = static_cast<int>(k >> 32), col = static_cast<int>(k & 0xffffffff);
            return row < firstRow || row >= lastRow || col < firstCol || col >= lastCol;
        });
        bool dirty = Access::Dirty(t);
        auto* dl = ImGui::GetWindowDrawList();
        for (int row = firstRow; row < lastRow; ++row) {
            for (int col = firstCol; col < lastCol; ++col) {
                bool fresh;
                WidgetPtr c = CellFor(shown, pool, key(row, col), t.CreateCell, fresh);
                if (!c) continue;
                if ((fresh || dirty) && t.UpdateCell) t.UpdateCell(TableCellID{row, col}, c);
                Rect cr{origin.x + xs[col], origin.y + static_cast<float>(row) * rowH, xs[col + 1] - xs[col], rowH};
                p.draw(*c, {cr.x + 0.5f, cr.y + 0.5f, cr.w - 1, cr.h - 1});
                if (t.HasSelection() && t.Selected() == TableCellID{row, col})
                    dl->AddRect(cr.min(), cr.max(), u32(p.c.primary), 0, 0, std::max(2.0f, 2 * p.scale));
            }
        }
        Access::Dirty(t) = false;
        ImVec2 mouse = ImGui::GetIO().MousePos;
        if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(0)) {
            p.focus.Pointed(t);
            float lx = mouse.x - origin.x, ly = mouse.y - origin.y;
            int row = static_cast<int>(ly / rowH);
            int col = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), lx) - xs.begin()) - 1;
            if (ly >= 0 && row < n.Rows && col >= 0 && col < n.Cols)
                p.defer([self = std::static_pointer_cast<Table>(t.shared_from_this()), row, col] {
                    self->SelectCell(TableCellID{row, col});
                });
        }
        ImGui::SetCursorScreenPos(ImVec2(origin.x + xs[n.Cols], origin.y + static_cast<float>(n.Rows) * rowH));
        ImGui::Dummy(ImVec2(0, 0));
    }
    ImGui::EndChild();
}

// --- Keys ---

bool actOnKey(Window&, Widget& w, Key key) {
    auto& t = static_cast<Table&>(w);
    if (!IsMoveKey(key)) return false;
    TableSize n = t.Length ? t.Length() : TableSize{};
    if (n.Rows > 0 && n.Cols > 0) {
        TableCellID cell = t.HasSelection() ? t.Selected() : TableCellID{-1, -1};
        if (key == Key::Left || key == Key::Right)
            cell.Col = Stepped(cell.Col, n.Cols, key), cell.Row = std::max(cell.Row, 0);
        else
            cell.Row = Stepped(cell.Row, n.Rows, key), cell.Col = std::max(cell.Col, 0);
        t.SelectCell(cell);
        t.ScrollTo(cell);
    }
    return true;
}

}  // namespace table_kind

// The cells are the table's own business: the table is one stop.
constinit const KindOps kTableOps = ScrolledRowsOps("Table", table_kind::draw, table_kind::actOnKey);

}  // namespace tidewell::toolkit::detail
