// The renderer: owns Dear ImGui's context and turns a window's widget tree
// and dialogs into ImGui calls, one frame at a time (see painter.h for the
// files that measure and draw each kind). Internal to the toolkit.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "toolkit/fonts.h"
#include "toolkit/theme.h"
#include "toolkit/widget.h"

struct ImGuiContext;

namespace tidewell::toolkit {
class Application;
class Backend;
class Window;
}  // namespace tidewell::toolkit

namespace tidewell::toolkit::detail {

struct Painter;

struct FrameResult {
    int widgets = 0;
    int vertices = 0;
    double wakeAfter = -1;  // seconds until the caret blinks; < 0 none
    bool changed = false;    // drawn otherwise than the frame before
    bool presented = false;  // shown: it differed from the last frame shown
    bool held = false;       // not shown yet: still settling, the next frame shows it
    // ImGui has not shown all it drew yet: a window it opened in this frame
    // (a popup, a dialog) stays hidden until the next one.
    bool unsettled = false;
    std::vector<std::function<void()>> deferred;  // handlers to run now
};

class Renderer {
public:
    // Draws with the theme's fonts at the back-end's content scale; its first
    // frame needs no other build unless the theme or the scale changes.
    Renderer(Backend& backend, const Theme& theme);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // With `mayHold`, a frame that is still settling (it differs from the one
    // drawn before it, handlers run after it, or ImGui keeps a window it
    // opened hidden) is not presented: the next frame, drawn at once, shows
    // the settled picture instead.
    FrameResult Frame(Window& window, const Theme& theme, Variant variant, Application& app,
                      const platform::CaretBlinking& blinking, bool mayHold = false);
    // The natural size of a widget in units, without drawing.
    static Size Measure(Backend& backend, Widget& widget, const Theme& theme, Variant variant, Application& app);

private:
    std::unique_ptr<Painter> impl_;
    ImGuiContext* ctx_ = nullptr;
};

}  // namespace tidewell::toolkit::detail
