// Cost of the catalogue per window rebuild and of the number formatters per figure.
#include <benchmark/benchmark.h>

#include "domain/errors.h"
#include "i18n/format.h"
#include "i18n/i18n.h"

namespace {

using namespace tidewell;

void BM_Load(benchmark::State& state) {
    i18n::Load("hr-HR");  // the one-time parse stays outside the loop
    // Each timed call loads a locale whose first parse is already done.
    for (auto _ : state) benchmark::DoNotOptimize(i18n::Load("hr-HR"));
}
BENCHMARK(BM_Load);

void BM_T(benchmark::State& state) {
    const auto cat = i18n::Load("en-GB");
    // A plain lookup of one key, with no parameters to fill in.
    for (auto _ : state) benchmark::DoNotOptimize(cat.T("nutr.rounded_effect"));
}
BENCHMARK(BM_T);

void BM_Tp(benchmark::State& state) {
    const auto cat = i18n::Load("en-GB");
    // Three parameters whose values are already formatted text, placed into the message by Tp.
    const i18n::Params params = {{"dose", "1.00"}, {"per", "40.0"}, {"liters", "100.0"}};
    for (auto _ : state) benchmark::DoNotOptimize(cat.Tp("mix.dose_for_tank", params));
}
BENCHMARK(BM_Tp);

void BM_ErrorText(benchmark::State& state) {
    const auto cat = i18n::Load("hr-HR");
    // An error with a code, a field name and mixed integer and decimal parameters, rendered
    // through the Croatian catalogue.
    domain::Error err = domain::NewError(domain::codes::UNREACHABLE_TARGET, "target");
    err.Params = {{"min", 2}, {"max", 0.05}};
    for (auto _ : state) benchmark::DoNotOptimize(cat.ErrorText(err));
}
BENCHMARK(BM_ErrorText);

void BM_FormatNumber(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(i18n::FormatNumber(v, 2, "hr-HR"));
        // The input changes a little each call, so no two calls format the same value.
        v += 0.001;
    }
}
BENCHMARK(BM_FormatNumber);

void BM_FormatAuto(benchmark::State& state) {
    double v = 0.0123;
    for (auto _ : state) {
        benchmark::DoNotOptimize(i18n::FormatAuto("en-GB", v));
        // A step of 1e-7 keeps the input different each call while it stays near 0.0123.
        v += 1e-7;
    }
}
BENCHMARK(BM_FormatAuto);

}  // namespace
