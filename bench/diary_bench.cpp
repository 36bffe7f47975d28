// Speed of the diary: the estimate and its line over ten years of daily
// doses with weekly water changes and monthly tests, for the whole history
// and for the last year; reading that history back from the database.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "diary/estimate.h"
#include "diary/store.h"
#include "ten_years.h"

namespace {

using namespace tidewell::diary;

const std::vector<Event>& history() {
    static const std::vector<Event> events = tidewell::bench::TenYears();
    return events;
}

void BM_EstimateTenYearsWhole(benchmark::State& state) {
    const auto& events = history();
    const Stamp from = events.front().At, to = events.back().At + kDay;
    for (auto _ : state) {
        Series s = Estimate(events, "NO3", from, to, 0.3);
        benchmark::DoNotOptimize(s);
    }
    state.counters["events"] = static_cast<double>(events.size());
}
BENCHMARK(BM_EstimateTenYearsWhole)->Unit(benchmark::kMicrosecond);

// What the page computes for its longest period: the last year of the ten,
// with its line for the chart.
void BM_EstimateLastYearWithLine(benchmark::State& state) {
    const auto& events = history();
    const Stamp to = events.back().At + kDay;
    for (auto _ : state) {
        Series s = Estimate(events, "NO3", to - 365 * kDay, to, 0.3);
        auto line = Line(s);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_EstimateLastYearWithLine)->Unit(benchmark::kMicrosecond);

// Loading the ten years from the file, as the page does when the aquarium
// changes or after a change.
void BM_ReadTenYears(benchmark::State& state) {
    // Each Add waits for the disk; in memory the setup takes seconds, not minutes.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const auto dir = base / "tidewell-diary-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        Opened fill = Store::Open((dir / "diary.db").string());
        for (const Event& e : history()) fill.store->Add(e);
    }
    Opened o = Store::Open((dir / "diary.db").string());
    for (auto _ : state) {
        EventsResult r = o.store->Events("t");
        benchmark::DoNotOptimize(r);
    }
    o.store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadTenYears)->Unit(benchmark::kMillisecond);

}  // namespace
