// Opens the program's real window (GLFW + OpenGL) at small sizes and saves
// what a user sees as PNG files in the build tree: the nutrient page at
// 800 × 600 in English by day and in Croatian by night (small-800-*.png),
// then every page at the smallest size the window allows, in both
// (small-min-<lang>-<scheme>-<page>.png). A third argument WxH takes the
// pages at that size instead of the smallest, for looking at other sizes.
// Fails when the window cannot open or a picture is blank.
#include <cstdio>
#include <string>

#include "settings/settings.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "ui/tabs.h"
#include "window_shot.h"

using namespace tidewell;
using toolkit::Driver;

namespace {

std::string pageOf(const std::string& titleKey) { return titleKey.substr(titleKey.find('.') + 1); }

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ui::testing::ShotDir(argc, argv);
    toolkit::Size smallest = ui::kSmallestWindow;
    if (argc > 2) {
        float w = 0, h = 0;
        if (std::sscanf(argv[2], "%fx%f", &w, &h) == 2) smallest = {w, h};
    }
    auto s = ui::testing::EnglishDay();
    s.Tanks = {{"t-1", "Living room", 120}, {"t-2", "Shrimp cube", 30}};
    auto window = ui::testing::OpenRealWindow(s);
    if (!window) return 1;
    auto& fa = window->fa;
    auto& app = window->app;
    auto& win = *app->Window();
    const int nutrients = app->PageIndex("tab.nutrients");

    bool ok = true;
    auto both = [&](const std::string& lang, const std::string& scheme) {
        win.Resize({800, 600});
        ui::testing::TabsOf(*app)->SelectIndex(nutrients);
        ok = ui::testing::SaveWindow(*fa, dir + "/small-800-nutrients-" + lang + "-" + scheme + ".png") && ok;
        win.Resize(smallest);
        for (int i = 0; i < static_cast<int>(app->Pages().size()); ++i) {
            ui::testing::TabsOf(*app)->SelectIndex(i);
            std::string name = "small-min-" + lang + "-" + scheme + "-" + (i < 9 ? "0" : "") + std::to_string(i + 1) +
                               "-" + pageOf(app->Pages()[static_cast<std::size_t>(i)]->TitleKey()) + ".png";
            ok = ui::testing::SaveWindow(*fa, dir + "/" + name) && ok;
        }
    };
    both("en", "day");
    app->Services().settings.Record().Theme = settings::ThemeMode::Night;
    app->Services().language.Set("hr-HR");
    both("hr", "night");
    return ok ? 0 : 1;
}
