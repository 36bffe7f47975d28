// Cost of the nutrient calculator page as a user meets it: one keystroke in a
// mass entry of a page with fifteen salt rows and the backward dose on
// (model, result cards and tables rebuilt), and one frame of that page drawn
// with Dear ImGui over the null back-end.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "domain/catalog.h"
#include "page_session.h"
#include "ui/tab_nutrients.h"

namespace {

using namespace tidewell;
using toolkit::Driver;

// The App on the nutrient page: one row per catalogue compound (15) with
// typed masses and purities, a solution and the backward dose by target.
struct page : bench::PageSession {
    ui::NutrientsTab* tab = nullptr;
    std::shared_ptr<toolkit::Entry> mass;  // of the last row

    explicit page(bool solution) : PageSession(settings::Defaults("en-GB"), "tab.nutrients") {
        tab = &Tab<ui::NutrientsTab>();
        tab->m.Rows.clear();
        int i = 0;
        for (const auto& c : domain::Compounds()) {
            tab->m.Rows.push_back({c.ID, std::to_string(1 + i) + ",5", i % 2 ? "99,5" : ""});
            ++i;
        }
        tab->m.Solution = solution;
        tab->m.Reverse = {true, "NO3", true, "5", "15", ""};
        Show();
        auto entries = Driver::FindAll<toolkit::Entry>(tab->root);
        mass = entries.at(2 * (tab->m.Rows.size() - 1));
    }

    void keystroke(std::int64_t n) { Keystroke(*mass, n); }
};

void BM_NutrientsKeystroke15RowsBackward(benchmark::State& state) {
    page p(state.range(0) != 0);
    std::int64_t n = 0;
    for (auto _ : state) p.keystroke(n++);
    if (!p.tab->view.Rev) state.SkipWithError("no backward result");
    state.counters["rows"] = static_cast<double>(p.tab->m.Rows.size());
}
BENCHMARK(BM_NutrientsKeystroke15RowsBackward)->Arg(1)->Arg(0)->ArgName("solution")->Unit(benchmark::kMicrosecond);

// A frame of the page when nothing changed (hover, caret).
void BM_NutrientsFrame15RowsBackward(benchmark::State& state) {
    page p(true);
    for (auto _ : state) p.driver->Frame();
}
BENCHMARK(BM_NutrientsFrame15RowsBackward)->Unit(benchmark::kMicrosecond);

// A keystroke and the frame that shows it: the page measured and laid out anew.
void BM_NutrientsKeystrokeAndFrame15RowsBackward(benchmark::State& state) {
    page p(true);
    std::int64_t n = 0;
    for (auto _ : state) {
        p.keystroke(n++);
        p.driver->Frame();
    }
}
BENCHMARK(BM_NutrientsKeystrokeAndFrame15RowsBackward)->Unit(benchmark::kMicrosecond);

}  // namespace
