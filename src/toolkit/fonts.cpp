// Font sets: the built-in faces rasterised at the theme's text size and three
// more sizes into one atlas, cached for the life of the process.
#include "toolkit/fonts.h"

#include <imgui_freetype.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

namespace tidewell::toolkit::detail {

namespace {

// Basic Latin, Latin-1, Latin Extended-A, Greek, General Punctuation and a few
// symbols (€, ™, arrows, minus, ≤ ≥).
const ImWchar glyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0370, 0x03FF, 0x2000, 0x206F, 0x20AC, 0x20AC,
                               0x2122, 0x2122, 0x2190, 0x2193, 0x2212, 0x2212, 0x2264, 0x2265, 0};

// The four faces of a theme (the default theme's where it has none) and the
// text size in hundredths of a pixel: what makes one font set.
struct FontKey {
    std::string_view faces[4];
    int px100 = 0;
    bool operator<(const FontKey& o) const {
        for (int i = 0; i < 4; ++i)
            if (faces[i].data() != o.faces[i].data()) return faces[i].data() < o.faces[i].data();
        return px100 < o.px100;
    }
};

FontKey fontKey(const Theme& theme, float textPx) {
    FontKey key;
    for (int i = 0; i < 4; ++i) {
        TextStyle style{(i & 1) != 0, (i & 2) != 0};
        key.faces[i] = theme.Font(style);
        if (key.faces[i].empty()) key.faces[i] = DefaultTheme()->Font(style);
    }
    key.px100 = static_cast<int>(std::lround(textPx * 100));
    return key;
}

std::atomic<int> fontSetsBuilt{0}, fontSetsBuiltOnWorkers{0};

// ImGui contexts that renderers have made and not destroyed yet. ImGui's
// allocator counts into the current context, so no font set is built on a
// worker while there is one.
std::atomic<int> liveContexts{0};

// Rasterises the four faces at the four sizes into one atlas. Touches nothing
// but the new atlas, so it may run on any thread while no ImGui context exists.
void buildFontSet(const FontKey& key, FontSet& set) {
    float textPx = static_cast<float>(key.px100) / 100;
    set.atlas = std::make_unique<ImFontAtlas>();
    set.atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    set.atlas->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    // Only as tall as the glyphs need: less to convert and upload.
    set.atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    for (int size = 0; size < 4; ++size) {
        set.px[size] = std::round(textPx * kFontSizeFactors[size]);
        for (int style = 0; style < 4; ++style) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;  // the faces are embedded, never freed
            std::snprintf(cfg.Name, sizeof(cfg.Name), "DejaVu %d/%d", style, size);
            set.fonts[style][size] = set.atlas->AddFontFromMemoryTTF(
                const_cast<char*>(key.faces[style].data()), static_cast<int>(key.faces[style].size()),
                set.px[size], &cfg, glyphRanges);
        }
    }
    if (!set.atlas->Build()) {
        std::fprintf(stderr, "the built-in fonts cannot be rasterised\n");
        std::abort();
    }
    ++fontSetsBuilt;
}

// Font sets are kept for the life of the process: building one rasterises
// thousands of glyphs, and tests make many applications one after another.
// Each set is ready once its build (on the thread that first needed it, or
// on a worker started by PrepareFonts) has finished.
struct FontEntry {
    FontSet set;
    std::shared_future<void> built;  // destroyed first: waits for a running build
};

std::mutex fontMu;  // guards fontCache (the sets themselves are written only by their build)
std::map<FontKey, std::unique_ptr<FontEntry>>& fontCache() {
    static std::map<FontKey, std::unique_ptr<FontEntry>> cache;
    return cache;
}

}  // namespace

FontSet& FontSetFor(const Theme& theme, float textPx) {
    FontKey key = fontKey(theme, textPx);
    std::packaged_task<void()> build;
    FontEntry* entry;
    std::shared_future<void> built;
    {
        std::lock_guard lock(fontMu);
        auto& slot = fontCache()[key];
        if (!slot) {
            slot = std::make_unique<FontEntry>();
            build = std::packaged_task<void()>([key, e = slot.get()] { buildFontSet(key, e->set); });
            slot->built = build.get_future().share();
        }
        entry = slot.get();
        built = entry->built;
    }
    if (build.valid()) build();
    built.wait();
    return entry->set;
}

void ContextMade() {
    // No build may run on a worker once a context exists.
    std::vector<std::shared_future<void>> running;
    {
        std::lock_guard lock(fontMu);
        for (auto& [key, entry] : fontCache()) running.push_back(entry->built);
    }
    for (auto& f : running) f.wait();
    ++liveContexts;
}

void ContextDestroyed() { --liveContexts; }

float TextPixels(const Theme& theme, float contentScale) {
    float units = theme.Size(sizes::Text) > 0 ? theme.Size(sizes::Text) : 14;
    return std::round(units * std::max(0.5f, contentScale));
}

FontBuildCounts FontBuilds() { return {fontSetsBuilt.load(), fontSetsBuiltOnWorkers.load()}; }

void PrepareFonts(const Theme& theme, float contentScale) {
    if (liveContexts.load() > 0 || ImGui::GetCurrentContext()) return;
    FontKey key = fontKey(theme, TextPixels(theme, contentScale));
    std::lock_guard lock(fontMu);
    auto& slot = fontCache()[key];
    if (slot) return;
    slot = std::make_unique<FontEntry>();
    slot->built = std::async(std::launch::async, [key, e = slot.get()] {
                      buildFontSet(key, e->set);
                      ++fontSetsBuiltOnWorkers;
                      // The real back-end uploads the atlas as RGBA: convert
                      // it here rather than in the first frame.
                      unsigned char* pixels;
                      int w, h;
                      e->set.atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
                  }).share();
}

}  // namespace tidewell::toolkit::detail
