// RadioGroup: options side by side or one under the other; a tap chooses an
// option (or clears it, unless a choice is required), the arrows choose the
// next option and Space taps the chosen one.
//
// Sections: Measuring · Drawing · Keys
#include <algorithm>

#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace radio_kind {

// --- Measuring ---

// The width of one option: its circle, a gap and its text.
float optionWidth(Painter& p, const std::string& option) {
    return p.frameH + p.pad * 0.7f + p.textSize({}, p.textPx, option).x;
}

Size natural(Painter& p, Widget& w, float) {
    auto& g = static_cast<RadioGroup&>(w);
    float total = 0, widest = 0;
    for (auto& o : g.Options()) {
        float iw = optionWidth(p, o);
        total += iw;
        widest = std::max(widest, iw);
    }
    auto n = static_cast<float>(g.Options().size());
    if (g.Horizontal()) return {total + p.pad * 2 * std::max(0.0f, n - 1), p.frameH};
    return {widest, p.frameH * n + p.lineSpacing * std::max(0.0f, n - 1)};
}

// --- Drawing ---

void draw(Painter& p, Widget& w, Rect r) {
    auto& g = static_cast<RadioGroup&>(w);
    Size natural = p.measured(g, r.w);
    ClipTo clip(exceeds(natural.Width, natural.Height, r), r);
    ImGui::PushID(&g);
    ImGui::BeginDisabled(g.Disabled());
    float x = r.x, y = r.y;
    const auto& opts = g.Options();
    for (int i = 0; i < static_cast<int>(opts.size()); ++i) {
        ImGui::PushID(i);
        ImGui::SetCursorScreenPos(ImVec2(x, g.Horizontal() ? r.y + (r.h - p.frameH) / 2 : y));
        if (ImGui::RadioButton(opts[i].c_str(), g.Selected() == opts[i])) {
            p.defer([self = std::static_pointer_cast<RadioGroup>(g.shared_from_this()), opt = opts[i]] {
                Access::TapOption(*self, opt);
            });
        }
        if (ImGui::IsItemActivated()) p.focus.Pointed(g);
        float iw = optionWidth(p, opts[i]);
        if (g.Horizontal())
            x += iw + p.pad * 2;
        else
            y += p.frameH + p.lineSpacing;
        ImGui::PopID();
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

// --- Keys ---

bool takesFocus(const Widget& w) {
    auto& g = static_cast<const RadioGroup&>(w);
    return !g.Disabled() && !g.Options().empty();
}

bool actOnKey(Window&, Widget& w, Key key) {
    auto& g = static_cast<RadioGroup&>(w);
    const auto& opts = g.Options();
    if (g.Disabled() || opts.empty()) return false;
    int n = static_cast<int>(opts.size());
    auto it = std::find(opts.begin(), opts.end(), g.Selected());
    int current = it == opts.end() ? -1 : static_cast<int>(it - opts.begin());
    if (key == Key::Space) {
        Access::TapOption(g, opts[static_cast<std::size_t>(std::max(current, 0))]);
        return true;
    }
    if (!IsMoveKey(key)) return false;
    int target = Stepped(current, n, key);
    if (target != current) Access::Choose(g, opts[static_cast<std::size_t>(target)]);
    return true;
}

}  // namespace radio_kind

const KindOps kRadioGroupOps{
    .name = "RadioGroup",
    .natural = radio_kind::natural,
    .draw = radio_kind::draw,
    // Its options from the top of its cell.
    .focusArea = [](Painter& p, Widget& w, Rect r) { return ShownArea(p, w, r, false); },
    .takesFocus = radio_kind::takesFocus,
    .actOnKey = radio_kind::actOnKey,
};

}  // namespace tidewell::toolkit::detail
