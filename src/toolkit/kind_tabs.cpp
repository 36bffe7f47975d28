// Tabs: the selected page, clipped to its area, and the row of tabs, which
// scrolls when the tabs are wider than the window (wheel, arrow buttons) and
// keeps the selected tab in view. The row takes the focus (before the page
// when on top, after it when at the bottom), the arrows choose a tab, and
// it marks its selected tab as focused itself.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

// Sections: Measuring; Drawing; Keys and focus order

namespace {

// --- Measuring ---

Size natural(Painter& p, Widget& w, float availW) {
    auto& t = static_cast<Tabs&>(w);
    Size s;
    auto kids = t.Children();
    if (!kids.empty()) s = p.measure(*kids[0], availW);
    s.Height += p.tabBarHeight();
    return s;
}

// --- Drawing ---

void draw(Painter& p, Widget& widget, Rect r) {
    auto& t = static_cast<Tabs&>(widget);
    const Colors& c = p.c;
    float barH = p.tabBarHeight();
    bool bottom = t.Location() == TabLocation::Bottom;
    Rect content{r.x, bottom ? r.y : r.y + barH, r.w, std::max(0.0f, r.h - barH)};
    Rect bar{r.x, bottom ? r.y + r.h - barH : r.y, r.w, barH};
    auto kids = t.Children();
    if (!kids.empty()) {
        // The page never draws over the tab row.
        ImGui::PushClipRect(content.min(), content.max(), true);
        p.draw(*kids[0], content);
        ImGui::PopClipRect();
    }
    auto* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(bar.min(), bar.max(), u32(c.header));

    const auto& items = t.Items();
    const int n = static_cast<int>(items.size());
    float px;
    ImFont* f = p.font({}, p.textPx, &px);
    std::vector<float> lefts(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        lefts[i + 1] = lefts[i] + f->CalcTextSizeA(px, FLT_MAX, 0, items[i].Text.c_str()).x + 4 * p.ipad;
    const float total = lefts[n];

    // Tabs that do not fit scroll in a strip left of two arrow buttons.
    const bool scrolls = total > bar.w + 0.5f;
    const float arrowW = scrolls ? p.frameH : 0;
    Rect strip{bar.x, bar.y, std::max(0.0f, bar.w - 2 * arrowW), bar.h};
    float& scroll = Access::TabScroll(t);
    const float maxScroll = std::max(0.0f, total - strip.w);
    const int sel = t.SelectedIndex();
    if (sel >= 0 && (sel != Access::TabScrolledFor(t) || strip.w != Access::TabStripWidth(t))) {
        // A new selection, or a new width: the selected tab comes into view.
        scroll = std::min(scroll, lefts[sel]);
        scroll = std::max(scroll, lefts[sel + 1] - strip.w);
        Access::TabScrolledFor(t) = sel;
        Access::TabStripWidth(t) = strip.w;
    }
    ImGuiIO& io = ImGui::GetIO();
    if (scrolls && ImGui::IsWindowHovered() && ImGui::IsMouseHoveringRect(bar.min(), bar.max())) {
        float wheel = io.MouseWheel + io.MouseWheelH;
        if (wheel != 0) {
            scroll -= wheel * 4 * p.textPx;
            p.app->RequestFrame();
        }
    }
    scroll = std::clamp(scroll, 0.0f, maxScroll);

    ImGui::PushID(&t);
    auto self = std::static_pointer_cast<Tabs>(t.shared_from_this());
    auto& spans = Access::TabSpans(t);
    spans.assign(static_cast<std::size_t>(n), {0.0f, 0.0f});
    Access::TabStrip(t) = {strip.x, strip.w};
    Access::TabBar(t) = {bar.y, bar.h};
    ImGui::PushClipRect(strip.min(), strip.max(), true);
    for (int i = 0; i < n; ++i) {
        float x = strip.x + lefts[i] - scroll, w = lefts[i + 1] - lefts[i];
        spans[static_cast<std::size_t>(i)] = {x, w};
        if (x + w < strip.x || x > strip.x + strip.w) continue;
        ImGui::PushID(i);
        ImGui::SetCursorScreenPos(ImVec2(x, bar.y));
        if (ImGui::InvisibleButton("##tab", ImVec2(w, bar.h))) p.defer([self, i] { self->SelectIndex(i); });
        if (ImGui::IsItemActivated()) p.focus.Pointed(t);
        bool selected = i == sel;
        if (ImGui::IsItemHovered() && !selected)
            dl->AddRectFilled(ImVec2(x, bar.y), ImVec2(x + w, bar.y + bar.h), u32(c.hover));
        ImU32 col = selected ? u32(c.primary) : u32(c.foreground);
        Painter::addText(dl, f, px, ImVec2(std::round(x + 2 * p.ipad), std::round(bar.y + (bar.h - px) / 2)), col,
                items[i].Text.c_str());
        if (selected) {
            // The line marking the selected tab lies inside the row.
            float th = std::max(2.0f, 3 * p.scale);
            float ly = bottom ? bar.y : bar.y + bar.h - th;
            dl->AddRectFilled(ImVec2(x, ly), ImVec2(x + w, ly + th), u32(c.primary));
            if (p.focus.mark && p.focus.target == &t && p.focus.layer == p.focus.topLayer)
                p.drawFocusMark(t, {x, bar.y, w, bar.h});
        }
        ImGui::PopID();
    }
    ImGui::PopClipRect();

    if (scrolls) {
        // The arrow buttons: one tab back or on; dimmed at the ends.
        for (int dir : {-1, 1}) {
            Rect a{strip.x + strip.w + (dir < 0 ? 0 : arrowW), bar.y, arrowW, bar.h};
            bool can = dir < 0 ? scroll > 0.5f : scroll < maxScroll - 0.5f;
            ImGui::PushID(dir);
            ImGui::SetCursorScreenPos(a.min());
            if (ImGui::InvisibleButton("##scroll", ImVec2(a.w, a.h)) && can) {
                if (dir < 0) {
                    auto it = std::lower_bound(lefts.begin(), lefts.end(), scroll - 0.5f);
                    scroll = it == lefts.begin() ? 0 : *(it - 1);
                } else {
                    auto it = std::upper_bound(lefts.begin(), lefts.end(), scroll + strip.w + 0.5f);
                    scroll = std::min(maxScroll, (it == lefts.end() ? total : *it) - strip.w);
                }
                p.app->RequestFrame();
            }
            if (ImGui::IsItemHovered() && can) dl->AddRectFilled(a.min(), a.max(), u32(c.hover));
            ImU32 col = u32(can ? c.foreground : c.disabled);
            float cx = a.x + a.w / 2, cy = a.y + a.h / 2, q = p.textPx * 0.3f;
            if (dir < 0)
                dl->AddTriangleFilled(ImVec2(cx + q * 0.6f, cy - q), ImVec2(cx + q * 0.6f, cy + q), ImVec2(cx - q * 0.6f, cy), col);
            else
                dl->AddTriangleFilled(ImVec2(cx - q * 0.6f, cy - q), ImVec2(cx - q * 0.6f, cy + q), ImVec2(cx + q * 0.6f, cy), col);
            ImGui::PopID();
        }
    }
    ImGui::PopID();
}

// --- Keys and focus order ---

bool takesFocus(const Widget& w) { return static_cast<const Tabs&>(w).Items().size() > 1; }

bool actOnKey(Window&, Widget& w, Key key) {
    auto& t = static_cast<Tabs&>(w);
    if (!IsMoveKey(key)) return false;
    int n = static_cast<int>(t.Items().size());
    if (n > 0) t.SelectIndex(Stepped(t.SelectedIndex(), n, key));
    return true;
}

// The tab row sits before the page when the tabs are on top.
void focusOrder(const WidgetPtr& w, std::vector<WidgetPtr>& out) {
    bool bottom = static_cast<const Tabs&>(*w).Location() == TabLocation::Bottom;
    if (!bottom && takesFocus(*w)) out.push_back(w);
    for (const auto& c : w->Children()) CollectFocus(c, out);
    if (bottom && takesFocus(*w)) out.push_back(w);
}

}  // namespace

const KindOps kTabsOps{
    .natural = natural,
    .draw = draw,
    .marksOwnFocus = true,
    .takesFocus = takesFocus,
    .actOnKey = actOnKey,
    .focusOrder = focusOrder,
};

}  // namespace tidewell::toolkit::detail
