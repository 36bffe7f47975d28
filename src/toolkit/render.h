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

class Renderer {
public:
    explicit Renderer(Backend& backend);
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
