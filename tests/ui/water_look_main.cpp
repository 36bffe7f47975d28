// Opens the program's real window (GLFW + OpenGL) on the water page and the
// remineralisation page and saves what a user sees as PNG files in the build
// tree: English by day with results, Croatian by night with an error. Fails
// when the window cannot open or a picture is blank.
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

// Fills the page's entries in page order; null leaves an entry as it is.
void fill(const toolkit::WidgetPtr& page, const std::vector<const char*>& texts) {
    auto entries = Driver::FindAll<toolkit::Entry>(page);
    for (std::size_t i = 0; i < entries.size() && i < texts.size(); ++i)
        if (texts[i]) entries[i]->SetText(texts[i]);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ui::testing::ShotDir(argc, argv);
    auto defaults = ui::testing::EnglishDay();
    auto window = ui::testing::OpenRealWindow(defaults);
    if (!window) return 1;
    auto& fa = window->fa;
    auto& app = window->app;

    const int water = app->PageIndex("tab.water");
    const int remin = app->PageIndex("tab.remin");
    auto content = [&](int page) { return ui::testing::PageContent(*app, page); };
    auto save = [&](const std::string& name) { return ui::testing::SaveWindow(*fa, dir + "/" + name); };

    // English by day: a 30 % change over four rows, and tap water mixed with
    // RO water to a target GH in 60 L.
    ui::testing::TabsOf(*app)->SelectIndex(water);
    fill(content(water), {"30", "25", "0", "1,2", "0,1", "15", "", "8", "3", "5", "2", "14", "0", "6", "60"});
    bool ok = save("water-en-day.png");

    // 10 L of RO water to 10 mg/L calcium and 5 mg/L magnesium.
    ui::testing::TabsOf(*app)->SelectIndex(remin);
    fill(content(remin), {nullptr, "0", "10", "0", "5"});
    ok = save("remin-en-day.png") && ok;

    // Croatian by night: a row error in the water change beside a valid mix,
    // and a calcium target without its current value.
    app->Services().settings.Record().Theme = settings::ThemeMode::Night;
    app->Services().language.Set("hr-HR");
    ui::testing::TabsOf(*app)->SelectIndex(water);
    fill(content(water), {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "5,5",
                          "-2"});
    ok = save("water-hr-night.png") && ok;

    ui::testing::TabsOf(*app)->SelectIndex(remin);
    fill(content(remin), {nullptr, ""});
    ok = save("remin-hr-night.png") && ok;
    return ok ? 0 : 1;
}
