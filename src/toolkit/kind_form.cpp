// Form: label and widget pairs in two columns; the labels' column as wide as
// the widest label, the widgets' column takes the rest of the width.
//
// Sections: Measuring · Placing
#include <algorithm>
#include <cfloat>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace form_kind {

float labelWidth(Painter& p, const std::vector<WidgetPtr>& objs) {
    float labelW = 0;
    for (std::size_t i = 0; i < objs.size(); i += 2)
        if (objs[i]->Visible()) labelW = std::max(labelW, p.measure(*objs[i], FLT_MAX).Width);
    return labelW;
}

// --- Measuring ---

Size natural(Painter& p, Widget& w, float availW) {
    auto& f = static_cast<Form&>(w);
    const auto& objs = f.Objects();
    float labelW = labelWidth(p, objs);
    float fieldAvail = availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - labelW - p.pad);
    Size s;
    int lines = 0;
    float fieldW = 0;
    for (std::size_t i = 0; i < objs.size(); i += 2) {
        Size ls = p.measure(*objs[i], FLT_MAX);
        Size fs = i + 1 < objs.size() ? p.measure(*objs[i + 1], fieldAvail) : Size{};
        if (!objs[i]->Visible() && (i + 1 >= objs.size() || !objs[i + 1]->Visible())) continue;
        fieldW = std::max(fieldW, fs.Width);
        s.Height += std::max(ls.Height, fs.Height);
        ++lines;
    }
    s.Width = labelW + p.pad + fieldW;
    if (lines > 1) s.Height += p.pad * static_cast<float>(lines - 1);
    return s;
}

// --- Placing ---

void draw(Painter& p, Widget& w, Rect r) {
    auto& f = static_cast<Form&>(w);
    const auto& objs = f.Objects();
    float labelW = labelWidth(p, objs);
    float fieldW = std::max(0.0f, r.w - labelW - p.pad);
    std::vector<float> heights(objs.size(), -1);
    float used = 0;
    for (std::size_t i = 0; i < objs.size(); i += 2) {
        Widget* field = i + 1 < objs.size() ? objs[i + 1].get() : nullptr;
        if (!objs[i]->Visible() && (!field || !field->Visible())) continue;
        float lh = p.measure(*objs[i], FLT_MAX).Height;
        float fh = field ? p.measure(*field, fieldW).Height : 0;
        heights[i] = std::max(lh, fh);
        used += (used > 0 ? p.pad : 0) + heights[i];
    }
    ClipTo clip(exceeds(labelW + p.pad, used, r), r);
    float y = r.y;
    for (std::size_t i = 0; i < objs.size(); i += 2) {
        Widget* field = i + 1 < objs.size() ? objs[i + 1].get() : nullptr;
        if (heights[i] < 0) continue;
        float h = heights[i];
        // A form's field is often a line of its own (entry, unit) holding the
        // hanging box; its label then stays level with the entry too.
        const bool hanging =
            field && (HoldsHanging({field}) ||
                      (isKind(*field, WidgetKind::Box) &&
                       HoldsHanging(Painter::visibleChildren(static_cast<Box*>(field)->Objects()))));
        p.draw(*objs[i], LineCell(p, *objs[i], {r.x, y, labelW, h}, hanging));
        if (field) p.draw(*field, LineCell(p, *field, {r.x + labelW + p.pad, y, fieldW, h}, hanging));
        y += h + p.pad;
    }
}

}  // namespace form_kind

const KindOps kFormOps{.name = "Form", .natural = form_kind::natural, .draw = form_kind::draw};

}  // namespace tidewell::toolkit::detail
