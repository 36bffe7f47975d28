// The drawing module: turns a window's widget tree and dialogs into Dear
// ImGui calls for one frame. Internal to the toolkit.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/theme.h"
#include "toolkit/widget.h"

namespace tidewell::toolkit {
class Application;
class Backend;
class Window;
}  // namespace tidewell::toolkit

namespace tidewell::toolkit::detail {

struct FrameResult {
    int widgets = 0;
    int vertices = 0;
    double wakeAfter = -1;  // seconds until the caret blinks; < 0 none
    std::vector<std::function<void()>> deferred;  // handlers to run now
};

// Pixel height of body text for a theme at a screen's content scale.
float TextPixels(const Theme& theme, float contentScale);

// Starts building, on a worker thread, the fonts that a window with this
// theme and content scale will draw with, so that the build runs while the
// window is being made. Does nothing when they are built or being built, or
// while an ImGui context exists (ImGui's allocator counts into the current
// context, which the worker must not touch). A Renderer waits for such builds
// before it makes its context; drawing or measuring with the fonts waits for
// their build.
void PrepareFonts(const Theme& theme, float contentScale);

// Font sets built so far in the process, and how many of them on a worker.
struct FontBuildCounts {
    int total = 0;
    int onWorkers = 0;
};
FontBuildCounts FontBuilds();

class Renderer {
public:
    // Draws with the theme's fonts at the back-end's content scale; its first
    // frame needs no other build unless the theme or the scale changes.
    Renderer(Backend& backend, const Theme& theme);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    FrameResult Frame(Window& window, const Theme& theme, Variant variant, Application& app);
    // The natural size of a widget in units, without drawing.
    static Size Measure(Backend& backend, Widget& widget, const Theme& theme, Variant variant, Application& app);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tidewell::toolkit::detail
