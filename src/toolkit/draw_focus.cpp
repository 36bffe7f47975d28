// The keyboard focus on screen: the mark on the focused control (the theme's
// focus colour), scrolling it into view, and the focus a click gives.
#include "toolkit/painter.h"

#include <algorithm>

#include "toolkit/keyboard.h"

namespace tidewell::toolkit::detail {

void Painter::pointed(Widget& w) {
    if (!window || layer != topLayer || !TakesFocus(w)) return;
    auto& focus = Access::Focus(*window);
    if (focus.widget.lock().get() == &w) return;
    // Set directly: the control already has ImGui's attention (an entry is
    // being activated by the click).
    focus.widget = w.shared_from_this();
    focus.visible = focus.scroll = false;
    focusTarget = &w;
    markFocus = false;
}

Rect Painter::focusArea(Widget& w, Rect r) {
    switch (w.Kind()) {
        case WidgetKind::Button:
        case WidgetKind::Select:
        case WidgetKind::Entry: {
            float h = std::min(r.h, frameH);
            return {r.x, r.y + (r.h - h) / 2, r.w, h};
        }
        case WidgetKind::Check:
        case WidgetKind::RadioGroup:
        case WidgetKind::Hyperlink: {
            // As large as what it shows, not the cell it sits in.
            Size s = measure(w, r.w);
            float width = std::min(s.Width, r.w), height = std::min(s.Height, r.h);
            float y = w.Kind() == WidgetKind::RadioGroup ? r.y : r.y + (r.h - height) / 2;
            return {r.x, y, width, height};
        }
        default: return r;
    }
}

void Painter::drawFocusMark(Widget& w, Rect r) {
    Rect a = focusArea(w, r);
    if (a.w <= 0 || a.h <= 0) return;
    auto* dl = ImGui::GetWindowDrawList();
    // A tint of the focus colour over the control and a line in the same
    // colour made opaque, inside the control's own area.
    RGBA line = c.focus;
    line.A = 255;
    float t = std::max(1.5f, 2 * scale);
    float rounding = u(theme->Size(sizes::InputRadius));
    dl->AddRectFilled(a.min(), a.max(), u32(c.focus), rounding);
    dl->AddRect(ImVec2(a.x + t / 2, a.y + t / 2), ImVec2(a.x + a.w - t / 2, a.y + a.h - t / 2), u32(line), rounding, 0,
                t);
}

void Painter::focusAfterDraw(Widget& w, Rect r) {
    if (&w != focusTarget || layer != topLayer) return;
    // The tab row marks its selected tab itself.
    if (markFocus && w.Kind() != WidgetKind::Tabs) drawFocusMark(w, r);
    if (!focusPath.empty()) {
        Rect a = focusArea(w, r);
        ImGui::ScrollToRect(ImGui::GetCurrentWindow(), ImRect(a.min(), a.max()), ImGuiScrollFlags_KeepVisibleEdgeY);
        focusPath.clear();
        app->RequestFrame();
    }
}

}  // namespace tidewell::toolkit::detail
