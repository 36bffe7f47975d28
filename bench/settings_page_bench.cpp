// Switching the language from the settings page as a user does (the select,
// then the rebuild of every page that runs after the event), headless, with
// a settings record that holds several tanks and mixes; alone and with the
// frame drawn after it (target: under 20 ms CPU), and one accepted keystroke
// in a number row (saved and announced to every page).
#include <benchmark/benchmark.h>

#include "page_session.h"

namespace {

using namespace tidewell;
using toolkit::Driver;

settings::Settings busySettings() {
    auto s = settings::Defaults("en-GB");
    for (int i = 0; i < 7; ++i) s.Tanks.push_back({"t" + std::to_string(i), "Tank " + std::to_string(i), 50.0 + i});
    for (int i = 0; i < 5; ++i)
        s.Mixes.push_back({"Mix " + std::to_string(i), true, "500", {{"KNO3", "33", "100"}, {"KH2PO4", "3", "99"}}});
    return s;
}

struct SettingsSession : bench::PageSession {
    SettingsSession() : PageSession(busySettings(), "tab.settings") { Show(); }

    toolkit::WidgetPtr page() { return ui::testing::PageContent(*app, at); }
    // Chooses the other language in the page's language select (the one
    // before the theme select) and runs the rebuild that follows the event.
    void switchLanguage(bool croatian) {
        auto selects = Driver::FindAll<toolkit::Select>(page());
        driver->Choose(*selects.at(selects.size() - 2),
                       app->Services().language.Cat().T(croatian ? "locale.hr-HR" : "locale.en-GB"));
        driver->DrainTasks();
    }
    bool switched(bool croatian) const {
        return app->Services().language.Cat().Lang() == (croatian ? "hr-HR" : "en-GB");
    }
};

void BM_LanguageFromSettingsPage(benchmark::State& state) {
    SettingsSession s;
    bool croatian = false;
    for (auto _ : state) {
        croatian = !croatian;
        s.switchLanguage(croatian);
        if (!s.switched(croatian)) state.SkipWithError("the language did not change");
    }
    if (ui::testing::TabsOf(*s.app)->SelectedIndex() != s.at) state.SkipWithError("the settings page was not kept");
}
BENCHMARK(BM_LanguageFromSettingsPage)->Unit(benchmark::kMillisecond);

void BM_LanguageFromSettingsPageAndFrame(benchmark::State& state) {
    SettingsSession s;
    bool croatian = false;
    for (auto _ : state) {
        croatian = !croatian;
        s.switchLanguage(croatian);
        s.driver->Frame();
        if (!s.switched(croatian)) state.SkipWithError("the language did not change");
    }
}
BENCHMARK(BM_LanguageFromSettingsPageAndFrame)->Unit(benchmark::kMillisecond);

// One keystroke in the volume step ("0.1" and "0.15" in turn, each a valid
// step that is saved and announced to every page), then the frame.
void BM_StepKeystrokeAndFrame(benchmark::State& state) {
    SettingsSession s;
    auto& step = *Driver::FindAll<toolkit::Entry>(s.page()).at(2);
    std::int64_t n = 0;
    for (auto _ : state) {
        s.Keystroke(step, n++);
        s.driver->Frame();
    }
}
BENCHMARK(BM_StepKeystrokeAndFrame)->Unit(benchmark::kMillisecond);

}  // namespace
