// Opens the program's real window (GLFW + OpenGL) on the About page and saves
// it as PNG files in the build tree: English in the day scheme and Croatian in
// the night scheme, plus the other pages, the built-in help and the update
// banner for review.
// Fails when the window cannot open or a picture is blank.
#include <string>

#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/backend.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "ui/tabs.h"
#include "window_shot.h"

using namespace tidewell;
using ui::testing::SaveWindow;

int main(int argc, char** argv) {
    std::string dir = ui::testing::ShotDir(argc, argv);
    auto defaults = ui::testing::EnglishDay();
    auto window = ui::testing::OpenRealWindow(defaults);
    if (!window) return 1;
    auto& fa = window->fa;
    auto& app = window->app;

    bool ok = SaveWindow(*fa, dir + "/about-en-day.png");
    ui::testing::TabsOf(*app)->SelectIndex(app->PageIndex("tab.links"));
    ok = SaveWindow(*fa, dir + "/links-en-day.png") && ok;

    app->Services().settings.Record().Theme = settings::ThemeMode::Night;
    app->Services().language.Set("hr-HR");
    ui::testing::TabsOf(*app)->SelectIndex(app->PageIndex("tab.about"));
    ok = SaveWindow(*fa, dir + "/about-hr-night.png") && ok;
    ui::testing::TabsOf(*app)->SelectIndex(app->PageIndex("tab.help"));
    ok = SaveWindow(*fa, dir + "/help-hr-night.png") && ok;

    // The built-in help as F1 opens it from a page, at 800 × 600 and at
    // 1920 × 1080, in Croatian by night and in English by day, and the
    // address offered for copying when no browser opens.
    auto& win = *app->Window();
    struct Shot { const char* lang; const char* page; toolkit::Size size; const char* file; };
    for (const Shot& shot : {Shot{"hr-HR", "tab.liquid", {800, 600}, "help-hr-night-800.png"},
                             Shot{"hr-HR", "tab.nutrients", {1920, 1080}, "help-hr-night-1920.png"},
                             Shot{"en-GB", "tab.nutrients", {800, 600}, "help-en-day-800.png"},
                             Shot{"en-GB", "tab.co2calc", {1920, 1080}, "help-en-day-1920.png"}}) {
        if (std::string(shot.lang) == "en-GB") app->Services().settings.Record().Theme = settings::ThemeMode::Day;
        app->Services().language.Set(shot.lang);
        win.Resize(shot.size);
        ui::testing::TabsOf(*app)->SelectIndex(app->PageIndex(shot.page));
        app->ShowHelp();
        ok = SaveWindow(*fa, dir + "/" + shot.file) && ok;
    }
    app->Services().dialogs.OfferAddress(app->Services().language.Cat().T("help.title"),
                                         "https://www.tidewell.example/tidecalc_eng?utm_source=tidecalcapp&utm_medium=app");
    ok = SaveWindow(*fa, dir + "/help-en-day-address.png") && ok;
    if (auto d = app->Window()->Dialogs(); !d.empty()) d.back()->Hide();
    win.Resize({1220, 760});

    // A newer version announced, in English by day.
    app->Services().update.Apply(update::Info{"1.1.0", "https://www.tidewell.example/tidecalc",
                                              "Brže tablice i ispravci.", "Faster tables and fixes."},
                                 std::nullopt, false);
    app->Services().settings.Record().Theme = settings::ThemeMode::Day;
    app->Services().language.Set("en-GB");
    ui::testing::TabsOf(*app)->SelectIndex(app->PageIndex("tab.about"));
    ok = SaveWindow(*fa, dir + "/about-en-day-banner.png") && ok;
    return ok ? 0 : 1;
}
