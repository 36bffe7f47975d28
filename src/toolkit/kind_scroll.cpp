// Scroll: its content in a smaller area with scroll bars; the scrolled
// direction does not ask for the content's size, and an offset set from code
// is applied at the next frame.
#include <algorithm>
#include <cfloat>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace scroll_kind {

// Shows its content in a scrolled child area and has a natural size only across the scrolled
// direction: Vertical gives the content's width at availW and height 0, Horizontal the content's
// height and width 0, and Both nothing. draw applies any offset taken from the widget, gives the
// content at least the whole area, and stores the scroll position back on the widget in units
// (divided by p.scale) each frame.
Size natural(Painter& p, Widget& w, float availW) {
    auto& sc = static_cast<Scroll&>(w);
    if (!sc.Content()) return {};
    switch (sc.Direction()) {
        case ScrollDirection::Vertical: return {p.measure(*sc.Content(), availW).Width, 0};
        case ScrollDirection::Horizontal: return {0, p.measure(*sc.Content(), FLT_MAX).Height};
        case ScrollDirection::Both: return {};
    }
    return {};
}

void draw(Painter& p, Widget& w, Rect r) {
    auto& s = static_cast<Scroll&>(w);
    if (!s.Content()) return;
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoBackground;
    if (s.Direction() != ScrollDirection::Vertical) flags |= ImGuiWindowFlags_HorizontalScrollbar;
    if (p.beginScrollArea(s, r, flags)) {
        Position off;
        if (Access::TakeOffset(s, off)) p.scrollTo(off);
        float sb = ImGui::GetStyle().ScrollbarSize;
        float cw = r.w, ch = r.h;
        if (s.Direction() == ScrollDirection::Vertical) {
            Size cs = p.measure(*s.Content(), r.w);
            // A vertical overflow takes the scroll bar's width, so the content is measured again
            // at the narrower width, where wrapping can make it taller.
            if (cs.Height > r.h) {
                cw = std::max(0.0f, r.w - sb);
                cs = p.measure(*s.Content(), cw);
            }
            ch = std::max(cs.Height, r.h);
        } else if (s.Direction() == ScrollDirection::Horizontal) {
            Size cs = p.measure(*s.Content(), FLT_MAX);
            cw = std::max(cs.Width, r.w);
            if (cs.Width > r.w) ch = std::max(0.0f, r.h - sb);
        } else {
            Size cs = p.measure(*s.Content(), FLT_MAX);
            cw = std::max(cs.Width, r.w);
            cs = p.measure(*s.Content(), cw);
            ch = std::max(cs.Height, r.h);
        }
        ImVec2 origin = ImGui::GetCursorScreenPos();
        p.draw(*s.Content(), {origin.x, origin.y, cw, ch});
        // The empty item at the content's far corner makes ImGui count the whole content when it
        // sizes the scroll range.
        ImGui::SetCursorScreenPos(ImVec2(origin.x + cw, origin.y + ch));
        ImGui::Dummy(ImVec2(0, 0));
        Access::StoreOffset(s, {ImGui::GetScrollX() / p.scale, ImGui::GetScrollY() / p.scale});
    }
    ImGui::EndChild();
}

}  // namespace scroll_kind

const KindOps kScrollOps{.name = "Scroll", .natural = scroll_kind::natural, .draw = scroll_kind::draw};

}  // namespace tidewell::toolkit::detail
