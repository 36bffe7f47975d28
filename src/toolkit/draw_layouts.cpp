// Drawing of any widget (the dispatch by kind) and of the containers: boxes,
// grid, form, border, stack, scroll, padding and centring.
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tidewell::toolkit::detail {

// Hidden, empty and off-screen widgets are skipped. The others record their drawn position, size
// and frame number in layoutCache, then are drawn by kind. Containers call back here for each
// child, so the recursion covers the whole tree.
void Painter::draw(Widget& w, Rect r) {
    if (!w.Visible()) return;
    // Only a rect empty in both directions is skipped. A zero-height but wide rect still goes on
    // to the visibility test.
    if (r.w <= 0 && r.h <= 0) return;
    // Out of sight widgets are not drawn, unless the focus is to be scrolled
    // to one of them or to something they hold.
    if (!ImGui::IsRectVisible(r.min(), r.max()) &&
        std::find(focusPath.begin(), focusPath.end(), &w) == focusPath.end())
        return;
    ++out->widgets;
    w.layoutCache.drawnAt = {r.x, r.y};
    w.layoutCache.drawnSize = {r.w, r.h};
    w.layoutCache.drawnFrame = frameNumber;
    switch (w.Kind()) {
        case WidgetKind::Label: drawLabel(static_cast<Label&>(w), r); break;
        case WidgetKind::Button: drawButton(static_cast<Button&>(w), r); break;
        case WidgetKind::Select: drawSelect(static_cast<Select&>(w), r); break;
        case WidgetKind::RadioGroup: drawRadio(static_cast<RadioGroup&>(w), r); break;
        case WidgetKind::Check: drawCheck(static_cast<Check&>(w), r); break;
        case WidgetKind::Hyperlink: drawLink(static_cast<Hyperlink&>(w), r); break;
        case WidgetKind::Entry: drawEntry(static_cast<Entry&>(w), r); break;
        case WidgetKind::Separator:
            // A separator is a bar sepPx thick, centred across the shorter side: horizontal when
            // wider than tall. For example, r 200x10 with sepPx 1 fills from y+4.5 to y+5.5.
            ImGui::GetWindowDrawList()->AddRectFilled(
                r.w >= r.h ? ImVec2(r.x, r.y + (r.h - sepPx) / 2) : ImVec2(r.x + (r.w - sepPx) / 2, r.y),
                r.w >= r.h ? ImVec2(r.x + r.w, r.y + (r.h + sepPx) / 2) : ImVec2(r.x + (r.w + sepPx) / 2, r.y + r.h),
                u32(c.separator));
            break;
        case WidgetKind::Spacer: break;
        case WidgetKind::List: drawList(static_cast<List&>(w), r); break;
        case WidgetKind::Table: drawTable(static_cast<Table&>(w), r); break;
        case WidgetKind::Text: drawText(static_cast<CanvasText&>(w), r); break;
        case WidgetKind::Rectangle: drawRect(static_cast<Rectangle&>(w), r); break;
        case WidgetKind::LinearGradient: drawLinear(static_cast<LinearGradient&>(w), r); break;
        case WidgetKind::RadialGradient: drawRadial(static_cast<RadialGradient&>(w), r); break;
        case WidgetKind::Image: drawImage(static_cast<Image&>(w), r); break;
        case WidgetKind::Chart: drawChart(static_cast<Chart&>(w), r); break;
        case WidgetKind::Box: drawBox(static_cast<Box&>(w), r); break;
        case WidgetKind::Grid: drawGrid(static_cast<Grid&>(w), r); break;
        case WidgetKind::Form: drawForm(static_cast<Form&>(w), r); break;
        case WidgetKind::Border: drawBorder(static_cast<Border&>(w), r); break;
        case WidgetKind::Stack:
            // Every stack child gets the same rect, so later children are drawn over earlier ones.
            for (const auto& k : static_cast<Stack&>(w).Objects()) draw(*k, r);
            break;
        case WidgetKind::Scroll: drawScroll(static_cast<Scroll&>(w), r); break;
        case WidgetKind::Padded: {
            auto& p = static_cast<Padded&>(w);
            float t, b, l, rr;
            // insets fills the four margins. The content rect shrinks by them but never below zero
            // size.
            insets(p, t, b, l, rr);
            if (p.Content())
                draw(*p.Content(), {r.x + l, r.y + t, std::max(0.0f, r.w - l - rr), std::max(0.0f, r.h - t - b)});
            break;
        }
        case WidgetKind::Center: {
            auto& ce = static_cast<Center&>(w);
            if (!ce.Content()) break;
            Size s = measure(*ce.Content(), r.w);
            float cw = std::min(s.Width, r.w), ch = std::min(s.Height, r.h);
            // The content is measured at the full width, capped at r and centred. For example, r.w
            // 300 and content width 100 give an x offset of 100.
            draw(*ce.Content(), {r.x + (r.w - cw) / 2, r.y + (r.h - ch) / 2, cw, ch});
            break;
        }
        case WidgetKind::Tabs: drawTabs(static_cast<Tabs&>(w), r); break;
    }
    // focusAfterDraw also checks the layer, so the focus mark or scroll happens only on the top
    // layer.
    if (&w == focusTarget) focusAfterDraw(w, r);
}

bool Painter::holdsHanging(const std::vector<Widget*>& line) {
    // Null entries and hidden widgets are ignored. One visible Box with Hanging set makes the
    // whole line hanging.
    return std::any_of(line.begin(), line.end(), [](Widget* w) {
        return w && w->Visible() && isKind(*w, WidgetKind::Box) && static_cast<Box*>(w)->Hanging();
    });
}

Rect Painter::lineCell(Widget& w, Rect cell, bool hanging) {
    // In a hanging line, a widget no taller than frameH whose cell is taller gets only the top
    // frameH of the cell. For example, cell.h 80, frameH 30 and a label 20 tall give a 30-high
    // cell at the top.
    if (!hanging || cell.h <= frameH || measure(w, cell.w).Height > frameH) return cell;
    return {cell.x, cell.y, cell.w, frameH};
}

void Painter::drawBox(Box& b, Rect r) {
    auto kids = visibleChildren(b.Objects());
    if (kids.empty()) return;
    float gap = b.Padded() ? pad : 0;
    if (b.Vertical()) {
        std::vector<float> heights(kids.size());
        // used starts with the n-1 gaps between the children.
        float used = gap * static_cast<float>(kids.size() - 1);
        int spacers = 0;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            heights[i] = measure(*kids[i], r.w).Height;
            used += heights[i];
            if (isKind(*kids[i], WidgetKind::Spacer)) ++spacers;
        }
        // Leftover height is shared among spacers. For example, r.h 200, used 140 and 2 spacers
        // give each spacer +30. With no spacers or no leftover, children keep their measured
        // heights.
        float extra = spacers > 0 ? std::max(0.0f, r.h - used) / static_cast<float>(spacers) : 0;
        // The clip test is given the total height and a width of 0, so only vertical overflow
        // counts.
        ClipTo clip(exceeds(0, used, r), r);
        float y = r.y;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            float h = heights[i] + (isKind(*kids[i], WidgetKind::Spacer) ? extra : 0);
            draw(*kids[i], {r.x, y, r.w, h});
            y += h + gap;
        }
        return;
    }
    auto widths = hboxWidths(kids, r.w, gap);
    float used = gap * static_cast<float>(kids.size() - 1);
    for (float w : widths) used += w;
    ClipTo clip(exceeds(used, 0, r), r);
    // A hanging child shapes every cell in the row through lineCell.
    const bool hanging = holdsHanging(kids);
    float x = r.x;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        draw(*kids[i], lineCell(*kids[i], {x, r.y, widths[i], r.h}, hanging));
        x += widths[i] + gap;
    }
}

