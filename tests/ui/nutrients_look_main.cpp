// Opens the program's real window (GLFW + OpenGL) on the nutrient calculator
// and saves what a user sees as PNG files in the build tree: English by day
// with a loaded recipe and the backward dose, scrolled to the results too,
// the dimensions and explanation dialogs, Croatian by night with a row error,
// and in both a bottle that crystallises in the fridge. Fails when the window
// cannot open or a picture is blank.
#include <string>

#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/backend.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "ui/tab_nutrients.h"
#include "ui/tabs.h"
#include "window_shot.h"

using namespace tidewell;
using toolkit::Driver;

namespace {

bool save(toolkit::Application& fa, const std::string& path) { return ui::testing::SaveWindow(fa, path); }

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ui::testing::ShotDir(argc, argv);
    auto defaults = ui::testing::EnglishDay();
    defaults.Tanks = {{"t-1", "Living room", 100}};
    defaults.Mixes = {{"K2SO4 200", true, "200", {{"K2SO4", "16", "100"}}}};
    auto window = ui::testing::OpenRealWindow(defaults);
    if (!window) return 1;
    auto& fa = window->fa;
    auto& app = window->app;

    const int page = app->PageIndex("tab.nutrients");
    auto& tab = ui::testing::PageOf<ui::NutrientsTab>(*app);
    ui::testing::TabsOf(*app)->SelectIndex(page);
    auto content = [&] { return ui::testing::PageContent(*app, page); };

    // English by day: a saved tank, the macro recipe and the backward dose.
    Driver::Find<toolkit::Select>(ui::testing::TopOf(*app))->SetSelected("Living room");
    Driver::Find<toolkit::Select>(content())->SetSelected("PPS-Pro macro (bottle 1)");
    Driver::Find<toolkit::Check>(content())->SetChecked(true);
    Driver::Find<toolkit::RadioGroup>(content(), "current – target")->SetSelected("desired addition");
    ui::testing::EntryAfter(content(), "Addition:")->SetText("10");
    bool ok = save(*fa, dir + "/nutrients-en-day.png");
    ui::testing::ScrollToEnd(tab.root);
    ok = save(*fa, dir + "/nutrients-en-day-results.png") && ok;

    // The two dialogs of the page.
    Driver::Find<toolkit::Button>(ui::testing::TopOf(*app), "Calculate from dimensions…")->OnTapped();
    if (auto d = app->Window()->CurrentDialog()) {
        auto fields = Driver::FindAll<toolkit::Entry>(d->Content());
        const char* texts[] = {"60", "30", "35", "3", "0"};
        for (std::size_t i = 0; i < fields.size() && i < 5; ++i) fields[i]->SetText(texts[i]);
        ok = save(*fa, dir + "/nutrients-dims-en-day.png") && ok;
        d->Hide();
    }
    fa->RenderFrame();  // the dialog is gone before the next one opens
    tab.ShowExplain();
    ok = save(*fa, dir + "/nutrients-explain-en-day.png") && ok;
    if (auto d = app->Window()->CurrentDialog()) d->Hide();

    // Save mix without a name: the reason over the form, which stays.
    fa->RenderFrame();
    Driver::Find<toolkit::Button>(content(), "Save mix")->OnTapped();
    if (auto form = app->Window()->CurrentDialog()) {
        fa->RenderFrame();
        form->Confirm();
        ok = save(*fa, dir + "/nutrients-save-refused-en-day.png") && ok;
        if (auto d = app->Window()->CurrentDialog()) d->Hide();
        form->Hide();
    }

    // A saved potassium sulfate bottle kept in the fridge: the saturation warning.
    fa->RenderFrame();
    Driver::Find<toolkit::Select>(content())->SetSelected("Mine: K2SO4 200");
    Driver::Find<toolkit::Select>(content(), "at room temperature (20 °C)")->SetSelected("in the fridge (4 °C)");
    ok = save(*fa, dir + "/nutrients-stock-fridge-en-day.png") && ok;
    ui::testing::ScrollToEnd(tab.root);
    ok = save(*fa, dir + "/nutrients-stock-fridge-en-day-results.png") && ok;

    // Croatian by night, dry mode with several salts and an error in row 2.
    app->Services().settings.Record().Theme = settings::ThemeMode::Night;
    app->Services().language.Set("hr-HR");
    ui::testing::TabsOf(*app)->SelectIndex(page);
    Driver::Find<toolkit::RadioGroup>(content(), "Pripremi otopinu")->SetSelected("Suha sol izravno u akvarij");
    Driver::FindAll<toolkit::Entry>(content()).at(2)->SetText("1,2,3");
    ok = save(*fa, dir + "/nutrients-hr-night.png") && ok;
    Driver::FindAll<toolkit::Entry>(content()).at(2)->SetText("2,5");
    ui::testing::ScrollToEnd(tab.root);
    ok = save(*fa, dir + "/nutrients-hr-night-results.png") && ok;

    // The fridge bottle again in Croatian, the storage setting kept.
    Driver::Find<toolkit::RadioGroup>(content(), "Suha sol izravno u akvarij")->SetSelected("Pripremi otopinu");
    Driver::Find<toolkit::Select>(content())->SetSelected("Moje: K2SO4 200");
    ok = save(*fa, dir + "/nutrients-stock-fridge-hr-night.png") && ok;
    ui::testing::ScrollToEnd(tab.root);
    ok = save(*fa, dir + "/nutrients-stock-fridge-hr-night-results.png") && ok;
    return ok ? 0 : 1;
}
