// Stack: children drawn over each other, each filling the whole area; the
// area is as large as the largest child.
#include <algorithm>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace stack_kind {

Size natural(Painter& p, Widget& w, float availW) {
    Size s;
    for (auto* k : Painter::visibleChildren(static_cast<Stack&>(w).Objects())) {
        Size ks = p.measure(*k, availW);
        s.Width = std::max(s.Width, ks.Width);
        s.Height = std::max(s.Height, ks.Height);
    }
    return s;
}

void draw(Painter& p, Widget& w, Rect r) {
    for (const auto& k : static_cast<Stack&>(w).Objects()) p.draw(*k, r);
}

}  // namespace stack_kind

const KindOps kStackOps{.name = "Stack", .natural = stack_kind::natural, .draw = stack_kind::draw};

}  // namespace tidewell::toolkit::detail
