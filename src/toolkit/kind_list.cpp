// List: a virtual list of rows in a scrolled area; only the rows in view are
// made and filled, rows leaving the view are reused. A click selects a row;
// with the focus, the arrows move the selection.
//
// Sections: Row height · Drawing · Keys
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "toolkit/cell_pool.h"
#include "toolkit/collection.h"
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace list_kind {

// --- Row height ---

// The height of a list row: as set, or the template's height plus inner
// padding.
float rowHeight(Painter& p, List& l) {
    if (Access::CellPixels(l) <= 0 || Access::RowEpoch(l) != p.epoch) {
        Access::RowEpoch(l) = p.epoch;
        WidgetPtr sample = SampleCell(Access::Pool(l), Access::Shown(l), l.CreateItem);
        Access::CellPixels(l) = sample ? p.measure(*sample, FLT_MAX).Height : p.textPx;
        Access::MeasuredRowHeight(l) = (Access::CellPixels(l) + p.ipad) / p.scale;
    }
    float set = Access::RowHeightSet(l);
    return set > 0 ? p.u(set) : Access::CellPixels(l) + p.ipad;
}

// --- Drawing ---

void draw(Painter& p, Widget& w, Rect r) {
    auto& l = static_cast<List&>(w);
    int n = l.Length ? std::max(0, l.Length()) : 0;
    float rowH = rowHeight(p, l);
    if (p.beginScrollArea(l, r, 0)) {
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
        ReleaseCells(shown, pool, [&](int row) { return row < first || row >= last; });
        bool dirty = Access::Dirty(l);
        auto* dl = ImGui::GetWindowDrawList();
        bool hoveredWindow = ImGui::IsWindowHovered();
        ImVec2 mouse = ImGui::GetIO().MousePos;
        for (int i = first; i < last; ++i) {
            bool fresh;
            WidgetPtr cell = CellFor(shown, pool, i, l.CreateItem, fresh);
            if (!cell) continue;
            if ((fresh || dirty) && l.UpdateItem) l.UpdateItem(i, cell);
            Rect row{origin.x, origin.y + static_cast<float>(i) * rowH, width, rowH};
            bool hover = hoveredWindow && mouse.y >= row.y && mouse.y < row.y + row.h;
            if (i == l.Selected())
                dl->AddRectFilled(row.min(), row.max(), u32(p.c.selection));
            else if (hover)
                dl->AddRectFilled(row.min(), row.max(), u32(p.c.hover));
            // The cell at its natural height, centred in the row (a row set
            // lower than that gives the cell all of it).
            float cellH = std::min(Access::CellPixels(l), row.h - 1);
            p.draw(*cell, {row.x + p.ipad, row.y + (row.h - 1 - cellH) / 2, std::max(0.0f, row.w - 2 * p.ipad), cellH});
            dl->AddLine(ImVec2(row.x, row.y + row.h - 0.5f), ImVec2(row.x + row.w, row.y + row.h - 0.5f),
                        u32(p.c.separator));
        }
        Access::Dirty(l) = false;
        if (hoveredWindow && ImGui::IsMouseClicked(0)) p.focus.Pointed(l);
        if (hoveredWindow && ImGui::IsMouseClicked(0) && !ImGui::IsAnyItemHovered()) {
            int row = static_cast<int>((mouse.y - origin.y) / rowH);
            if (row >= 0 && row < n)
                p.defer([self = std::static_pointer_cast<List>(l.shared_from_this()), row] { self->SelectRow(row); });
        }
        ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + static_cast<float>(n) * rowH));
        ImGui::Dummy(ImVec2(0, 0));
    }
    ImGui::EndChild();
}

// --- Keys ---

bool actOnKey(Window&, Widget& w, Key key) {
    auto& l = static_cast<List&>(w);
    if (!IsMoveKey(key)) return false;
    int n = l.Length ? l.Length() : 0;
    if (n > 0) {
        int target = Stepped(l.Selected(), n, key);
        l.SelectRow(target);
        l.ScrollTo(target);
    }
    return true;
}

}  // namespace list_kind

// The rows are the list's own business: the list is one stop.
constinit const KindOps kListOps = ScrolledRowsOps("List", list_kind::draw, list_kind::actOnKey);

}  // namespace tidewell::toolkit::detail
