// Drawing of the virtual List and Table: only visible rows and cells are made
// and filled, cells leaving the view are reused.
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tidewell::toolkit::detail {

// The height of a list row: the template's height plus inner padding.
float Painter::listRowHeight(List& l) {
    auto& pool = Access::Pool(l);
    auto& shown = Access::Shown(l);
    if (Access::RowHeight(l) <= 0 || Access::RowEpoch(l) != epoch) {
        Access::RowEpoch(l) = epoch;
        WidgetPtr sample;
        if (!pool.empty())
            sample = pool.back();
        else if (!shown.empty())
            sample = shown.begin()->second;
        else if (l.CreateItem)
            pool.push_back(sample = l.CreateItem());
        float h = sample ? measure(*sample, FLT_MAX).Height : textPx;
        Access::RowHeight(l) = h + ipad;
    }
    return Access::RowHeight(l);
}

void Painter::drawList(List& l, Rect r) {
    int n = l.Length ? std::max(0, l.Length()) : 0;
    float rowH = listRowHeight(l);
    ImGui::SetCursorScreenPos(r.min());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool open = ImGui::BeginChild(ImGui::GetID(&l), ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)), false, 0);
    ImGui::PopStyleVar();
    if (open) {
        int& scrollTo = Access::ScrollTo(l);
        if (scrollTo >= 0) {
            float top = static_cast<float>(scrollTo) * rowH;
            if (top < ImGui::GetScrollY() || top + rowH > ImGui::GetScrollY() + r.h) ImGui::SetScrollY(top);
            scrollTo = -1;
        }
        ImVec2 origin = ImGui::GetCursorScreenPos();
        float scrollY = ImGui::GetScrollY();
        float width = ImGui::GetContentRegionAvail().x;
        int first = std::clamp(static_cast<int>(scrollY / rowH), 0, n);
        int last = std::clamp(static_cast<int>(std::ceil((scrollY + r.h) / rowH)), 0, n);
        auto& shown = Access::Shown(l);
        auto& pool = Access::Pool(l);
        for (auto it = shown.begin(); it != shown.end();) {
            if (it->first < first || it->first >= last) {
                pool.push_back(it->second);
                it = shown.erase(it);
            } else {
                ++it;
            }
        }
        bool dirty = Access::Dirty(l);
        auto* dl = ImGui::GetWindowDrawList();
        bool hoveredWindow = ImGui::IsWindowHovered();
        ImVec2 mouse = ImGui::GetIO().MousePos;
        for (int i = first; i < last; ++i) {
            WidgetPtr cell;
            bool fresh = false;
            if (auto it = shown.find(i); it != shown.end()) {
                cell = it->second;
            } else {
                if (!pool.empty()) {
                    cell = pool.back();
                    pool.pop_back();
                } else if (l.CreateItem) {
                    cell = l.CreateItem();
                }
                if (!cell) continue;
                shown[i] = cell;
                fresh = true;
            }
            if ((fresh || dirty) && l.UpdateItem) l.UpdateItem(i, cell);
            Rect row{origin.x, origin.y + static_cast<float>(i) * rowH, width, rowH};
            bool hover = hoveredWindow && mouse.y >= row.y && mouse.y < row.y + row.h;
            if (i == l.Selected())
                dl->AddRectFilled(row.min(), row.max(), u32(c.selection));
            else if (hover)
                dl->AddRectFilled(row.min(), row.max(), u32(c.hover));
            draw(*cell, {row.x + ipad, row.y + ipad / 2, std::max(0.0f, row.w - 2 * ipad), row.h - ipad});
            dl->AddLine(ImVec2(row.x, row.y + row.h - 0.5f), ImVec2(row.x + row.w, row.y + row.h - 0.5f),
                        u32(c.separator));
        }
        Access::Dirty(l) = false;
        if (hoveredWindow && ImGui::IsMouseClicked(0) && !ImGui::IsAnyItemHovered()) {
            int row = static_cast<int>((mouse.y - origin.y) / rowH);
            if (row >= 0 && row < n)
                defer([w = std::static_pointer_cast<List>(l.shared_from_this()), row] { w->Select(row); });
        }
        ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + static_cast<float>(n) * rowH));
        ImGui::Dummy(ImVec2(0, 0));
    }
    ImGui::EndChild();
}

Size Painter::tableCellSize(Table& t) {
    Size& cs = Access::CellSize(t);
    if (cs.Width <= 0 || Access::CellEpoch(t) != epoch) {
        Access::CellEpoch(t) = epoch;
        auto& pool = Access::Pool(t);
        auto& shown = Access::Shown(t);
        WidgetPtr sample;
        if (!pool.empty())
            sample = pool.back();
        else if (!shown.empty())
            sample = shown.begin()->second;
        else if (t.CreateCell)
            pool.push_back(sample = t.CreateCell());
        Size s = sample ? measure(*sample, FLT_MAX) : Size{textPx * 3, textPx};
        cs = {s.Width + 2 * ipad, s.Height + ipad};
    }
    return cs;
}

