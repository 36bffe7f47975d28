// Check: a box and its text; a tap or Space toggles it (Enter is left to
// the dialog's default answer).
//
// Sections: Measuring and drawing · Keys
#include <algorithm>

#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace check_kind {

// --- Measuring and drawing ---

Size natural(Painter& p, Widget& w, float) {
    auto& c = static_cast<Check&>(w);
    // A little room after the text, for the focus mark.
    float tw = c.Text().empty() ? 0 : p.pad * 0.7f + p.textSize({}, p.textPx, c.Text()).x + p.ipad * 0.5f;
    return {p.frameH + tw, p.frameH};
}

void draw(Painter& p, Widget& w, Rect r) {
    auto& ch = static_cast<Check&>(w);
    ClipTo clip(exceeds(p.measured(ch, r.w).Width, 0, r), r);
    ImGui::PushID(&ch);
    ImGui::BeginDisabled(ch.Disabled());
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y + (r.h - p.frameH) / 2));
    bool v = ch.Checked();
    if (ImGui::Checkbox(ch.Text().c_str(), &v)) {
        p.defer([self = std::static_pointer_cast<Check>(ch.shared_from_this()), v] { Access::SetChecked(*self, v); });
    }
    if (ImGui::IsItemActivated()) p.focus.Pointed(ch);
    ImGui::EndDisabled();
    ImGui::PopID();
}

// --- Keys ---

bool actOnKey(Window&, Widget& w, Key key) {
    auto& c = static_cast<Check&>(w);
    if (key != Key::Space) return false;
    if (!c.Disabled()) Access::SetChecked(c, !c.Checked());
    return true;
}

}  // namespace check_kind

const KindOps kCheckOps{
    .name = "Check",
    .natural = check_kind::natural,
    .draw = check_kind::draw,
    .focusArea = [](Painter& p, Widget& w, Rect r) { return ShownArea(p, w, r, true); },
    .takesFocus = [](const Widget& w) { return !static_cast<const Check&>(w).Disabled(); },
    .actOnKey = check_kind::actOnKey,
};

}  // namespace tidewell::toolkit::detail
