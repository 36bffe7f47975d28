// Select: the chosen option (or the placeholder) in a combo box whose list
// of options opens at a click, or at Space or Enter; in the open list the
// arrows move, Enter or Space chooses and Escape closes; while closed the
// arrows choose the next option.
//
// Sections: Measuring · The open list · Drawing · Keys
#include <algorithm>
#include <utility>

#include "toolkit/imgui_internals.h"
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace select_kind {

// --- Measuring ---

Size natural(Painter& p, Widget& w, float) {
    // The widest option is measured when the options or the font change, not
    // at every layout: a list of tens of thousands of options costs nothing
    // while it stays the same.
    auto& s = static_cast<Select&>(w);
    auto& cache = Access::OptionsWidth(s);
    if (cache.font != p.fonts || cache.px != p.textPx) {
        float widest = p.textSize({}, p.textPx, s.Placeholder()).x;
        for (auto& o : s.Options()) widest = std::max(widest, p.textSize({}, p.textPx, o).x);
        cache = {p.fonts, p.textPx, widest};
    }
    const float wide = cache.width + 2 * p.ipad + p.frameH;
    return {s.MaxWidth() > 0 ? std::min(wide, p.u(s.MaxWidth())) : wide, p.frameH};
}

// --- The open list ---

// Keys move the highlighted option; Enter or Space chooses it, Escape
// closes the list. True when the list is to close.
bool takeListKeys(Painter& p, const std::shared_ptr<Select>& self, int n) {
    OpenOptions& list = p.openList;
    bool close = false;
    for (Key k : list.keys) {
        int step = k == Key::Up ? -1 : k == Key::Down ? 1 : k == Key::PageUp ? -10 : k == Key::PageDown ? 10 : 0;
        if (step != 0) {
            list.highlight = std::clamp(list.highlight < 0 ? (step > 0 ? -1 : n) + step : list.highlight + step, 0, n - 1);
            list.moved = true;
        } else if (k == Key::Home || k == Key::End) {
            list.highlight = k == Key::Home ? 0 : n - 1;
            list.moved = true;
        } else if ((k == Key::Enter || k == Key::Space) && list.highlight >= 0 && list.highlight < n) {
            p.defer([self, i = list.highlight] { Access::Choose(*self, i); });
            close = true;
        } else if (k == Key::Escape) {
            close = true;
        }
    }
    list.keys.clear();
    return close;
}

// The options of the open list; only those in view are laid out: a list of
// tens of thousands costs what twenty cost.
void drawOptions(Painter& p, Select& s, const std::shared_ptr<Select>& self) {
    OpenOptions& list = p.openList;
    const auto& opts = s.Options();
    const int n = static_cast<int>(opts.size());
    float rowH = ImGui::GetTextLineHeightWithSpacing();
    if (list.moved && list.highlight >= 0) {
        float top = static_cast<float>(list.highlight) * rowH;
        float viewH = ImGui::GetWindowHeight() - 2 * ImGui::GetStyle().WindowPadding.y;
        if (top < ImGui::GetScrollY())
            ImGui::SetScrollY(top);
        else if (top + rowH > ImGui::GetScrollY() + viewH)
            ImGui::SetScrollY(top + rowH - viewH);
        list.moved = false;
    }
    auto& drawn = Access::ListDrawn(s);
    drawn.frame = p.frameNumber;
    drawn.area = {ImGui::GetWindowPos().x, ImGui::GetWindowPos().y, ImGui::GetWindowSize().x,
                  ImGui::GetWindowSize().y};
    drawn.rows.clear();
    ImGuiListClipper clipper;
    clipper.Begin(n, rowH);
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            ImGui::PushID(i);
            if (ImGui::Selectable(opts[static_cast<std::size_t>(i)].c_str(), i == list.highlight))
                p.defer([self, i] { Access::Choose(*self, i); });
            ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
            drawn.rows.push_back({i, {a.x, a.y, b.x - a.x, b.y - a.y}});
            ImGui::PopID();
        }
    }
    clipper.End();
}

// --- Drawing ---

void draw(Painter& p, Widget& w, Rect r) {
    auto& s = static_cast<Select&>(w);
    float h = std::min(r.h, p.frameH);
    ImGui::PushID(&s);
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y + (r.h - h) / 2));
    ImGui::SetNextItemWidth(std::max(r.w, 1.0f));
    ImGui::BeginDisabled(s.Disabled());
    const int n = static_cast<int>(s.Options().size());
    auto self = std::static_pointer_cast<Select>(s.shared_from_this());
    bool wasOpen = p.openList.select.lock() == self;
    if (Access::OpenList(s)) {
        // Opened from the keyboard: the same popup a click opens.
        Access::OpenList(s) = false;
        if (!s.Disabled() && n > 0) OpenComboList(ImGui::GetID("##s"));
    }
    const std::string chosen = s.Selected();
    bool none = s.SelectedIndex() < 0;
    const std::string& whole = none ? s.Placeholder() : chosen;
    // The text beside the arrow, cut with "…" when the select is narrower.
    bool cut = false;
    const float room = std::max(r.w, 1.0f) - ImGui::GetFrameHeight() - 2 * ImGui::GetStyle().FramePadding.x;
    const std::string shown = FitText(ImGui::GetFont(), ImGui::GetFontSize(), whole, room, &cut);
    if (none) ImGui::PushStyleColor(ImGuiCol_Text, vec4(p.c.placeholder));
    bool open = ImGui::BeginCombo("##s", shown.c_str(), ImGuiComboFlags_HeightLarge);
    if (none) ImGui::PopStyleColor();
    if (!open && cut && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", whole.c_str());
    // The press takes the focus, as on a button: the list opens at the
    // release, and an entry let go of by the press must not take the focus
    // back in between (it would take the click from the select).
    if (!open && ImGui::IsItemActivated()) p.focus.Pointed(s);
    if (open) {
        if (!wasOpen) {
            p.openList.select = self;
            p.openList.highlight = s.SelectedIndex();
            p.openList.moved = true;
            p.focus.Pointed(s);
        }
        bool close = takeListKeys(p, self, n);
        if (std::exchange(Access::CloseList(s), false)) close = true;
        drawOptions(p, s, self);
        if (close) ImGui::CloseCurrentPopup();
        ImGui::EndCombo();
    } else if (wasOpen) {
        p.openList.select.reset();
    }
    if (!open) Access::CloseList(s) = false;
    ImGui::EndDisabled();
    ImGui::PopID();
}

// --- Keys ---

bool takesFocus(const Widget& w) {
    auto& s = static_cast<const Select&>(w);
    return !s.Disabled() && !s.Options().empty();
}

bool actOnKey(Window& window, Widget& w, Key key) {
    auto& s = static_cast<Select&>(w);
    int n = static_cast<int>(s.Options().size());
    if (s.Disabled() || n == 0) return false;
    if (Activates(key)) {
        Access::OpenList(s) = true;
        window.App().RequestFrame();
        return true;
    }
    if (!IsMoveKey(key)) return false;
    int target = Stepped(s.SelectedIndex(), n, key);
    if (target != s.SelectedIndex()) Access::Choose(s, target);
    return true;
}

}  // namespace select_kind

const KindOps kSelectOps{
    .name = "Select",
    .natural = select_kind::natural,
    .draw = select_kind::draw,
    .focusArea = LineArea,
    .takesFocus = select_kind::takesFocus,
    .actOnKey = select_kind::actOnKey,
};

}  // namespace tidewell::toolkit::detail
