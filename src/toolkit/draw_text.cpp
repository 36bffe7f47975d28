// Drawing of text: labels, canvas text and hyperlinks, aligned in their area
// and wrapped at word boundaries where asked.
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tidewell::toolkit::detail {

// Medium and any other unmatched importance fall through to the foreground colour.
ImU32 Painter::importanceColor(Importance i) const {
    switch (i) {
        case Importance::Danger: return u32(c.error);
        case Importance::Warning: return u32(c.warning);
        case Importance::Success: return u32(c.success);
        case Importance::High: return u32(c.primary);
        case Importance::Low: return u32(c.placeholder);
        case Importance::Medium: break;
    }
    return u32(c.foreground);
}

// Lines of text aligned in r and centred vertically.
void Painter::drawLines(ImFont* f, float px, const std::string& text, Rect r, Align align, Wrapping wrap, ImU32 col) {
    std::vector<std::pair<const char*, const char*>> lines;
    // A width of 0 asks for no wrapping. Word wrapping is given a width of at least 1.
    wrapLines(f, px, text, wrap == Wrapping::Word ? std::max(r.w, 1.0f) : 0, lines);
    // Each line is px tall. For example, 3 lines at px 16 make 48, so in an area 60 tall the block
    // starts 6 down.
    float total = px * static_cast<float>(lines.size());
    std::vector<float> widths(lines.size());
    float widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        widths[i] = f->CalcTextSizeA(px, FLT_MAX, 0, lines[i].first, lines[i].second).x;
        widest = std::max(widest, widths[i]);
    }
    ClipTo clip(exceeds(widest, total, r), r);
    // The offset is never negative: text taller than the area starts at its top and is clipped.
    float y = r.y + std::max(0.0f, (r.h - total) / 2);
    auto* dl = ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto [b, e] = lines[i];
        float x = r.x;
        if (align != Align::Leading) x = align == Align::Center ? r.x + (r.w - widths[i]) / 2 : r.x + r.w - widths[i];
        // Rounded positions keep glyphs on whole pixels. Empty lines draw nothing but still move y
        // down.
        if (b != e) addText(dl, f, px, ImVec2(std::round(x), std::round(y)), col, b, e);
        y += px;
    }
}

void Painter::drawLabel(Label& l, Rect r) {
    float px;
    ImFont* f = font(l.Style(), textPx, &px);
    drawLines(f, px, l.Text(), r, l.Alignment(), l.GetWrapping(), importanceColor(l.GetImportance()));
}

void Painter::drawText(CanvasText& t, Rect r) {
    float px;
    // A positive TextSize overrides the default text size.
    ImFont* f = font(t.Style(), t.TextSize() > 0 ? u(t.TextSize()) : textPx, &px);
    drawLines(f, px, t.Text(), r, t.Alignment(), t.GetWrapping(), u32(t.HasColor() ? t.Color() : c.foreground));
}

void Painter::drawLink(Hyperlink& h, Rect r) {
    float px;
    ImFont* f = font(h.Style(), textPx, &px);
    // The link is one line, measured with no wrapping.
    ImVec2 ts = f->CalcTextSizeA(px, FLT_MAX, 0, h.Text().c_str());
    float x = h.Alignment() == Align::Leading  ? r.x
              : h.Alignment() == Align::Center ? r.x + (r.w - ts.x) / 2
                                               : r.x + r.w - ts.x;
    float y = r.y + (r.h - ts.y) / 2;
    ClipTo clip(exceeds(ts.x, ts.y, r), r);
    ImGui::PushID(&h);
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    // An invisible button over the text catches hover and click. Its size is kept at 1 or more
    // since ImGui rejects a zero-sized button.
    bool clicked = ImGui::InvisibleButton("##link", ImVec2(std::max(ts.x, 1.0f), std::max(ts.y, 1.0f)));
    bool hovered = ImGui::IsItemHovered();
    // Pressing the link gives it the keyboard focus through pointed.
    if (ImGui::IsItemActivated()) pointed(h);
    auto* dl = ImGui::GetWindowDrawList();
    addText(dl, f, px, ImVec2(std::round(x), std::round(y)), u32(c.hyperlink), h.Text().c_str());
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // The underline is drawn only while hovered, along the bottom of the text and at least 1
        // pixel thick.
        dl->AddLine(ImVec2(x, y + ts.y), ImVec2(x + ts.x, y + ts.y), u32(c.hyperlink), std::max(1.0f, scale));
    }
    if (clicked) {
        // The action runs later through defer and holds its own pointer to the link. OnTapped
        // takes precedence; otherwise a non-empty URL is opened.
        defer([w = std::static_pointer_cast<Hyperlink>(h.shared_from_this()), a = app] {
            if (w->OnTapped)
                w->OnTapped();
            else if (!w->URL().empty())
                a->OpenURL(w->URL());
        });
    }
    ImGui::PopID();
}

}  // namespace tidewell::toolkit::detail
