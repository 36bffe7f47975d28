// Measuring: the natural size of every widget kind for the width it may
// take, cached per layout epoch, and the text metrics it rests on.
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <cstdio>
#include <cstring>

namespace tidewell::toolkit::detail {

// Picks, from the four face sizes in fonts->px, the one nearest the requested px; the strict
// comparison keeps the lower index on a tie. For example, with faces at 13 and 16, a request for
// 15 picks 16. drawPx is still the requested size, so text is drawn at px from the nearest face.
// Faces are cached per style and size index. The first time a face is used while drawing, its
// atlas is passed to fontTexture, and faceNamed records this so it happens once per face.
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
        fontTexture(*f->ContainerAtlas);
        faceNamed[s][best] = true;
    }
    return f;
}

// Single-line extent at the chosen size. An empty string still reports one line's height (drawPx)
// with zero width. Otherwise the width is rounded up to a whole pixel and the height is never less
// than drawPx.
ImVec2 Painter::textSize(TextStyle style, float px, const std::string& s) {
    float drawPx;
    ImFont* f = font(style, px, &drawPx);
    if (s.empty()) return ImVec2(0, drawPx);
    ImVec2 v = f->CalcTextSizeA(drawPx, FLT_MAX, 0, s.data(), s.data() + s.size());
    return ImVec2(std::ceil(v.x), std::max(v.y, drawPx));
}