void Painter::drawGrid(Grid& g, Rect r) {
    auto kids = visibleChildren(g.Objects());
    if (kids.empty()) return;
    int cols = g.Columns();
    auto widths = gridColumns(g, kids, r.w);
    // The row count rounds up. For example, 7 children in 3 columns make 3 rows, the last holding
    // one child.
    int rows = static_cast<int>((kids.size() + cols - 1) / cols);
    std::vector<float> heights(static_cast<std::size_t>(rows), 0);
    float usedW = pad * static_cast<float>(cols - 1), usedH = pad * static_cast<float>(rows - 1);
    for (float w : widths) usedW += w;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            std::size_t i = static_cast<std::size_t>(row * cols + col);
            // A row is as tall as its tallest child, each measured at its own column width.
            if (i < kids.size()) heights[row] = std::max(heights[row], measure(*kids[i], widths[col]).Height);
        }
        usedH += heights[row];
    }
    ClipTo clip(exceeds(usedW, usedH, r), r);
    float y = r.y;
    for (int row = 0; row < rows; ++row) {
        float rh = heights[row];
        float x = r.x;
        std::vector<Widget*> line;
        for (int col = 0; col < cols; ++col) {
            std::size_t i = static_cast<std::size_t>(row * cols + col);
            if (i < kids.size()) line.push_back(kids[i]);
        }
        const bool hanging = holdsHanging(line);
        for (int col = 0; col < cols; ++col) {
            std::size_t i = static_cast<std::size_t>(row * cols + col);
            if (i < kids.size()) draw(*kids[i], lineCell(*kids[i], {x, y, widths[col], rh}, hanging));
            // x advances past missing cells too, so the columns stay aligned.
            x += widths[col] + pad;
        }
        y += rh + pad;
    }
}

