// The built-in fonts rasterised for drawing: per theme and text size, four
// faces at four sizes, each face and size in an atlas (and a texture) of its
// own, rasterised the first time it is drawn or measured, or on a worker
// while the window opens (or read back from the glyph cache, when the
// program keeps one).
#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <string_view>

#include "toolkit/imgui_setup.h"
#include "toolkit/theme.h"
#include "toolkit/types.h"

namespace tidewell::toolkit::detail {

// The theme's text size and 0.85×, 1.5× and 2× of it.
inline constexpr float kFontSizeFactors[4] = {1.0f, 0.85f, 1.5f, 2.0f};

// Position of a style in FontSet::Get.
inline int StyleIndex(TextStyle s) { return (s.Bold ? 1 : 0) + (s.Italic ? 2 : 0); }

// One face at one size, alone in its atlas.
struct FaceAtlas {
    std::unique_ptr<ImFontAtlas> atlas;
    ImFont* font = nullptr;
};

class FontSet {
public:
    FontSet(const std::string_view (&faces)[4], float textPx);
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The face of a style at a size (index into kFontSizeFactors),
    // rasterised now unless it is built or being built (then it waits for
    // that build). Any thread while no ImGui context exists; else the
    // event thread.
    ImFont* Get(int style, int size);
    bool IsBuilt(int style, int size) const;
    // Starts building a face on a worker unless it is built or being built;
    // one the glyph cache holds is read back at once instead.
    void BuildOnWorker(int style, int size);

    float px[4] = {};  // pixel height of each size

private:
    struct Slot {
        FaceAtlas face;
        std::shared_future<void> built;  // valid once a build has started
    };
    Slot& slot(int style, int size) { return slots_[style][size]; }
    void build(int style, int size);

    std::string_view faces_[4];
    mutable std::mutex mu_;  // guards the futures (a face is written only by its build)
    Slot slots_[4][4];
};

// Pixel height of body text for a theme at a screen's content scale.
float TextPixels(const Theme& theme, float contentScale);

// The font set of the theme at that text size (its faces are built on use).
FontSet& FontSetFor(const Theme& theme, float textPx);

// Starts building, on worker threads, the faces that nearly every window
// draws first (regular, bold and italic body text, and the bold heading size)
// for this theme and content scale,
// so that they are rasterised while the window is being made. Does nothing
// for faces built or being built, or while an ImGui context exists (ImGui's
// allocator counts into the current context, which the worker must not
// touch). A Renderer waits for such builds before it makes its context.
void PrepareFonts(const Theme& theme, float contentScale);

// Renderers tell when they make and destroy their ImGui context: no face is
// built on a worker while one exists. ContextMade first waits for the
// builds running on workers.
void ContextMade();
void ContextDestroyed();

// Faces built so far in the process, and how many of them on a worker.
struct FontBuildCounts {
    int total = 0;
    int onWorkers = 0;
};
FontBuildCounts FontBuilds();

// True when the built-in faces are rasterised with a glyph for the code point
// (text outside these ranges shows as a missing-glyph box).
bool InGlyphRanges(char32_t codePoint);

}  // namespace tidewell::toolkit::detail
