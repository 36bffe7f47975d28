// Speed of the diary: the estimate and its line over ten years of daily
// doses with weekly water changes and monthly tests, for the whole history
// and for the last year; reading that history back from the database.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "diary/estimate.h"
#include "diary/store.h"

namespace {

using namespace tidewell::diary;

constexpr int kYears = 10;

// A dose every morning, a 40 % water change every Sunday, a test on the
// first of every month: about 4,300 events.
std::vector<Event> tenYears() {
    std::vector<Event> events;
    const Stamp start = *StampOf({2016, 1, 1});
    const Stamp end = *StampOf({2016 + kYears, 1, 1});
    int64_t id = 0;
    for (Stamp day = start; day < end; day += kDay) {
        if (CivilOf(day).day == 1) {
            events.push_back({++id, "t", Kind::Measurement, day + 8 * kHour, "", 0, {{"NO3", 12}, {"PO4", 1}}});
        }
        events.push_back({++id, "t", Kind::Dose, day + 9 * kHour, "KNO3, KH2PO4", 0,
                          {{"NO3", 2.1}, {"PO4", 0.2}, {"K", 1.1}}});
        if (Weekday(day) == 6) {
            events.push_back({++id, "t", Kind::WaterChange, day + 18 * kHour, "", 40, {{"NO3", 2}}});
        }
    }
    return events;
}

const std::vector<Event>& history() {
    static const std::vector<Event> events = tenYears();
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
