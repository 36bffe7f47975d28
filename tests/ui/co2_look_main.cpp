// Opens the program's real window (GLFW + OpenGL) on the CO2 calculator and
// the CO2 table and saves what a user sees as PNG files in the build tree:
// the calculator with results in English by day and with errors in Croatian
// by night; the table by day and by night with a selected cell, in "three"
// mode, with a range that gives no table, and the largest table scrolled to
// its middle. Fails when the window cannot open or a picture is blank.
#include <functional>
#include <string>

#include "settings/settings.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "ui/tab_co2calc.h"
#include "ui/tab_co2table.h"
#include "ui/tabs.h"
#include "window_shot.h"

using namespace tidewell;
using toolkit::Driver;

namespace {

struct Pages {
    ui::App& app;
    int calc = app.PageIndex("tab.co2calc");
    int table = app.PageIndex("tab.co2table");

    toolkit::WidgetPtr content(int at) { return ui::testing::PageContent(app, at); }
    // The calculator's entries in reading order (see its page).
    void type(std::size_t at, const std::string& text) {
        Driver::FindAll<toolkit::Entry>(content(calc)).at(at)->SetText(text);
    }
    ui::CO2TableTab& tableTab() { return ui::testing::PageOf<ui::CO2TableTab>(app); }
    void changeCO2(const std::function<void(settings::CO2Settings&)>& edit) {
        edit(app.Services().settings.Record().CO2);
        app.Services().settings.Changed();
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ui::testing::ShotDir(argc, argv);
    auto defaults = ui::testing::EnglishDay();
    auto window = ui::testing::OpenRealWindow(defaults);
    if (!window) return 1;
    auto& fa = *window->fa;
    auto& app = *window->app;
    Pages p{app};
    auto save = [&](const std::string& name) { return ui::testing::SaveWindow(fa, dir + "/" + name); };

    // The calculator in English by day: estimate with its range, and the
    // target pH from a KH typed in mg/L.
    ui::testing::TabsOf(app)->SelectIndex(p.calc);
    p.type(0, "7");
    p.type(1, "4");
    p.type(3, "0.1");
    p.type(5, "30");
    p.type(7, "71,392");
    bool ok = save("co2calc-en-day.png");

    // The table by day with the cell at pH 7 and KH 4 described.
    ui::testing::TabsOf(app)->SelectIndex(p.table);
    p.tableTab().table->SelectCell({4, 6});
    ok = save("co2table-en-day.png") && ok;

    // Wide ranges inside the model's limits: values up to 120,000 mg/L, each
    // inside its own cell.
    p.changeCO2([](settings::CO2Settings& c) {
        c.PH = {4, 5, 0.1};
        c.KH = {30, 40, 1};
    });
    ok = save("co2table-wide-day.png") && ok;
    p.changeCO2([](settings::CO2Settings& c) { c = settings::Defaults("en-GB").CO2; });

    // "three" mode with a good range of 15 to 30 mg/L.
    p.changeCO2([](settings::CO2Settings& c) {
        c.Colors = settings::TableColors::Three;
        c.GoodMin = 15;
        c.GoodMax = 30;
    });
    p.tableTab().table->SelectCell({7, 4});
    ok = save("co2table-three-day.png") && ok;

    // A range that gives no table: only the reason and the legend.
    p.changeCO2([](settings::CO2Settings& c) { c.KH = {0, 10, 1}; });
    ok = save("co2table-error-day.png") && ok;

    // By night with the defaults back, and the largest table scrolled to its
    // middle.
    p.changeCO2([](settings::CO2Settings& c) { c = settings::Defaults("en-GB").CO2; });
    app.Services().look.SetMode(settings::ThemeMode::Night);
    ui::testing::TabsOf(app)->SelectIndex(p.table);
    p.tableTab().table->SelectCell({4, 6});
    ok = save("co2table-en-night.png") && ok;
    p.changeCO2([](settings::CO2Settings& c) {
        c.PH = {4, 9.94, 0.06};
        c.KH = {0.4, 40, 0.4};
    });
    p.tableTab().table->ScrollTo({45, 45});
    p.tableTab().table->SelectCell({51, 51});
    ok = save("co2table-largest-night.png") && ok;

    // The calculator in Croatian by night with its errors: an uncertainty
    // that leaves the model under the estimate, and a target without KH.
    app.Services().language.Set("hr-HR");
    ui::testing::TabsOf(app)->SelectIndex(p.calc);
    p.type(4, "4");
    p.type(7, "");
    ok = save("co2calc-hr-night.png") && ok;
    return ok ? 0 : 1;
}
