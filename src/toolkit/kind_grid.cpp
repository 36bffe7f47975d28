// Grid: children fill rows of Columns cells; every column as wide as its
// widest cell (spare width stays to the right), or an equal share of the
// width when uniform; every row as high as its highest cell.
//
// Sections: Columns · Measuring · Placing
#include <algorithm>
#include <cfloat>

#include "toolkit/kinds.h"
#include "toolkit/layout.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace grid_kind {

// --- Columns ---

// The width of each cell of a uniform grid: an equal share of the width, or
// without one the widest cell (measured only then).
float uniformCellWidth(Painter& p, const Grid& g, const std::vector<Widget*>& kids, float availW, float gap) {
    int cols = g.Columns();
    if (availW < FLT_MAX / 2) {
        float share = (availW - gap * static_cast<float>(cols - 1)) / static_cast<float>(cols);
        return std::max(share, 0.0f);
    }
    float widest = 0;
    for (auto* k : kids) widest = std::max(widest, p.measure(*k, FLT_MAX).Width);
    return widest;
}

std::vector<float> columnWidths(Painter& p, const Grid& g, const std::vector<Widget*>& kids, float availW) {
    int cols = g.Columns();
    std::vector<float> widths(static_cast<std::size_t>(cols), 0);
    if (g.Uniform()) {
        float cw = uniformCellWidth(p, g, kids, availW, p.pad);
        std::fill(widths.begin(), widths.end(), cw);
        return widths;
    }
    // Natural widths: spare width stays to the right of the grid, so cells
    // keep their size and columns sit close to their headings.
    for (std::size_t i = 0; i < kids.size(); ++i)
        widths[i % cols] = std::max(widths[i % cols], p.measure(*kids[i], FLT_MAX).Width);
    return widths;
}

// --- Measuring ---

Size natural(Painter& p, Widget& w, float availW) {
    auto& g = static_cast<Grid&>(w);
    auto kids = Painter::visibleChildren(g.Objects());
    if (kids.empty()) return {};
    int cols = g.Columns();
    auto colWidths = columnWidths(p, g, kids, availW);
    Size s;
    for (float cw : colWidths) s.Width += cw;
    s.Width += p.pad * static_cast<float>(cols - 1);
    int rows = static_cast<int>((kids.size() + cols - 1) / cols);
    for (int r = 0; r < rows; ++r) {
        float rh = 0;
        for (int c = 0; c < cols; ++c) {
            std::size_t i = static_cast<std::size_t>(r * cols + c);
            if (i < kids.size()) rh = std::max(rh, p.measure(*kids[i], colWidths[c]).Height);
        }
        s.Height += rh;
    }
    s.Height += p.pad * static_cast<float>(rows - 1);
    return s;
}

// --- Placing ---

void draw(Painter& p, Widget& w, Rect r) {
    auto& g = static_cast<Grid&>(w);
    auto kids = Painter::visibleChildren(g.Objects());
    if (kids.empty()) return;
    int cols = g.Columns();
    auto widths = columnWidths(p, g, kids, r.w);
    int rows = static_cast<int>((kids.size() + cols - 1) / cols);
    std::vector<float> heights(static_cast<std::size_t>(rows), 0);
    float usedW = p.pad * static_cast<float>(cols - 1), usedH = p.pad * static_cast<float>(rows - 1);
    for (float width : widths) usedW += width;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            std::size_t i = static_cast<std::size_t>(row * cols + col);
            if (i < kids.size()) heights[row] = std::max(heights[row], p.measure(*kids[i], widths[col]).Height);
        }
        usedH += heights[row];
    }
    ClipTo clip(exceeds(usedW, usedH, r), r);
    float y = r.y;
    for (int row = 0; row < rows; ++row) {
        float rh = heights[row];
        float x = r.x;
        std::vector<Widget*> line;
        for (int col = 0; col < cols; ++col) {
            std::size_t i = static_cast<std::size_t>(row * cols + col);
            if (i < kids.size()) line.push_back(kids[i]);
        }
        const bool hanging = HoldsHanging(line);
        for (int col = 0; col < cols; ++col) {
            std::size_t i = static_cast<std::size_t>(row * cols + col);
            if (i < kids.size()) p.draw(*kids[i], LineCell(p, *kids[i], {x, y, widths[col], rh}, hanging));
            x += widths[col] + p.pad;
        }
        y += rh + p.pad;
    }
}

}  // namespace grid_kind

const KindOps kGridOps{.name = "Grid", .natural = grid_kind::natural, .draw = grid_kind::draw};

}  // namespace tidewell::toolkit::detail
