// The built-in fonts rasterised for drawing: one font set (four faces at four
// sizes in one atlas) per theme and text size, built once per process, on a
// worker while the window opens or on the thread that first needs it.
#pragma once

#include <memory>

#include "toolkit/imgui_setup.h"
#include "toolkit/theme.h"
#include "toolkit/types.h"

namespace tidewell::toolkit::detail {

// The theme's text size and 0.85×, 1.5× and 2× of it.
inline constexpr float kFontSizeFactors[4] = {1.0f, 0.85f, 1.5f, 2.0f};

struct FontSet {
    std::unique_ptr<ImFontAtlas> atlas;
    ImFont* fonts[4][4] = {};  // [style][size]
    float px[4] = {};
};

// Position of a style in FontSet::fonts.
inline int StyleIndex(TextStyle s) { return (s.Bold ? 1 : 0) + (s.Italic ? 2 : 0); }

// Pixel height of body text for a theme at a screen's content scale.
float TextPixels(const Theme& theme, float contentScale);

// The font set of the theme at that text size, built now unless it is built
// or being built (then it waits for that build).
FontSet& FontSetFor(const Theme& theme, float textPx);

// Starts building, on a worker thread, the fonts that a window with this
// theme and content scale will draw with, so that the build runs while the
// window is being made. Does nothing when they are built or being built, or
// while an ImGui context exists (ImGui's allocator counts into the current
// context, which the worker must not touch). A Renderer waits for such builds
// before it makes its context; drawing or measuring with the fonts waits for
// their build.
void PrepareFonts(const Theme& theme, float contentScale);

// Renderers tell when they make and destroy their ImGui context: no font set
// is built on a worker while one exists. ContextMade first waits for the
// builds running on workers.
void ContextMade();
void ContextDestroyed();

// Font sets built so far in the process, and how many of them on a worker.
struct FontBuildCounts {
    int total = 0;
    int onWorkers = 0;
};
FontBuildCounts FontBuilds();

}  // namespace tidewell::toolkit::detail
