// Center: its content at its natural size in the middle of the area.
#include <algorithm>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace center_kind {

Size natural(Painter& p, Widget& w, float availW) {
    auto& c = static_cast<Center&>(w);
    return c.Content() ? p.measure(*c.Content(), availW) : Size{};
}

void draw(Painter& p, Widget& w, Rect r) {
    auto& ce = static_cast<Center&>(w);
    if (!ce.Content()) return;
    Size s = p.measure(*ce.Content(), r.w);
    float cw = std::min(s.Width, r.w), ch = std::min(s.Height, r.h);
    p.draw(*ce.Content(), {r.x + (r.w - cw) / 2, r.y + (r.h - ch) / 2, cw, ch});
}

}  // namespace center_kind

const KindOps kCenterOps{.name = "Center", .natural = center_kind::natural, .draw = center_kind::draw};

}  // namespace tidewell::toolkit::detail