void Painter::drawForm(Form& f, Rect r) {
    const auto& objs = f.Objects();
    float labelW = 0;
    for (std::size_t i = 0; i < objs.size(); i += 2)
        if (objs[i]->Visible()) labelW = std::max(labelW, measure(*objs[i], FLT_MAX).Width);
    float fieldW = std::max(0.0f, r.w - labelW - pad);
    // -1 marks pairs whose label and field are both hidden; the drawing loop skips them.
    std::vector<float> heights(objs.size(), -1);
    float used = 0;
    for (std::size_t i = 0; i < objs.size(); i += 2) {
        Widget* field = i + 1 < objs.size() ? objs[i + 1].get() : nullptr;
        if (!objs[i]->Visible() && (!field || !field->Visible())) continue;
        float lh = measure(*objs[i], FLT_MAX).Height;
        float fh = field ? measure(*field, fieldW).Height : 0;
        heights[i] = std::max(lh, fh);
        // pad is added only once used is positive, so the first drawn row adds no gap.
        used += (used > 0 ? pad : 0) + heights[i];
    }
    // The width test counts only the label column and its gap, not the field column.
    ClipTo clip(exceeds(labelW + pad, used, r), r);
    float y = r.y;
    for (std::size_t i = 0; i < objs.size(); i += 2) {
        Widget* field = i + 1 < objs.size() ? objs[i + 1].get() : nullptr;
        if (heights[i] < 0) continue;
        float h = heights[i];
        // A form's field is often a line of its own (entry, unit) holding the
        // hanging box; its label then stays level with the entry too.
        const bool hanging = field && (holdsHanging({field}) || (isKind(*field, WidgetKind::Box) &&
                                                                  holdsHanging(visibleChildren(
                                                                      static_cast<Box*>(field)->Objects()))));
        draw(*objs[i], lineCell(*objs[i], {r.x, y, labelW, h}, hanging));
        if (field) draw(*field, lineCell(*field, {r.x + labelW + pad, y, fieldW, h}, hanging));
        y += h + pad;
    }
}

