// Tabs: the selected page, clipped to its area, and the row of tabs, which
// scrolls by whole tabs when the tabs are wider than the window (wheel,
// arrow buttons), never showing a tab cut, and keeps the selected tab in
// view. The row takes the focus (before the page
// when on top, after it when at the bottom), the arrows choose a tab, and
// it marks its selected tab as focused itself.
//
// Sections: Measuring · Drawing · Keys and focus order
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace tabs_kind {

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

// The row of tabs as drawn in this frame: the row, the strip of it where
// the tabs show (left of the arrow buttons when they do not fit), and the
// left edge of each tab from the row's start (one more: the end of the last).
// A row that scrolls shows whole tabs only: from its first tab in view as
// many as fit the strip; the rest of the strip stays empty.
struct TabRow {
    Rect bar, strip;
    std::vector<float> lefts;
    bool scrolls = false;
    float arrowW = 0;
    int count() const { return static_cast<int>(lefts.size()) - 1; }
    float total() const { return lefts.back(); }
    // One past the last tab that fits wholly when the row starts at `first`
    // (at least the first, when one tab alone is wider than the strip).
    int endFrom(int first) const {
        int end = first;
        while (end < count() && lefts[end + 1] - lefts[first] <= strip.w + 0.5f) ++end;
        return std::min(count(), std::max(end, first + 1));
    }
    // The last tab that can be first in view: from it on, all tabs fit.
    int lastFirst() const {
        int f = count() - 1;
        while (f > 0 && total() - lefts[f - 1] <= strip.w + 0.5f) --f;
        return std::max(0, f);
    }
};

TabRow layRow(Painter& p, const Tabs& t, Rect bar, ImFont* f, float px) {
    TabRow row;
    row.bar = bar;
    const auto& items = t.Items();
    row.lefts.assign(items.size() + 1, 0);
    for (std::size_t i = 0; i < items.size(); ++i)
        row.lefts[i + 1] = row.lefts[i] + f->CalcTextSizeA(px, FLT_MAX, 0, items[i].Text.c_str()).x + 4 * p.ipad;
    // Tabs that do not fit scroll in a strip left of two arrow buttons.
    row.scrolls = row.total() > bar.w + 0.5f;
    row.arrowW = row.scrolls ? p.frameH : 0;
    row.strip = {bar.x, bar.y, std::max(0.0f, bar.w - 2 * row.arrowW), bar.h};
    return row;
}

// The first tab in view for this frame (kept as the row's scroll, the left
// edge of that tab): the selected tab comes wholly into view when it is
// newly selected or the strip has a new width, and each line of the wheel
// over the row scrolls it by one tab.
int firstInView(Painter& p, Tabs& t, const TabRow& row) {
    float& scroll = Access::TabScroll(t);
    const int n = row.count();
    if (n == 0) return 0;
    int first = static_cast<int>(std::upper_bound(row.lefts.begin(), row.lefts.end() - 1, scroll + 0.5f) -
                                 row.lefts.begin()) - 1;
    first = std::clamp(first, 0, n - 1);
    const int sel = t.SelectedIndex();
    if (sel >= 0 && sel < n && (sel != Access::TabScrolledFor(t) || row.strip.w != Access::TabStripWidth(t))) {
        if (sel < first) first = sel;
        while (first < sel && row.endFrom(first) <= sel) ++first;
        Access::TabScrolledFor(t) = sel;
        Access::TabStripWidth(t) = row.strip.w;
    }
    ImGuiIO& io = ImGui::GetIO();
    if (row.scrolls && ImGui::IsWindowHovered() && ImGui::IsMouseHoveringRect(row.bar.min(), row.bar.max())) {
        float wheel = io.MouseWheel + io.MouseWheelH;
        if (wheel != 0) {
            int steps = std::max(1, static_cast<int>(std::lround(std::fabs(wheel))));
            first += wheel > 0 ? -steps : steps;
            p.app->RequestFrame();
        }
    }
    first = std::clamp(first, 0, row.lastFirst());
    scroll = row.lefts[first];
    return first;
}

// The whole tabs in view as buttons with their titles; the selected one in
// the theme's primary colour with a line along the page's side, marked when
// it has the focus. Where each tab is (also those out of view) is kept for
// tests and the pointer.
void drawHeaders(Painter& p, Tabs& t, const TabRow& row, int first, ImFont* f, float px) {
    const Colors& c = p.c;
    const Rect& bar = row.bar;
    const Rect& strip = row.strip;
    auto* dl = ImGui::GetWindowDrawList();
    const auto& items = t.Items();
    const int n = row.count();
    const int end = row.endFrom(first);
    const int sel = t.SelectedIndex();
    const bool bottom = t.Location() == TabLocation::Bottom;
    auto self = std::static_pointer_cast<Tabs>(t.shared_from_this());
    auto& spans = Access::TabSpans(t);
    spans.assign(static_cast<std::size_t>(n), {0.0f, 0.0f});
    Access::TabStrip(t) = {strip.x, strip.w};
    Access::TabBar(t) = {bar.y, bar.h};
    ImGui::PushClipRect(strip.min(), strip.max(), true);
    for (int i = 0; i < n; ++i) {
        // Tabs after the last whole one lie beyond the strip.
        float x = i < end ? strip.x + row.lefts[i] - row.lefts[first]
                          : strip.x + strip.w + row.lefts[i] - row.lefts[end];
        float w = row.lefts[i + 1] - row.lefts[i];
        spans[static_cast<std::size_t>(i)] = {x, w};
        if (i < first || i >= end) continue;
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
}

// The arrow buttons of a row that scrolls: one tab back or on; dimmed at the
// ends.
void drawArrows(Painter& p, Tabs& t, const TabRow& row, int first) {
    const Colors& c = p.c;
    auto* dl = ImGui::GetWindowDrawList();
    const Rect& strip = row.strip;
    const int lastFirst = row.lastFirst();
    for (int dir : {-1, 1}) {
        Rect a{strip.x + strip.w + (dir < 0 ? 0 : row.arrowW), row.bar.y, row.arrowW, row.bar.h};
        bool can = dir < 0 ? first > 0 : first < lastFirst;
        ImGui::PushID(dir);
        ImGui::SetCursorScreenPos(a.min());
        if (ImGui::InvisibleButton("##scroll", ImVec2(a.w, a.h)) && can) {
            Access::TabScroll(t) = row.lefts[first + dir];
            p.app->RequestFrame();
        }
        if (ImGui::IsItemHovered() && can) dl->AddRectFilled(a.min(), a.max(), u32(c.hover));
        ImU32 col = u32(can ? c.foreground : c.disabled);
        float cx = a.x + a.w / 2, cy = a.y + a.h / 2, q = p.textPx * 0.3f;
        if (dir < 0)
            dl->AddTriangleFilled(ImVec2(cx + q * 0.6f, cy - q), ImVec2(cx + q * 0.6f, cy + q),
                                  ImVec2(cx - q * 0.6f, cy), col);
        else
            dl->AddTriangleFilled(ImVec2(cx - q * 0.6f, cy - q), ImVec2(cx - q * 0.6f, cy + q),
                                  ImVec2(cx + q * 0.6f, cy), col);
        ImGui::PopID();
    }
}

void draw(Painter& p, Widget& widget, Rect r) {
    auto& t = static_cast<Tabs&>(widget);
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
    ImGui::GetWindowDrawList()->AddRectFilled(bar.min(), bar.max(), u32(p.c.header));
    float px;
    ImFont* f = p.font({}, p.textPx, &px);
    const TabRow row = layRow(p, t, bar, f, px);
    const int first = firstInView(p, t, row);
    ImGui::PushID(&t);
    drawHeaders(p, t, row, first, f, px);
    if (row.scrolls) drawArrows(p, t, row, first);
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

}  // namespace tabs_kind

const KindOps kTabsOps{
    .name = "Tabs",
    .natural = tabs_kind::natural,
    .draw = tabs_kind::draw,
    .marksOwnFocus = true,
    .takesFocus = tabs_kind::takesFocus,
    .actOnKey = tabs_kind::actOnKey,
    .focusOrder = tabs_kind::focusOrder,
};

}  // namespace tidewell::toolkit::detail
