// Frame costs of the GUI toolkit with Dear ImGui and the null back-end:
// a page of 2,000 widgets built and drawn, the same page redrawn, and a
// 100 × 100 virtual table scrolled to its middle.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/testing.h"

namespace {

using namespace tidewell::toolkit;

// 200 cards of ten widgets each: a framed box with a title, a line of
// label, entry and unit, and a result label; 2,000 widgets in all.
WidgetPtr page2000() {
    std::vector<WidgetPtr> cards;
    for (int i = 0; i < 200; ++i) {
        auto frame = NewRectangle(RGBA{248, 250, 249, 255});
        frame->SetStrokeColor(RGBA{185, 198, 195, 255});
        frame->SetStrokeWidth(1);
        auto title = NewText("Salt " + std::to_string(i + 1), RGBA{31, 111, 82, 255});
        title->SetStyle({true, false});
        auto entry = NewEntry();
        entry->SetText(std::to_string(i % 50) + ",5");
        entry->SetMinWidth(90);
        auto line = NewHBox({NewLabel("Mass:"), entry, NewLabel("g")});
        auto result = NewLabel("Each mL adds: NO3 1.01 mg/L, K 0.638 mg/L");
        cards.push_back(NewStack({frame, NewPadded(NewVBox({title, line, result}))}));
    }
    return NewVScroll(NewVBox(std::move(cards)));
}

void BM_Page2000BuiltAndDrawn(benchmark::State& state) {
    Driver d({1220, 760});
    d.Win()->SetContent(page2000());
    d.Frame(3);
    for (auto _ : state) {
        d.Win()->SetContent(page2000());
        d.Frame(1);
    }
}
BENCHMARK(BM_Page2000BuiltAndDrawn)->Unit(benchmark::kMicrosecond);

void BM_Page2000Redrawn(benchmark::State& state) {
    Driver d({1220, 760});
    d.Win()->SetContent(page2000());
    d.Frame(3);
    for (auto _ : state) d.Frame(1);
}
BENCHMARK(BM_Page2000Redrawn)->Unit(benchmark::kMicrosecond);

// One label changes: every cached measurement is redone.
void BM_Page2000AfterAChange(benchmark::State& state) {
    Driver d({1220, 760});
    auto label = NewLabel("Row 1");
    d.Win()->SetContent(NewBorder(label, nullptr, nullptr, nullptr, {page2000()}));
    d.Frame(3);
    int n = 0;
    for (auto _ : state) {
        label->SetText("Row " + std::to_string(++n));
        d.Frame(1);
    }
}
BENCHMARK(BM_Page2000AfterAChange)->Unit(benchmark::kMicrosecond);

std::shared_ptr<Table> table100(int& updates) {
    auto t = NewTable([] { return TableSize{100, 100}; },
                      [] {
                          auto txt = NewText("000,0", RGBA{31, 43, 42, 255});
                          txt->SetAlignment(Align::Center);
                          return NewStack({NewRectangle(RGBA{248, 250, 249, 255}), txt});
                      },
                      [&updates](TableCellID id, const WidgetPtr& cell) {
                          ++updates;
                          auto& s = static_cast<Stack&>(*cell);
                          static_cast<Rectangle&>(*s.Objects()[0])
                              .SetFillColor(RGBA{static_cast<std::uint8_t>(id.Row * 2), 200,
                                                 static_cast<std::uint8_t>(id.Col * 2), 255});
                          static_cast<CanvasText&>(*s.Objects()[1]).SetText(std::to_string(id.Row * 100 + id.Col));
                      });
    t->SetColumnWidth(0, 90);
    return t;
}

// Steady frame of the table at its middle.
void BM_Table100x100Middle(benchmark::State& state) {
    int updates = 0;
    auto t = table100(updates);
    Driver d({1220, 760});
    d.Win()->SetContent(t);
    t->SetOffset({2500, 1400});
    d.Frame(3);
    for (auto _ : state) d.Frame(1);
    state.counters["cells_filled"] = updates;
}
BENCHMARK(BM_Table100x100Middle)->Unit(benchmark::kMicrosecond);

// The frame right after a jump to the middle: every visible cell is filled
// again (two middle positions taken in turn).
void BM_Table100x100JumpToMiddle(benchmark::State& state) {
    int updates = 0;
    auto t = table100(updates);
    Driver d({1220, 760});
    d.Win()->SetContent(t);
    d.Frame(3);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        t->SetOffset(flip ? Position{2500, 1400} : Position{1000, 500});
        d.Frame(2);  // ImGui applies a scroll request on the frame after it
    }
    state.counters["cells_filled_per_jump"] =
        benchmark::Counter(updates, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Table100x100JumpToMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace
