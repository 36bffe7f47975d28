// Chart: drawn with Dear ImGui's draw list in the area it is given: grid and
// axes with their labels, the unit and the legend, lines, steps, dots and
// marks in theme colours, and the readout of what the mouse is over. The
// geometry comes from chart.cpp and is kept for tests as drawn.
#include "toolkit/chart.h"
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace tidewell::toolkit::detail {

namespace {

RGBA faded(RGBA c, float alpha) {
    c.A = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * c.A);
    return c;
}

// The symbol of a series: a short line, a dot or a triangle, centred on p.
void symbol(ImDrawList* dl, ChartShape shape, ImVec2 p, float s, ImU32 col, ImU32 ring) {
    switch (shape) {
        case ChartShape::Line:
        case ChartShape::Steps: dl->AddLine(ImVec2(p.x - s, p.y), ImVec2(p.x + s, p.y), col, s * 0.4f); break;
        case ChartShape::Dots:
            dl->AddCircleFilled(p, s * 0.62f, ring);
            dl->AddCircleFilled(p, s * 0.5f, col);
            break;
        case ChartShape::MarksUp:
            dl->AddTriangleFilled(ImVec2(p.x - s * 0.6f, p.y + s * 0.5f), ImVec2(p.x + s * 0.6f, p.y + s * 0.5f),
                                  ImVec2(p.x, p.y - s * 0.55f), col);
            break;
        case ChartShape::MarksDown:
            dl->AddTriangleFilled(ImVec2(p.x - s * 0.6f, p.y - s * 0.5f), ImVec2(p.x + s * 0.6f, p.y - s * 0.5f),
                                  ImVec2(p.x, p.y + s * 0.55f), col);
            break;
        case ChartShape::Hover: break;
    }
}

bool hasValues(const std::vector<ChartSeries>& series) {
    for (const auto& s : series) {
        if (s.Shape != ChartShape::Line && s.Shape != ChartShape::Steps && s.Shape != ChartShape::Dots) continue;
        for (const auto& p : s.Points)
            if (std::isfinite(p.Y)) return true;
    }
    return false;
}

void draw(Painter& p, Widget& widget, Rect r) {
    auto& ch = static_cast<Chart&>(widget);
    auto* dl = ImGui::GetWindowDrawList();
    float smallPx;
    ImFont* small = p.font({}, p.textPx * 0.85f, &smallPx);
    auto width = [&](const std::string& s) {
        return s.empty() ? 0.0f : std::ceil(small->CalcTextSizeA(smallPx, FLT_MAX, 0, s.data(), s.data() + s.size()).x);
    };
    const ChartLayout& l = Access::Drawn(ch) = LayoutChart(ch, {r.x, r.y, r.w, r.h}, smallPx, width);
    const ChartRect& plot = l.Plot;
    const float gap = std::round(smallPx * 0.5f);
    const ImU32 grid = u32(p.color(colors::ChartGrid));
    const ImU32 axisText = u32(p.c.placeholder);
    const ImU32 ring = u32(p.c.background);
    ClipTo clip(true, r);

    // Value axis: a grid line per tick, its label right-aligned before the plot.
    for (const double v : l.Values.At) {
        const float y = std::round(l.PY(v)) + 0.5f;
        dl->AddLine(ImVec2(plot.X, y), ImVec2(plot.X + plot.W, y), grid, 1.0f);
        const std::string text = ch.ValueLabel ? ch.ValueLabel(v, l.Values.Decimals) : std::to_string(v);
        Painter::addText(dl, small, smallPx, ImVec2(plot.X - gap - width(text), std::round(y - smallPx / 2)), axisText,
                    text.c_str(), nullptr);
    }
    // Time axis: a grid line per tick and its label centred under the band
    // of marks, kept inside the chart's area.
    for (const double t : l.Times.At) {
        const float x = std::round(l.PX(t)) + 0.5f;
        dl->AddLine(ImVec2(x, plot.Y), ImVec2(x, plot.Y + plot.H + l.MarkBand), grid, 1.0f);
        const std::string text = ch.TimeLabel ? ch.TimeLabel(t, l.Times.Unit) : std::string();
        const float w = width(text);
        const float tx = std::clamp(x - w / 2, r.x, r.x + r.w - w);
        Painter::addText(dl, small, smallPx, ImVec2(std::round(tx), std::round(l.TimeLabelY)), axisText, text.c_str(), nullptr);
    }
    const float base = std::round(plot.Y + plot.H) + 0.5f;
    dl->AddLine(ImVec2(plot.X, base), ImVec2(plot.X + plot.W, base), u32(faded(p.c.placeholder, 0.7f)), std::max(1.0f, p.scale));
    if (l.DayMarks) {
        for (double t = std::ceil(l.From / 86400) * 86400; t <= l.To; t += 86400) {
            const float x = std::round(l.PX(t)) + 0.5f;
            dl->AddLine(ImVec2(x, base), ImVec2(x, base + p.u(3)), u32(faded(p.c.placeholder, 0.6f)), 1.0f);
        }
    }

    // The unit above the value labels; the legend at the right of that line.
    Painter::addText(dl, small, smallPx, ImVec2(r.x, std::round(l.LegendY)), axisText, ch.Unit().c_str(), nullptr);
    {
        const float sym = smallPx * 0.9f;
        float x = r.x + r.w;
        for (auto it = ch.Series().rbegin(); it != ch.Series().rend(); ++it) {
            if (it->Legend.empty()) continue;
            x -= width(it->Legend);
            Painter::addText(dl, small, smallPx, ImVec2(std::round(x), std::round(l.LegendY)), u32(p.c.foreground),
                        it->Legend.c_str(), nullptr);
            x -= sym * 0.6f + sym;
            symbol(dl, it->Shape, ImVec2(x + sym * 0.5f, l.LegendY + smallPx * 0.55f), sym, u32(p.color(it->Color)),
                   ring);
            x -= gap * 2.5f;
        }
    }

    // The series: washes under lines first, then lines and steps, then dots
    // and marks on top.
    const float lineW = std::max(1.5f, p.u(2.0f));
    {
        ClipTo plotClip(true, {plot.X, plot.Y - p.u(6), plot.W, plot.H + p.u(6)});
        const ImDrawListFlags flags = dl->Flags;
        dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;  // no seams between the wash's pieces
        for (const auto& s : ch.Series()) {
            if (!s.Fill) continue;
            const ImU32 wash = u32(faded(p.color(s.Color), 0.12f));
            for (const auto& path : ChartPaths(l, s)) {
                for (std::size_t i = 1; i < path.size(); ++i) {
                    const ChartPixel a = path[i - 1], b = path[i];
                    if (b.X - a.X < 0.01f) continue;
                    dl->AddQuadFilled(ImVec2(a.X, base), ImVec2(a.X, a.Y), ImVec2(b.X, b.Y), ImVec2(b.X, base), wash);
                }
            }
        }
        dl->Flags = flags;
        std::vector<ImVec2> pts;
        for (const auto& s : ch.Series()) {
            const ImU32 col = u32(p.color(s.Color));
            for (const auto& path : ChartPaths(l, s)) {
                pts.clear();
                for (const auto& q : path) pts.emplace_back(q.X, q.Y);
                if (pts.size() == 1) dl->AddCircleFilled(pts[0], lineW, col);
                else dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), col, 0, lineW);
            }
        }
    }
    const float dotR = p.u(4.5f), markS = std::min(l.MarkBand * 0.8f, p.u(11.0f));
    for (const auto& s : ch.Series()) {
        const ImU32 col = u32(p.color(s.Color));
        for (const auto& q : s.Points) {
            const float x = l.PX(q.X);
            if (x < plot.X - 1 || x > plot.X + plot.W + 1) continue;
            if (s.Shape == ChartShape::Dots && std::isfinite(q.Y)) {
                symbol(dl, s.Shape, ImVec2(x, l.PY(q.Y)), dotR * 2, col, ring);
            } else if (s.Shape == ChartShape::MarksUp || s.Shape == ChartShape::MarksDown) {
                symbol(dl, s.Shape, ImVec2(x, base + l.MarkBand * 0.5f + 0.5f), markS, col, ring);
            }
        }
    }

    if (!hasValues(ch.Series()) && !ch.EmptyText().empty()) {
        Rect area{plot.X + gap, plot.Y, std::max(plot.W - 2 * gap, 1.0f), plot.H};
        float px;
        ImFont* f = p.font({false, true}, p.textPx, &px);
        p.drawLines(f, px, ch.EmptyText(), area, Align::Center, Wrapping::Word, u32(p.c.placeholder));
    }

    // What the mouse is over: a guide, a ring and the readout.
    ImGui::PushID(&ch);
    ImGui::SetCursorScreenPos(r.min());
    ImGui::InvisibleButton("##chart", ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)));
    const bool hovering = ImGui::IsItemHovered();
    ImGui::PopID();
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    ch.SetHovered(hovering ? ChartHit(l, ch.Series(), mouse.x, mouse.y, p.u(9)) : -1);
    if (ch.Hovered() < 0 || !ch.HoverText) return;
    const ChartSeries* found = nullptr;
    const ChartPoint* at = nullptr;
    for (const auto& s : ch.Series()) {
        for (const auto& q : s.Points) {
            if (q.ID != ch.Hovered()) continue;
            // A dot or hover place shows where the value is; a mark only when
            // nothing else carries the ID.
            const bool mark = s.Shape == ChartShape::MarksUp || s.Shape == ChartShape::MarksDown;
            if (!at || (!mark && (found->Shape == ChartShape::MarksUp || found->Shape == ChartShape::MarksDown))) {
                found = &s;
                at = &q;
            }
        }
    }
    if (!at) return;
    const bool onMark = found->Shape == ChartShape::MarksUp || found->Shape == ChartShape::MarksDown;
    const ImVec2 spot(l.PX(at->X), onMark || !std::isfinite(at->Y) ? base + l.MarkBand * 0.5f : l.PY(at->Y));
    dl->AddLine(ImVec2(std::round(spot.x) + 0.5f, plot.Y), ImVec2(std::round(spot.x) + 0.5f, base + l.MarkBand),
                u32(faded(p.c.placeholder, 0.55f)), 1.0f);
    dl->AddCircle(spot, p.u(7.5f), u32(p.color(found->Color)), 0, std::max(1.5f, p.u(2.0f)));

    // The readout: its first line (the date) in bold, beside the spot and
    // turned to stay inside the chart.
    const std::string text = ch.HoverText(ch.Hovered());
    if (text.empty()) return;
    const auto nl = text.find('\n');
    const std::string head = text.substr(0, nl);
    const std::string rest = nl == std::string::npos ? std::string() : text.substr(nl + 1);
    float px;
    ImFont* bold = p.font({true, false}, p.textPx, &px);
    ImFont* regular = p.font({}, p.textPx, &px);
    const ImVec2 hs = bold->CalcTextSizeA(px, FLT_MAX, 0, head.c_str());
    const ImVec2 rs = rest.empty() ? ImVec2(0, 0) : regular->CalcTextSizeA(px, FLT_MAX, 0, rest.c_str());
    const float boxW = std::max(hs.x, rs.x) + 2 * p.ipad;
    const float boxH = hs.y + (rest.empty() ? 0 : rs.y + p.lineSpacing) + 2 * p.ipad * 0.8f;
    float bx = spot.x + p.u(14);
    if (bx + boxW > r.x + r.w) bx = spot.x - p.u(14) - boxW;
    bx = std::max(bx, r.x);
    float by = std::clamp(spot.y - boxH - p.u(10), r.y, r.y + r.h - boxH);
    const ImVec2 b0(std::round(bx), std::round(by)), b1(std::round(bx + boxW), std::round(by + boxH));
    dl->AddRectFilled(ImVec2(b0.x + p.u(2), b0.y + p.u(3)), ImVec2(b1.x + p.u(2), b1.y + p.u(3)), u32(faded(p.c.shadow, 0.35f)),
                      p.u(4));
    dl->AddRectFilled(b0, b1, u32(p.c.overlay), p.u(4));
    dl->AddRect(b0, b1, u32(p.color(found->Color)), p.u(4), 0, 1.0f);
    const float tx = b0.x + p.ipad, ty = b0.y + p.ipad * 0.8f;
    Painter::addText(dl, bold, px, ImVec2(tx, ty), u32(p.c.foreground), head.c_str(), nullptr);
    if (!rest.empty())
        Painter::addText(dl, regular, px, ImVec2(tx, ty + hs.y + p.lineSpacing), u32(p.c.foreground), rest.c_str(), nullptr);
}

}  // namespace

const KindOps kChartOps{
    .natural = [](Painter&, Widget&, float) { return Size{}; },
    .draw = draw,
};

}  // namespace tidewell::toolkit::detail
