// Opens the program's real window (GLFW + OpenGL) on the diary page with a
// month of events and saves what a user sees as PNG files in the build tree:
// English by day with the readout of a test under the mouse and a dose in
// its Edit dialog, Croatian by night with the readout of a dose, a year of
// events by day and by night in both languages, the export's path dialog in
// both languages, and the dialogs that record a dose and choose the aquarium. Fails when the window
// cannot open or a picture is blank.
#include <cstdlib>
#include <string>

#include "diary/stamp.h"
#include "diary_month.h"
#include "settings/settings.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "ui/tab_diary.h"
#include "ui/tab_nutrients.h"
#include "ui/tab_settings.h"
#include "ui/tabs.h"
#include "window_shot.h"

using namespace tidewell;
using toolkit::Driver;

namespace {

bool save(toolkit::Application& fa, const std::string& path) { return ui::testing::SaveWindow(fa, path); }

// Puts the mouse over a place of the chart (pixels of the window), as the
// window system reports a moving pointer.
void pointAt(toolkit::Application& fa, float x, float y) {
    for (int i = 0; i < 2; ++i) fa.RenderFrame();
    fa.GetBackend().MovePointer({x, y});
    for (int i = 0; i < 4; ++i) {
        fa.GetBackend().WaitEvents(0);
        fa.RenderFrame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ui::testing::ShotDir(argc, argv);
    auto s = ui::testing::EnglishDay();
    s.Tanks = {{"t-1", "Living room", 120}, {"t-2", "Shrimp cube", 30}};
    auto window = ui::testing::OpenRealWindow(s);
    if (!window) return 1;
    auto& fa = window->fa;
    auto& app = window->app;

    // A month ending this evening, with a daily uptake of NO3.
    const diary::Stamp end = diary::DayStart(diary::Now()) + 21 * diary::kHour;
    for (const auto& e : ui::testing::DiaryMonth("t-1", end)) app->Services().diary.Store().Add(e);
    app->Services().diary.Store().SetUptake("t-1", "NO3", domain::Known::Of(0.6));

    const int page = app->PageIndex("nav.diary");
    auto& tab = ui::testing::PageOf<ui::DiaryTab>(*app);
    tab.now = [end] { return end; };
    tab.offsetAt = [](diary::Stamp) { return 0; };
    tab.Reload();
    ui::testing::TabsOf(*app)->SelectIndex(page);

    // English by day: the mouse over the second test of NO3.
    bool ok = true;
    auto overTest = [&](std::size_t n) {
        fa->RenderFrame();
        const auto& l = tab.chart->DrawnLayout();
        std::size_t seen = 0;
        for (const auto& p : tab.view.Chart.Measured) {
            if (seen++ != n) continue;
            pointAt(*fa, l.PX(static_cast<double>(p.At)), l.PY(p.V));
        }
    };
    overTest(1);
    ok = save(*fa, dir + "/diary-en-day.png") && ok;

    // The newest dose in its Edit dialog: its amount dosed and the unit.
    tab.Edit(tab.m.RowEvent(0).ID);
    ok = save(*fa, dir + "/diary-edit-dose-en-day.png") && ok;
    if (auto d = app->Window()->CurrentDialog()) d->Hide();

    // The export asked for in our own dialog, as on a desktop without a file
    // chooser, in English and in Croatian by day; the path starts in the
    // home folder.
#ifndef _WIN32
    setenv("HOME", "/home/ana", 1);
#endif
    tab.files.Save = [](const platform::FileDialogRequest&, platform::FileDialogDone done) {
        done({platform::FileDialogStatus::Unavailable, "", "no portal"});
    };
    for (const char* lang : {"en-GB", "hr-HR"}) {
        app->Services().language.Set(lang);
        ui::testing::TabsOf(*app)->SelectIndex(page);
        tab.Export();
        fa->RunQueued();
        ok = save(*fa, dir + "/diary-export-" + std::string(lang).substr(0, 2) + "-day.png") && ok;
        if (auto d = app->Window()->CurrentDialog()) d->Hide();
    }
    app->Services().language.Set("en-GB");

    // Croatian by night, K over the same month, the mouse over a dose's mark.
    app->Services().settings.Record().Theme = settings::ThemeMode::Night;
    app->Services().language.Set("hr-HR");
    ui::testing::TabsOf(*app)->SelectIndex(page);
    tab.paramSel->SetSelected(tab.paramSel->Options().at(2));
    fa->RenderFrame();
    {
        const auto& l = tab.chart->DrawnLayout();
        const auto& doses = tab.view.Chart.Additions;
        if (doses.size() > 6) {
            pointAt(*fa, l.PX(static_cast<double>(doses[6].At)), l.Plot.Y + l.Plot.H + l.MarkBand / 2);
        }
    }
    ok = save(*fa, dir + "/diary-hr-night.png") && ok;

    // Recording from the nutrient page into the aquarium of the tank bar,
    // and the choice asked for while the bar shows "(manual entry)".
    app->Services().settings.Record().Theme = settings::ThemeMode::Day;
    app->Services().language.Set("en-GB");
    const int nutrients = app->PageIndex("tab.nutrients");
    ui::testing::TabsOf(*app)->SelectIndex(nutrients);
    Driver::Find<toolkit::Select>(ui::testing::TopOf(*app))->SetSelected("Living room");
    Driver::Find<toolkit::Select>(ui::testing::PageContent(*app, nutrients))->SetSelected("PPS-Pro macro (bottle 1)");
    Driver::Find<toolkit::Button>(ui::testing::PageContent(*app, nutrients), "Record dose")->OnTapped();
    ok = save(*fa, dir + "/diary-record-en-day.png") && ok;
    if (auto d = app->Window()->CurrentDialog()) d->Hide();

    app->Services().settings.Record().Theme = settings::ThemeMode::Night;
    app->Services().language.Set("hr-HR");
    ui::testing::TabsOf(*app)->SelectIndex(app->PageIndex("tab.water"));
    Driver::Find<toolkit::Button>(ui::testing::PageContent(*app, ui::testing::TabsOf(*app)->SelectedIndex()),
                                  "Zabilježi podmjenu vode")
        ->OnTapped();
    ok = save(*fa, dir + "/diary-water-hr-night.png") && ok;
    if (auto d = app->Window()->CurrentDialog()) d->Hide();
    app->Services().tank.Model().SelectedID.clear();
    Driver::Find<toolkit::Button>(ui::testing::PageContent(*app, ui::testing::TabsOf(*app)->SelectedIndex()),
                                  "Zabilježi podmjenu vode")
        ->OnTapped();
    ok = save(*fa, dir + "/diary-pick-hr-night.png") && ok;
    if (auto d = app->Window()->CurrentDialog()) d->Hide();

    // A year of events in the other aquarium, over the whole year: by day
    // and by night, in English and in Croatian, NO3 with its recommended
    // band and pH as points.
    for (const auto& e : ui::testing::DiaryYear("t-2", end)) app->Services().diary.Store().Add(e);
    struct YearShot {
        const char* lang;
        settings::ThemeMode theme;
        std::size_t param;  // into the parameter select
        const char* file;
    };
    for (const YearShot& y : {YearShot{"en-GB", settings::ThemeMode::Day, 0, "/diary-year-en-day.png"},
                              YearShot{"en-GB", settings::ThemeMode::Night, 8, "/diary-year-ph-en-night.png"},
                              YearShot{"hr-HR", settings::ThemeMode::Day, 5, "/diary-year-hr-day.png"},
                              YearShot{"hr-HR", settings::ThemeMode::Night, 0, "/diary-year-hr-night.png"}}) {
        app->Services().settings.Record().Theme = y.theme;
        app->Services().language.Set(y.lang);
        ui::testing::TabsOf(*app)->SelectIndex(page);
        tab.tankSel->SetSelectedIndex(1);
        tab.paramSel->SetSelected(tab.paramSel->Options().at(y.param));
        auto period = Driver::Find<toolkit::RadioGroup>(ui::testing::PageContent(*app, page));
        period->SetSelected(period->Options().at(3));
        fa->RenderFrame();
        ok = save(*fa, dir + y.file) && ok;
    }
    {
        auto period = Driver::Find<toolkit::RadioGroup>(ui::testing::PageContent(*app, page));
        period->SetSelected(period->Options().at(1));
        tab.tankSel->SetSelectedIndex(0);
    }

    // Deleting the aquarium with the month of entries: the question says
    // how many, and the diary page keeps them under the name, restorable.
    app->Services().settings.Record().Theme = settings::ThemeMode::Day;
    app->Services().language.Set("en-GB");
    const int settingsPage = app->PageIndex("tab.settings");
    ui::testing::TabsOf(*app)->SelectIndex(settingsPage);
    auto& settingsTab = ui::testing::PageOf<ui::SettingsTab>(*app);
    settingsTab.tankList->SelectRow(0);
    Driver::Find<toolkit::Button>(ui::testing::PageContent(*app, settingsPage), "Delete")->OnTapped();
    ok = save(*fa, dir + "/diary-delete-tank-en-day.png") && ok;
    if (auto d = std::dynamic_pointer_cast<toolkit::Dialog>(app->Window()->CurrentDialog())) {
        if (d->OnAnswer) d->OnAnswer(true);
        d->Hide();
    }
    ui::testing::TabsOf(*app)->SelectIndex(page);
    tab.tankSel->SetSelected("Living room (deleted)");
    ok = save(*fa, dir + "/diary-deleted-tank-en-day.png") && ok;
    return ok ? 0 : 1;
}
