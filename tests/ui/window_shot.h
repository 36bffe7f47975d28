// Saving the program's real window as a PNG from a test program: draws a few
// frames, reads the framebuffer and checks the picture is not blank.
#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app_view.h"
#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/backend.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"

namespace tidewell::ui::testing {

// The program's real window over an in-memory store holding the given settings.
struct RealWindow {
    std::shared_ptr<toolkit::Application> fa;
    std::unique_ptr<settings::MemStore> store;
    std::unique_ptr<App> app;
};

// Where a screenshot program writes its pictures: its first argument, else the
// build folder.
inline std::string ShotDir(int argc, char** argv) { return argc > 1 ? argv[1] : TIDEWELL_BINARY_DIR; }

// The settings most pictures start from: English, day look.
inline settings::Settings EnglishDay() {
    auto s = settings::Defaults("en-GB");
    s.Theme = settings::ThemeMode::Day;
    return s;
}

// Opens and shows the window as the program does; nothing when it cannot open.
inline std::optional<RealWindow> OpenRealWindow(settings::Settings s) {
    RealWindow w;
    toolkit::SetMetadata(AppMetadata());
    w.fa = toolkit::Application::NewWithBackend(toolkit::CurrentMetadata().ID, toolkit::NewGLFWBackend());
    w.store = std::make_unique<settings::MemStore>(std::move(s));
    auto loaded = w.store->Load();
    w.app = NewApp(*w.fa, *w.store, "", false, loaded.settings);
    w.app->Rebuild();
    w.app->Window()->Show();
    if (!w.app->Window()->Shown()) return std::nullopt;
    return w;
}

// True when the PNG was written and shows more than a few colours (text,
// gradients and photos give hundreds; a blank window one or two).
inline bool SaveWindow(toolkit::Application& fa, const std::string& path, int frames = 8) {
    for (int i = 0; i < frames; ++i) fa.RenderFrame();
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
    if (colours.size() < 50) {
        std::fprintf(stderr, "%s looks blank\n", path.c_str());
        return false;
    }
    return true;
}

// The entry that follows the visible label with this text on the page.
inline std::shared_ptr<toolkit::Entry> EntryAfter(const toolkit::WidgetPtr& page, const std::string& label) {
    bool seen = false;
    for (const auto& w : toolkit::Driver::All(page)) {
        if (!w->Visible()) continue;
        if (auto l = std::dynamic_pointer_cast<toolkit::Label>(w); l && l->Text() == label) seen = true;
        if (auto e = std::dynamic_pointer_cast<toolkit::Entry>(w); e && seen) return e;
    }
    return nullptr;
}

// Scrolls a page frame to its end.
inline void ScrollToEnd(const toolkit::WidgetPtr& root) {
    if (auto s = std::dynamic_pointer_cast<toolkit::Scroll>(root)) s->SetOffset({0, 1e6f});
}

}  // namespace tidewell::ui::testing
