// Cost of the diary page with ten years of an aquarium's history: one frame
// drawn with Dear ImGui over the null back-end for each period, a frame with
// the mouse moving over the chart (its readout), and a recorded event with
// the frame that shows it (the history read again, the estimate and the
// chart recomputed).
#include <benchmark/benchmark.h>

#include <string>

#include "page_session.h"
#include "ten_years.h"
#include "ui/tab_diary.h"

namespace {

using namespace tidewell;

struct page : bench::PageSession {
    ui::DiaryTab* tab = nullptr;
    diary::Stamp end = 0;  // the evening of the history's last day

    static settings::Settings oneTank() {
        auto s = settings::Defaults("en-GB");
        s.Tanks = {{"t", "Living room", 100}};
        return s;
    }

    // The page on NO3 with its daily uptake, showing the period at `period`
    // (2 weeks, 4 weeks, 12 weeks, a year).
    explicit page(std::size_t period) : PageSession(oneTank(), "nav.diary") {
        const auto events = bench::TenYears("t");
        for (const auto& e : events) app->Services().diary.Store().Add(e);
        app->Services().diary.Store().SetUptake("t", "NO3", domain::Known::Of(0.3));
        end = diary::DayStart(events.back().At) + 21 * diary::kHour;
        tab = &Tab<ui::DiaryTab>();
        tab->now = [this] { return end; };
        tab->m.PeriodIndex = period;
        Show();
        tab->Reload();
        driver->Frame(2);
    }
};

const char* periodName(std::int64_t i) {
    static const char* names[] = {"2 weeks", "4 weeks", "12 weeks", "1 year"};
    return names[i];
}

// A frame when nothing changed (the caret, a tooltip elsewhere).
void BM_DiaryFrame(benchmark::State& state) {
    page p(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(periodName(state.range(0)));
    if (p.tab->view.Series.Steps.empty()) {
        state.SkipWithError("the chart shows no events");
        return;
    }
    for (auto _ : state) p.driver->Frame();
    state.counters["steps"] = static_cast<double>(p.tab->view.Series.Steps.size());
}
BENCHMARK(BM_DiaryFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The mouse sweeping the chart: each frame finds what it is over and shows
// the readout.
void BM_DiaryFrameHovering(benchmark::State& state) {
    page p(3);
    const toolkit::ChartLayout& l = p.tab->chart->DrawnLayout();
    const float y = l.Plot.Y + l.Plot.H / 2;
    int hovered = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        p.driver->MoveMouse({l.Plot.X + static_cast<float>(n++ % 400) * l.Plot.W / 400, y});
        p.driver->Frame();
        hovered += p.tab->chart->Hovered() >= 0 ? 1 : 0;
    }
    state.counters["hovered"] = benchmark::Counter(hovered, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DiaryFrameHovering)->Unit(benchmark::kMicrosecond);

// After an event is recorded: the history read from the diary, the view
// computed, the page rebuilt and drawn.
void BM_DiaryChangeAndFrame(benchmark::State& state) {
    page p(3);
    for (auto _ : state) {
        p.app->Services().diary.Changed();
        p.driver->Frame();
    }
}
BENCHMARK(BM_DiaryChangeAndFrame)->Unit(benchmark::kMicrosecond);

// Opening the page on the aquarium: its history read, the view computed,
// the page built and drawn.
void BM_DiaryOpen(benchmark::State& state) {
    page p(3);
    const int diaryPage = p.app->PageIndex("nav.diary");
    const int other = p.app->PageIndex("tab.nutrients");
    for (auto _ : state) {
        state.PauseTiming();
        ui::testing::TabsOf(*p.app)->SelectIndex(other);
        p.driver->Frame();
        state.ResumeTiming();
        ui::testing::TabsOf(*p.app)->SelectIndex(diaryPage);
        p.tab->Reload();
        p.driver->Frame();
    }
}
BENCHMARK(BM_DiaryOpen)->Unit(benchmark::kMicrosecond);

// The parts of a change: the history read from the diary, and the view
// computed from it.
void BM_DiaryLoad(benchmark::State& state) {
    page p(3);
    for (auto _ : state) p.tab->m.Load(p.app->Services().diary.Store());
    state.counters["events"] = static_cast<double>(p.tab->m.Events.size());
}
BENCHMARK(BM_DiaryLoad)->Unit(benchmark::kMicrosecond);

void BM_DiaryCompute(benchmark::State& state) {
    page p(3);
    const auto& cat = p.app->Services().language.Cat();
    for (auto _ : state) benchmark::DoNotOptimize(p.tab->m.Compute(cat, p.end, 0));
}
BENCHMARK(BM_DiaryCompute)->Unit(benchmark::kMicrosecond);

}  // namespace
