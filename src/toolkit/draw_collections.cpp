// Drawing of the virtual List and Table: only visible rows and cells are made
// and filled, cells leaving the view are reused.
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tidewell::toolkit::detail {

namespace {

// A cell to measure a collection's rows by: one not in use, else one shown,
// else a new one made from the template (kept for later use).
template <typename Map>
WidgetPtr sampleCell(std::vector<WidgetPtr>& pool, const Map& shown, const std::function<WidgetPtr()>& create) {
    if (!pool.empty()) return pool.back();
    // The returned cell is only looked at, not taken: a pooled or shown cell stays where it is.
    if (!shown.empty()) return shown.begin()->second;
    if (!create) return nullptr;
    // A new cell is parked in the pool, so cellFor or the next measure reuses it instead of
    // creating another.
    pool.push_back(create());
    return pool.back();
}

// Cells whose key leaves the view go back to the pool.
template <typename Map, typename Outside>
void releaseCells(Map& shown, std::vector<WidgetPtr>& pool, Outside outside) {
    for (auto it = shown.begin(); it != shown.end();) {
        if (outside(it->first)) {
            pool.push_back(it->second);
            it = shown.erase(it);
        } else {
            ++it;
        }
    }
}

// The cell that shows `key`: the one already showing it, else one from the
// pool or a new one (then `fresh` is set: it needs filling); null without a
// template.
template <typename Map>
WidgetPtr cellFor(Map& shown, std::vector<WidgetPtr>& pool, typename Map::key_type key,
                  const std::function<WidgetPtr()>& create, bool& fresh) {
    fresh = false;
    // A key still shown keeps its cell, with fresh false, so it is not refilled unless the
    // collection is dirty.
    if (auto it = shown.find(key); it != shown.end()) return it->second;
    WidgetPtr cell;
    if (!pool.empty()) {
        cell = pool.back();
        pool.pop_back();
    } else if (create) {
        cell = create();
    }
    if (!cell) return nullptr;
    shown[key] = cell;
    fresh = true;
    return cell;
}

}  // namespace

// The height of a list row: as set, or the template's height plus inner
// padding.
float Painter::listRowHeight(List& l) {
    // Measuring is redone when no height is stored or when the painter's epoch has changed since
    // the last measure. With no cell available, one text line's pixels stand in.
    if (Access::CellPixels(l) <= 0 || Access::RowEpoch(l) != epoch) {
        Access::RowEpoch(l) = epoch;
        WidgetPtr sample = sampleCell(Access::Pool(l), Access::Shown(l), l.CreateItem);
        Access::CellPixels(l) = sample ? measure(*sample, FLT_MAX).Height : textPx;
        // The measured row is stored in unscaled units: a 30 px cell plus an ipad of 8 at scale 2
        // gives 19.
        Access::MeasuredRowHeight(l) = (Access::CellPixels(l) + ipad) / scale;
    }
    float set = Access::RowHeightSet(l);
    return set > 0 ? u(set) : Access::CellPixels(l) + ipad;
}

void Painter::drawList(List& l, Rect r) {
    // A missing Length callback, or a negative length, gives an empty list.
    int n = l.Length ? std::max(0, l.Length()) : 0;
    float rowH = listRowHeight(l);
    if (beginScrollArea(l, r, 0)) {
        int& scrollTo = Access::ScrollTo(l);
        // A pending request moves the view only when that row is not fully visible, and then puts
        // the row at the top. Writing -1 marks the request as done.
        if (scrollTo >= 0) {
            float top = static_cast<float>(scrollTo) * rowH;
            if (top < ImGui::GetScrollY() || top + rowH > ImGui::GetScrollY() + r.h) ImGui::SetScrollY(top);
            scrollTo = -1;
        }
        ImVec2 origin = ImGui::GetCursorScreenPos();
        float scrollY = ImGui::GetScrollY();
        float width = ImGui::GetContentRegionAvail().x;
        // Visible rows are [first, last). With rowH 20, scroll 45 and a height of 100, first is 2
        // and last is ceil(7.25) = 8, so rows 2 to 7 are drawn.
        int first = std::clamp(static_cast<int>(scrollY / rowH), 0, n);
        int last = std::clamp(static_cast<int>(std::ceil((scrollY + r.h) / rowH)), 0, n);
        auto& shown = Access::Shown(l);
        auto& pool = Access::Pool(l);
        // Releasing cells before filling lets rows entering the view take the cells of rows that
        // left it.
        releaseCells(shown, pool, [&](int row) { return row < first || row >= last; });
        bool dirty = Access::Dirty(l);
        auto* dl = ImGui::GetWindowDrawList();
        bool hoveredWindow = ImGui::IsWindowHovered();
        ImVec2 mouse = ImGui::GetIO().MousePos;
        for (int i = first; i < last; ++i) {
            bool fresh;
            WidgetPtr cell = cellFor(shown, pool, i, l.CreateItem, fresh);
            if (!cell) continue;
            // A cell is filled when newly assigned to a row or when the whole list is dirty;
            // otherwise it keeps what it showed before.
            if ((fresh || dirty) && l.UpdateItem) l.UpdateItem(i, cell);
            Rect row{origin.x, origin.y + static_cast<float>(i) * rowH, width, rowH};
            bool hover = hoveredWindow && mouse.y >= row.y && mouse.y < row.y + row.h;
            if (i == l.Selected())
                dl->AddRectFilled(row.min(), row.max(), u32(c.selection));
            else if (hover)
                dl->AddRectFilled(row.min(), row.max(), u32(c.hover));
            // The cell at its natural height, centred in the row (a row set
            // lower than that gives the cell all of it).
            float cellH = std::min(Access::CellPixels(l), row.h - 1);
            draw(*cell, {row.x + ipad, row.y + (row.h - 1 - cellH) / 2, std::max(0.0f, row.w - 2 * ipad), cellH});
            dl->AddLine(ImVec2(row.x, row.y + row.h - 0.5f), ImVec2(row.x + row.w, row.y + row.h - 0.5f),
                        u32(c.separator));
        }
        // Dirty is cleared only after every visible cell has been refilled.
        Access::Dirty(l) = false;
        if (hoveredWindow && ImGui::IsMouseClicked(0)) pointed(l);
        // Only a click on bare row space (no item hovered) selects the row under the mouse, after
        // the frame. Clicks on a cell's own controls are left to those controls.
        if (hoveredWindow && ImGui::IsMouseClicked(0) && !ImGui::IsAnyItemHovered()) {
            int row = static_cast<int>((mouse.y - origin.y) / rowH);
            if (row >= 0 && row < n)
                defer([w = std::static_pointer_cast<List>(l.shared_from_this()), row] { w->SelectRow(row); });
        }
        // The Dummy at the end of all n rows makes the scroll area's content as tall as the whole
        // list, not just the rows drawn.
        ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + static_cast<float>(n) * rowH));
        ImGui::Dummy(ImVec2(0, 0));
    }
    ImGui::EndChild();
}

