// Separator, a thin line across (or down) its area, and Spacer, empty room
// that takes whatever a box has left over.
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace separator_kind {

void drawSeparator(Painter& p, Widget&, Rect r) {
    const float t = p.sepPx;
    ImGui::GetWindowDrawList()->AddRectFilled(
        r.w >= r.h ? ImVec2(r.x, r.y + (r.h - t) / 2) : ImVec2(r.x + (r.w - t) / 2, r.y),
        r.w >= r.h ? ImVec2(r.x + r.w, r.y + (r.h + t) / 2) : ImVec2(r.x + (r.w + t) / 2, r.y + r.h), u32(p.c.separator));
}

}  // namespace separator_kind

const KindOps kSeparatorOps{
    .name = "Separator",
    .natural = [](Painter& p, Widget&, float) { return Size{p.sepPx, p.sepPx}; },
    .draw = separator_kind::drawSeparator,
};

const KindOps kSpacerOps{
    .name = "Spacer",
    .natural = NoNaturalSize,
    .draw = [](Painter&, Widget&, Rect) {},
    .flexible = [](const Widget&) { return true; },
};

}  // namespace tidewell::toolkit::detail
