// The chart's state and its geometry: round ticks, the layout of axes,
// legend and plot, the paths of lines and steps, and what the mouse is
// over. Drawing is in kind_chart.cpp.
//
// Sections: The widget · Geometry · Value ticks · Time ticks · Layout ·
// Paths and hits
#include "toolkit/chart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace tidewell::toolkit {

Chart::Chart() : Widget(WidgetKind::Chart) {}

std::shared_ptr<Chart> NewChart() { return std::make_shared<Chart>(); }

// --- The widget ---

void Chart::SetTimeRange(double from, double to) {
    if (from_ == from && to_ == to) return;
    from_ = from;
    to_ = to;
    changed();
}

void Chart::SetSeries(std::vector<ChartSeries> series) {
    series_ = std::move(series);
    hovered_ = -1;
    changed();
}

void Chart::SetUnit(std::string unit) {
    if (unit_ == unit) return;
    unit_ = std::move(unit);
    changed();
}

void Chart::SetEmptyText(std::string text) {
    if (empty_ == text) return;
    empty_ = std::move(text);
    changed();
}

// --- Geometry ---

namespace {

bool isMark(ChartShape s) { return s == ChartShape::MarksUp || s == ChartShape::MarksDown; }
bool isPath(ChartShape s) { return s == ChartShape::Line || s == ChartShape::Steps; }

// Decimals that write every multiple of step exactly: 0 for 5, 1 for 2.5.
int decimalsOf(double step) {
    for (int d = 0; d < 9; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return d;
    }
    return 9;
}

}  // namespace

// --- Value ticks ---

ValueTicks RoundValueTicks(double max, int maxIntervals) {
    maxIntervals = std::max(maxIntervals, 1);
    // Room above the largest value, so that it never touches the frame.
    const double want = max > 0 && std::isfinite(max) ? max * 1.04 : 1;
    double step = 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(want / maxIntervals)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0, 20.0}) {
        step = m * magnitude;
        if (std::ceil(want / step - 1e-9) <= maxIntervals) break;
    }
    ValueTicks t;
    t.Step = step;
    t.Decimals = decimalsOf(step);
    const int n = std::max(1, static_cast<int>(std::ceil(want / step - 1e-9)));
    t.Top = n * step;
    for (int i = 0; i <= n; ++i) t.At.push_back(i * step);
    return t;
}

namespace {

// --- Time ticks ---

namespace chr = std::chrono;
constexpr double kDay = 86400;

double dayStart(double t) { return std::floor(t / kDay) * kDay; }

// Firsts of months from the first at or after from, every `every` months
// counted from January.
std::vector<double> monthTicks(double from, double to, int every) {
    std::vector<double> out;
    const chr::sys_days d{chr::days{static_cast<int64_t>(std::floor(from / kDay))}};
    const chr::year_month_day ymd{d};
    chr::year_month first{ymd.year(), ymd.month()};
    if (ymd.day() != chr::day{1} || from > dayStart(from)) first += chr::months{1};
    while ((static_cast<unsigned>(first.month()) - 1) % static_cast<unsigned>(every) != 0) first += chr::months{1};
    for (auto ym = first;; ym += chr::months{every}) {
        const double t = static_cast<double>(chr::sys_days{ym / chr::day{1}}.time_since_epoch().count()) * kDay;
        if (t > to) break;
        out.push_back(t);
    }
    return out;
}

// Midnights every `every` days; weeks start on a Monday.
std::vector<double> dayTicks(double from, double to, int every) {
    std::vector<double> out;
    double t = dayStart(from);
    if (t < from) t += kDay;
    if (every % 7 == 0) {
        // 1970-01-01 was a Thursday: Monday is 4 days later.
        const auto days = static_cast<int64_t>(t / kDay);
        const int64_t sinceMonday = ((days - 4) % 7 + 7) % 7;
        if (sinceMonday != 0) t += static_cast<double>(7 - sinceMonday) * kDay;
    }
    for (; t <= to; t += every * kDay) out.push_back(t);
    return out;
}

// The first of January after t: the widest label of a month, with its year.
double nextJanuary(double t) {
    const chr::year_month_day ymd{chr::sys_days{chr::days{static_cast<int64_t>(std::floor(t / kDay))}}};
    const chr::sys_days jan{(ymd.year() + chr::years{1}) / chr::January / 1};
    return static_cast<double>(jan.time_since_epoch().count()) * kDay;
}

}  // namespace

