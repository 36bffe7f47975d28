// Button: text and/or icon centred on a frame-high button in the colours of
// its importance; a tap, Space or Enter runs its handler. The vector icons a
// theme leaves to the toolkit are drawn here.
//
// Sections: Measuring · Icons · Drawing · Keys
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <unordered_map>

#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace button_kind {

// --- Measuring ---

Size natural(Painter& p, Widget& w, float) {
    // The width ignores availW: text plus an icon square of textPx, a gap only when both are
    // shown, and ipad*1.4 on each side; text 60 wide with ipad 5 gives 74, and the height is
    // always frameH.
    auto& b = static_cast<Button&>(w);
    float tw = b.Text().empty() ? 0 : p.textSize({}, p.textPx, b.Text()).x;
    float iw = b.Icon().empty() ? 0 : p.textPx;
    float gap = (tw > 0 && iw > 0) ? p.ipad * 0.6f : 0;
    return {tw + iw + gap + 2 * p.ipad * 1.4f, p.frameH};
}

// --- Icons ---

// The theme's picture of the icon, or a vector drawing of it.
void drawIcon(Painter& p, const std::string& name, ImVec2 at, float s, ImU32 col) {
    auto* dl = ImGui::GetWindowDrawList();
    IconResource res = p.theme->Icon(name);
    if (!res.Image.empty()) {
        // Decoded pictures are cached for the life of the process, keyed by the address of the
        // resource's data; a failed decode leaves the entry empty, so it is tried again next time.
        static std::unordered_map<const char*, std::shared_ptr<const ImageData>> decoded;
        auto& img = decoded[res.Image.data()];
        if (!img) img = DecodeImage(res.Image).Image;
        if (img) dl->AddImage(reinterpret_cast<ImTextureID>(p.textures.Of(img)), at, ImVec2(at.x + s, at.y + s));
        return;
    }
    // The stroke is 12% of the size but at least 1.5, and q is the arm length from the centre: s =
    // 20 gives t = 2.4 and q = 6.
    float t = std::max(1.5f, s * 0.12f);
    ImVec2 m(at.x + s / 2, at.y + s / 2);
    float q = s * 0.3f;
    if (name == icons::ContentAdd) {
        dl->AddLine(ImVec2(m.x - q, m.y), ImVec2(m.x + q, m.y), col, t);
        dl->AddLine(ImVec2(m.x, m.y - q), ImVec2(m.x, m.y + q), col, t);
    } else if (name == icons::ContentRemove) {
        dl->AddLine(ImVec2(m.x - q, m.y), ImVec2(m.x + q, m.y), col, t);
    } else if (name == icons::Cancel || name == icons::Delete || name == icons::Error) {
        dl->AddLine(ImVec2(m.x - q, m.y - q), ImVec2(m.x + q, m.y + q), col, t);
        dl->AddLine(ImVec2(m.x - q, m.y + q), ImVec2(m.x + q, m.y - q), col, t);
    } else if (name == icons::Confirm) {
        dl->AddLine(ImVec2(m.x - q, m.y), ImVec2(m.x - q * 0.3f, m.y + q * 0.7f), col, t);
        dl->AddLine(ImVec2(m.x - q * 0.3f, m.y + q * 0.7f), ImVec2(m.x + q, m.y - q * 0.7f), col, t);
    } else if (name == icons::MenuDropDown) {
        dl->AddTriangleFilled(ImVec2(m.x - q, m.y - q * 0.5f), ImVec2(m.x + q, m.y - q * 0.5f),
                              ImVec2(m.x, m.y + q * 0.6f), col);
    } else {
        // Every name not matched above is drawn as a ring holding a glyph: "?" for Help, "!" for
        // Warning, "i" for anything else.
        const char* glyph = name == icons::Help ? "?" : name == icons::Warning ? "!" : "i";
        dl->AddCircle(m, s * 0.42f, col, 0, t * 0.8f);
        float px;
        ImFont* f = p.font({true, false}, s * 0.7f, &px);
        ImVec2 ts = f->CalcTextSizeA(px, FLT_MAX, 0, glyph);
        Painter::addText(dl, f, px, ImVec2(m.x - ts.x / 2, m.y - ts.y / 2), col, glyph);
    }
}

// --- Drawing ---

