// The Renderer that owns ImGui's context and draws a window's frames with
// its painter; ImGui's assertions, and the colour mixing every drawing file
// uses.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "toolkit/input_queue.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

void ImGuiAssertFailed(const char* expr, const char* file, int line) {
    std::fprintf(stderr, "ImGui assertion failed: %s (%s:%d)\n", expr, file, line);
    std::abort();
}

RGBA mix(RGBA a, RGBA b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return RGBA{m(a.R, b.R), m(a.G, b.G), m(a.B, b.B), m(a.A, b.A)};
}

Renderer::Renderer(Backend& backend, const Theme& theme) : impl_(std::make_unique<Painter>(backend)) {
    IMGUI_CHECKVERSION();
    ContextMade();
    ctx_ = ImGui::CreateContext(FontSetFor(theme, TextPixels(theme, backend.ContentScale())).Get(0, 0)->ContainerAtlas);
    ImGui::SetCurrentContext(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigInputTextCursorBlink = true;
    backend.InitImGui();
    // The keys are the toolkit's whatever the back-end; Tab moves the
    // toolkit's focus through every kind of control, and ImGui's own tabbing
    // (through entries only) stays out of it.
    MapKeys(io);
}

Renderer::~Renderer() {
    ImGui::SetCurrentContext(ctx_);
    impl_->textures.DestroyAll();
    impl_->backend.ShutdownImGui();
    ImGui::DestroyContext(ctx_);
    ContextDestroyed();
}

Size Renderer::Measure(Backend& backend, Widget& widget, const Theme& theme, Variant variant, Application& app) {
    // Measuring needs the fonts, not ImGui's context or the window.
    Painter m(backend);
    m.prepare(theme, variant, app);
    m.fonts = &FontSetFor(theme, m.textPx);
    Size s = m.measure(widget, FLT_MAX);
    return {s.Width / m.scale, s.Height / m.scale};
}

FrameResult Renderer::Frame(Window& window, const Theme& theme, Variant variant, Application& app,
                            const platform::CaretBlinking& blinking, bool mayHold) {
    ImGui::SetCurrentContext(ctx_);
    return impl_->frame(window, theme, variant, app, blinking, mayHold);
}

}  // namespace tidewell::toolkit::detail
