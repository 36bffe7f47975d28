// Text kinds: Label, canvas Text and Hyperlink, aligned in their area and
// wrapped at word boundaries where asked; a link also takes the focus and
// opens its address or runs its handler.
//
// Sections: Label · Text · Hyperlink
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "toolkit/canvas.h"
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace text_kind {

// --- Label ---

ImU32 importanceColor(const Painter& p, Importance i) {
    // Danger, Warning, Success, High and Low each map to their own theme colour; Medium, and any
    // value the switch does not name, fall through to the plain foreground colour.
    switch (i) {
        case Importance::Danger: return u32(p.c.error);
        case Importance::Warning: return u32(p.c.warning);
        case Importance::Success: return u32(p.c.success);
        case Importance::High: return u32(p.c.primary);
        case Importance::Low: return u32(p.c.placeholder);
        case Importance::Medium: break;
    }
    return u32(p.c.foreground);
}

Size labelNatural(Painter& p, Widget& w, float availW) {
    auto& l = static_cast<Label&>(w);
    // The label is measured at the standard text size with its own style and wrapping; availW is
    // passed on so that a wrapping label is measured at the width it is offered.
    return p.textBlock(l.Style(), p.textPx, l.Text(), l.GetWrapping(), availW);
}

void drawLabel(Painter& p, Widget& w, Rect r) {
    auto& l = static_cast<Label&>(w);
    float px;
    ImFont* f = p.font(l.Style(), p.textPx, &px);
    // The label's whole text goes both to drawLines and to TipWhenCut, which gets what drawLines
    // returned together with the area; the colour comes from the label's importance.
    TipWhenCut(p.drawLines(f, px, l.Text(), r, l.Alignment(), l.GetWrapping(), importanceColor(p, l.GetImportance())),
               r, l.Text());
}

// --- Text ---

float textPixels(const Painter& p, const CanvasText& t) { return t.TextSize() > 0 ? p.u(t.TextSize()) : p.textPx; }

Size textNatural(Painter& p, Widget& w, float availW) {
    auto& t = static_cast<CanvasText&>(w);
    // textPixels uses the text's own size, scaled by p.u, only when it is above zero; zero or less
    // falls back to the painter's standard text size, for measuring and drawing alike.
    return p.textBlock(t.Style(), textPixels(p, t), t.Text(), t.GetWrapping(), availW);
}

void drawText(Painter& p, Widget& w, Rect r) {
    auto& t = static_cast<CanvasText&>(w);
    float px;
    ImFont* f = p.font(t.Style(), textPixels(p, t), &px);
    // The text's own colour is used only when one was set; otherwise the theme's foreground
    // colour.
    TipWhenCut(p.drawLines(f, px, t.Text(), r, t.Alignment(), t.GetWrapping(),
                           u32(t.HasColor() ? t.Color() : p.c.foreground)),
               r, t.Text());
}

// --- Hyperlink ---

Size linkNatural(Painter& p, Widget& w, float) {
    auto& h = static_cast<Hyperlink&>(w);
    // A link is measured as its text on one line, ignoring the available width, and kHyperlinkOps
    // gives it no flexible entry.
    ImVec2 t = p.textSize(h.Style(), p.textPx, h.Text());
    return {t.x, t.y};
}

void drawLink(Painter& p, Widget& w, Rect r) {
    auto& h = static_cast<Hyperlink&>(w);
    float px;
    ImFont* f = p.font(h.Style(), p.textPx, &px);
    ImVec2 ts = f->CalcTextSizeA(px, FLT_MAX, 0, h.Text().c_str());
    // Leading puts the text at the left edge, Center splits the spare room, and any other
    // alignment puts it at the right: with r.w 100 and a text 40 wide, Center gives r.x + 30 and
    // the right side r.x + 60; a text wider than r starts left of r.x.
    float x = h.Alignment() == Align::Leading  ? r.x
              : h.Alignment() == Align::Center ? r.x + (r.w - ts.x) / 2
                                               : r.x + r.w - ts.x;
    float y = r.y + (r.h - ts.y) / 2;
    // Clipping to r applies only when exceeds reports that the text is larger than the area.
    ClipTo clip(exceeds(ts.x, ts.y, r), r);
    ImGui::PushID(&h);
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    // The hit area is exactly the text's box, but at least one pixel each way, since ImGui's
    // InvisibleButton does not take a zero size.
    bool clicked = ImGui::InvisibleButton("##link", ImVec2(std::max(ts.x, 1.0f), std::max(ts.y, 1.0f)));
    bool hovered = ImGui::IsItemHovered();
    if (ImGui::IsItemActivated()) p.focus.Pointed(h);
    auto* dl = ImGui::GetWindowDrawList();
    Painter::addText(dl, f, px, ImVec2(std::round(x), std::round(y)), u32(p.c.hyperlink), h.Text().c_str());
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // The underline is drawn only while hovered, along the bottom of the text, at least one
        // pixel thick and thicker at larger scales.
        dl->AddLine(ImVec2(x, y + ts.y), ImVec2(x + ts.x, y + ts.y), u32(p.c.hyperlink), std::max(1.0f, p.scale));
    }
    if (clicked) {
        // The click runs after the frame; the lambda holds a shared pointer to the link. A handler
        // wins over the address, and with neither nothing happens.
        p.defer([l = std::static_pointer_cast<Hyperlink>(h.shared_from_this()), a = p.app] {
            if (l->OnTapped)
                l->OnTapped();
            else if (!l->URL().empty())
                a->OpenURL(l->URL());
        });
    }
    ImGui::PopID();
}

bool linkKey(Window& window, Widget& w, Key key) {
    auto& h = static_cast<Hyperlink&>(w);
    // Only activating keys are taken; any other key returns false. The action runs at once rather
    // than deferred, with the same order: handler first, then a non-empty address.
    if (!Activates(key)) return false;
    if (h.OnTapped)
        h.OnTapped();
    else if (!h.URL().empty())
        window.App().OpenURL(h.URL());
    return true;
}

}  // namespace text_kind

const KindOps kLabelOps{
    .name = "Label",
    .natural = text_kind::labelNatural,
    .draw = text_kind::drawLabel,
    .flexible = [](const Widget& w) { return static_cast<const Label&>(w).GetWrapping() != Wrapping::Off; },
};

const KindOps kTextOps{
    .name = "Text",
    .natural = text_kind::textNatural,
    .draw = text_kind::drawText,
    .flexible = [](const Widget& w) { return static_cast<const CanvasText&>(w).GetWrapping() != Wrapping::Off; },
};

const KindOps kHyperlinkOps{
    .name = "Hyperlink",
    .natural = text_kind::linkNatural,
    .draw = text_kind::drawLink,
    .focusArea = [](Painter& p, Widget& w, Rect r) { return ShownArea(p, w, r, true); },
    .takesFocus = AlwaysTakesFocus,
    .actOnKey = text_kind::linkKey,
};

}  // namespace tidewell::toolkit::detail
