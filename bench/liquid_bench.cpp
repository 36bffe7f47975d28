// Cost of the liquid fertiliser page as a user meets it: one keystroke in a
// declaration entry of a fully declared label (model, result card, total-N
// line and recommended values rebuilt), one frame of that page drawn with
// Dear ImGui over the null back-end, and the two together.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "page_session.h"
#include "ui/tab_liquid.h"

namespace {

using namespace tidewell;
using toolkit::Driver;

// The App on the liquid page with every declaration filled, a density, a
// 5 mL dose and ten saved products; `partial` leaves iron undeclared.
struct page : bench::PageSession {
    ui::LiquidTab* tab = nullptr;
    std::shared_ptr<toolkit::Entry> entry;  // the magnesium entry

    static settings::Settings withProducts() {
        auto s = settings::Defaults("en-GB");
        for (int i = 0; i < 10; ++i) {
            settings::LiquidProduct p;
            p.Name = "Product " + std::to_string(i);
            p.Basis = "percent_wv";
            p.NNO3 = 1 + i;
            s.LiquidProducts.push_back(p);
        }
        return s;
    }

    explicit page(bool partial) : PageSession(withProducts(), "tab.liquid") {
        tab = &Tab<ui::LiquidTab>();
        auto& m = tab->m;
        m.Basis = "percent_ww";
        m.DensityText = "1,15";
        m.NNO3 = "1,2";
        m.NTotal = "1,5";
        m.P2O5 = "0,3";
        m.K2O = "3,5";
        m.Mg = "0,5";
        m.Fe = partial ? "" : "0,08";
        m.DoseText = "5";
        Show();
        bool seen = false;
        for (const auto& w : Driver::All(tab->root)) {
            if (auto l = std::dynamic_pointer_cast<toolkit::Label>(w); l && l->Text() == "Magnesium (Mg)") seen = true;
            if (auto e = std::dynamic_pointer_cast<toolkit::Entry>(w); e && seen) {
                entry = e;
                break;
            }
        }
    }

    void keystroke(std::int64_t n) { Keystroke(*entry, n); }
};

void BM_LiquidKeystroke(benchmark::State& state) {
    page p(state.range(0) != 0);
    if (!p.entry) {
        state.SkipWithError("no magnesium entry");
        return;
    }
    std::int64_t n = 0;
    for (auto _ : state) p.keystroke(n++);
    if (p.tab->view.Err) state.SkipWithError("the label did not compute");
}
BENCHMARK(BM_LiquidKeystroke)->Arg(0)->Arg(1)->ArgName("partial")->Unit(benchmark::kMicrosecond);

// A frame of the page when nothing changed (hover, caret).
void BM_LiquidFrame(benchmark::State& state) {
    page p(true);
    for (auto _ : state) p.driver->Frame();
}
BENCHMARK(BM_LiquidFrame)->Unit(benchmark::kMicrosecond);

// A keystroke and the frame that shows it: the page measured and laid out anew.
void BM_LiquidKeystrokeAndFrame(benchmark::State& state) {
    page p(true);
    if (!p.entry) {
        state.SkipWithError("no magnesium entry");
        return;
    }
    std::int64_t n = 0;
    for (auto _ : state) {
        p.keystroke(n++);
        p.driver->Frame();
    }
}
BENCHMARK(BM_LiquidKeystrokeAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
