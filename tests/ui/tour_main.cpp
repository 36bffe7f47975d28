// Opens the program's real window (GLFW + OpenGL) and saves every page of it
// as a PNG file in the build tree, in English by day and in Croatian by night
// (tour-<lang>-<scheme>-<position>-<page>.png), then the settings page's tank
// form with the dimensions dialog over it, and refused values; then every
// page again at 800×600, 1366×768 and 1920×1080. The pages hold
// a little typed input so that their results show. Fails when the window
// cannot open or a picture is blank.
#include <string>
#include <vector>

#include "settings/settings.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "ui/tabs.h"
#include "window_shot.h"

using namespace tidewell;
using toolkit::Driver;

namespace {

// The part of the title key after "tab.": "settings" for "tab.settings".
std::string pageName(const std::string& titleKey) { return titleKey.substr(titleKey.find('.') + 1); }

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ui::testing::ShotDir(argc, argv);
    auto s = ui::testing::EnglishDay();
    s.Tanks = {{"t-1", "Living room", 120}, {"t-2", "Shrimp cube", 30}, {"t-3", "Nano", 12.5}};
    auto window = ui::testing::OpenRealWindow(s);
    if (!window) return 1;
    auto& fa = window->fa;
    auto& app = window->app;
    auto content = [&](int page) { return ui::testing::PageContent(*app, page); };

    // Some input on the calculator pages; it survives the language change.
    if (int at = app->PageIndex("tab.nutrients"); at >= 0) {
        ui::testing::TabsOf(*app)->SelectIndex(at);
        Driver::Find<toolkit::Select>(ui::testing::TopOf(*app))->SetSelected("Living room");
        if (auto mass = Driver::Find<toolkit::Entry>(content(at))) mass->SetText("33");
    }
    if (int at = app->PageIndex("tab.co2calc"); at >= 0) {
        auto entries = Driver::FindAll<toolkit::Entry>(content(at));
        const char* texts[] = {"6,8", "4"};  // a comma reads in both languages
        for (std::size_t i = 0; i < entries.size() && i < 2; ++i) entries[i]->SetText(texts[i]);
    }

    bool ok = true;
    auto tour = [&](const std::string& prefix) {
        for (int i = 0; i < static_cast<int>(app->Pages().size()); ++i) {
            ui::testing::TabsOf(*app)->SelectIndex(i);
            std::string name = prefix + "-" + twoDigits(i + 1) + "-" + pageName(app->Pages()[i]->TitleKey()) + ".png";
            ok = ui::testing::SaveWindow(*fa, dir + "/" + name) && ok;
        }
    };
    auto tankForm = [&](const std::string& prefix) {
        int at = app->PageIndex("tab.settings");
        if (at < 0) return;
        ui::testing::TabsOf(*app)->SelectIndex(at);
        auto edit = Driver::FindAll<toolkit::Button>(content(at));
        auto list = Driver::Find<toolkit::List>(content(at));
        if (!list || edit.size() < 2) return;
        list->SelectRow(1);
        edit[1]->OnTapped();  // Edit…
        auto form = app->Window()->CurrentDialog();
        if (!form) return;
        ok = ui::testing::SaveWindow(*fa, dir + "/" + prefix + "-tank-form.png") && ok;
        // The dimensions dialog over the form, filled in.
        auto buttons = Driver::FindAll<toolkit::Button>(form->Content());
        if (!buttons.empty()) buttons[0]->OnTapped();  // Calculate from dimensions…
        if (auto dims = app->Window()->CurrentDialog(); dims && dims != form) {
            auto fields = Driver::FindAll<toolkit::Entry>(dims->Content());
            const char* texts[] = {"60", "30", "35", "3", "0"};
            for (std::size_t i = 0; i < fields.size() && i < 5; ++i) fields[i]->SetText(texts[i]);
            ok = ui::testing::SaveWindow(*fa, dir + "/" + prefix + "-tank-form-dims.png") && ok;
            dims->Hide();
        }
        form->Hide();
        fa->RenderFrame();
        // Refused values beside their entries: a zero step and a pH that is
        // no number; then the stored texts again.
        auto entries = Driver::FindAll<toolkit::Entry>(content(at));
        if (entries.size() < 4) return;
        std::string step = entries[1]->Text(), from = entries[3]->Text();
        entries[1]->SetText("0");
        entries[3]->SetText("abc");
        ok = ui::testing::SaveWindow(*fa, dir + "/" + prefix + "-settings-errors.png") && ok;
        entries[1]->SetText(step);
        entries[3]->SetText(from);
    };

    tour("tour-en-day");
    tankForm("tour-en-day");

    app->Services().settings.Record().Theme = settings::ThemeMode::Night;
    app->Services().language.Set("hr-HR");
    tour("tour-hr-night");
    tankForm("tour-hr-night");

    // Every page at a small, a common and a large screen's size, in both
    // languages and looks (tour-<width>x<height>-<lang>-<scheme>-...).
    for (const toolkit::Size size : {toolkit::Size{800, 600}, toolkit::Size{1366, 768}, toolkit::Size{1920, 1080}}) {
        app->Window()->Resize(size);
        const std::string at = "tour-" + std::to_string(static_cast<int>(size.Width)) + "x" +
                                std::to_string(static_cast<int>(size.Height));
        for (const bool night : {false, true}) {
            app->Services().settings.Record().Theme = night ? settings::ThemeMode::Night : settings::ThemeMode::Day;
            app->Services().language.Set(night ? "hr-HR" : "en-GB");
            tour(at + (night ? "-hr-night" : "-en-day"));
        }
    }
    return ok ? 0 : 1;
}
