// Cost of one computation of each view model, as a page runs it on every edit.
#include <benchmark/benchmark.h>

#include "domain/catalog.h"
#include "settings/settings.h"
#include "vm/co2.h"
#include "vm/liquid.h"
#include "vm/nutrients.h"
#include "vm/remin.h"
#include "vm/tank.h"
#include "vm/water.h"

namespace {

using namespace tidewell;

const settings::Settings& defaults() {
    // Built on the first call and shared by every benchmark, so building the defaults is never
    // part of a timed loop.
    static const settings::Settings s = settings::Defaults("en-GB");
    return s;
}

// One row per catalogue compound (15), with typed masses and purities.
vm::NutrientsVM fifteenRows(bool solution) {
    vm::NutrientsVM m = vm::NewNutrientsVM(defaults());
    // Drops the rows the model starts with, so exactly one row per catalogue compound follows.
    m.Rows.clear();
    int i = 0;
    for (const auto& c : domain::Compounds()) {
        // Masses run "1,5", "2,5" and so on. Odd positions get purity "99,5" and even ones leave
        // it empty: i=0 gives ("1,5", ""), and i=1 gives ("2,5", "99,5").
        m.Rows.push_back(vm::Row{c.ID, std::to_string(1 + i) + ",5", i % 2 ? "99,5" : ""});
        ++i;
    }
    m.Solution = solution;
    m.FinalMLText = "500";
    // Sets the backward input shared by both fifteen-row benchmarks. Only Solution differs between
    // them.
    m.Reverse = vm::ReverseIn{true, "NO3", true, "5", "15", ""};
    return m;
}

void BM_NutrientsSolution15RowsBackward(benchmark::State& state) {
    vm::NutrientsVM m = fifteenRows(true);
    // The model and arguments are the same on every pass, so each iteration repeats one identical
    // computation.
    for (auto _ : state) benchmark::DoNotOptimize(m.Compute(40, defaults()));
    // Reports the row count, 15 when the catalogue has fifteen compounds, beside the timing.
    state.counters["rows"] = static_cast<double>(m.Rows.size());
}
BENCHMARK(BM_NutrientsSolution15RowsBackward);

void BM_NutrientsDry15RowsBackward(benchmark::State& state) {
    vm::NutrientsVM m = fifteenRows(false);
    for (auto _ : state) benchmark::DoNotOptimize(m.Compute(40, defaults()));
}
BENCHMARK(BM_NutrientsDry15RowsBackward);

void BM_NutrientsDrySingleBackward(benchmark::State& state) {
    // Keeps the rows NewNutrientsVM starts with, unlike fifteenRows.
    vm::NutrientsVM m = vm::NewNutrientsVM(defaults());
    m.Solution = false;
    // This backward input leaves the fields that fifteenRows fills as empty texts and sets only
    // the last one, "10".
    m.Reverse = vm::ReverseIn{true, "NO3", false, "", "", "10"};
    for (auto _ : state) benchmark::DoNotOptimize(m.Compute(100, defaults()));
}
BENCHMARK(BM_NutrientsDrySingleBackward);

void BM_TankLiters(benchmark::State& state) {
    vm::TankVM t = vm::NewTankVM(vm::GallonUnit(settings::GallonKind::US));
    // A comma-decimal text parsed under the US gallon unit. Only Liters is timed, not the parsing.
    t.SetGallons("26,4");
    for (auto _ : state) benchmark::DoNotOptimize(t.Liters());
}
BENCHMARK(BM_TankLiters);

void BM_Liquid(benchmark::State& state) {
    vm::LiquidVM m = vm::NewLiquidVM();
    m.Basis = "percent_ww";
    m.DensityText = "1,2";
    m.NNO3 = "1,5";
    m.NTotal = "2";
    m.P2O5 = "0,5";
    m.K2O = "3";
    m.Mg = "0,8";
    m.Fe = "0,1";
    m.DoseText = "5";
    for (auto _ : state) benchmark::DoNotOptimize(m.Compute(100));
}
BENCHMARK(BM_Liquid);

void BM_Water(benchmark::State& state) {
    vm::WaterVM m;
    m.PercentText = "30";
    m.Now = {"20", "1,2", "10", "8", "5"};
    m.New = {"0", "0", "2", "6", "4"};
    for (auto _ : state) benchmark::DoNotOptimize(m.Compute());
}
BENCHMARK(BM_Water);

void BM_Mix(benchmark::State& state) {
    // Aggregate initialisation: the five texts fill MixVM's members in declaration order.
    vm::MixVM m{"GH", "12", "0,5", "6", "40"};
    for (auto _ : state) benchmark::DoNotOptimize(m.Compute());
}
BENCHMARK(BM_Mix);

void BM_Remin(benchmark::State& state) {
    vm::ReminVM m = vm::NewReminVM();
    m.CaNow = "2";
    m.CaTarget = "20";
    m.MgNow = "1";
    m.MgTarget = "5";
    for (auto _ : state) benchmark::DoNotOptimize(m.Compute());
}
BENCHMARK(BM_Remin);

void BM_CO2AllGroups(benchmark::State& state) {
    vm::CO2VM m = vm::NewCO2VM();
    m.PHText = "6,8";
    // KH entered with the "mgl" unit instead of being left to the default.
    m.KH = vm::KHField{"mgl", "71,4"};
    m.PHPlus = "0,1";
    m.KHPlus = "0,5";
    m.TargetCO2 = "30";
    // Only the raw text of the target KH field is set.
    m.TargetKH.Raw = "4";
    for (auto _ : state) benchmark::DoNotOptimize(m.Compute());
}
BENCHMARK(BM_CO2AllGroups);

}  // namespace
