// Box: children one under the other (spacers share the height left over)
// or side by side (fixed children keep their width, wrapping texts share
// what is left, spacers take the rest), with the theme's padding between
// them when padded. A hanging box is as wide as its first line; a line of
// widgets holding one keeps its one-line widgets level with that line.
//
// Sections: Lines with a hanging box · Widths side by side · Measuring ·
// Placing
#include <algorithm>
#include <cfloat>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

// --- Lines with a hanging box ---

bool HoldsHanging(const std::vector<Widget*>& line) {
    return std::any_of(line.begin(), line.end(), [](Widget* w) {
        return w && w->Visible() && isKind(*w, WidgetKind::Box) && static_cast<Box*>(w)->Hanging();
    });
}

Rect LineCell(Painter& p, Widget& w, Rect cell, bool hanging) {
    if (!hanging || cell.h <= p.frameH || p.measure(w, cell.w).Height > p.frameH) return cell;
    return {cell.x, cell.y, cell.w, p.frameH};
}

namespace box_kind {

// --- Widths side by side ---

// Widths of the children of a horizontal box in availW: fixed children
// keep their natural width, wrapping labels share what is left, spacers
// take the rest.
std::vector<float> rowWidths(Painter& p, const std::vector<Widget*>& kids, float availW, float gap) {
    std::vector<float> widths(kids.size(), 0);
    float fixed = gap * static_cast<float>(kids.empty() ? 0 : kids.size() - 1);
    int labels = 0, spacers = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (isKind(*kids[i], WidgetKind::Spacer)) {
            ++spacers;
            widths[i] = p.u(kids[i]->MinSize().Width);
            fixed += widths[i];
        } else if (Painter::flexible(*kids[i])) {
            ++labels;
        } else {
            widths[i] = p.measure(*kids[i], availW).Width;
            fixed += widths[i];
        }
    }
    float rest = availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - fixed);
    if (labels > 0) {
        float share = rest >= FLT_MAX / 2 ? FLT_MAX : rest / static_cast<float>(labels);
        float used = 0;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (!isKind(*kids[i], WidgetKind::Spacer) && Painter::flexible(*kids[i])) {
                widths[i] = p.measure(*kids[i], std::max(share, p.u(kids[i]->MinSize().Width))).Width;
                used += widths[i];
            }
        }
        rest = rest >= FLT_MAX / 2 ? 0 : std::max(0.0f, rest - used);
    } else if (rest >= FLT_MAX / 2) {
        rest = 0;
    }
    if (spacers > 0) {
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (isKind(*kids[i], WidgetKind::Spacer)) widths[i] += rest / static_cast<float>(spacers);
    }
    return widths;
}

// --- Measuring ---

Size natural(Painter& p, Widget& w, float availW) {
    auto& b = static_cast<Box&>(w);
    auto kids = Painter::visibleChildren(b.Objects());
    float gap = b.Padded() ? p.pad : 0;
    Size s;
    if (kids.empty()) return s;
    if (b.Vertical() && b.Hanging()) {
        // The first line alone gives the width; what hangs below it wraps
        // there, so a shown hint never widens its entry.
        s = p.measure(*kids[0], availW);
        for (std::size_t i = 1; i < kids.size(); ++i) s.Height += p.measure(*kids[i], s.Width).Height;
        s.Height += gap * static_cast<float>(kids.size() - 1);
        return s;
    }
    if (b.Vertical()) {
        for (auto* k : kids) {
            Size ks = p.measure(*k, availW);
            s.Width = std::max(s.Width, ks.Width);
            s.Height += ks.Height;
        }
        s.Height += gap * static_cast<float>(kids.size() - 1);
        return s;
    }
    auto widths = rowWidths(p, kids, availW, gap);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        s.Width += widths[i];
        s.Height = std::max(s.Height, p.measure(*kids[i], widths[i]).Height);
    }
    s.Width += gap * static_cast<float>(kids.size() - 1);
    return s;
}

// --- Placing ---

void draw(Painter& p, Widget& w, Rect r) {
    auto& b = static_cast<Box&>(w);
    auto kids = Painter::visibleChildren(b.Objects());
    if (kids.empty()) return;
    float gap = b.Padded() ? p.pad : 0;
    if (b.Vertical()) {
        std::vector<float> heights(kids.size());
        float used = gap * static_cast<float>(kids.size() - 1);
        int spacers = 0;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            heights[i] = p.measure(*kids[i], r.w).Height;
            used += heights[i];
            if (isKind(*kids[i], WidgetKind::Spacer)) ++spacers;
        }
        float extra = spacers > 0 ? std::max(0.0f, r.h - used) / static_cast<float>(spacers) : 0;
        ClipTo clip(exceeds(0, used, r), r);
        float y = r.y;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            float h = heights[i] + (isKind(*kids[i], WidgetKind::Spacer) ? extra : 0);
            p.draw(*kids[i], {r.x, y, r.w, h});
            y += h + gap;
        }
        return;
    }
    auto widths = rowWidths(p, kids, r.w, gap);
    float used = gap * static_cast<float>(kids.size() - 1);
    for (float width : widths) used += width;
    ClipTo clip(exceeds(used, 0, r), r);
    const bool hanging = HoldsHanging(kids);
    float x = r.x;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        p.draw(*kids[i], LineCell(p, *kids[i], {x, r.y, widths[i], r.h}, hanging));
        x += widths[i] + gap;
    }
}

}  // namespace box_kind

const KindOps kBoxOps{.name = "Box", .natural = box_kind::natural, .draw = box_kind::draw};

}  // namespace tidewell::toolkit::detail
