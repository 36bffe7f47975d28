// The cost of rebuilding the whole window (a language change: new catalogue,
// theme, tabs, every page, header), headless, and of the first frame drawn
// after it (target for the rebuild: under 20 ms).
#include <benchmark/benchmark.h>

#include "../tests/ui/app_view.h"
#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/testing.h"
#include "ui/app.h"

namespace {

using namespace tidewell;

// Builds the App as start-up would: metadata set first, a store filled with en-GB defaults, the
// App made from the settings the store loads, and one Rebuild so the window is whole before any
// timing. driver is declared first, so it is constructed before the App that uses it and destroyed
// after it.
struct Fixture {
    Fixture() {
        toolkit::SetMetadata(ui::AppMetadata());
        store = std::make_unique<settings::MemStore>(settings::Defaults("en-GB"));
        app = ui::NewApp(driver.App(), *store, "", false, store->Load().settings);
        app->Rebuild();
    }
    toolkit::Driver driver;
    std::unique_ptr<settings::MemStore> store;
    std::unique_ptr<ui::App> app;
};

void BM_LanguageChangeRebuild(benchmark::State& state) {
    Fixture f;
    bool croatian = false;
    for (auto _ : state) {
        // Alternating languages means every Set asks for one other than the current one, starting
        // from the fixture's en-GB.
        croatian = !croatian;
        f.app->Services().language.Set(croatian ? "hr-HR" : "en-GB");
        // Reads the tabs the rebuild produced, so the rebuilt window is used after each change.
        benchmark::DoNotOptimize(ui::testing::TabsOf(*f.app).get());
    }
}
BENCHMARK(BM_LanguageChangeRebuild)->Unit(benchmark::kMillisecond);

void BM_LanguageChangeRebuildAndFrame(benchmark::State& state) {
    Fixture f;
    // Two untimed frames first, so the loop times the frame after a rebuild, not the window's
    // first drawing.
    f.driver.Frame(2);
    bool croatian = false;
    for (auto _ : state) {
        croatian = !croatian;
        f.app->Services().language.Set(croatian ? "hr-HR" : "en-GB");
        f.driver.Frame();
    }
}
BENCHMARK(BM_LanguageChangeRebuildAndFrame)->Unit(benchmark::kMillisecond);

void BM_ThemeChangeRebuild(benchmark::State& state) {
    Fixture f;
    bool night = false;
    for (auto _ : state) {
        // Alternates the mode, so consecutive calls ask for different themes.
        night = !night;
        f.app->Services().look.SetMode(night ? settings::ThemeMode::Night : settings::ThemeMode::Day);
    }
}
BENCHMARK(BM_ThemeChangeRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
