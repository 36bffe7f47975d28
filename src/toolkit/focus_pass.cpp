// The keyboard focus on screen: which control one frame takes as focused,
// the focus a click gives, the mark on the focused control (the theme's
// focus colour) and scrolling it into view.
//
// Sections: The focus of a frame · The focused control's area ·
// The mark and scrolling
#include "toolkit/focus_pass.h"

#include <algorithm>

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
