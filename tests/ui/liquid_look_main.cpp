// Opens the program's real window (GLFW + OpenGL) on the liquid fertiliser
// page and saves what a user sees as PNG files in the build tree: English by
// day with a loaded product and a partial result, scrolled to the results
// too, and Croatian by night with an error and the delete question. Fails
// when the window cannot open or a picture is blank.
#include <string>

#include "settings/settings.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "ui/tab_liquid.h"
#include "ui/tabs.h"
#include "window_shot.h"

using namespace tidewell;
using toolkit::Driver;

int main(int argc, char** argv) {
    std::string dir = ui::testing::ShotDir(argc, argv);
    auto s = ui::testing::EnglishDay();
    s.Tanks = {{"t-1", "Living room", 120}};
    settings::LiquidProduct grow;
    grow.Name = "Green Grow NPK";
    grow.Basis = "percent_wv";
    grow.NNO3 = 1.2;
    grow.NTotal = 1.5;
    grow.K2O = 3.5;
    grow.Fe = 0.08;
    s.LiquidProducts = {grow};
    auto window = ui::testing::OpenRealWindow(s);
    if (!window) return 1;
    auto& fa = window->fa;
    auto& app = window->app;

    const int page = app->PageIndex("tab.liquid");
    auto& tab = ui::testing::PageOf<ui::LiquidTab>(*app);
    ui::testing::TabsOf(*app)->SelectIndex(page);
    auto content = [&] { return ui::testing::PageContent(*app, page); };

    // English by day: a saved tank, the saved product and a 5 mL dose;
    // phosphorus and magnesium are not on the label.
    Driver::Find<toolkit::Select>(ui::testing::TopOf(*app))->SetSelected("Living room");
    Driver::Find<toolkit::Select>(content())->SetSelected("Green Grow NPK");
    ui::testing::EntryAfter(content(), "Dose into the selected aquarium:")->SetText("5");
    bool ok = ui::testing::SaveWindow(*fa, dir + "/liquid-en-day.png");
    ui::testing::ScrollToEnd(tab.root);
    ok = ui::testing::SaveWindow(*fa, dir + "/liquid-en-day-results.png") && ok;
    // Stated by weight without its density: the error under the density
    // entry, Record dose unavailable; a typed iron value with its thousands
    // hint wrapped under the entry.
    if (auto sc = std::dynamic_pointer_cast<toolkit::Scroll>(tab.root)) sc->SetOffset({0, 0});
    Driver::FindAll<toolkit::Select>(content()).at(1)->SetSelected("% w/w (g per 100 g)");
    ui::testing::EntryAfter(content(), "Iron (Fe)")->SetText("0.125");
    ok = ui::testing::SaveWindow(*fa, dir + "/liquid-ww-en-day.png") && ok;

    // Croatian by night: the product chosen again (its numbers now with
    // decimal commas), then stated by weight without its density.
    app->Services().settings.Record().Theme = settings::ThemeMode::Night;
    app->Services().language.Set("hr-HR");
    ui::testing::TabsOf(*app)->SelectIndex(page);
    Driver::Find<toolkit::Select>(content())->SetSelected("Green Grow NPK");
    Driver::FindAll<toolkit::Select>(content()).at(1)->SetSelected("% w/w (g na 100 g)");
    ok = ui::testing::SaveWindow(*fa, dir + "/liquid-hr-night.png") && ok;

    // The delete question in Croatian.
    Driver::Find<toolkit::Button>(content(), "Obriši")->OnTapped();
    ok = ui::testing::SaveWindow(*fa, dir + "/liquid-delete-hr-night.png") && ok;
    if (auto d = app->Window()->CurrentDialog()) d->Hide();
    return ok ? 0 : 1;
}
