// Flow: children side by side at their natural widths, going on in a new
// line when the next would pass the right edge, with the theme's padding
// between them and between the lines. Each child gets its line's height,
// as in a horizontal box.
//
// Sections: Lines · Measuring · Placing
#include <algorithm>
#include <cfloat>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace flow_kind {

// --- Lines ---

// One line of the flow: its children (from, to) with their widths, and its
// size.
struct FlowLine {
    std::size_t from = 0, to = 0;
    float width = 0, height = 0;
};

// The children broken into lines of at most availW; a child wider than that
// has a line alone.
std::vector<FlowLine> breakLines(Painter& p, const std::vector<Widget*>& kids, float availW, float gap,
                                 std::vector<float>& widths) {
    std::vector<FlowLine> lines;
    widths.assign(kids.size(), 0);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Size s = p.measure(*kids[i], availW);
        widths[i] = s.Width;
        bool fits = !lines.empty() && lines.back().to > lines.back().from &&
                    lines.back().width + gap + s.Width <= availW + 0.5f;
        if (!lines.empty() && fits) {
            FlowLine& l = lines.back();
            l.width += gap + s.Width;
            l.height = std::max(l.height, s.Height);
            l.to = i + 1;
        } else {
            lines.push_back({i, i + 1, s.Width, s.Height});
        }
    }
    return lines;
}

// --- Measuring ---

Size natural(Painter& p, Widget& w, float availW) {
    auto& f = static_cast<Flow&>(w);
    auto kids = Painter::visibleChildren(f.Objects());
    if (kids.empty()) return {};
    float gap = p.pad;
    std::vector<float> widths;
    Size s;
    auto lines = breakLines(p, kids, availW, gap, widths);
    for (const auto& l : lines) {
        s.Width = std::max(s.Width, l.width);
        s.Height += l.height;
    }
    s.Height += gap * static_cast<float>(lines.size() - 1);
    return s;
}

// --- Placing ---

void draw(Painter& p, Widget& w, Rect r) {
    auto& f = static_cast<Flow&>(w);
    auto kids = Painter::visibleChildren(f.Objects());
    if (kids.empty()) return;
    float gap = p.pad;
    std::vector<float> widths;
    auto lines = breakLines(p, kids, r.w, gap, widths);
    float used = gap * static_cast<float>(lines.size() - 1), widest = 0;
    for (const auto& l : lines) {
        used += l.height;
        widest = std::max(widest, l.width);
    }
    ClipTo clip(exceeds(widest, used, r), r);
    float y = r.y;
    for (const auto& l : lines) {
        std::vector<Widget*> line(kids.begin() + static_cast<std::ptrdiff_t>(l.from),
                                  kids.begin() + static_cast<std::ptrdiff_t>(l.to));
        const bool hanging = HoldsHanging(line);
        float x = r.x;
        for (std::size_t i = l.from; i < l.to; ++i) {
            p.draw(*kids[i], LineCell(p, *kids[i], {x, y, widths[i], l.height}, hanging));
            x += widths[i] + gap;
        }
        y += l.height + gap;
    }
}

}  // namespace flow_kind

const KindOps kFlowOps{.name = "Flow", .natural = flow_kind::natural, .draw = flow_kind::draw};

}  // namespace tidewell::toolkit::detail
