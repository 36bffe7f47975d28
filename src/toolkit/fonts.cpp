// Font sets: the built-in faces rasterised at the theme's text size and three
// more sizes, one atlas per face and size, each built when first needed and
// kept for the life of the process.
//
// Sections: Glyph ranges and keys · Building faces · Font sets ·
// Sets by theme and size · Contexts, sizes and counts
#include "toolkit/fonts.h"

#include <imgui_freetype.h>

#include "toolkit/glyph_cache.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace tidewell::toolkit::detail {

// --- Glyph ranges and keys ---

namespace {

// Basic Latin, Latin-1, Latin Extended-A, the Greek alphabet (without the
// rest of its block: accented and archaic letters nobody types here), the
// Russian alphabet (authors' names in the licences), General Punctuation and
// a few symbols (€, ™, arrows, minus, ≤ ≥). Every glyph is rasterised when
// its atlas is built, so the list stays short.
const ImWchar glyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0391, 0x03C9, 0x0410, 0x044F,
                               0x2000, 0x206F, 0x20AC, 0x20AC,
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

// --- Building faces ---

std::atomic<int> facesBuilt{0}, facesBuiltOnWorkers{0};

// ImGui contexts that renderers have made and not destroyed yet. ImGui's
// allocator counts into the current context, so no face is built on a
// worker while there is one.
std::atomic<int> liveContexts{0};

std::mutex workerMu;  // guards workerBuilds
std::vector<std::shared_future<void>>& workerBuilds() {
    static std::vector<std::shared_future<void>> builds;
    return builds;
}

// One face at one size in an atlas of its own, not built yet.
FaceAtlas newFace(std::string_view face, float px) {
    FaceAtlas out;
    out.atlas = std::make_unique<ImFontAtlas>();
    // Read back from the glyph cache when it holds this atlas.
    out.atlas->FontBuilderIO = CachingFontBuilder();
    out.atlas->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    // Only as tall as the glyphs need: less to upload.
    out.atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    ImFontConfig cfg;
    // The atlas copies face data it does not own; owning it, it reads the
    // embedded bytes in place. It is handed back at once, so that the atlas
    // never frees them.
    cfg.FontDataOwnedByAtlas = true;
    std::snprintf(cfg.Name, sizeof(cfg.Name), "DejaVu %.0f px", px);
    out.font = out.atlas->AddFontFromMemoryTTF(const_cast<char*>(face.data()), static_cast<int>(face.size()), px,
                                               &cfg, glyphRanges);
    out.atlas->ConfigData.back().FontDataOwnedByAtlas = false;
    return out;
}

// Rasterises the face (or reads it back from the glyph cache). Touches
// nothing but its atlas, so it may run on any thread while no ImGui context
// exists.
void finishFace(FaceAtlas& face) {
    if (!face.atlas->Build()) {
        std::fprintf(stderr, "the built-in fonts cannot be rasterised\n");
        std::abort();
    }
    ++facesBuilt;
}

}  // namespace

// --- Font sets ---

FontSet::FontSet(const std::string_view (&faces)[4], float textPx) {
    for (int i = 0; i < 4; ++i) {
        faces_[i] = faces[i];
        px[i] = std::round(textPx * kFontSizeFactors[i]);
    }
}

void FontSet::build(int style, int size) {
    FaceAtlas face = newFace(faces_[style], px[size]);
    finishFace(face);
    slot(style, size).face = std::move(face);
}

ImFont* FontSet::Get(int style, int size) {
    std::packaged_task<void()> task;
    std::shared_future<void> built;
    {
        std::lock_guard lock(mu_);
        Slot& s = slot(style, size);
        if (!s.built.valid()) {
            task = std::packaged_task<void()>([this, style, size] { build(style, size); });
            s.built = task.get_future().share();
        }
        built = s.built;
    }
    if (task.valid()) task();
    built.wait();
    return slot(style, size).face.font;
}

bool FontSet::IsBuilt(int style, int size) const {
    std::lock_guard lock(mu_);
    const Slot& s = slots_[style][size];
    return s.built.valid() && s.built.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void FontSet::BuildOnWorker(int style, int size) {
    std::lock_guard lock(mu_);
    Slot& s = slot(style, size);
    if (s.built.valid()) return;
    FaceAtlas face = newFace(faces_[style], px[size]);
    const std::filesystem::path file = GlyphCacheFile(*face.atlas);
    std::error_code ec;
    if (!file.empty() && std::filesystem::exists(file, ec)) {
        // Reading an atlas back takes less than starting a thread for it.
        finishFace(face);
        s.face = std::move(face);
        std::promise<void> done;
        done.set_value();
        s.built = done.get_future().share();
        return;
    }
    s.built = std::async(std::launch::async, [this, style, size, face = std::move(face)]() mutable {
                  finishFace(face);
                  slot(style, size).face = std::move(face);
                  ++facesBuiltOnWorkers;
              }).share();
    std::lock_guard wl(workerMu);
    workerBuilds().push_back(s.built);
}

namespace {

std::mutex setsMu;  // guards fontSets
// Kept for the life of the process (and never destroyed: nothing needs their
// memory back at exit): rasterising a face takes milliseconds, and tests make
// many applications one after another.
std::map<FontKey, std::unique_ptr<FontSet>>& fontSets() {
    static auto* sets = new std::map<FontKey, std::unique_ptr<FontSet>>;
    return *sets;
}

}  // namespace

// --- Sets by theme and size ---

FontSet& FontSetFor(const Theme& theme, float textPx) {
    FontKey key = fontKey(theme, textPx);
    std::lock_guard lock(setsMu);
    auto& set = fontSets()[key];
    if (!set) set = std::make_unique<FontSet>(key.faces, textPx);
    return *set;
}

// --- Contexts, sizes and counts ---

void ContextMade() {
    // No build may run on a worker once a context exists.
    std::vector<std::shared_future<void>> running;
    {
        std::lock_guard lock(workerMu);
        running.swap(workerBuilds());
    }
    for (auto& f : running) f.wait();
    ++liveContexts;
}

void ContextDestroyed() { --liveContexts; }

float TextPixels(const Theme& theme, float contentScale) {
    float units = theme.Size(sizes::Text) > 0 ? theme.Size(sizes::Text) : 14;
    return std::round(units * std::max(0.5f, contentScale));
}

FontBuildCounts FontBuilds() { return {facesBuilt.load(), facesBuiltOnWorkers.load()}; }

bool InGlyphRanges(char32_t codePoint) {
    for (const ImWchar* r = glyphRanges; r[0]; r += 2)
        if (codePoint >= r[0] && codePoint <= r[1]) return true;
    return false;
}

void PrepareFonts(const Theme& theme, float contentScale) {
    if (liveContexts.load() > 0 || ImGui::GetCurrentContext()) return;
    FontSet& set = FontSetFor(theme, TextPixels(theme, contentScale));
    set.BuildOnWorker(StyleIndex({}), 0);
    set.BuildOnWorker(StyleIndex({.Bold = true}), 0);
    set.BuildOnWorker(StyleIndex({.Italic = true}), 0);
    set.BuildOnWorker(StyleIndex({.Bold = true}), 2);
}

}  // namespace tidewell::toolkit::detail
