// The chart's geometry: round ticks on both axes, where values land in the
// plot, the paths of lines and steps, what the mouse is over; and the
// widget drawn with Dear ImGui, its readout following the mouse.
#include "toolkit/chart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/testing.h"
#include "toolkit/theme.h"

namespace tidewell::toolkit {
namespace {

// Midnight of a date, in seconds of the calendar clock.
double day(int y, int m, int d) {
    namespace chr = std::chrono;
    const chr::year_month_day ymd{chr::year{y}, chr::month{static_cast<unsigned>(m)},
                                  chr::day{static_cast<unsigned>(d)}};
    return static_cast<double>(chr::sys_days{ymd}.time_since_epoch().count()) * 86400;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ChartTicks, ValuesStepByRoundNumbersFromZero) {
    struct Case {
        double max;
        int intervals;
        double step, top;
        int decimals;
    };
    const Case cases[] = {
        {29.5, 8, 5, 35, 0},      {29.5, 4, 10, 40, 0},  {0.06, 6, 0.02, 0.08, 2}, {0.06, 7, 0.01, 0.07, 2},
        {1.0, 5, 0.25, 1.25, 2},  {0, 5, 0.2, 1, 1},     {7.8, 9, 1, 9, 0},        {7.8, 8, 2, 10, 0},
        {1234, 6, 250, 1500, 0},  {12, 8, 2, 14, 0},     {4.1, 2, 2.5, 5, 1},
    };
    for (const auto& c : cases) {
        const ValueTicks t = RoundValueTicks(c.max, c.intervals);
        EXPECT_DOUBLE_EQ(t.Step, c.step) << c.max;
        EXPECT_DOUBLE_EQ(t.Top, c.top) << c.max;
        EXPECT_EQ(t.Decimals, c.decimals) << c.max;
        EXPECT_LE(static_cast<int>(t.At.size()) - 1, c.intervals) << c.max;
        EXPECT_EQ(t.At.front(), 0);
        EXPECT_DOUBLE_EQ(t.At.back(), t.Top);
    }
}

TEST(ChartTicks, TimeFallsOnMidnightsMondaysAndFirstsOfMonths) {
    // Four weeks from Wednesday 3 September 2025.
    const double from = day(2025, 9, 3), to = day(2025, 10, 1);
    TimeTicks t = RoundTimeTicks(from, to, 30);
    EXPECT_EQ(t.Unit, TimeUnit::Day);
    EXPECT_EQ(t.Every, 1);
    EXPECT_EQ(t.At.size(), 29u);
    EXPECT_EQ(t.At.front(), from);

    t = RoundTimeTicks(from, to, 8);
    EXPECT_EQ(t.Every, 7);
    EXPECT_EQ(t.At, (std::vector<double>{day(2025, 9, 8), day(2025, 9, 15), day(2025, 9, 22), day(2025, 9, 29)}));

    t = RoundTimeTicks(from, to, 15);
    EXPECT_EQ(t.Every, 2);
    EXPECT_EQ(t.At.front(), from);

    // A year from 12 December: firsts of months, or every quarter from January.
    const double yFrom = day(2024, 12, 12) + 3600, yTo = day(2025, 12, 12);
    t = RoundTimeTicks(yFrom, yTo, 12);
    EXPECT_EQ(t.Unit, TimeUnit::Month);
    EXPECT_EQ(t.Every, 1);
    EXPECT_EQ(t.At.front(), day(2025, 1, 1));
    EXPECT_EQ(t.At.back(), day(2025, 12, 1));
    t = RoundTimeTicks(yFrom, yTo, 4);
    EXPECT_EQ(t.Every, 3);
    EXPECT_EQ(t.At, (std::vector<double>{day(2025, 1, 1), day(2025, 4, 1), day(2025, 7, 1), day(2025, 10, 1)}));
}

class ChartGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        chart = NewChart();
        chart->SetTimeRange(day(2025, 9, 3), day(2025, 10, 1));
        chart->ValueLabel = [](double v, int) { return std::to_string(static_cast<int>(v)); };
        chart->TimeLabel = [](double, TimeUnit) { return std::string("30 Sep"); };
        chart->SetSeries({
            {"Estimated", "chartLine", ChartShape::Line, {{day(2025, 9, 3), 15}, {day(2025, 9, 5), 25}}},
            {"Measured", "chartPoint", ChartShape::Dots, {{day(2025, 9, 15) + 8 * 3600, 12, 7}}},
            {"", "", ChartShape::Hover, {{day(2025, 9, 15) + 8.5 * 3600, 12.5, 8}}},
            {"Addition", "chartMark", ChartShape::MarksUp, {{day(2025, 9, 5) + 9 * 3600, 0, 3}}},
        });
    }
    ChartLayout layout() const {
        // Text 10 px high; every character 6 px wide.
        return LayoutChart(*chart, {0, 0, 700, 300}, 10,
                           [](const std::string& s) { return 6.0f * static_cast<float>(s.size()); });
    }
    std::shared_ptr<Chart> chart;
};