// Splits text into lines no wider than width (word wrap, and at '\n').
void Painter::wrapLines(ImFont* f, float px, const std::string& s, float width,
                      std::vector<std::pair<const char*, const char*>>& lines) {
    // Lines are pairs of pointers into s, so s must outlive the vector. Empty text yields one
    // empty line, so callers always get at least one line.
    const char* p = s.data();
    const char* end = s.data() + s.size();
    if (p == end) {
        lines.emplace_back(p, p);
        return;
    }
    // CalcWordWrapPositionA takes a scale relative to the face's own size, because drawPx may
    // differ from the face's size.
    float fscale = px / f->FontSize;
    while (p < end) {
        // A width of zero or less disables word wrapping; only '\n' then ends lines.
        const char* lineEnd = width > 0 ? f->CalcWordWrapPositionA(fscale, p, end, width) : end;
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (nl && nl < lineEnd) lineEnd = nl;
        // If the wrap position is at the start and the next character is not a newline, no
        // progress would be made and the loop would never end. Taking one whole UTF-8 character
        // guarantees progress. A newline at p is left alone, which records an empty line for text
        // such as "a\n\nb" (lines "a", "", "b").
        if (lineEnd == p && p < end && *p != '\n') {
            // A word wider than the line: cut after one character.
            unsigned int ch;
            lineEnd = p + ImTextCharFromUtf8(&ch, p, end);
        }
        lines.emplace_back(p, lineEnd);
        p = lineEnd;
        // Spaces and tabs after a break are dropped, and at most one newline is consumed. Text
        // that ends in '\n' gets a final empty line, so the height counts it.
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

// Hidden widgets measure as zero and are not cached. Each widget keeps two sizes per layout epoch,
// the last width asked for and the one before. A hit on the older one swaps them, so alternating
// between two widths (say 300 and 200) never re-measures. MinSize is applied here, after
// natural(), so every kind is raised to its minimum.
Size Painter::measure(Widget& w, float availW) {
    if (!w.Visible()) return {};
    auto& cache = w.layoutCache;
    if (cache.epoch == epoch) {
        if (cache.forWidth == availW) return cache.size;
        if (cache.otherWidth == availW) {
            std::swap(cache.forWidth, cache.otherWidth);
            std::swap(cache.size, cache.otherSize);
            return cache.size;
        }
    }
    Size s = natural(w, availW);
    Size m = w.MinSize();
    s.Width = std::max(s.Width, u(m.Width));
    s.Height = std::max(s.Height, u(m.Height));
    // A cache from an older epoch is stale, so its second slot is marked unused (-1) rather than
    // kept.
    if (cache.epoch == epoch) {
        cache.otherWidth = cache.forWidth;
        cache.otherSize = cache.size;
    } else {
        cache.otherWidth = -1;
    }
    cache.epoch = epoch;
    cache.forWidth = availW;
    cache.size = s;
    return s;
}

// Returns this epoch's most recent size for whatever width it was measured at. availW is only used
// when nothing is cached yet.
Size Painter::measured(Widget& w, float availW) {
    if (w.Visible() && w.layoutCache.epoch == epoch) return w.layoutCache.size;
    return measure(w, availW);
}

// Children that stretch or shrink to the width a horizontal box gives them: spacers, and labels or
// canvas texts that wrap at word boundaries.
bool Painter::flexible(Widget& w) {
    if (isKind(w, WidgetKind::Spacer)) return true;
    if (isKind(w, WidgetKind::Label)) return static_cast<Label&>(w).GetWrapping() == Wrapping::Word;
    if (isKind(w, WidgetKind::Text)) return static_cast<CanvasText&>(w).GetWrapping() == Wrapping::Word;
    return false;
}

// Unwrapped text is measured on one line. Wrapped text wraps at the narrower of its one-line width
// and availW, so short text is not widened. Height is lines × drawPx. For example, text 240 px
// long in a 100 px width that breaks into three lines at 16 px gives a width of at most 100 and a
// height of 48.
Size Painter::textBlock(TextStyle style, float px, const std::string& text, Wrapping wrap, float availW) {
    ImVec2 one = textSize(style, px, text);
    if (wrap == Wrapping::Off) return {one.x, one.y};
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

// Skips both null and hidden children, so layouts give them no gap and no space.
std::vector<Widget*> Painter::visibleChildren(const std::vector<WidgetPtr>& all) {
    std::vector<Widget*> v;
    v.reserve(all.size());
    for (const auto& c : all)
        if (c && c->Visible()) v.push_back(c.get());
    return v;
}

// Widths of the children of a horizontal box in availW: fixed children
// keep their natural width, wrapping labels share what is left, spacers
// take the rest.
std::vector<float> Painter::hboxWidths(const std::vector<Widget*>& kids, float availW, float gap) {
    // Gaps count n−1 between n children. Spacers start at their MinSize. Flexible children split
    // what fixed children and gaps leave and are measured at that share, but never narrower than
    // their MinSize. Spacers then split the remainder evenly. For example, with availW 500, gap
    // 10, a 100 px button, a wrapping label and a spacer: fixed = 20 + 100 = 120 and the label's
    // share is 380. If the label measures 250, the spacer gets 130.
    std::vector<float> widths(kids.size(), 0);
    float fixed = gap * static_cast<float>(kids.empty() ? 0 : kids.size() - 1);
    int labels = 0, spacers = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (isKind(*kids[i], WidgetKind::Spacer)) {
            ++spacers;
            widths[i] = u(kids[i]->MinSize().Width);
            fixed += widths[i];
        } else if (flexible(*kids[i])) {
            ++labels;
        } else {
            widths[i] = measure(*kids[i], availW).Width;
            fixed += widths[i];
        }
    }
    // A width of FLT_MAX/2 or more means unbounded. Flexible children are then measured unbounded,
    // and spacers get no extra width, because there is nothing finite to fill.
    float rest = availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - fixed);
    if (labels > 0) {
        float share = rest >= FLT_MAX / 2 ? FLT_MAX : rest / static_cast<float>(labels);
        float used = 0;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (!isKind(*kids[i], WidgetKind::Spacer) && flexible(*kids[i])) {
                widths[i] = measure(*kids[i], std::max(share, u(kids[i]->MinSize().Width))).Width;
                used += widths[i];
            }
        }
        rest = rest >= FLT_MAX / 2 ? 0 : std::max(0.0f, rest - used);
    } else if (rest >= FLT_MAX / 2) {
        rest = 0;
    }
    if (spacers > 0) {
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (isKind(*kids[i], WidgetKind::Spacer)) widths[i] += rest / static_cast<float>(spacers);
    }
    return widths;
}

// With a bounded width, every column gets an equal share after the gaps, floored at 0. For
// example, 320 px, a gap of 10 and 3 columns give (320 − 20) / 3 = 100. Unbounded, the share is
// the widest child's natural width.
float Painter::gridCellWidth(const Grid& g, const std::vector<Widget*>& kids, float availW, float gap) {
    int cols = g.Columns();
    if (availW < FLT_MAX / 2) {
        float share = (availW - gap * static_cast<float>(cols - 1)) / static_cast<float>(cols);
        return std::max(share, 0.0f);
    }
    float widest = 0;
    for (auto* k : kids) widest = std::max(widest, measure(*k, FLT_MAX).Width);
    return widest;
}

