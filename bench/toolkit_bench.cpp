// Frame costs of the GUI toolkit with Dear ImGui and the null back-end:
// a page of 2,000 widgets built and drawn, the same page redrawn, a
// 100 × 100 virtual table scrolled to its middle, a select of 80,000 options
// (a settings file with 80,000 tanks) and entries holding very long texts.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/null_backend.h"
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

std::vector<std::string> tankNames(int n) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) names.push_back("Tank " + std::to_string(i + 1) + " - " + std::to_string(40 + i % 500) + ",0 L");
    return names;
}

// A frame after something on the page changed (every layout is redone) with
// a select of 80,000 options on it: the options were measured once, when
// they were set, not at this layout.
void BM_Select80000OptionsPageAfterAChange(benchmark::State& state) {
    Driver d({1220, 760});
    auto label = NewLabel("Row 1");
    auto select = NewSelect(tankNames(80000), {});
    select->SetSelectedIndexSilently(0);
    d.Win()->SetContent(NewVBox({label, NewHBox({NewLabel("Aquarium:"), select})}));
    d.Frame(3);
    int n = 0;
    for (auto _ : state) {
        label->SetText("Row " + std::to_string(++n));
        d.Frame(1);
    }
}
BENCHMARK(BM_Select80000OptionsPageAfterAChange)->Unit(benchmark::kMicrosecond);

// A frame with the select's list of 80,000 options open: only the options
// in view are laid out.
void BM_Select80000OptionsListOpen(benchmark::State& state) {
    Driver d({1220, 760});
    auto select = NewSelect(tankNames(80000), {});
    d.Win()->SetContent(NewVBox({select}));
    d.Frame(2);
    int closed = detail::RenderFrameWithStats(d.App()).vertices;
    d.Click(select);
    d.Frame(2);
    int open = detail::RenderFrameWithStats(d.App()).vertices;
    if (open < closed + 500) state.SkipWithError("the list did not open");
    for (auto _ : state) d.Frame(1);
    state.counters["vertices_open"] = open;
}
BENCHMARK(BM_Select80000OptionsListOpen)->Unit(benchmark::kMicrosecond);

// Setting the 80,000 options (the one time they are measured), and drawing.
void BM_Select80000OptionsReplaced(benchmark::State& state) {
    Driver d({1220, 760});
    auto select = NewSelect({}, {});
    d.Win()->SetContent(NewVBox({select}));
    d.Frame(2);
    auto names = tankNames(80000);
    for (auto _ : state) {
        select->SetOptions(names);
        d.Frame(1);
    }
}
BENCHMARK(BM_Select80000OptionsReplaced)->Unit(benchmark::kMillisecond);

// One key typed into an entry being edited that holds `range(0)` bytes (a
// long pasted text): the key's frames and the change handler.
void BM_KeyInALongPlainEntry(benchmark::State& state) {
    Driver d({1220, 760});
    auto entry = NewEntry();
    entry->SetText(std::string(static_cast<std::size_t>(state.range(0)), 'a'));
    int changes = 0;
    entry->OnChanged = [&](const std::string&) { ++changes; };
    d.Win()->SetContent(NewVBox({entry}));
    d.Frame(2);
    d.Click(entry);
    d.SendKey(Key::End);
    for (auto _ : state) d.SendText("b");
    state.counters["changes"] = changes;
}
BENCHMARK(BM_KeyInALongPlainEntry)->Arg(1000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Ctrl+V of a megabyte into a number entry (limited to 400 bytes): the paste
// is refused whole and costs a frame or two.
void BM_MegabytePastedIntoANumberEntry(benchmark::State& state) {
    Driver d({1220, 760});
    auto entry = NewEntry();
    entry->SetMaxLength(400);
    d.Win()->SetContent(NewVBox({entry}));
    d.Frame(2);
    d.Click(entry);
    d.App().SetClipboard(std::string(1 << 20, '7'));
    for (auto _ : state) d.SendShortcut('V');
    if (!entry->Text().empty()) state.SkipWithError("the paste went in");
}
BENCHMARK(BM_MegabytePastedIntoANumberEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
