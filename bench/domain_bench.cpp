// Speed of the calculation core: decimal input, a full dry dose and the largest
// CO2 table.
#include <benchmark/benchmark.h>

#include "domain/catalog.h"
#include "domain/co2.h"
#include "domain/dose.h"
#include "domain/parse.h"

namespace {

using namespace tidewell::domain;

void BM_ParseDecimal(benchmark::State& state) {
    const std::string_view text = " 12,75 ";
    for (auto _ : state) {
        auto r = ParseDecimal(text);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ParseDecimal);

// Every compound of the catalogue once: 15 ingredients.
void BM_DryDose15(benchmark::State& state) {
    std::vector<Ingredient> mix;
    for (const auto& c : Compounds()) mix.push_back({c.ID, 2.5, 0.98});
    for (auto _ : state) {
        auto r = DryDose(mix, 120);
        benchmark::DoNotOptimize(r);
    }
    state.counters["ingredients"] = static_cast<double>(mix.size());
}
BENCHMARK(BM_DryDose15);

// 100 pH values × 100 KH values: the largest table allowed.
void BM_BuildCO2Grid10000(benchmark::State& state) {
    const Range ph{4, 9.94, 0.06};
    const Range kh{0.4, 40, 0.4};
    size_t cells = 0;
    for (auto _ : state) {
        auto r = BuildCO2Grid(ph, kh);
        cells = r.grid.PH.size() * r.grid.KH.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_BuildCO2Grid10000);

}  // namespace