// Content size of each kind in pixels for the width offered, before MinSize is applied. Containers
// measure their children through measure(), so repeated passes within an epoch hit the cache.
Size Painter::natural(Widget& w, float availW) {
    switch (w.Kind()) {
        case WidgetKind::Label: {
            auto& l = static_cast<Label&>(w);
            return textBlock(l.Style(), textPx, l.Text(), l.GetWrapping(), availW);
        }
        case WidgetKind::Button: {
            auto& b = static_cast<Button&>(w);
            float tw = b.Text().empty() ? 0 : textSize({}, textPx, b.Text()).x;
            float iw = b.Icon().empty() ? 0 : textPx;
            float gap = (tw > 0 && iw > 0) ? ipad * 0.6f : 0;
            // Text plus a textPx-square icon, a gap only when both are present, and 1.4 × ipad on
            // each side.
            return {tw + iw + gap + 2 * ipad * 1.4f, frameH};
        }
        case WidgetKind::Entry: {
            auto& e = static_cast<Entry&>(w);
            float pw = textSize({}, textPx, e.Placeholder()).x;
            // At least four text heights wide even when the placeholder is short or empty.
            return {std::max(pw, textPx * 4) + 2 * ipad, frameH};
        }
        case WidgetKind::Select: {
            // The widest option is measured when the options or the font
            // change, not at every layout: a list of tens of thousands of
            // options costs nothing while it stays the same.
            auto& s = static_cast<Select&>(w);
            auto& cache = Access::OptionsWidth(s);
            // The stored width is reused only while both the font set and the text size are
            // unchanged.
            if (cache.font != fonts || cache.px != textPx) {
                float widest = textSize({}, textPx, s.Placeholder()).x;
                for (auto& o : s.Options()) widest = std::max(widest, textSize({}, textPx, o).x);
                cache = {fonts, textPx, widest};
            }
            return {cache.width + 2 * ipad + frameH, frameH};
        }
        case WidgetKind::RadioGroup: {
            auto& g = static_cast<RadioGroup&>(w);
            float total = 0, widest = 0;
            for (auto& o : g.Options()) {
                float iw = frameH + pad * 0.7f + textSize({}, textPx, o).x;
                total += iw;
                widest = std::max(widest, iw);
            }
            auto n = static_cast<float>(g.Options().size());
            // Horizontal groups add twice the padding between options; vertical groups stack one
            // frame height per option with line spacing between.
            if (g.Horizontal()) return {total + pad * 2 * std::max(0.0f, n - 1), frameH};
            return {widest, frameH * n + lineSpacing * std::max(0.0f, n - 1)};
        }
        case WidgetKind::Check: {
            auto& c = static_cast<Check&>(w);
            // A little room after the text, for the focus mark.
            float tw = c.Text().empty() ? 0 : pad * 0.7f + textSize({}, textPx, c.Text()).x + ipad * 0.5f;
            return {frameH + tw, frameH};
        }
        case WidgetKind::Hyperlink: {
            auto& h = static_cast<Hyperlink&>(w);
            ImVec2 t = textSize(h.Style(), textPx, h.Text());
            return {t.x, t.y};
        }
        case WidgetKind::Separator: return {sepPx, sepPx};
        case WidgetKind::Spacer: return {};
        // No natural size: only their MinSize gives these kinds room.
        case WidgetKind::List:
        case WidgetKind::Table: return {};
        case WidgetKind::Text: {
            auto& t = static_cast<CanvasText&>(w);
            return textBlock(t.Style(), t.TextSize() > 0 ? u(t.TextSize()) : textPx, t.Text(), t.GetWrapping(), availW);
        }
        case WidgetKind::Rectangle:
        case WidgetKind::LinearGradient:
        case WidgetKind::RadialGradient:
        case WidgetKind::Chart: return {};
        case WidgetKind::Image: {
            auto& i = static_cast<Image&>(w);
            // Only an image shown at its original size with data has a size; other fills take
            // whatever the layout gives them.
            if (i.Fill() == ImageFill::Original && i.Data())
                return {u(static_cast<float>(i.Data()->Width)), u(static_cast<float>(i.Data()->Height))};
            return {};
        }
        case WidgetKind::Box: {
            auto& b = static_cast<Box&>(w);
            auto kids = visibleChildren(b.Objects());
            float gap = b.Padded() ? pad : 0;
            Size s;
            if (kids.empty()) return s;
            if (b.Vertical()) {
                for (auto* k : kids) {
                    // Every child of a vertical box is offered the full width.
                    Size ks = measure(*k, availW);
                    s.Width = std::max(s.Width, ks.Width);
                    s.Height += ks.Height;
                }
                s.Height += gap * static_cast<float>(kids.size() - 1);
                return s;
            }
            auto widths = hboxWidths(kids, availW, gap);
            for (std::size_t i = 0; i < kids.size(); ++i) {
                s.Width += widths[i];
                // Each child is measured again at the width it was given. A wrapping label's
                // height depends on that width, and the second measure is a cache hit for fixed
                // children.
                s.Height = std::max(s.Height, measure(*kids[i], widths[i]).Height);
            }
            s.Width += gap * static_cast<float>(kids.size() - 1);
            return s;
        }
        case WidgetKind::Grid: {
            auto& g = static_cast<Grid&>(w);
            auto kids = visibleChildren(g.Objects());
            if (kids.empty()) return {};
            int cols = g.Columns();
            auto colWidths = gridColumns(g, kids, availW);
            Size s;
            for (float cw : colWidths) s.Width += cw;
            s.Width += pad * static_cast<float>(cols - 1);
            // Rows are rounded up, so 7 children in 3 columns make 3 rows, the last with one cell.
            int rows = static_cast<int>((kids.size() + cols - 1) / cols);
            for (int r = 0; r < rows; ++r) {
                float rh = 0;
                for (int c = 0; c < cols; ++c) {
                    std::size_t i = static_cast<std::size_t>(r * cols + c);
                    if (i < kids.size()) rh = std::max(rh, measure(*kids[i], colWidths[c]).Height);
                }
                s.Height += rh;
            }
            s.Height += pad * static_cast<float>(rows - 1);
            return s;
        }
        case WidgetKind::Form: {
            auto& f = static_cast<Form&>(w);
            const auto& objs = f.Objects();
            float labelW = 0;
            // Objects alternate label, field. The label column is as wide as the widest visible
            // label on one line, and fields get what remains after it and one padding.
            for (std::size_t i = 0; i < objs.size(); i += 2)
                if (objs[i]->Visible()) labelW = std::max(labelW, measure(*objs[i], FLT_MAX).Width);
            float fieldAvail = availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - labelW - pad);
            Size s;
            int lines = 0;
            float fieldW = 0;
            for (std::size_t i = 0; i < objs.size(); i += 2) {
                Size ls = measure(*objs[i], FLT_MAX);
                Size fs = i + 1 < objs.size() ? measure(*objs[i + 1], fieldAvail) : Size{};
                // A line is skipped only when both its label and its field are hidden. A hidden
                // half measures as zero, so the other half still gets its line.
                if (!objs[i]->Visible() && (i + 1 >= objs.size() || !objs[i + 1]->Visible())) continue;
                fieldW = std::max(fieldW, fs.Width);
                s.Height += std::max(ls.Height, fs.Height);
                ++lines;
            }
            s.Width = labelW + pad + fieldW;
            if (lines > 1) s.Height += pad * static_cast<float>(lines - 1);
            return s;
        }
        case WidgetKind::Border: {
            auto& b = static_cast<Border&>(w);
            Size top = b.Top() ? measure(*b.Top(), availW) : Size{};
            Size bottom = b.Bottom() ? measure(*b.Bottom(), availW) : Size{};
            Size left = b.Left() ? measure(*b.Left(), availW) : Size{};
            Size right = b.Right() ? measure(*b.Right(), availW) : Size{};
            // Each side with a nonzero width adds one padding between it and the centre.
            float sideW = left.Width + right.Width + (left.Width > 0 ? pad : 0) + (right.Width > 0 ? pad : 0);
            float centerAvail = availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - sideW);
            Size center;
            // Centre children overlap, as in a stack, so the centre takes the largest width and
            // height among them.
            for (auto* k : centerChildren(b)) {
                Size ks = measure(*k, centerAvail);
                center.Width = std::max(center.Width, ks.Width);
                center.Height = std::max(center.Height, ks.Height);
            }
            Size s;
            s.Width = std::max({top.Width, bottom.Width, sideW + center.Width});
            // The middle band is as high as the tallest of the left side, the right side and the
            // centre. Top and bottom each add a padding only when they have height.
            s.Height = top.Height + bottom.Height + std::max({left.Height, right.Height, center.Height});
            if (top.Height > 0) s.Height += pad;
            if (bottom.Height > 0) s.Height += pad;
            return s;
        }
        case WidgetKind::Stack: {
            Size s;
            for (auto* k : visibleChildren(static_cast<Stack&>(w).Objects())) {
                Size ks = measure(*k, availW);
                s.Width = std::max(s.Width, ks.Width);
                s.Height = std::max(s.Height, ks.Height);
            }
            return s;
        }
        case WidgetKind::Scroll: {
            auto& sc = static_cast<Scroll&>(w);
            if (!sc.Content()) return {};
            switch (sc.Direction()) {
                // The scrolled direction reports zero, so the scroll area does not grow to its
                // content. Vertical scrolling keeps the content's width at availW, horizontal
                // scrolling takes the content's unbounded height, and Both reports nothing.
                case ScrollDirection::Vertical: return {measure(*sc.Content(), availW).Width, 0};
                case ScrollDirection::Horizontal: return {0, measure(*sc.Content(), FLT_MAX).Height};
                case ScrollDirection::Both: return {};
            }
            return {};
        }
        case WidgetKind::Padded: {
            auto& p = static_cast<Padded&>(w);
            float t, b, l, r;
            insets(p, t, b, l, r);
            // The content is offered the width left after the left and right insets, and the
            // insets are added back around it.
            Size s = p.Content() ? measure(*p.Content(), availW >= FLT_MAX / 2 ? FLT_MAX : std::max(0.0f, availW - l - r))
                                 : Size{};
            return {s.Width + l + r, s.Height + t + b};
        }
        case WidgetKind::Center: {
            auto& c = static_cast<Center&>(w);
            return c.Content() ? measure(*c.Content(), availW) : Size{};
        }
        case WidgetKind::Tabs: {
            auto& t = static_cast<Tabs&>(w);
            Size s;
            auto kids = t.Children();
            // Only the first of Children() is measured, with the tab row's height added below.
            if (!kids.empty()) s = measure(*kids[0], availW);
            s.Height += tabBarHeight();
            return s;
        }
    }
    // Kinds not listed above have no natural size.
    return {};
}