TEST_F(ChartGeometry, PlacesThePlotBetweenTheLabels) {
    const ChartLayout l = layout();
    // 25 and a little room, in at most 8 steps (259 px hold 11 of 22 px).
    EXPECT_EQ(l.Values.Step, 5);
    EXPECT_EQ(l.Values.Top, 30);
    // Above: the unit and legend line and a gap of half a line. Below: the
    // band of marks (1.1 lines) and a line of dates. Left: the widest
    // value label "30" (12 px) and the gap; right: half a date label.
    EXPECT_EQ(l.Plot, (ChartRect{17, 15, 665, 259}));
    EXPECT_EQ(l.MarkBand, 11);
    EXPECT_FLOAT_EQ(l.TimeLabelY, 287.5f);
    EXPECT_FLOAT_EQ(l.PX(day(2025, 9, 3)), 17);
    EXPECT_FLOAT_EQ(l.PX(day(2025, 10, 1)), 682);
    EXPECT_FLOAT_EQ(l.PX(day(2025, 9, 17)), 17 + 332.5f);
    EXPECT_FLOAT_EQ(l.PY(0), 274);
    EXPECT_FLOAT_EQ(l.PY(30), 15);
    EXPECT_FLOAT_EQ(l.PY(15), 144.5f);
    // 665 px hold 14 labels of 36 px with their gaps: not 15 every other
    // day, so Mondays, with a small mark at each midnight.
    EXPECT_EQ(l.Times.Unit, TimeUnit::Day);
    EXPECT_EQ(l.Times.Every, 7);
    EXPECT_TRUE(l.DayMarks);
}

TEST_F(ChartGeometry, StepsHoldTheirValueAndGapsBreakThePath) {
    const ChartLayout l = layout();
    const ChartSeries steps{"", "chartLine", ChartShape::Steps,
                            {{day(2025, 9, 3), 10}, {day(2025, 9, 10), 20}, {day(2025, 9, 17), kNaN},
                             {day(2025, 9, 24), 5}}};
    const float x3 = 17, x10 = 17 + 665.0f / 4, x17 = 17 + 665.0f / 2, x24 = 17 + 665.0f * 3 / 4;
    const float y10 = 274 - 259.0f / 3, y20 = 274 - 259.0f * 2 / 3, y5 = 274 - 259.0f / 6;
    const auto paths = ChartPaths(l, steps);
    ASSERT_EQ(paths.size(), 2u);
    const std::vector<ChartPixel> first = {{x3, y10}, {x10, y10}, {x10, y20}, {x17, y20}};
    const std::vector<ChartPixel> second = {{x24, y5}, {682, y5}};
    for (const auto& [got, want] : {std::pair{paths[0], first}, std::pair{paths[1], second}}) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].X, want[i].X, 1e-3) << i;
            EXPECT_NEAR(got[i].Y, want[i].Y, 1e-3) << i;
        }
    }
    // A line joins its corners as they are; marks have no path.
    const auto line = ChartPaths(l, chart->Series()[0]);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0], (std::vector<ChartPixel>{{17, l.PY(15)}, {l.PX(day(2025, 9, 5)), l.PY(25)}}));
    EXPECT_TRUE(ChartPaths(l, chart->Series()[3]).empty());
    // A corner repeated where the last one is, as at an event that changed
    // nothing, is drawn once.
    const ChartSeries repeated{"", "chartLine", ChartShape::Line,
                               {{day(2025, 9, 3), 10}, {day(2025, 9, 10), 10}, {day(2025, 9, 10), 10},
                                {day(2025, 9, 10), 20}}};
    EXPECT_EQ(ChartPaths(l, repeated),
              (std::vector<std::vector<ChartPixel>>{{{17, l.PY(10)}, {l.PX(day(2025, 9, 10)), l.PY(10)},
                                                     {l.PX(day(2025, 9, 10)), l.PY(20)}}}));
}

