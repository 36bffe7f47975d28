// Padded: its content inset by the theme's padding, or by the amounts given,
// and no wider than its maximum when it has one.
#include <algorithm>
#include <cfloat>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace padded_kind {

struct Insets {
    float top, bottom, left, right;
};

Insets insets(const Painter& p, const Padded& w) {
    if (w.ThemePadding()) return {p.pad, p.pad, p.pad, p.pad};
    return {p.u(w.Top()), p.u(w.Bottom()), p.u(w.Left()), p.u(w.Right())};
}

// The width the content may take of an area that leaves it `inner`.
float contentWidth(const Painter& p, const Padded& pd, float inner) {
    return pd.MaxContentWidth() > 0 ? std::min(inner, p.u(pd.MaxContentWidth())) : inner;
}

Size natural(Painter& p, Widget& w, float availW) {
    auto& pd = static_cast<Padded&>(w);
    Insets in = insets(p, pd);
    Size s = pd.Content() ? p.measure(*pd.Content(),
                                      contentWidth(p, pd, availW >= FLT_MAX / 2
                                                              ? FLT_MAX
                                                              : std::max(0.0f, availW - in.left - in.right)))
                          : Size{};
    return {s.Width + in.left + in.right, s.Height + in.top + in.bottom};
}

void draw(Painter& p, Widget& w, Rect r) {
    auto& pd = static_cast<Padded&>(w);
    Insets in = insets(p, pd);
    if (pd.Content())
        p.draw(*pd.Content(), {r.x + in.left, r.y + in.top, contentWidth(p, pd, std::max(0.0f, r.w - in.left - in.right)),
                               std::max(0.0f, r.h - in.top - in.bottom)});
}

}  // namespace padded_kind

const KindOps kPaddedOps{.name = "Padded", .natural = padded_kind::natural, .draw = padded_kind::draw};

}  // namespace tidewell::toolkit::detail