// Everything in Objects that is not one of the four edge widgets (compared by pointer), skipping
// null and hidden entries.
std::vector<Widget*> Painter::centerChildren(Border& b) {
    std::vector<Widget*> v;
    for (const auto& o : b.Objects()) {
        if (!o || !o->Visible()) continue;
        if (o == b.Top() || o == b.Bottom() || o == b.Left() || o == b.Right()) continue;
        v.push_back(o.get());
    }
    return v;
}

std::vector<float> Painter::gridColumns(const Grid& g, const std::vector<Widget*>& kids, float availW) {
    int cols = g.Columns();
    std::vector<float> widths(static_cast<std::size_t>(cols), 0);
    // A uniform grid gives every column the same width from gridCellWidth, using the theme padding
    // as the gap.
    if (g.Uniform()) {
        float cw = gridCellWidth(g, kids, availW, pad);
        std::fill(widths.begin(), widths.end(), cw);
        return widths;
    }
    // Natural widths: spare width stays to the right of the grid, so cells
    // keep their size and columns sit close to their headings.
    for (std::size_t i = 0; i < kids.size(); ++i)
        widths[i % cols] = std::max(widths[i % cols], measure(*kids[i], FLT_MAX).Width);
    return widths;
}

void Painter::insets(const Padded& p, float& t, float& b, float& l, float& r) const {
    // Theme padding applies the same inset on all four sides. Otherwise each given amount is
    // passed through u separately.
    if (p.ThemePadding()) {
        t = b = l = r = pad;
    } else {
        t = u(p.Top());
        b = u(p.Bottom());
        l = u(p.Left());
        r = u(p.Right());
    }
}

}  // namespace tidewell::toolkit::detail