void draw(Painter& p, Widget& w, Rect r) {
    auto& b = static_cast<Button&>(w);
    const Colors& c = p.c;
    float h = std::min(r.h, p.frameH);
    // The button is at most frameH high and centred vertically in r: r.h 40 and frameH 28 put it 6
    // pixels down.
    Rect br{r.x, r.y + (r.h - h) / 2, r.w, h};
    RGBA bg = c.button, hov = c.hover, act = c.pressed;
    ImU32 fg = u32(c.foreground);
    // Coloured importances lighten toward the background by 15% on hover and darken toward the
    // foreground when pressed; Low only clears the background and keeps the default hover and
    // pressed colours.
    switch (b.GetImportance()) {
        case Importance::High:
            bg = c.primary;
            hov = mix(c.primary, c.background, 0.15f);
            act = mix(c.primary, c.foreground, 0.15f);
            fg = u32(c.onPrimary);
            break;
        case Importance::Danger:
        case Importance::Warning:
        case Importance::Success: {
            RGBA base = b.GetImportance() == Importance::Danger    ? c.error
                        : b.GetImportance() == Importance::Warning ? c.warning
                                                                   : c.success;
            bg = base;
            hov = mix(base, c.background, 0.15f);
            act = mix(base, c.foreground, 0.15f);
            fg = u32(c.onPrimary);
            break;
        }
        case Importance::Low:
            bg = RGBA{0, 0, 0, 0};
            break;
        case Importance::Medium: break;
    }
    // Disabled overrides every importance, in all three states.
    if (b.Disabled()) {
        bg = hov = act = c.disabledButton;
        fg = u32(c.disabled);
    }
    ClipTo clip(exceeds(p.measured(b, r.w).Width, 0, br), br);
    // The pushed ID keeps the shared "##b" label unique for each button.
    ImGui::PushID(&b);
    ImGui::PushStyleColor(ImGuiCol_Button, vec4(bg));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, vec4(hov));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, vec4(act));
    ImGui::BeginDisabled(b.Disabled());
    ImGui::SetCursorScreenPos(br.min());
    // At least one pixel each way, since ImGui treats a zero size as a request for its own default
    // size.
    if (ImGui::Button("##b", ImVec2(std::max(br.w, 1.0f), std::max(br.h, 1.0f)))) {
        // The handler runs later through the painter's deferred list; the captured shared pointer
        // keeps the button alive until then, and Disabled is checked again at that moment.
        p.defer([self = std::static_pointer_cast<Button>(b.shared_from_this())] {
            if (!self->Disabled() && self->OnTapped) self->OnTapped();
        });
    }
    // A press with the pointer also moves the keyboard focus to this button.
    if (ImGui::IsItemActivated()) p.focus.Pointed(b);
    ImGui::EndDisabled();
    ImGui::PopStyleColor(3);
    // Icon and text centred on the button.
    float px;
    ImFont* f = p.font({}, p.textPx, &px);
    // Text width here comes from the font actually used for drawing; content of 60 on a 100-wide
    // button starts 20 in from the left.
    float tw = b.Text().empty() ? 0 : f->CalcTextSizeA(px, FLT_MAX, 0, b.Text().c_str()).x;
    float iw = b.Icon().empty() ? 0 : p.textPx;
    float gap = (tw > 0 && iw > 0) ? p.ipad * 0.6f : 0;
    float x = br.x + (br.w - (tw + iw + gap)) / 2;
    if (iw > 0) {
        drawIcon(p, b.Icon(), ImVec2(x, br.y + (br.h - iw) / 2), iw, fg);
        x += iw + gap;
    }
    // Positions are rounded so that the glyphs land on whole pixels.
    if (tw > 0)
        Painter::addText(ImGui::GetWindowDrawList(), f, px, ImVec2(std::round(x), std::round(br.y + (br.h - px) / 2)),
                         fg, b.Text().c_str());
    ImGui::PopID();
}

// --- Keys ---

bool actOnKey(Window&, Widget& w, Key key) {
    auto& b = static_cast<Button&>(w);
    // Space and Enter return true even on a disabled button, so HandleKey passes them no further;
    // the handler runs at once, not deferred.
    if (!Activates(key)) return false;
    if (!b.Disabled() && b.OnTapped) b.OnTapped();
    return true;
}

}  // namespace button_kind

// Only an enabled button joins the focus order.
const KindOps kButtonOps{
    .name = "Button",
    .natural = button_kind::natural,
    .draw = button_kind::draw,
    .focusArea = LineArea,
    .takesFocus = [](const Widget& w) { return !static_cast<const Button&>(w).Disabled(); },
    .actOnKey = button_kind::actOnKey,
};

}  // namespace tidewell::toolkit::detail
