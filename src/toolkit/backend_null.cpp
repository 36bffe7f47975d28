// The null back-end: Dear ImGui runs and builds its draw lists, nothing is
// shown. The clipboard lives in memory; input comes from the driver.
#include "toolkit/imgui_setup.h"

#include <algorithm>

#include "toolkit/null_backend.h"

namespace tidewell::toolkit {

namespace detail {

namespace {

// ImGui keeps the pointer until the next call: it must point into the
// back-end, not into a copy.
const char* getClipboard(void* user) { return static_cast<NullBackend*>(user)->ClipboardText().c_str(); }
// A null text from ImGui is stored as an empty string.
void setClipboard(void* user, const char* text) { static_cast<NullBackend*>(user)->SetClipboard(text ? text : ""); }

}  // namespace

// Always succeeds and leaves the error string unset. The size is taken only when both sides are
// positive, and a remembered placement's content size overrides it.
bool NullBackend::Open(const std::string& title, Size size, std::string*) {
    title_ = title;
    if (size.Width > 0 && size.Height > 0) size_ = size;
    if (remembered_) size_ = remembered_->Content;
    Resize(size_);
    open_ = true;
    return true;
}

// Closed, there is no placement. Open, it is the remembered placement (or a default one) with its
// content size replaced by the current size.
std::optional<WindowPlacement> NullBackend::Placement() const {
    if (!open_) return std::nullopt;
    WindowPlacement p = remembered_.value_or(WindowPlacement{});
    p.Content = size_;
    return p;
}

void NullBackend::WaitEvents(double timeout) {
    std::unique_lock lock(mu_);
    lastTimeout_ = timeout;
    // A negative timeout waits until Wake, a positive one waits at most that many seconds, and
    // zero does not wait. An earlier Wake ends the wait at once, and resetting woken_ afterwards
    // lets one Wake end only one wait.
    if (timeout < 0)
        cv_.wait(lock, [this] { return woken_; });
    else if (timeout > 0)
        cv_.wait_for(lock, std::chrono::duration<double>(timeout), [this] { return woken_; });
    woken_ = false;
}

void NullBackend::Wake() {
    {
        std::lock_guard lock(mu_);
        woken_ = true;
    }
    cv_.notify_all();
}

void NullBackend::InitImGui() {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendPlatformName = "tidewell_null";
    io.ClipboardUserData = this;
    io.GetClipboardTextFn = getClipboard;
    io.SetClipboardTextFn = setClipboard;
}

void NullBackend::NewFrame() {
    ImGuiIO& io = ImGui::GetIO();
    ++frames_;
    io.DisplaySize = ImVec2(size_.Width * scale_, size_.Height * scale_);
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // ImGui needs a positive frame time. Two frames at the same instant give 0.0001 s, and a 3 s
    // pause between frames gives 0.25 s.
    io.DeltaTime = static_cast<float>(std::clamp(dt, 1e-4, 0.25));
    input_.ApplyFrame(io, hold_);
    // A hold applies to one frame only.
    hold_ = false;
}

}  // namespace detail

std::uintptr_t Backend::CreateAlphaTexture(int width, int height, const std::uint8_t* alpha) {
    ImageData image;
    image.Width = width;
    image.Height = height;
    // Every byte starts at 255, so each pixel is white. The loop then writes only the alpha bytes,
    // for example alpha[1] into byte 7. A null alpha leaves the pixels opaque white.
    image.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    for (std::size_t i = 0; alpha && i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++i)
        image.Pixels[i * 4 + 3] = alpha[i];
    return CreateTexture(image);
}

std::unique_ptr<Backend> NewNullBackend(Size windowSize) { return std::make_unique<detail::NullBackend>(windowSize); }

}  // namespace tidewell::toolkit