TEST_F(ChartGeometry, TheMouseFindsTheNearestPointAndTheMarksOnTheAxis) {
    const ChartLayout l = layout();
    const float tx = l.PX(day(2025, 9, 15) + 8 * 3600), ty = l.PY(12);
    EXPECT_EQ(ChartHit(l, chart->Series(), tx + 3, ty - 2, 8), 7);
    EXPECT_EQ(ChartHit(l, chart->Series(), tx + 30, ty, 8), -1);
    // The hover place lies 0.5 px right of the dot and 4.3 px higher: the dot wins.
    EXPECT_EQ(ChartHit(l, chart->Series(), tx + 0.6f, ty - 1, 8), 7);
    // Right on the hover place, it is the place.
    const float hx = l.PX(day(2025, 9, 15) + 8.5 * 3600), hy = l.PY(12.5);
    EXPECT_EQ(ChartHit(l, chart->Series(), hx + 4, hy - 3, 8), 8);
    const float mx = l.PX(day(2025, 9, 5) + 9 * 3600);
    EXPECT_EQ(ChartHit(l, chart->Series(), mx + 4, l.Plot.Y + l.Plot.H + 4, 8), 3);
    EXPECT_EQ(ChartHit(l, chart->Series(), mx + 4, l.Plot.Y + 40, 8), -1);  // above the band
}

TEST(ChartWidget, DrawsAndReadsOutWhatTheMouseIsOver) {
    Driver d;
    auto chart = NewChart();
    chart->SetTimeRange(day(2025, 9, 1), day(2025, 9, 29));
    chart->SetUnit("mg/L");
    chart->SetSeries({
        {"Estimated", std::string(colors::ChartLine), ChartShape::Line,
         {{day(2025, 9, 1), 8}, {day(2025, 9, 10), 14}, {day(2025, 9, 20), 6}}, true},
        {"Measured", std::string(colors::ChartPoint), ChartShape::Dots, {{day(2025, 9, 10), 14, 41}}},
        {"Dose", std::string(colors::ChartMark), ChartShape::MarksUp, {{day(2025, 9, 20), 0, 42}}},
    });
    std::vector<int> asked;
    chart->HoverText = [&](int id) {
        asked.push_back(id);
        return "10/09/2025\nMeasured: 14 mg/L";
    };
    chart->SetMinSize({600, 300});
    d.Win()->SetContent(NewVBox({chart}));
    d.Frame(2);

    // The layout drawn is the geometry's, in the chart's own area.
    const ChartLayout& l = chart->DrawnLayout();
    const auto at = DrawnBounds(*chart);
    ASSERT_TRUE(at);
    EXPECT_GE(l.Plot.X, at->X);
    EXPECT_LE(l.Plot.X + l.Plot.W, at->X + at->Width);
    EXPECT_GE(l.Plot.Y, at->Y);
    EXPECT_LE(l.TimeLabelY, at->Y + at->Height);
    EXPECT_GE(l.Values.Top, 14);
    EXPECT_LE(l.Values.At.size(), 9u);
    EXPECT_EQ(chart->Hovered(), -1);

    // Over the reading: its ID, and the readout asks for its text.
    d.MoveMouse({l.PX(day(2025, 9, 10)) + 2, l.PY(14) - 1});
    EXPECT_EQ(chart->Hovered(), 41);
    EXPECT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), 41);
    // Over the dose's mark under the plot, then away from everything.
    d.MoveMouse({l.PX(day(2025, 9, 20)) - 3, l.Plot.Y + l.Plot.H + l.MarkBand / 2});
    EXPECT_EQ(chart->Hovered(), 42);
    d.MoveMouse({l.PX(day(2025, 9, 25)), l.Plot.Y + 10});
    EXPECT_EQ(chart->Hovered(), -1);
}

TEST(ChartWidget, WithoutValuesDrawsItsNoteAndMarks) {
    auto chart = NewChart();
    chart->SetTimeRange(day(2025, 9, 1), day(2025, 9, 29));
    chart->SetSeries({{"Dose", std::string(colors::ChartMark), ChartShape::MarksUp, {{day(2025, 9, 20), 0, 42}}},
                      {"Estimated", std::string(colors::ChartLine), ChartShape::Line, {{day(2025, 9, 1), kNaN}}}});
    chart->SetMinSize({600, 300});
    const RenderStats bare = RenderCheck(NewVBox({chart}), {800, 400});
    chart->SetEmptyText("No readings yet: the estimate starts with the first test.");
    const RenderStats noted = RenderCheck(NewVBox({chart}), {800, 400});
    EXPECT_GT(bare.Vertices, 100);  // grid, labels, the mark
    EXPECT_GT(noted.Vertices, bare.Vertices + 4 * 40);  // and some forty letters
}

}  // namespace
}  // namespace tidewell::toolkit
