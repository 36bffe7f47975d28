// The keyboard focus on screen: which control one frame takes as focused,
// the focus a click gives, the mark on the focused control (the theme's
// focus colour) and scrolling it into view.
//
// Sections: The focus of a frame · The focused control's area ·
// The mark and scrolling
#include "toolkit/focus_pass.h"

#include <algorithm>
#include <cmath>

#include "toolkit/imgui_internals.h"
#include "toolkit/keyboard.h"
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

// --- The focus of a frame ---

void FocusPass::Begin(Window& win) {
    window = &win;
    topLayer = static_cast<int>(win.Dialogs().size());
    layer = 0;
    auto& focus = Access::Focus(win);
    auto focused = focus.widget.lock();
    target = focused.get();
    mark = focus.visible && focused;
    path.clear();
    if (focus.scroll && focused) {
        auto d = win.CurrentDialog();
        path = PathTo(d ? d->Content() : win.Content(), target);
        if (path.empty()) path.push_back(target);  // a dialog's button
    }
    focus.scroll = false;
}

bool FocusPass::OnPath(const Widget& w) const { return std::find(path.begin(), path.end(), &w) != path.end(); }

void FocusPass::Pointed(Widget& w) {
    if (!window || layer != topLayer || !TakesFocus(w)) return;
    auto& focus = Access::Focus(*window);
    if (focus.widget.lock().get() == &w) return;
    // Set directly: the control already has ImGui's attention (an entry is
    // being activated by the click).
    focus.widget = w.shared_from_this();
    focus.visible = focus.scroll = false;
    target = &w;
    mark = false;
}

// --- The focused control's area ---

Rect LineArea(Painter& p, Widget&, Rect r) {
    float h = std::min(r.h, p.frameH);
    return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

Rect ShownArea(Painter& p, Widget& w, Rect r, bool centred) {
    // As large as what it shows, not the cell it sits in.
    Size s = p.measure(w, r.w);
    float width = std::min(s.Width, r.w), height = std::min(s.Height, r.h);
    float y = centred ? r.y + (r.h - height) / 2 : r.y;
    return {r.x, y, width, height};
}

Rect Painter::focusArea(Widget& w, Rect r) {
    auto area = OpsOf(w.Kind()).focusArea;
    return area ? area(*this, w, r) : r;
}

// --- The mark and scrolling ---

void Painter::drawFocusMark(Widget& w, Rect r) {
    Rect a = focusArea(w, r);
    if (a.w <= 0 || a.h <= 0) return;
    auto* dl = ImGui::GetWindowDrawList();
    // A tint of the focus colour over the control and a line in the same
    // colour made opaque, inside the control's own area. The line lies on
    // whole pixels, four solid bars: a line smoothed across pixel edges
    // shows half its colour and too little contrast.
    RGBA line = c.focus;
    line.A = 255;
    float rounding = u(theme->Size(sizes::InputRadius));
    dl->AddRectFilled(a.min(), a.max(), u32(c.focus), rounding);
    const float t = std::max(2.0f, std::round(2 * scale));
    const float x0 = std::round(a.x), y0 = std::round(a.y);
    const float x1 = std::round(a.x + a.w), y1 = std::round(a.y + a.h);
    if (x1 - x0 <= 2 * t || y1 - y0 <= 2 * t) return;
    const ImU32 col = u32(line);
    dl->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y0 + t), col);
    dl->AddRectFilled(ImVec2(x0, y1 - t), ImVec2(x1, y1), col);
    dl->AddRectFilled(ImVec2(x0, y0 + t), ImVec2(x0 + t, y1 - t), col);
    dl->AddRectFilled(ImVec2(x1 - t, y0 + t), ImVec2(x1, y1 - t), col);
}

void Painter::focusAfterDraw(Widget& w, Rect r) {
    if (&w != focus.target || focus.layer != focus.topLayer) return;
    if (focus.mark && !OpsOf(w.Kind()).marksOwnFocus) drawFocusMark(w, r);
    if (!focus.path.empty()) {
        Rect a = focusArea(w, r);
        ScrollIntoView(a.min(), a.max());
        focus.path.clear();
        app->RequestFrame();
    }
}

}  // namespace tidewell::toolkit::detail
