// Border: top and bottom take their height across the whole width, left and
// right their width between them, the centre the rest; the focus meets them
// in reading order: top, left, centre, right, bottom.
//
// Sections: Measuring · Placing · Focus order
#include <algorithm>
#include <cfloat>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace border_kind {

// Collects the visible objects that fill none of the four edge slots, skipping null entries; each
// of them is given the same centre rectangle, so several centre objects overlap rather than share
// the space.
std::vector<Widget*> centerChildren(Border& b) {
    std::vector<Widget*> v;
    for (const auto& o : b.Objects()) {
        if (!o || !o->Visible()) continue;
        if (o == b.Top() || o == b.Bottom() || o == b.Left() || o == b.Right()) continue;
        v.push_back(o.get());
    }
    return v;
}

// --- Measuring ---

Size natural(Painter& p, Widget& w, float availW) {
    auto& b = static_cast<Border&>(w);
    Size top = b.Top() ? p.measure(*b.Top(), availW) : Size{};
    Size bottom = b.Bottom() ? p.measure(*b.Bottom(), availW) : Size{};
    Size left = b.Left() ? p.measure(*b.Left(), availW) : Size{};
    Size right = b.Right() ? p.measure(*b.Right(), availW) : Size{};
    // Each side that has width adds one pad between itself and the centre; for example, left 40,
    // right 0 and pad 8 give sideW 48.
    float sideW = left.Width + right.Width + (left.Width > 0 ? p.pad : 0) + (right.Width > 0 ? p.pad : 0);
    // An unbounded width (FLT_MAX or near it) stays unbounded for the centre instead of having the
    // sides subtracted from it.
    float centerAvail = availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - sideW);
    Size center;
    for (auto* k : centerChildren(b)) {
        Size ks = p.measure(*k, centerAvail);
        center.Width = std::max(center.Width, ks.Width);
        center.Height = std::max(center.Height, ks.Height);
    }
    Size s;
    // The width is the widest of top, bottom and the middle row; the height adds the tallest of
    // the middle row's parts to the top and bottom, plus a pad for each edge present: top 30, no
    // bottom, left 100 and centre 80 tall with pad 8 give 138.
    s.Width = std::max({top.Width, bottom.Width, sideW + center.Width});
    s.Height = top.Height + bottom.Height + std::max({left.Height, right.Height, center.Height});
    if (top.Height > 0) s.Height += p.pad;
    if (bottom.Height > 0) s.Height += p.pad;
    return s;
}

// --- Placing ---

void draw(Painter& p, Widget& w, Rect r) {
    auto& b = static_cast<Border&>(w);
    const float pad = p.pad;
    float top = 0, bottom = 0, left = 0, right = 0;
    // Only visible edges count here, and each is measured against the full width of r.
    if (b.Top() && b.Top()->Visible()) top = p.measure(*b.Top(), r.w).Height;
    if (b.Bottom() && b.Bottom()->Visible()) bottom = p.measure(*b.Bottom(), r.w).Height;
    if (b.Left() && b.Left()->Visible()) left = p.measure(*b.Left(), r.w).Width;
    if (b.Right() && b.Right()->Visible()) right = p.measure(*b.Right(), r.w).Width;
    float midY = r.y + top + (top > 0 ? pad : 0);
    // The middle band is what the edges and their pads leave, clamped at 0: r.h 200, top 30,
    // bottom 20 and pad 8 give 134.
    float midH = std::max(0.0f, r.h - top - bottom - (top > 0 ? pad : 0) - (bottom > 0 ? pad : 0));
    float cx = r.x + left + (left > 0 ? pad : 0);
    float cw = std::max(0.0f, r.w - left - right - (left > 0 ? pad : 0) - (right > 0 ? pad : 0));
    ClipTo clip(exceeds(left + right, top + bottom, r), r);
    // The centre is drawn first, so the edges drawn after it come later in the draw list.
    for (auto* k : centerChildren(b)) p.draw(*k, {cx, midY, cw, midH});
    if (top > 0) p.draw(*b.Top(), {r.x, r.y, r.w, top});
    if (bottom > 0) p.draw(*b.Bottom(), {r.x, r.y + r.h - bottom, r.w, bottom});
    if (left > 0) p.draw(*b.Left(), {r.x, midY, left, midH});
    if (right > 0) p.draw(*b.Right(), {r.x + r.w - right, midY, right, midH});
}

// --- Focus order ---

void focusOrder(const WidgetPtr& w, std::vector<WidgetPtr>& out) {
    // Edges are visited in reading order whatever their place in Objects; hidden ones are dropped
    // by CollectFocus, not here.
    auto& b = static_cast<const Border&>(*w);
    if (b.Top()) CollectFocus(b.Top(), out);
    if (b.Left()) CollectFocus(b.Left(), out);
    for (const auto& o : b.Objects())
        if (o && o != b.Top() && o != b.Bottom() && o != b.Left() && o != b.Right()) CollectFocus(o, out);
    if (b.Right()) CollectFocus(b.Right(), out);
    if (b.Bottom()) CollectFocus(b.Bottom(), out);
}

}  // namespace border_kind

// With no takesFocus entry, a border never takes the focus itself; focusOrder replaces the default
// walk over its children.
const KindOps kBorderOps{.name = "Border", .natural = border_kind::natural, .draw = border_kind::draw, .focusOrder = border_kind::focusOrder};

}  // namespace tidewell::toolkit::detail