// Top and bottom span the full width. Left and right fill the middle band, and the centre gets
// what remains. Each missing or hidden edge takes no space and no pad. For example, r.h 400, top
// 40 and bottom 30 give midH 330 minus 2 pad.
void Painter::drawBorder(Border& b, Rect r) {
    float top = 0, bottom = 0, left = 0, right = 0;
    if (b.Top() && b.Top()->Visible()) top = measure(*b.Top(), r.w).Height;
    if (b.Bottom() && b.Bottom()->Visible()) bottom = measure(*b.Bottom(), r.w).Height;
    if (b.Left() && b.Left()->Visible()) left = measure(*b.Left(), r.w).Width;
    if (b.Right() && b.Right()->Visible()) right = measure(*b.Right(), r.w).Width;
    float midY = r.y + top + (top > 0 ? pad : 0);
    float midH = std::max(0.0f, r.h - top - bottom - (top > 0 ? pad : 0) - (bottom > 0 ? pad : 0));
    float cx = r.x + left + (left > 0 ? pad : 0);
    float cw = std::max(0.0f, r.w - left - right - (left > 0 ? pad : 0) - (right > 0 ? pad : 0));
    ClipTo clip(exceeds(left + right, top + bottom, r), r);
    // The centre is drawn first, so the edges are drawn over it where they overlap.
    for (auto* k : centerChildren(b)) draw(*k, {cx, midY, cw, midH});
    if (top > 0) draw(*b.Top(), {r.x, r.y, r.w, top});
    if (bottom > 0) draw(*b.Bottom(), {r.x, r.y + r.h - bottom, r.w, bottom});
    if (left > 0) draw(*b.Left(), {r.x, midY, left, midH});
    if (right > 0) draw(*b.Right(), {r.x + r.w - right, midY, right, midH});
}

bool Painter::beginScrollArea(const Widget& w, Rect r, int flags) {
    ImGui::SetCursorScreenPos(r.min());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // The child's id comes from the widget's address, so each Scroll keeps its own scroll state.
    // Sizes are kept at 1 or more because a zero size tells ImGui to fill the remaining space.
    bool open = ImGui::BeginChild(ImGui::GetID(&w), ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)), false, flags);
    ImGui::PopStyleVar();
    // The caller must call EndChild even when this returns false, as drawScroll does.
    return open;
}

void Painter::scrollTo(Position offset) {
    ImGui::SetScrollX(u(offset.X));
    ImGui::SetScrollY(u(offset.Y));
}

void Painter::drawScroll(Scroll& s, Rect r) {
    if (!s.Content()) return;
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoBackground;
    if (s.Direction() != ScrollDirection::Vertical) flags |= ImGuiWindowFlags_HorizontalScrollbar;
    if (beginScrollArea(s, r, flags)) {
        Position off;
        if (Access::TakeOffset(s, off)) scrollTo(off);
        float sb = ImGui::GetStyle().ScrollbarSize;
        float cw = r.w, ch = r.h;
        if (s.Direction() == ScrollDirection::Vertical) {
            // Content taller than the area gives up the scrollbar's width and is measured again at
            // the narrower width. For example, r 300x200 with content 260 tall makes cw 300 minus
            // the scrollbar size.
            Size cs = measure(*s.Content(), r.w);
            if (cs.Height > r.h) {
                cw = std::max(0.0f, r.w - sb);
                cs = measure(*s.Content(), cw);
            }
            // The drawn height is at least the area's height, so short content still fills the
            // area.
            ch = std::max(cs.Height, r.h);
        } else if (s.Direction() == ScrollDirection::Horizontal) {
            Size cs = measure(*s.Content(), FLT_MAX);
            cw = std::max(cs.Width, r.w);
            // The content is measured without a width limit. When it is wider than the area, the
            // horizontal scrollbar takes its height from the content.
            if (cs.Width > r.w) ch = std::max(0.0f, r.h - sb);
        } else {
            // For both directions, the width is the natural width, and the height is measured at
            // that width.
            Size cs = measure(*s.Content(), FLT_MAX);
            cw = std::max(cs.Width, r.w);
            cs = measure(*s.Content(), cw);
            ch = std::max(cs.Height, r.h);
        }
        ImVec2 origin = ImGui::GetCursorScreenPos();
        draw(*s.Content(), {origin.x, origin.y, cw, ch});
        ImGui::SetCursorScreenPos(ImVec2(origin.x + cw, origin.y + ch));
        ImGui::Dummy(ImVec2(0, 0));
        // The current scroll position is stored each frame, divided by scale. A pending offset
        // taken above is applied through u before it reaches ImGui.
        Access::StoreOffset(s, {ImGui::GetScrollX() / scale, ImGui::GetScrollY() / scale});
    }
    ImGui::EndChild();
}

}  // namespace tidewell::toolkit::detail
