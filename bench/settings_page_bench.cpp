// Switching the language from the settings page as a user does (the select,
// then the rebuild of every page that runs after the event), headless, with
// a settings record that holds several tanks and mixes; alone and with the
// frame drawn after it (target: under 20 ms CPU), and one accepted keystroke
// in a number row (saved and announced to every page).
#include <benchmark/benchmark.h>

#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/testing.h"
#include "ui/app.h"
#include "ui/tab_settings.h"
#include "ui/tabs.h"

namespace {

using namespace tidewell;
using toolkit::Driver;

struct Fixture {
    Fixture() {
        toolkit::SetMetadata(ui::AppMetadata());
        auto s = settings::Defaults("en-GB");
        for (int i = 0; i < 7; ++i) s.Tanks.push_back({"t" + std::to_string(i), "Tank " + std::to_string(i), 50.0 + i});
        for (int i = 0; i < 5; ++i)
            s.Mixes.push_back({"Mix " + std::to_string(i), true, "500", {{"KNO3", "33", "100"}, {"KH2PO4", "3", "99"}}});
        store = std::make_unique<settings::MemStore>(s);
        app = ui::newApp(driver.App(), *store, "", false, store->Load().settings);
        app->Rebuild();
        page = ui::tabIndex(app->tabList, "tab.settings");
        driver.SelectTab(*app->tabs, page);
        driver.Frame(2);
    }
    toolkit::WidgetPtr Page() { return app->tabs->Items().at(static_cast<std::size_t>(page)).Content; }
    // The language select: the one after the "Language" label of either catalogue.
    std::shared_ptr<toolkit::Select> language() {
        auto selects = Driver::FindAll<toolkit::Select>(Page());
        return selects.at(selects.size() - 2);
    }
    void switchLanguage(bool croatian) {
        driver.Choose(*language(), app->Cat().T(croatian ? "locale.hr-HR" : "locale.en-GB"));
        driver.DrainTasks();
    }
    bool switched(bool croatian) const { return app->Cat().Lang() == (croatian ? "hr-HR" : "en-GB"); }

    Driver driver;
    std::unique_ptr<settings::MemStore> store;
    std::unique_ptr<ui::App> app;
    int page = -1;
};

void BM_LanguageFromSettingsPage(benchmark::State& state) {
    Fixture f;
    bool croatian = false;
    for (auto _ : state) {
        croatian = !croatian;
        f.switchLanguage(croatian);
        if (!f.switched(croatian)) state.SkipWithError("the language did not change");
    }
    if (f.app->tabs->SelectedIndex() != f.page) state.SkipWithError("the settings page was not kept");
}
BENCHMARK(BM_LanguageFromSettingsPage)->Unit(benchmark::kMillisecond);

void BM_LanguageFromSettingsPageAndFrame(benchmark::State& state) {
    Fixture f;
    bool croatian = false;
    for (auto _ : state) {
        croatian = !croatian;
        f.switchLanguage(croatian);
        f.driver.Frame();
        if (!f.switched(croatian)) state.SkipWithError("the language did not change");
    }
}
BENCHMARK(BM_LanguageFromSettingsPageAndFrame)->Unit(benchmark::kMillisecond);

// One accepted keystroke in the volume step: saved (in memory) and every
// settings hook run, then the frame.
void BM_StepKeystrokeAndFrame(benchmark::State& state) {
    Fixture f;
    auto entries = Driver::FindAll<toolkit::Entry>(f.Page());
    auto& step = *entries.at(2);
    bool coarse = false;
    for (auto _ : state) {
        coarse = !coarse;
        step.SetText(coarse ? "1" : "0.1");
        f.driver.Frame();
    }
}
BENCHMARK(BM_StepKeystrokeAndFrame)->Unit(benchmark::kMillisecond);

}  // namespace