TimeTicks RoundTimeTicks(double from, double to, int maxTicks) {
    struct Candidate {
        TimeUnit unit;
        int every;
    };
    static constexpr Candidate candidates[] = {
        {TimeUnit::Day, 1},   {TimeUnit::Day, 2},   {TimeUnit::Day, 7},   {TimeUnit::Day, 14},
        {TimeUnit::Month, 1}, {TimeUnit::Month, 2}, {TimeUnit::Month, 3}, {TimeUnit::Month, 6},
        {TimeUnit::Month, 12}};
    TimeTicks out;
    for (const Candidate& c : candidates) {
        out.Unit = c.unit;
        out.Every = c.every;
        out.At = c.unit == TimeUnit::Day ? dayTicks(from, to, c.every) : monthTicks(from, to, c.every);
        if (static_cast<int>(out.At.size()) <= std::max(maxTicks, 1)) break;
    }
    return out;
}

// --- Layout ---

float ChartLayout::PX(double x) const {
    const double span = To > From ? To - From : 1;
    return Plot.X + static_cast<float>((x - From) / span * Plot.W);
}

float ChartLayout::PY(double y) const {
    const double top = Values.Top > 0 ? Values.Top : 1;
    return Plot.Y + Plot.H - static_cast<float>(y / top * Plot.H);
}

double ChartMax(const std::vector<ChartSeries>& series) {
    double m = 0;
    for (const auto& s : series) {
        if (isMark(s.Shape)) continue;
        for (const auto& p : s.Points) {
            if (std::isfinite(p.Y)) m = std::max(m, p.Y);
        }
    }
    return m;
}

ChartLayout LayoutChart(const Chart& chart, ChartRect area, float textHeight,
                        const std::function<float(const std::string&)>& measure) {
    ChartLayout l;
    l.From = chart.From();
    l.To = chart.To() > chart.From() ? chart.To() : chart.From() + 1;
    const float gap = std::round(textHeight * 0.5f);
    const bool marks = std::any_of(chart.Series().begin(), chart.Series().end(),
                                   [](const ChartSeries& s) { return isMark(s.Shape); });
    l.MarkBand = marks ? std::round(textHeight * 1.1f) : 0;

    // Top: the unit and the legend; bottom: the band of marks, then the
    // time labels.
    l.LegendY = area.Y;
    const float top = area.Y + textHeight + gap;
    const float bottom = area.Y + area.H - textHeight - gap - l.MarkBand;
    const float plotH = std::max(bottom - top, 1.0f);
    l.TimeLabelY = bottom + l.MarkBand + gap * 0.5f;

    // As many value ticks as leave two lines of text between them.
    const int intervals = std::max(1, static_cast<int>(plotH / (textHeight * 2.2f)));
    l.Values = RoundValueTicks(ChartMax(chart.Series()), std::min(intervals, 8));
    float labelW = 0;
    for (const double v : l.Values.At) {
        const std::string text = chart.ValueLabel ? chart.ValueLabel(v, l.Values.Decimals) : std::to_string(v);
        labelW = std::max(labelW, measure(text));
    }

    // Labels are centred on their ticks: room for half of one at the right.
    auto label = [&](double t, TimeUnit unit) { return chart.TimeLabel ? chart.TimeLabel(t, unit) : "00.00."; };
    const float dayW = measure(label(l.From, TimeUnit::Day));
    const float left = area.X + labelW + gap;
    float right = area.X + area.W - std::max(gap, dayW / 2);
    l.Plot = {left, top, std::max(right - left, 1.0f), plotH};

    // As many time ticks as leave a gap of two spaces between their labels;
    // a month's label (with a year in January) may be wider than a day's.
    auto fit = [&](float width) {
        return RoundTimeTicks(l.From, l.To, std::max(1, static_cast<int>(l.Plot.W / std::max(width + gap * 2, 1.0f))));
    };
    l.Times = fit(dayW);
    if (l.Times.Unit == TimeUnit::Month) {
        l.Times = fit(std::max(dayW, measure(label(nextJanuary(l.From), TimeUnit::Month))));
    }
    l.DayMarks = l.Times.Unit == TimeUnit::Day && l.Times.Every > 1 && (l.To - l.From) / kDay <= l.Plot.W / 5;
    return l;
}

