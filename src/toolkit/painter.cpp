// Measuring and drawing any widget: the natural size of each kind (kinds.h),
// cached per layout epoch with the minimum size added, and the drawing of a
// widget in its area with its focus; and the scrolled areas that scrolls,
// lists and tables draw in.
//
// Sections: Measuring · Drawing · Scrolled areas
#include "toolkit/painter.h"

#include <algorithm>
#include <utility>

#include "toolkit/kinds.h"

namespace tidewell::toolkit::detail {

// --- Measuring ---

Size Painter::measure(Widget& w, float availW) {
    if (!w.Visible()) return {};
    auto& cache = w.layoutCache;
    if (cache.epoch == epoch) {
        if (cache.forWidth == availW) return cache.size;
        if (cache.otherWidth == availW) {
            std::swap(cache.forWidth, cache.otherWidth);
            std::swap(cache.size, cache.otherSize);
            return cache.size;
        }
    }
    Size s = OpsOf(w.Kind()).natural(*this, w, availW);
    Size m = w.MinSize();
    s.Width = std::max(s.Width, u(m.Width));
    s.Height = std::max(s.Height, u(m.Height));
    if (cache.epoch == epoch) {
        cache.otherWidth = cache.forWidth;
        cache.otherSize = cache.size;
    } else {
        cache.otherWidth = -1;
    }
    cache.epoch = epoch;
    cache.forWidth = availW;
    cache.size = s;
    return s;
}

Size Painter::measured(Widget& w, float availW) {
    if (w.Visible() && w.layoutCache.epoch == epoch) return w.layoutCache.size;
    return measure(w, availW);
}

bool Painter::flexible(Widget& w) {
    auto f = OpsOf(w.Kind()).flexible;
    return f && f(w);
}

std::vector<Widget*> Painter::visibleChildren(const std::vector<WidgetPtr>& all) {
    std::vector<Widget*> v;
    v.reserve(all.size());
    for (const auto& c : all)
        if (c && c->Visible()) v.push_back(c.get());
    return v;
}

// --- Drawing ---

void Painter::draw(Widget& w, Rect r) {
    if (!w.Visible()) return;
    if (r.w <= 0 && r.h <= 0) return;
    // Out of sight widgets are not drawn, unless the focus is to be scrolled
    // to one of them or to something they hold.
    if (!ImGui::IsRectVisible(r.min(), r.max()) && !focus.OnPath(w)) return;
    ++out->widgets;
    w.layoutCache.drawnAt = {r.x, r.y};
    w.layoutCache.drawnSize = {r.w, r.h};
    w.layoutCache.drawnFrame = frameNumber;
    OpsOf(w.Kind()).draw(*this, w, r);
    if (&w == focus.target) focusAfterDraw(w, r);
}

// --- Scrolled areas ---

bool Painter::beginScrollArea(const Widget& w, Rect r, int flags) {
    ImGui::SetCursorScreenPos(r.min());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool open = ImGui::BeginChild(ImGui::GetID(&w), ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)), false, flags);
    ImGui::PopStyleVar();
    return open;
}

void Painter::scrollTo(Position offset) {
    ImGui::SetScrollX(u(offset.X));
    ImGui::SetScrollY(u(offset.Y));
}

}  // namespace tidewell::toolkit::detail
