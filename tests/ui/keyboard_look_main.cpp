// Opens the program's real window and saves, as PNG files in the build tree,
// what the keyboard and narrow windows show: the focus mark by day and by
// night (on a button, a check box and an entry), a dialog opened over another, the ten Croatian page tabs in a
// window 800 units wide with the selected tab scrolled into view, and
// 200-digit figures wrapped in their cards. Fails when
// the window cannot open or a picture is blank.
#include <optional>
#include <string>

#include "i18n/i18n.h"
#include "settings/file_choices.h"
#include "settings/settings.h"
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

// The real window on the nutrient page, and the page's content.
std::optional<ui::testing::RealWindow> openOnNutrients(const std::string& lang, const std::string& theme,
                                                       toolkit::WidgetPtr& content) {
    auto s = settings::Defaults(lang);
    s.Theme = settings::testutil::ThemeRead(theme);
    auto window = ui::testing::OpenRealWindow(s);
    if (!window) return std::nullopt;
    int page = window->app->PageIndex("tab.nutrients");
    ui::testing::TabsOf(*window->app)->SelectIndex(page);
    content = ui::testing::PageContent(*window->app, page);
    return window;
}

// The nutrient page with the focus on a control, marked as after a key.
bool focusShot(const std::string& lang, const std::string& theme, const std::string& control,
               const std::string& path) {
    toolkit::WidgetPtr content;
    auto window = openOnNutrients(lang, theme, content);
    if (!window) return false;
    auto& app = window->app;
    toolkit::WidgetPtr target = Driver::Find<toolkit::Button>(content, control);
    if (!target) target = Driver::Find<toolkit::Check>(content, "[ ] " + control);
    if (!target) target = Driver::Find<toolkit::Entry>(app->Window()->Content(), control);
    if (!target) return false;
    app->Window()->Focus(target);
    return save(*window->fa, path);
}

// The save dialog with an error dialog over it.
bool stackedShot(const std::string& path) {
    toolkit::WidgetPtr content;
    auto window = openOnNutrients("hr-HR", "night", content);
    if (!window) return false;
    auto& app = window->app;
    Driver::Find<toolkit::Button>(content, app->Services().language.Cat().T("mix.save"))->OnTapped();
    window->fa->RenderFrame();
    if (auto d = app->Window()->CurrentDialog())
        if (auto e = Driver::Find<toolkit::Entry>(d->Content())) e->SetText("Tjedna");
    app->Services().dialogs.ShowError(domain::NewError("STORAGE_UNAVAILABLE", ""));
    return save(*window->fa, path);
}

// A 200-digit mass: the result cards wrap their figures inside them.
bool wideFigureShot(const std::string& path) {
    toolkit::WidgetPtr content;
    auto window = openOnNutrients("en-GB", "day", content);
    if (!window) return false;
    auto entries = Driver::FindAll<toolkit::Entry>(content);
    if (entries.empty()) return false;
    entries[0]->SetText("1" + std::string(199, '0'));
    return save(*window->fa, path);
}

// Ten Croatian tab titles in a window 800 units wide, the settings page chosen.
bool tabRowShot(const std::string& path) {
    toolkit::SetMetadata(ui::AppMetadata());
    auto fa = toolkit::Application::NewWithBackend(toolkit::CurrentMetadata().ID, toolkit::NewGLFWBackend());
    auto win = fa->NewWindow("Tidewell");
    win->Resize({800, 600});
    auto cat = i18n::Load("hr-HR");
    std::vector<toolkit::TabItem> items;
    for (const char* key : {"tab.nutrients", "tab.liquid", "tab.water", "tab.remin", "tab.co2calc", "tab.co2table",
                            "tab.settings", "tab.about", "tab.links", "tab.help"})
        items.push_back({cat.T(key), toolkit::NewLabel(cat.T(key))});
    auto tabs = toolkit::NewTabs(std::move(items));
    tabs->SetLocation(toolkit::TabLocation::Bottom);
    tabs->SelectIndex(6);
    win->SetContent(tabs);
    win->Show();
    if (!win->Shown()) return false;
    win->Focus(tabs);
    return save(*fa, path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ui::testing::ShotDir(argc, argv);
    bool ok = focusShot("en-GB", "day", "Save mix", dir + "/keyboard-focus-en-day.png");
    ok = focusShot("hr-HR", "night", "Izračunaj dozu potrebnu za željeni dodatak hranjiva",
                   dir + "/keyboard-focus-hr-night.png") && ok;
    ok = focusShot("en-GB", "night", "100", dir + "/keyboard-focus-entry-en-night.png") && ok;
    ok = stackedShot(dir + "/dialogs-stacked-hr-night.png") && ok;
    ok = tabRowShot(dir + "/tabs-hr-800.png") && ok;
    ok = wideFigureShot(dir + "/figures-wrapped-en-day.png") && ok;
    return ok ? 0 : 1;
}
