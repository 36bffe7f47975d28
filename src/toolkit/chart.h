// A chart of values over calendar time: lines and steps (with gaps), points,
// marks on the time axis, bands of values and hover places, drawn over round ticks, with a
// legend and a readout of what the mouse is over. The geometry (ticks,
// positions, paths, what the mouse is over) is computed by the pure
// functions at the end, so tests check it without drawing.
//
// Sections: Geometry · The widget · Geometry of a layout
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/types.h"
#include "toolkit/widget.h"

namespace tidewell::toolkit {

namespace detail {
struct Access;
}

// How a series is drawn.
enum class ChartShape {
    Line,       // corners joined; a NaN value breaks the line
    Steps,      // each value held flat until the next point, then a riser
    Dots,       // filled circles
    MarksUp,    // small triangles under the plot, pointing up (the value is not used)
    MarksDown,  // the same, pointing down
    Hover,      // not drawn: places the readout can show
    Band,       // a wash across the plot between the values of its first two points (their X is not used)
};

struct ChartPoint {
    double X = 0;  // seconds of the calendar clock (no time zone)
    double Y = 0;
    int ID = -1;   // what the readout asks HoverText for; -1 for none
};

struct ChartSeries {
    std::string Legend;  // the legend's text; empty keeps the series out of the legend
    std::string Color;   // theme colour name (see colors::Chart*)
    ChartShape Shape = ChartShape::Line;
    std::vector<ChartPoint> Points;  // in order of X
    bool Fill = false;               // a line or steps with a light wash under them
};

// Ticks of the time axis fall on midnights: days (every day or every
// second), Mondays (every week or every second) or firsts of months (every
// 1, 2, 3, 6 or 12 months).
enum class TimeUnit { Day, Month };

// --- Geometry ---

// Value ticks from 0 in steps of 1, 2, 2.5 or 5 times a power of ten: the
// smallest step that covers max (with a little room above it) in at most
// maxIntervals steps.
struct ValueTicks {
    double Step = 1;
    double Top = 1;          // the last tick: the top of the axis
    int Decimals = 0;        // what the step needs: 0 for 5, 1 for 2.5, 2 for 0.02
    std::vector<double> At;  // 0, Step, ..., Top
};
ValueTicks RoundValueTicks(double max, int maxIntervals);

struct TimeTicks {
    TimeUnit Unit = TimeUnit::Day;
    int Every = 1;           // days or months between ticks (7 and 14: Mondays)
    std::vector<double> At;  // within [from, to]
};
// The finest of the steps above that gives at most maxTicks ticks in [from, to].
TimeTicks RoundTimeTicks(double from, double to, int maxTicks);

struct ChartRect {
    float X = 0, Y = 0, W = 0, H = 0;
    friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

struct ChartPixel {
    float X = 0, Y = 0;
    friend bool operator==(const ChartPixel&, const ChartPixel&) = default;
};

// Where everything goes in an area of the window, in pixels.
struct ChartLayout {
    ChartRect Plot;         // the area of the values; marks sit just below it
    float MarkBand = 0;     // height of the band of marks under the plot
    float TimeLabelY = 0;   // top of the time axis' labels
    float LegendY = 0;      // the line of the unit and the legend
    double From = 0, To = 1;
    ValueTicks Values;
    TimeTicks Times;
    bool DayMarks = false;  // small ticks at every midnight between the labelled ones

    float PX(double x) const;
    float PY(double y) const;
};

// --- The widget ---

class Chart : public Widget {
public:
    Chart();

    // The time shown, in seconds of the calendar clock.
    void SetTimeRange(double from, double to);
    double From() const { return from_; }
    double To() const { return to_; }
    void SetSeries(std::vector<ChartSeries> series);
    const std::vector<ChartSeries>& Series() const { return series_; }
    // Written above the value axis ("mg/L").
    void SetUnit(std::string unit);
    const std::string& Unit() const { return unit_; }
    // Written over the plot while no line, step or dot has a value.
    void SetEmptyText(std::string text);
    const std::string& EmptyText() const { return empty_; }

    // Texts of the axes and the readout; the chart knows no language.
    // ValueLabel gets the decimals that the step of the ticks needs.
    std::function<std::string(double t, TimeUnit unit)> TimeLabel;
    std::function<std::string(double v, int decimals)> ValueLabel;
    std::function<std::string(int id)> HoverText;

    // The ID under the mouse at the last frame, or -1. Changing it needs no
    // new layout: the frame that moved the mouse draws the readout.
    int Hovered() const { return hovered_; }
    void SetHovered(int id) { hovered_ = id; }

    // Where the chart was laid out when last drawn (pixels of the window).
    const ChartLayout& DrawnLayout() const { return drawn_; }

    std::string DumpText() const override { return unit_; }

    // What a screen reader lists under the chart, one text a point, in the
    // user's language (its summary is the widget's access description).
    void SetAccessPoints(std::vector<std::string> points) { accessPoints_ = std::move(points); }
    const std::vector<std::string>& AccessPoints() const { return accessPoints_; }

private:
    friend struct detail::Access;
    double from_ = 0;
    double to_ = 1;
    std::vector<ChartSeries> series_;
    std::string unit_;
    std::string empty_;
    int hovered_ = -1;
    ChartLayout drawn_;
    std::vector<std::string> accessPoints_;
};

std::shared_ptr<Chart> NewChart();

// --- Geometry of a layout ---

// The layout of a chart in area; text is textHeight pixels high and measure
// gives a text's width in pixels.
ChartLayout LayoutChart(const Chart& chart, ChartRect area, float textHeight,
                        const std::function<float(const std::string&)>& measure);

// The largest value of the lines, steps, dots and hover places; 0 when there
// is none.
double ChartMax(const std::vector<ChartSeries>& series);

// The pixel paths of a line or steps series: one path per run of known
// values (a NaN ends a run). Other shapes give none.
std::vector<std::vector<ChartPixel>> ChartPaths(const ChartLayout& layout, const ChartSeries& series);

// The ID of what lies under the mouse: the nearest dot or hover place within
// radius pixels (a dot before a hover place at about the same spot), else
// the nearest mark within radius of the mouse's x while the mouse is over
// the band of marks; -1 for nothing.
int ChartHit(const ChartLayout& layout, const std::vector<ChartSeries>& series, float mouseX, float mouseY,
             float radius);

}  // namespace tidewell::toolkit