void Painter::drawTable(Table& t, Rect r) {
    TableSize n = t.Length ? t.Length() : TableSize{};
    n.Rows = std::max(0, n.Rows);
    n.Cols = std::max(0, n.Cols);
    Size cell = tableCellSize(t);
    // Column edges: the template's width unless set.
    auto& widths = Access::Widths(t);
    std::vector<float> xs(static_cast<std::size_t>(n.Cols) + 1, 0);
    for (int col = 0; col < n.Cols; ++col) {
        auto it = widths.find(col);
        xs[col + 1] = xs[col] + (it != widths.end() ? u(it->second) : cell.Width);
    }
    float rowH = cell.Height;
    ImGui::SetCursorScreenPos(r.min());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool open = ImGui::BeginChild(ImGui::GetID(&t), ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)), false,
                                  ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PopStyleVar();
    if (open) {
        Position off;
        if (Access::TakeOffset(t, off)) {
            ImGui::SetScrollX(u(off.X));
            ImGui::SetScrollY(u(off.Y));
        }
        TableCellID target;
        if (Access::TakeScrollTo(t, target) && target.Col < n.Cols && target.Row < n.Rows && target.Col >= 0 &&
            target.Row >= 0) {
            ImGui::SetScrollX(xs[target.Col]);
            ImGui::SetScrollY(static_cast<float>(target.Row) * rowH);
        }
        ImVec2 origin = ImGui::GetCursorScreenPos();
        float sx = ImGui::GetScrollX(), sy = ImGui::GetScrollY();
        Access::StoreOffset(t, {sx / scale, sy / scale});
        int firstRow = std::clamp(static_cast<int>(sy / rowH), 0, n.Rows);
        int lastRow = std::clamp(static_cast<int>(std::ceil((sy + r.h) / rowH)), 0, n.Rows);
        int firstCol = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), sx) - xs.begin()) - 1;
        firstCol = std::clamp(firstCol, 0, n.Cols);
        int lastCol = static_cast<int>(std::lower_bound(xs.begin(), xs.end(), sx + r.w) - xs.begin());
        lastCol = std::clamp(lastCol, 0, n.Cols);

        auto key = [](int row, int col) { return (static_cast<long long>(row) << 32) | static_cast<unsigned>(col); };
        auto& shown = Access::Shown(t);
        auto& pool = Access::Pool(t);
        for (auto it = shown.begin(); it != shown.end();) {
            int row = static_cast<int>(it->first >> 32), col = static_cast<int>(it->first & 0xffffffff);
            if (row < firstRow || row >= lastRow || col < firstCol || col >= lastCol) {
                pool.push_back(it->second);
                it = shown.erase(it);
            } else {
                ++it;
            }
        }
        bool dirty = Access::Dirty(t);
        auto* dl = ImGui::GetWindowDrawList();
        for (int row = firstRow; row < lastRow; ++row) {
            for (int col = firstCol; col < lastCol; ++col) {
                WidgetPtr w;
                bool fresh = false;
                long long k = key(row, col);
                if (auto it = shown.find(k); it != shown.end()) {
                    w = it->second;
                } else {
                    if (!pool.empty()) {
                        w = pool.back();
                        pool.pop_back();
                    } else if (t.CreateCell) {
                        w = t.CreateCell();
                    }
                    if (!w) continue;
                    shown[k] = w;
                    fresh = true;
                }
                if ((fresh || dirty) && t.UpdateCell) t.UpdateCell(TableCellID{row, col}, w);
                Rect cr{origin.x + xs[col], origin.y + static_cast<float>(row) * rowH, xs[col + 1] - xs[col], rowH};
                draw(*w, {cr.x + 0.5f, cr.y + 0.5f, cr.w - 1, cr.h - 1});
                if (t.HasSelection() && t.Selected() == TableCellID{row, col})
                    dl->AddRect(cr.min(), cr.max(), u32(c.primary), 0, 0, std::max(2.0f, 2 * scale));
            }
        }
        Access::Dirty(t) = false;
        ImVec2 mouse = ImGui::GetIO().MousePos;
        if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(0)) {
            float lx = mouse.x - origin.x, ly = mouse.y - origin.y;
            int row = static_cast<int>(ly / rowH);
            int col = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), lx) - xs.begin()) - 1;
            if (ly >= 0 && row < n.Rows && col >= 0 && col < n.Cols)
                defer([w = std::static_pointer_cast<Table>(t.shared_from_this()), row, col] {
                    w->Select(TableCellID{row, col});
                });
        }
        ImGui::SetCursorScreenPos(ImVec2(origin.x + xs[n.Cols], origin.y + static_cast<float>(n.Rows) * rowH));
        ImGui::Dummy(ImVec2(0, 0));
    }
    ImGui::EndChild();
}

}  // namespace tidewell::toolkit::detail
