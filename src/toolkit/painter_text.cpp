// Text for every kind that shows some: the face for a style and size, text
// metrics, word wrapping, and lines of text drawn aligned in an area.
//
// Sections: Faces and metrics · Wrapping · Drawing text
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "toolkit/imgui_internals.h"

namespace tidewell::toolkit::detail {

// --- Faces and metrics ---

ImFont* Painter::font(TextStyle style, float px, float* drawPx) {
    int best = 0;
    float bestDiff = FLT_MAX;
    for (int i = 0; i < 4; ++i) {
        float d = std::fabs(fonts->px[i] - px);
        if (d < bestDiff) {
            bestDiff = d;
            best = i;
        }
    }
    *drawPx = px;
    const int s = StyleIndex(style);
    ImFont*& f = faceCache[s][best];
    if (!f) f = fonts->Get(s, best);
    if (drawing && !faceNamed[s][best]) {
        textures.NameFontTexture(*f->ContainerAtlas);
        faceNamed[s][best] = true;
    }
    return f;
}

ImVec2 Painter::textSize(TextStyle style, float px, const std::string& s) {
    float drawPx;
    ImFont* f = font(style, px, &drawPx);
    if (s.empty()) return ImVec2(0, drawPx);
    ImVec2 v = f->CalcTextSizeA(drawPx, FLT_MAX, 0, s.data(), s.data() + s.size());
    return ImVec2(std::ceil(v.x), std::max(v.y, drawPx));
}

// --- Wrapping ---

namespace {

bool digitAt(const char* c) { return *c >= '0' && *c <= '9'; }

// ImGui may break a line after any full stop or comma, also inside a number
// ("14." | "01"): such a break moves back to the last blank before the
// number, when the line has one.
const char* keepNumberWhole(const char* line, const char* lineEnd, const char* end) {
    if (lineEnd - line < 2 || lineEnd >= end || !digitAt(lineEnd) || (lineEnd[-1] != '.' && lineEnd[-1] != ',') ||
        !digitAt(lineEnd - 2))
        return lineEnd;
    for (const char* c = lineEnd - 1; c > line; --c)
        if (*c == ' ' || *c == '\t') return c;
    return lineEnd;
}

}  // namespace

void Painter::wrapLines(ImFont* f, float px, const std::string& s, float width,
                        std::vector<std::pair<const char*, const char*>>& lines) {
    const char* p = s.data();
    const char* end = s.data() + s.size();
    if (p == end) {
        lines.emplace_back(p, p);
        return;
    }
    float fscale = px / f->FontSize;
    while (p < end) {
        const char* lineEnd = width > 0 ? f->CalcWordWrapPositionA(fscale, p, end, width) : end;
        lineEnd = keepNumberWhole(p, lineEnd, end);
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (nl && nl < lineEnd) lineEnd = nl;
        if (lineEnd == p && p < end && *p != '\n') {
            // A word wider than the line: cut after one character.
            unsigned int ch;
            lineEnd = p + DecodeUtf8(p, end, &ch);
        }
        lines.emplace_back(p, lineEnd);
        p = lineEnd;
        while (p < end) {
            if (*p == ' ' || *p == '\t') {
                ++p;
            } else if (*p == '\n') {
                ++p;
                if (p == end) lines.emplace_back(p, p);
                break;
            } else {
                break;
            }
        }
    }
}

Size Painter::textBlock(TextStyle style, float px, const std::string& text, Wrapping wrap, float availW) {
    ImVec2 one = textSize(style, px, text);
    if (wrap == Wrapping::Off) return {one.x, one.y};
    if (wrap == Wrapping::Truncate) return {std::ceil(std::min(one.x, std::max(availW, 0.0f))), one.y};
    // Wrapped: no wider than the width given, a word too long for a line
    // broken between characters.
    float drawPx;
    ImFont* f = font(style, px, &drawPx);
    float width = std::min(one.x, availW);
    std::vector<std::pair<const char*, const char*>> lines;
    wrapLines(f, drawPx, text, width, lines);
    float widest = 0;
    for (auto& [b, e] : lines) widest = std::max(widest, f->CalcTextSizeA(drawPx, FLT_MAX, 0, b, e).x);
    return {std::ceil(std::min(widest, width)), drawPx * static_cast<float>(lines.size())};
}

// --- Drawing text ---

bool Painter::drawLines(ImFont* f, float px, const std::string& text, Rect r, Align align, Wrapping wrap, ImU32 col) {
    if (wrap == Wrapping::Truncate) {
        bool cut = false;
        const std::string shown = FitText(f, px, text, r.w, &cut);
        drawLines(f, px, shown, r, align, Wrapping::Off, col);
        return cut;
    }
    std::vector<std::pair<const char*, const char*>> lines;
    wrapLines(f, px, text, wrap == Wrapping::Word ? std::max(r.w, 1.0f) : 0, lines);
    float total = px * static_cast<float>(lines.size());
    std::vector<float> widths(lines.size());
    float widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        widths[i] = f->CalcTextSizeA(px, FLT_MAX, 0, lines[i].first, lines[i].second).x;
        widest = std::max(widest, widths[i]);
    }
    ClipTo clip(exceeds(widest, total, r), r);
    float y = r.y + std::max(0.0f, (r.h - total) / 2);
    auto* dl = ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto [b, e] = lines[i];
        float x = r.x;
        if (align != Align::Leading) x = align == Align::Center ? r.x + (r.w - widths[i]) / 2 : r.x + r.w - widths[i];
        if (b != e) addText(dl, f, px, ImVec2(std::round(x), std::round(y)), col, b, e);
        y += px;
    }
    return false;
}

std::string FitText(const ImFont* f, float px, const std::string& text, float width, bool* cut) {
    if (cut) *cut = false;
    const auto widthOf = [&](const char* b, const char* e) { return f->CalcTextSizeA(px, FLT_MAX, 0, b, e).x; };
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (widthOf(begin, end) <= width) return text;
    if (cut) *cut = true;
    static const std::string kEllipsis = "\u2026";
    const float room = width - widthOf(kEllipsis.data(), kEllipsis.data() + kEllipsis.size());
    // The longest start, ending between characters, that leaves room for
    // "…": one pass adding each character's advance (the font has no
    // kerning, so the widths add up), not a measure of every start.
    std::size_t fits = 0;
    float used = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        used += widthOf(begin + fits, begin + i);
        if (used > room) break;
        fits = i;
    }
    while (fits > 0 && text[fits - 1] == ' ') --fits;
    return text.substr(0, fits) + kEllipsis;
}

void TipWhenCut(bool cut, Rect r, const std::string& text) {
    if (!cut || !ImGui::IsWindowHovered()) return;
    if (!ImGui::IsMouseHoveringRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h))) return;
    ImGui::SetTooltip("%s", text.c_str());
}

void Painter::addText(ImDrawList* dl, const ImFont* f, float px, ImVec2 pos, ImU32 col, const char* begin,
                      const char* end) {
    ImTextureID tex = f->ContainerAtlas->TexID;
    bool other = tex != CurrentTexture(dl);
    if (other) dl->PushTextureID(tex);
    dl->AddText(f, px, pos, col, begin, end);
    if (other) dl->PopTextureID();
}

}  // namespace tidewell::toolkit::detail
