// Chart: drawn with Dear ImGui's draw list in the area it is given: grid and
// axes with their labels, the unit and the legend, lines, steps, dots and
// marks in theme colours, and the readout of what the mouse is over. The
// geometry comes from chart.cpp and is kept for tests as drawn.
//
// Sections: Shapes and colours · Axes, legend and series ·
// What the mouse is over · Drawing
#include "toolkit/chart.h"
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace tidewell::toolkit::detail {

namespace chart_kind {

// --- Shapes and colours ---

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
        case ChartShape::Band:
            dl->AddRectFilled(ImVec2(p.x - s, p.y - s * 0.5f), ImVec2(p.x + s, p.y + s * 0.5f), col & 0x40FFFFFFu);
            break;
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

// --- Axes, legend and series ---

// What the steps of drawing a chart share: its area, the small face of its
// labels, the layout computed for this frame and the colours of its frame.
struct ChartFrame {
    Painter& p;
    Chart& ch;
    Rect r;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    float smallPx = 0;
    ImFont* small = p.font({}, p.textPx * 0.85f, &smallPx);
    const ChartLayout* layout = nullptr;
    float gap = std::round(smallPx * 0.5f);
    ImU32 grid = u32(p.color(colors::ChartGrid));
    ImU32 axisText = u32(p.c.placeholder);
    ImU32 ring = u32(p.c.background);

    ChartFrame(Painter& painter, Chart& chart, Rect area) : p(painter), ch(chart), r(area) {}

    float width(const std::string& s) const {
        return s.empty() ? 0.0f : std::ceil(small->CalcTextSizeA(smallPx, FLT_MAX, 0, s.data(), s.data() + s.size()).x);
    }
    const ChartLayout& l() const { return *layout; }
    // The line under the plot, where the band of marks begins.
    float base() const { return std::round(layout->Plot.Y + layout->Plot.H) + 0.5f; }
    void text(ImFont* f, float px, ImVec2 at, ImU32 col, const std::string& s) const {
        Painter::addText(dl, f, px, at, col, s.c_str(), nullptr);
    }
};

// Value axis: a grid line per tick, its label right-aligned before the plot.
// Time axis: a grid line per tick and its label centred under the band of
// marks, kept inside the chart's area. Then the base line and its day marks.
void drawAxes(const ChartFrame& f) {
    const Painter& p = f.p;
    const ChartLayout& l = f.l();
    const ChartRect& plot = l.Plot;
    for (const double v : l.Values.At) {
        const float y = std::round(l.PY(v)) + 0.5f;
        f.dl->AddLine(ImVec2(plot.X, y), ImVec2(plot.X + plot.W, y), f.grid, 1.0f);
        const std::string text = f.ch.ValueLabel ? f.ch.ValueLabel(v, l.Values.Decimals) : std::to_string(v);
        f.text(f.small, f.smallPx, ImVec2(plot.X - f.gap - f.width(text), std::round(y - f.smallPx / 2)), f.axisText,
               text);
    }
    for (const double t : l.Times.At) {
        const float x = std::round(l.PX(t)) + 0.5f;
        f.dl->AddLine(ImVec2(x, plot.Y), ImVec2(x, plot.Y + plot.H + l.MarkBand), f.grid, 1.0f);
        const std::string text = f.ch.TimeLabel ? f.ch.TimeLabel(t, l.Times.Unit) : std::string();
        const float w = f.width(text);
        const float tx = std::clamp(x - w / 2, f.r.x, f.r.x + f.r.w - w);
        f.text(f.small, f.smallPx, ImVec2(std::round(tx), std::round(l.TimeLabelY)), f.axisText, text);
    }
    const float base = f.base();
    f.dl->AddLine(ImVec2(plot.X, base), ImVec2(plot.X + plot.W, base), u32(faded(p.c.placeholder, 0.7f)),
                  std::max(1.0f, p.scale));
    if (l.DayMarks) {
        for (double t = std::ceil(l.From / 86400) * 86400; t <= l.To; t += 86400) {
            const float x = std::round(l.PX(t)) + 0.5f;
            f.dl->AddLine(ImVec2(x, base), ImVec2(x, base + p.u(3)), u32(faded(p.c.placeholder, 0.6f)), 1.0f);
        }
    }
}

// The unit above the value labels; the legend at the right of that line.
void drawLegend(const ChartFrame& f) {
    const Painter& p = f.p;
    const ChartLayout& l = f.l();
    f.text(f.small, f.smallPx, ImVec2(f.r.x, std::round(l.LegendY)), f.axisText, f.ch.Unit());
    const float sym = f.smallPx * 0.9f;
    float x = f.r.x + f.r.w;
    for (auto it = f.ch.Series().rbegin(); it != f.ch.Series().rend(); ++it) {
        if (it->Legend.empty()) continue;
        x -= f.width(it->Legend);
        f.text(f.small, f.smallPx, ImVec2(std::round(x), std::round(l.LegendY)), u32(p.c.foreground), it->Legend);
        x -= sym * 0.6f + sym;
        symbol(f.dl, it->Shape, ImVec2(x + sym * 0.5f, l.LegendY + f.smallPx * 0.55f), sym, u32(p.color(it->Color)),
               f.ring);
        x -= f.gap * 2.5f;
    }
}

// The series: washes under lines first, then lines and steps, then dots
// and marks on top.
void drawSeries(const ChartFrame& f) {
    Painter& p = f.p;
    const ChartLayout& l = f.l();
    const ChartRect& plot = l.Plot;
    ImDrawList* dl = f.dl;
    const float base = f.base();
    const float lineW = std::max(1.5f, p.u(2.0f));
    {
        ClipTo plotClip(true, {plot.X, plot.Y - p.u(6), plot.W, plot.H + p.u(6)});
        const ImDrawListFlags flags = dl->Flags;
        dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;  // no seams between the wash's pieces
        // Bands lie under everything, edged by thin lines.
        for (const auto& s : f.ch.Series()) {
            if (s.Shape != ChartShape::Band || s.Points.size() < 2) continue;
            const double a = s.Points[0].Y, b = s.Points[1].Y;
            if (!std::isfinite(a) || !std::isfinite(b)) continue;
            const float top = std::max(plot.Y, l.PY(std::max(a, b))), bottom = std::min(base, l.PY(std::min(a, b)));
            if (bottom <= top) continue;
            const RGBA c = p.color(s.Color);
            dl->AddRectFilled(ImVec2(plot.X, top), ImVec2(plot.X + plot.W, bottom), u32(faded(c, 0.14f)));
            for (const float y : {top, bottom})
                dl->AddLine(ImVec2(plot.X, y), ImVec2(plot.X + plot.W, y), u32(faded(c, 0.45f)), p.u(1.0f));
        }
        for (const auto& s : f.ch.Series()) {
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
        for (const auto& s : f.ch.Series()) {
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
    for (const auto& s : f.ch.Series()) {
        const ImU32 col = u32(p.color(s.Color));
        for (const auto& q : s.Points) {
            const float x = l.PX(q.X);
            if (x < plot.X - 1 || x > plot.X + plot.W + 1) continue;
            if (s.Shape == ChartShape::Dots && std::isfinite(q.Y)) {
                symbol(dl, s.Shape, ImVec2(x, l.PY(q.Y)), dotR * 2, col, f.ring);
            } else if (s.Shape == ChartShape::MarksUp || s.Shape == ChartShape::MarksDown) {
                symbol(dl, s.Shape, ImVec2(x, base + l.MarkBand * 0.5f + 0.5f), markS, col, f.ring);
            }
        }
    }
}

// --- What the mouse is over ---

bool isMark(const ChartSeries& s) { return s.Shape == ChartShape::MarksUp || s.Shape == ChartShape::MarksDown; }

// The readout of the point at spot: its first line (the date) in bold,
// beside the spot and turned to stay inside the chart.
void drawReadout(const ChartFrame& f, const ChartSeries& series, ImVec2 spot) {
    Painter& p = f.p;
    const Rect& r = f.r;
    const std::string text = f.ch.HoverText(f.ch.Hovered());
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
    f.dl->AddRectFilled(ImVec2(b0.x + p.u(2), b0.y + p.u(3)), ImVec2(b1.x + p.u(2), b1.y + p.u(3)),
                        u32(faded(p.c.shadow, 0.35f)), p.u(4));
    f.dl->AddRectFilled(b0, b1, u32(p.c.overlay), p.u(4));
    f.dl->AddRect(b0, b1, u32(p.color(series.Color)), p.u(4), 0, 1.0f);
    const float tx = b0.x + p.ipad, ty = b0.y + p.ipad * 0.8f;
    f.text(bold, px, ImVec2(tx, ty), u32(p.c.foreground), head);
    if (!rest.empty()) f.text(regular, px, ImVec2(tx, ty + hs.y + p.lineSpacing), u32(p.c.foreground), rest);
}

// What the mouse is over: a guide, a ring and the readout.
void drawHover(const ChartFrame& f) {
    Painter& p = f.p;
    Chart& ch = f.ch;
    const ChartLayout& l = f.l();
    ImGui::PushID(&ch);
    ImGui::SetCursorScreenPos(f.r.min());
    ImGui::InvisibleButton("##chart", ImVec2(std::max(f.r.w, 1.0f), std::max(f.r.h, 1.0f)));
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
            if (!at || (!isMark(s) && isMark(*found))) {
                found = &s;
                at = &q;
            }
        }
    }
    if (!at) return;
    const float base = f.base();
    const ImVec2 spot(l.PX(at->X), isMark(*found) || !std::isfinite(at->Y) ? base + l.MarkBand * 0.5f : l.PY(at->Y));
    f.dl->AddLine(ImVec2(std::round(spot.x) + 0.5f, l.Plot.Y), ImVec2(std::round(spot.x) + 0.5f, base + l.MarkBand),
                  u32(faded(p.c.placeholder, 0.55f)), 1.0f);
    f.dl->AddCircle(spot, p.u(7.5f), u32(p.color(found->Color)), 0, std::max(1.5f, p.u(2.0f)));
    drawReadout(f, *found, spot);
}

// --- Drawing ---

void draw(Painter& p, Widget& widget, Rect r) {
    auto& ch = static_cast<Chart&>(widget);
    ChartFrame f(p, ch, r);
    f.layout = &(Access::Drawn(ch) =
                     LayoutChart(ch, {r.x, r.y, r.w, r.h}, f.smallPx, [&f](const std::string& s) { return f.width(s); }));
    ClipTo clip(true, r);
    drawAxes(f);
    drawLegend(f);
    drawSeries(f);
    if (!hasValues(ch.Series()) && !ch.EmptyText().empty()) {
        const ChartRect& plot = f.l().Plot;
        Rect area{plot.X + f.gap, plot.Y, std::max(plot.W - 2 * f.gap, 1.0f), plot.H};
        float px;
        ImFont* font = p.font({false, true}, p.textPx, &px);
        p.drawLines(font, px, ch.EmptyText(), area, Align::Center, Wrapping::Word, u32(p.c.placeholder));
    }
    drawHover(f);
}

}  // namespace chart_kind

const KindOps kChartOps{
    .name = "Chart",
    .natural = NoNaturalSize,
    .draw = chart_kind::draw,
};

}  // namespace tidewell::toolkit::detail
