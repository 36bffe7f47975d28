// Cost of the CO2 table page as a user meets it, headless (Dear ImGui over
// the null back-end): a frame of the page showing the largest allowed table
// (10,000 cells) scrolled to its middle, beside a frame of an empty page in
// the same window; a frame while the table scrolls (every visible cell
// refilled); and the grid rebuild that follows a settings change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/ui/app_view.h"
#include "settings/store.h"
#include "toolkit/testing.h"
#include "ui/app.h"
#include "ui/tab_co2table.h"
#include "ui/tabs.h"

namespace {

using namespace tidewell;

// A page with nothing on it, as the floor of a frame of the window.
struct EmptyTab : ui::Tab {
    toolkit::WidgetPtr Build() override { return toolkit::NewVBox(); }
    std::string TitleKey() const override { return "tab.help"; }
};

// The App whose CO2 settings give the largest allowed table: 100 pH values
// (4 to 9.94 step 0.06) × 100 KH values (0.4 to 40 step 0.4).
struct window {
    std::unique_ptr<toolkit::Driver> driver = std::make_unique<toolkit::Driver>();
    std::unique_ptr<settings::MemStore> store;
    std::unique_ptr<ui::App> app;
    ui::CO2TableTab* tab = nullptr;
    int tablePage = -1;
    int emptyPage = -1;

    window() {
        toolkit::SetMetadata(ui::AppMetadata());
        auto s = settings::Defaults("en-GB");
        s.CO2.PH = {4, 9.94, 0.06};
        s.CO2.KH = {0.4, 40, 0.4};
        store = std::make_unique<settings::MemStore>(s);
        app = ui::NewApp(driver->App(), *store, "", false, s);
        app->AddPage(std::make_unique<EmptyTab>());
        emptyPage = static_cast<int>(app->Pages().size()) - 1;
        app->Rebuild();
        tablePage = app->PageIndex("tab.co2table");
        tab = &ui::testing::PageOf<ui::CO2TableTab>(*app);
    }
    void show(int page) {
        driver->SelectTab(*ui::testing::TabsOf(*app), page);
        driver->Frame(3);
    }
    void toMiddle() {
        tab->table->ScrollTo({50, 50});
        driver->Frame(3);
    }
    // Gradient and three colours in turn, so that every cell changes colour.
    void switchColours() {
        using settings::TableColors;
        auto& colors = app->Services().settings.Record().CO2.Colors;
        colors = colors == TableColors::Three ? TableColors::Gradient : TableColors::Three;
    }
};

void BM_FrameEmptyPage(benchmark::State& state) {
    window w;
    w.show(w.emptyPage);
    for (auto _ : state) w.driver->Frame();
}
BENCHMARK(BM_FrameEmptyPage)->Unit(benchmark::kMicrosecond);

// A frame when nothing changed (mouse move, caret): the visible cells are
// drawn again without being refilled.
void BM_FrameCO2Table10000CellsMiddle(benchmark::State& state) {
    window w;
    w.show(w.tablePage);
    w.toMiddle();
    if (w.tab->table->Offset().Y <= 0) state.SkipWithError("the table did not scroll");
    for (auto _ : state) w.driver->Frame();
    auto n = w.tab->table->Length();
    state.counters["cells"] = static_cast<double>((n.Rows - 1) * (n.Cols - 1));
}
BENCHMARK(BM_FrameCO2Table10000CellsMiddle)->Unit(benchmark::kMicrosecond);

// A frame while the user scrolls by a whole screen: every visible cell is
// taken from the pool and filled anew.
void BM_FrameCO2Table10000CellsScrolling(benchmark::State& state) {
    window w;
    w.show(w.tablePage);
    w.toMiddle();
    bool down = false;
    for (auto _ : state) {
        down = !down;
        w.tab->table->ScrollTo(down ? toolkit::TableCellID{70, 70} : toolkit::TableCellID{40, 40});
        w.driver->Frame();
    }
}
BENCHMARK(BM_FrameCO2Table10000CellsScrolling)->Unit(benchmark::kMicrosecond);

// The page's part of a settings change: the grid, the legend and the
// description built anew for a new colour mode.
void BM_CO2GridRebuild10000Cells(benchmark::State& state) {
    window w;
    w.show(w.tablePage);
    w.toMiddle();
    for (auto _ : state) {
        w.switchColours();
        w.tab->RebuildGrid();
    }
}
BENCHMARK(BM_CO2GridRebuild10000Cells)->Unit(benchmark::kMicrosecond);

// The whole settings change as the settings page makes it (save, every
// page's hook) and the frame that shows the recoloured table.
void BM_CO2SettingsChangeAndFrame10000Cells(benchmark::State& state) {
    window w;
    w.show(w.tablePage);
    w.toMiddle();
    for (auto _ : state) {
        w.switchColours();
        w.app->Services().settings.Changed();
        w.driver->Frame();
    }
}
BENCHMARK(BM_CO2SettingsChangeAndFrame10000Cells)->Unit(benchmark::kMicrosecond);

}  // namespace
