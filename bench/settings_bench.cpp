// Cost of the settings file: writing and reading the text of a well-filled
// record, and a whole save (with its flush to disk) and load.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "settings/codec.h"
#include "settings/store.h"

namespace {

using namespace tidewell::settings;

// A user with many tanks, products and mixes: well beyond a typical file.
Settings bigRecord() {
    // Starts from the "hr-HR" defaults, so the encoded record differs in locale from the "en-GB"
    // record that BM_Decode decodes over.
    Settings s = Defaults("hr-HR");
    for (int i = 0; i < 20; ++i) s.Tanks.push_back({"t" + std::to_string(i), "Akvarij " + std::to_string(i), 60.5 + i});
    for (int i = 0; i < 30; ++i) {
        s.LiquidProducts.push_back({"Product " + std::to_string(i), "mg_ml", std::nullopt, 1.25, std::nullopt, 0.3,
                                    2.0, std::nullopt, 0.08});
    }
    for (int i = 0; i < 30; ++i) {
        // Each mix holds three rows whose texts mix a comma decimal, a point decimal and empty
        // fields.
        s.Mixes.push_back({"Mix " + std::to_string(i), true, "500",
                           {{"KNO3", "12,5", ""}, {"KH2PO4", "1.2", "99"}, {"MgSO4_7H2O", "20", ""}}});
    }
    // A whole-seconds time plus 123,456,789 ns, so the stored stamp also has a sub-second part.
    s.LastUpdateCheck = Time{std::chrono::seconds(1'800'000'000)} + std::chrono::nanoseconds(123'456'789);
    s.SkippedVersion = "2.1.0";
    return s;
}

void BM_Encode(benchmark::State& state) {
    const Settings s = bigRecord();
    for (auto _ : state) benchmark::DoNotOptimize(Encode(s));
    // Bytes per pass come from one more Encode after the loop, which is taken as always returning
    // a value.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Encode(s)->size()));
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed.
    const std::string text = *Encode(bigRecord());
    for (auto _ : state) {
        // A fresh default record each pass, so every DecodeOver starts from the same state.
        Settings s = Defaults("en-GB");
        benchmark::DoNotOptimize(DecodeOver(text, s));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Decode);

void BM_SaveAndLoad(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tidewell-bench-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, which is why the template lives in a writable
    // string.
    const std::filesystem::path dir = ::mkdtemp(tmpl.data());
    const Settings s = bigRecord();
    JSONStore store((dir / "settings.json").string(), "en-GB");
    // Each pass saves and then loads the same file, so every load reads the text just written.
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Save(s));
        benchmark::DoNotOptimize(store.Load());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace
