// Cost of the water page and the remineralisation page as a user meets them:
// one keystroke in an entry (the half it belongs to computed and redrawn),
// and that keystroke with the frame that shows it, drawn with Dear ImGui over
// the null back-end.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../tests/ui/app_view.h"
#include "settings/store.h"
#include "toolkit/testing.h"
#include "ui/app.h"
#include "ui/tab_remin.h"
#include "ui/tab_water.h"
#include "ui/tabs.h"

namespace {

using namespace tidewell;
using toolkit::Driver;

// The App on one page with every entry of the page filled, so that each
// computation draws a full result.
struct page {
    settings::MemStore store{settings::Defaults("en-GB")};
    std::unique_ptr<Driver> driver = std::make_unique<Driver>();
    std::unique_ptr<ui::App> app;
    toolkit::WidgetPtr content;

    page(const char* titleKey, const std::vector<const char*>& texts) {
        app = ui::NewApp(driver->App(), store, "", false, settings::Defaults("en-GB"));
        app->Rebuild();
        int at = app->PageIndex(titleKey);
        driver->SelectTab(*ui::testing::TabsOf(*app), at);
        content = ui::testing::PageContent(*app, at);
        auto entries = Driver::FindAll<toolkit::Entry>(content);
        for (std::size_t i = 0; i < entries.size() && i < texts.size(); ++i) driver->Retype(*entries[i], texts[i]);
        driver->Frame(3);
    }

    template <typename T>
    T& tab() {
        return ui::testing::PageOf<T>(*app);
    }

    toolkit::Entry& entry(std::size_t i) { return *Driver::FindAll<toolkit::Entry>(content).at(i); }

    // Types a digit, or takes it back, so that the text stays short.
    void keystroke(toolkit::Entry& e, std::int64_t n) {
        if (n % 2 == 0)
            driver->Type(e, "5");
        else
            driver->Backspace(e);
    }
};

page waterPage() {
    return page("tab.water", {"30", "25", "0", "1,2", "0,1", "15", "2", "8", "3", "5", "2", "14", "0", "6", "60"});
}
page reminPage() { return page("tab.remin", {"10", "2", "30", "1", "8"}); }

// Entry 9 is the tank's KH: the water-change grid. Entry 11 is source A of
// the mix: the ratio card with its litres.
void BM_WaterKeystroke(benchmark::State& state) {
    page p = waterPage();
    auto& e = p.entry(static_cast<std::size_t>(state.range(0)));
    std::int64_t n = 0;
    for (auto _ : state) p.keystroke(e, n++);
    auto& tab = p.tab<ui::WaterTab>();
    if (tab.changeView.Err || tab.mixView.Err || !tab.changeView.After[4].OK) state.SkipWithError("no full result");
}
BENCHMARK(BM_WaterKeystroke)->Arg(9)->Arg(11)->ArgName("entry")->Unit(benchmark::kMicrosecond);

void BM_WaterKeystrokeAndFrame(benchmark::State& state) {
    page p = waterPage();
    auto& e = p.entry(static_cast<std::size_t>(state.range(0)));
    std::int64_t n = 0;
    for (auto _ : state) {
        p.keystroke(e, n++);
        p.driver->Frame();
    }
}
BENCHMARK(BM_WaterKeystrokeAndFrame)->Arg(9)->Arg(11)->ArgName("entry")->Unit(benchmark::kMicrosecond);

// Entry 2 is the calcium target: both salts, final values, hardness and ratio.
void BM_ReminKeystroke(benchmark::State& state) {
    page p = reminPage();
    auto& e = p.entry(2);
    std::int64_t n = 0;
    for (auto _ : state) p.keystroke(e, n++);
    auto& tab = p.tab<ui::ReminTab>();
    if (tab.view.Err || !tab.view.MgG.OK || !tab.view.RatioCaMg.OK) state.SkipWithError("no full result");
}
BENCHMARK(BM_ReminKeystroke)->Unit(benchmark::kMicrosecond);

void BM_ReminKeystrokeAndFrame(benchmark::State& state) {
    page p = reminPage();
    auto& e = p.entry(2);
    std::int64_t n = 0;
    for (auto _ : state) {
        p.keystroke(e, n++);
        p.driver->Frame();
    }
}
BENCHMARK(BM_ReminKeystrokeAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