Size Painter::tableCellSize(Table& t) {
    Size& cs = Access::CellSize(t);
    if (cs.Width <= 0 || Access::CellEpoch(t) != epoch) {
        Access::CellEpoch(t) = epoch;
        // The table's own template, never filled: cells that were filled
        // show their own texts, which may be shorter than the template
        // that sizes the columns.
        WidgetPtr& sample = Access::Template(t);
        if (!sample && t.CreateCell) sample = t.CreateCell();
        Size s = sample ? measure(*sample, FLT_MAX) : Size{textPx * 3, textPx};
        // Cells get padding on both sides horizontally but a single ipad vertically. With no
        // template, a cell is three text heights wide and one tall.
        cs = {s.Width + 2 * ipad, s.Height + ipad};
    }
    return cs;
}

void Painter::drawTable(Table& t, Rect r) {
    TableSize n = t.Length ? t.Length() : TableSize{};
    // Negative counts from the callback are treated as zero.
    n.Rows = std::max(0, n.Rows);
    n.Cols = std::max(0, n.Cols);
    Size cell = tableCellSize(t);
    // Column edges: the template's width unless set.
    auto& widths = Access::Widths(t);
    // xs holds n.Cols + 1 edges starting at 0: column widths of 50 and 80 give edges 0, 50, 130.
    std::vector<float> xs(static_cast<std::size_t>(n.Cols) + 1, 0);
    for (int col = 0; col < n.Cols; ++col) {
        auto it = widths.find(col);
        xs[col + 1] = xs[col] + (it != widths.end() ? u(it->second) : cell.Width);
    }
    float rowH = cell.Height;
    if (beginScrollArea(t, r, ImGuiWindowFlags_HorizontalScrollbar)) {
        Position off;
        if (Access::TakeOffset(t, off)) scrollTo(off);
        TableCellID target;
        // The requested cell is scrolled to its top-left only when both indices are in range;
        // otherwise the request is dropped.
        if (Access::TakeScrollTo(t, target) && target.Col < n.Cols && target.Row < n.Rows && target.Col >= 0 &&
            target.Row >= 0) {
            ImGui::SetScrollX(xs[target.Col]);
            ImGui::SetScrollY(static_cast<float>(target.Row) * rowH);
        }
        ImVec2 origin = ImGui::GetCursorScreenPos();
        float sx = ImGui::GetScrollX(), sy = ImGui::GetScrollY();
        // The offset is stored in unscaled units.
        Access::StoreOffset(t, {sx / scale, sy / scale});
        int firstRow = std::clamp(static_cast<int>(sy / rowH), 0, n.Rows);
        int lastRow = std::clamp(static_cast<int>(std::ceil((sy + r.h) / rowH)), 0, n.Rows);
        // firstCol is the column whose span holds sx: with edges 0, 50, 130 and sx = 60,
        // upper_bound points at 130 (index 2), giving column 1.
        int firstCol = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), sx) - xs.begin()) - 1;
        firstCol = std::clamp(firstCol, 0, n.Cols);
        // lastCol is the first edge at or past the view's right side, so a column cut by that side
        // is still drawn. With right side 120, the edge index is 2, so column 1 (50 to 130) is
        // included.
        int lastCol = static_cast<int>(std::lower_bound(xs.begin(), xs.end(), sx + r.w) - xs.begin());
        lastCol = std::clamp(lastCol, 0, n.Cols);

        // Packs the row into the upper 32 bits and the column into the lower 32, so each cell has
        // one map key; the release test unpacks it the same way.
        auto key = [](int row, int col) { return (static_cast<long long>(row) << 32) | static_cast<unsigned>(col); };
        auto& shown = Access::Shown(t);
        auto& pool = Access::Pool(t);
        releaseCells(shown, pool, [&](long long k) {
            int row = static_cast<int>(k >> 32), col = static_cast<int>(k & 0xffffffff);
            return row < firstRow || row >= lastRow || col < firstCol || col >= lastCol;
        });
        bool dirty = Access::Dirty(t);
        auto* dl = ImGui::GetWindowDrawList();
        for (int row = firstRow; row < lastRow; ++row) {
            for (int col = firstCol; col < lastCol; ++col) {
                bool fresh;
                WidgetPtr w = cellFor(shown, pool, key(row, col), t.CreateCell, fresh);
                if (!w) continue;
                if ((fresh || dirty) && t.UpdateCell) t.UpdateCell(TableCellID{row, col}, w);
                Rect cr{origin.x + xs[col], origin.y + static_cast<float>(row) * rowH, xs[col + 1] - xs[col], rowH};
                // Each cell is inset by half a pixel on every side, leaving a one-pixel gap
                // between neighbouring cells.
                draw(*w, {cr.x + 0.5f, cr.y + 0.5f, cr.w - 1, cr.h - 1});
                // The selected cell gets an outline at least 2 px thick, growing with the scale.
                if (t.HasSelection() && t.Selected() == TableCellID{row, col})
                    dl->AddRect(cr.min(), cr.max(), u32(c.primary), 0, 0, std::max(2.0f, 2 * scale));
            }
        }
        Access::Dirty(t) = false;
        ImVec2 mouse = ImGui::GetIO().MousePos;
        if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(0)) {
            pointed(t);
            float lx = mouse.x - origin.x, ly = mouse.y - origin.y;
            int row = static_cast<int>(ly / rowH);
            // The column hit test uses the same edges as drawing. A click left of edge 0, above
            // the rows, or past the last row or column selects nothing.
            int col = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), lx) - xs.begin()) - 1;
            if (ly >= 0 && row < n.Rows && col >= 0 && col < n.Cols)
                defer([w = std::static_pointer_cast<Table>(t.shared_from_this()), row, col] {
                    w->SelectCell(TableCellID{row, col});
                });
        }
        // The Dummy at the far corner sizes the scroll area to the full table, both ways.
        ImGui::SetCursorScreenPos(ImVec2(origin.x + xs[n.Cols], origin.y + static_cast<float>(n.Rows) * rowH));
        ImGui::Dummy(ImVec2(0, 0));
    }
    ImGui::EndChild();
}

}  // namespace tidewell::toolkit::detail