// --- Paths and hits ---

std::vector<std::vector<ChartPixel>> ChartPaths(const ChartLayout& layout, const ChartSeries& series) {
    std::vector<std::vector<ChartPixel>> paths;
    if (!isPath(series.Shape)) return paths;
    std::vector<ChartPixel> run;
    auto end = [&] {
        if (!run.empty()) paths.push_back(std::move(run));
        run.clear();
    };
    const auto& pts = series.Points;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (!std::isfinite(pts[i].Y)) {
            end();
            continue;
        }
        const float x = layout.PX(pts[i].X), y = layout.PY(pts[i].Y);
        // A corner where the last one is adds nothing, and a path drawn
        // through a segment of no length bulges.
        auto add = [&run](ChartPixel q) {
            if (run.empty() || std::abs(run.back().X - q.X) > 0.01f || std::abs(run.back().Y - q.Y) > 0.01f)
                run.push_back(q);
        };
        if (series.Shape == ChartShape::Steps && !run.empty()) add({x, run.back().Y});
        add({x, y});
        // A step holds its value to the next point, the last one to the end.
        if (series.Shape == ChartShape::Steps && (i + 1 == pts.size() || !std::isfinite(pts[i + 1].Y))) {
            const float until = i + 1 < pts.size() ? layout.PX(pts[i + 1].X) : layout.PX(layout.To);
            add({until, y});
        }
    }
    end();
    return paths;
}

int ChartHit(const ChartLayout& layout, const std::vector<ChartSeries>& series, float mouseX, float mouseY,
             float radius) {
    const float r2 = radius * radius;
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    // Dots and hover places by their distance from the mouse.
    for (const auto& s : series) {
        if (s.Shape != ChartShape::Dots && s.Shape != ChartShape::Hover) continue;
        for (const auto& p : s.Points) {
            if (p.ID < 0 || !std::isfinite(p.Y)) continue;
            const float dx = layout.PX(p.X) - mouseX, dy = layout.PY(p.Y) - mouseY;
            const float d = dx * dx + dy * dy;
            // A dot wins over a hover place at about the same spot.
            const float weighted = s.Shape == ChartShape::Dots ? d * 0.5f : d;
            if (d <= r2 && weighted < bestD) {
                bestD = weighted;
                best = p.ID;
            }
        }
    }
    if (best >= 0) return best;
    // Marks by their place on the time axis, while the mouse is over their band.
    const float bandTop = layout.Plot.Y + layout.Plot.H;
    if (mouseY < bandTop - radius || mouseY > bandTop + layout.MarkBand + radius) return -1;
    for (const auto& s : series) {
        if (!isMark(s.Shape)) continue;
        for (const auto& p : s.Points) {
            if (p.ID < 0) continue;
            const float d = std::abs(layout.PX(p.X) - mouseX);
            if (d <= radius && d < bestD) {
                bestD = d;
                best = p.ID;
            }
        }
    }
    return best;
}

}  // namespace tidewell::toolkit
