// Canvas shapes: Rectangle (fill, stroke, rounded corners), LinearGradient
// and RadialGradient; they fill the area they are given and have no size of
// their own.
//
// Sections: Rectangle · Linear gradient · Radial gradient
#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/canvas.h"
#include "toolkit/imgui_internals.h"
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace shapes_kind {

// --- Rectangle ---

void drawRect(Painter& p, Widget& w, Rect r) {
    auto& rc = static_cast<Rectangle&>(w);
    auto* dl = ImGui::GetWindowDrawList();
    float radius = p.u(rc.CornerRadius());
    if (rc.FillColor().A > 0) dl->AddRectFilled(r.min(), r.max(), u32(rc.FillColor()), radius);
    float sw = p.u(rc.StrokeWidth());
    if (sw > 0 && rc.StrokeColor().A > 0) {
        float h = sw / 2;
        dl->AddRect(ImVec2(r.x + h, r.y + h), ImVec2(r.x + r.w - h, r.y + r.h - h), u32(rc.StrokeColor()), radius,
                    0, sw);
    }
}

// --- Linear gradient ---

void drawLinear(Painter&, Widget& w, Rect r) {
    auto& g = static_cast<LinearGradient&>(w);
    ImU32 a = u32(g.StartColor()), b = u32(g.EndColor());
    if (g.Vertical())
        ImGui::GetWindowDrawList()->AddRectFilledMultiColor(r.min(), r.max(), a, a, b, b);
    else
        ImGui::GetWindowDrawList()->AddRectFilledMultiColor(r.min(), r.max(), a, b, b, a);
}

// --- Radial gradient ---

// A fan of triangles from the centre (start colour) to a circle through
// the farthest corner (end colour), clipped to the area.
void drawRadial(Painter&, Widget& w, Rect r) {
    auto& g = static_cast<RadialGradient&>(w);
    auto* dl = ImGui::GetWindowDrawList();
    ImVec2 center(r.x + r.w / 2 + g.CenterOffsetX() * r.w, r.y + r.h / 2 + g.CenterOffsetY() * r.h);
    float radius = 0;
    for (ImVec2 corner : {r.min(), r.max(), ImVec2(r.x + r.w, r.y), ImVec2(r.x, r.y + r.h)})
        radius = std::max(radius, std::hypot(corner.x - center.x, corner.y - center.y));
    if (radius <= 0) return;
    dl->AddRectFilled(r.min(), r.max(), u32(g.EndColor()));
    dl->PushClipRect(r.min(), r.max(), true);
    constexpr int segments = 96;
    ImVec2 uv = WhitePixelUV(dl);
    ImU32 inner = u32(g.StartColor()), outer = u32(g.EndColor());
    dl->PrimReserve(segments * 3, segments + 1);
    auto base = static_cast<ImDrawIdx>(NextVertexIndex(dl));
    dl->PrimWriteVtx(center, uv, inner);
    for (int i = 0; i < segments; ++i) {
        float a = static_cast<float>(i) / segments * 2.0f * std::numbers::pi_v<float>;
        dl->PrimWriteVtx(ImVec2(center.x + std::cos(a) * radius, center.y + std::sin(a) * radius), uv, outer);
    }
    for (int i = 0; i < segments; ++i) {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % segments));
    }
    dl->PopClipRect();
}

}  // namespace shapes_kind

const KindOps kRectangleOps{.name = "Rectangle", .natural = NoNaturalSize, .draw = shapes_kind::drawRect};
const KindOps kLinearGradientOps{.name = "LinearGradient", .natural = NoNaturalSize, .draw = shapes_kind::drawLinear};
const KindOps kRadialGradientOps{.name = "RadialGradient", .natural = NoNaturalSize, .draw = shapes_kind::drawRadial};

}  // namespace tidewell::toolkit::detail
