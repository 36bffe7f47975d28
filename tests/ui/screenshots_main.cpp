// Opens the program's real window (GLFW + OpenGL) on the About page and saves
// it as PNG files in the build tree: English in the day scheme and Croatian in
// the night scheme, plus the other pages and the update banner for review.
// Fails when the window cannot open or a picture is blank.
#include <stb_image_write.h>

#include <cstdio>
#include <set>
#include <string>

#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/backend.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "ui/tabs.h"

using namespace tidewell;

namespace {

bool save(toolkit::Application& fa, const std::string& path) {
    for (int i = 0; i < 8; ++i) fa.RenderFrame();
    auto frame = fa.GetBackend().ReadFramebuffer();
    if (!frame) {
        std::fprintf(stderr, "no framebuffer could be read\n");
        return false;
    }
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < frame->Pixels.size(); i += 4 * 7) {
        const auto* p = &frame->Pixels[i];
        colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
    if (!stbi_write_png(path.c_str(), frame->Width, frame->Height, 4, frame->Pixels.data(), frame->Width * 4)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%dx%d, %zu colours sampled: %s\n", frame->Width, frame->Height, colours.size(), path.c_str());
    // The photo, the gradient and anti-aliased text give hundreds of colours.
    if (colours.size() < 50) {
        std::fprintf(stderr, "%s looks blank\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : TIDEWELL_BINARY_DIR;
    toolkit::SetMetadata(ui::AppMetadata());
    auto fa = toolkit::Application::NewWithBackend(toolkit::CurrentMetadata().ID, toolkit::NewGLFWBackend());
    auto defaults = settings::Defaults("en-GB");
    defaults.Theme = "day";
    settings::MemStore store(defaults);
    auto loaded = store.Load();
    auto app = ui::newApp(*fa, store, "", false, loaded.settings);
    app->Rebuild();
    app->win->Show();
    if (fa->GetBackend().WindowSize().Width <= 0) return 1;

    bool ok = save(*fa, dir + "/about-en-day.png");
    app->tabs->SelectIndex(ui::tabIndex(app->tabList, "tab.links"));
    ok = save(*fa, dir + "/links-en-day.png") && ok;

    app->Settings().Theme = "night";
    app->SetLanguage("hr-HR");
    app->tabs->SelectIndex(ui::tabIndex(app->tabList, "tab.about"));
    ok = save(*fa, dir + "/about-hr-night.png") && ok;
    app->tabs->SelectIndex(ui::tabIndex(app->tabList, "tab.help"));
    ok = save(*fa, dir + "/help-hr-night.png") && ok;

    // A newer version announced, in English by day.
    app->applyUpdate(update::Info{"1.1.0", "https://www.tidewell.example/tidecalc", "Brže tablice i ispravci.",
                                  "Faster tables and fixes."},
                     std::nullopt, false);
    app->Settings().Theme = "day";
    app->SetLanguage("en-GB");
    app->tabs->SelectIndex(ui::tabIndex(app->tabList, "tab.about"));
    ok = save(*fa, dir + "/about-en-day-banner.png") && ok;
    return ok ? 0 : 1;
}
