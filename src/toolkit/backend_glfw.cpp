// The real back-end: a GLFW 3.3 window drawn through Dear ImGui's GLFW
// back-end and a renderer of gpu.h (Direct3D 11 or OpenGL 3.3 on Windows,
// OpenGL 3.3 on Linux).
//
// Sections: Keys and errors · The window · ImGui, frames and textures ·
// Pointer, clipboard and read-back · Making the back-end
#include "toolkit/imgui_setup.h"

#include <backends/imgui_impl_glfw.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/backend_glfw_keys.h"
#include "toolkit/gpu.h"
#include "toolkit/input_queue.h"
#include "toolkit/placement.h"

#ifdef _WIN32
// GLFW's window handle of the system (an HWND), declared here rather than
// through glfw3native.h, which would bring windows.h into the toolkit.
extern "C" void* glfwGetWin32Window(GLFWwindow* window);
#endif

namespace tidewell::toolkit {

namespace {

// --- Keys and errors ---

std::string lastGlfwError;

using detail::Modifier;
using detail::PhysicalKey;

// GLFW's key numbers, the only place they appear: the keys the toolkit
// names, the modifiers, and the keypad's keys that type characters.
constexpr detail::GlfwKey kGlfwKeys[] = {
    {GLFW_KEY_F1, PhysicalKey::Of(Key::F1)},
    {GLFW_KEY_F2, PhysicalKey::Of(Key::F2)},
    {GLFW_KEY_F3, PhysicalKey::Of(Key::F3)},
    {GLFW_KEY_F4, PhysicalKey::Of(Key::F4)},
    {GLFW_KEY_F5, PhysicalKey::Of(Key::F5)},
    {GLFW_KEY_F6, PhysicalKey::Of(Key::F6)},
    {GLFW_KEY_F7, PhysicalKey::Of(Key::F7)},
    {GLFW_KEY_F8, PhysicalKey::Of(Key::F8)},
    {GLFW_KEY_F9, PhysicalKey::Of(Key::F9)},
    {GLFW_KEY_F10, PhysicalKey::Of(Key::F10)},
    {GLFW_KEY_F11, PhysicalKey::Of(Key::F11)},
    {GLFW_KEY_F12, PhysicalKey::Of(Key::F12)},
    {GLFW_KEY_ESCAPE, PhysicalKey::Of(Key::Escape)},
    {GLFW_KEY_ENTER, PhysicalKey::Of(Key::Enter)},
    {GLFW_KEY_KP_ENTER, PhysicalKey::Of(Key::Enter)},
    {GLFW_KEY_TAB, PhysicalKey::Of(Key::Tab)},
    {GLFW_KEY_BACKSPACE, PhysicalKey::Of(Key::Backspace)},
    {GLFW_KEY_DELETE, PhysicalKey::Of(Key::Delete)},
    {GLFW_KEY_INSERT, PhysicalKey::Of(Key::Insert)},
    {GLFW_KEY_UP, PhysicalKey::Of(Key::Up)},
    {GLFW_KEY_DOWN, PhysicalKey::Of(Key::Down)},
    {GLFW_KEY_LEFT, PhysicalKey::Of(Key::Left)},
    {GLFW_KEY_RIGHT, PhysicalKey::Of(Key::Right)},
    {GLFW_KEY_HOME, PhysicalKey::Of(Key::Home)},
    {GLFW_KEY_END, PhysicalKey::Of(Key::End)},
    {GLFW_KEY_PAGE_UP, PhysicalKey::Of(Key::PageUp)},
    {GLFW_KEY_PAGE_DOWN, PhysicalKey::Of(Key::PageDown)},
    {GLFW_KEY_SPACE, PhysicalKey::Of(Key::Space)},
    {GLFW_KEY_LEFT_SHIFT, PhysicalKey::Of(Modifier::LeftShift)},
    {GLFW_KEY_RIGHT_SHIFT, PhysicalKey::Of(Modifier::RightShift)},
    {GLFW_KEY_LEFT_CONTROL, PhysicalKey::Of(Modifier::LeftControl)},
    {GLFW_KEY_RIGHT_CONTROL, PhysicalKey::Of(Modifier::RightControl)},
    {GLFW_KEY_LEFT_ALT, PhysicalKey::Of(Modifier::LeftAlt)},
    {GLFW_KEY_RIGHT_ALT, PhysicalKey::Of(Modifier::RightAlt)},
    {GLFW_KEY_LEFT_SUPER, PhysicalKey::Of(Modifier::LeftSuper)},
    {GLFW_KEY_RIGHT_SUPER, PhysicalKey::Of(Modifier::RightSuper)},
    {GLFW_KEY_KP_0, PhysicalKey::Of('0')},
    {GLFW_KEY_KP_1, PhysicalKey::Of('1')},
    {GLFW_KEY_KP_2, PhysicalKey::Of('2')},
    {GLFW_KEY_KP_3, PhysicalKey::Of('3')},
    {GLFW_KEY_KP_4, PhysicalKey::Of('4')},
    {GLFW_KEY_KP_5, PhysicalKey::Of('5')},
    {GLFW_KEY_KP_6, PhysicalKey::Of('6')},
    {GLFW_KEY_KP_7, PhysicalKey::Of('7')},
    {GLFW_KEY_KP_8, PhysicalKey::Of('8')},
    {GLFW_KEY_KP_9, PhysicalKey::Of('9')},
    {GLFW_KEY_KP_DECIMAL, PhysicalKey::Of('.')},
    {GLFW_KEY_KP_DIVIDE, PhysicalKey::Of('/')},
    {GLFW_KEY_KP_MULTIPLY, PhysicalKey::Of('*')},
    {GLFW_KEY_KP_SUBTRACT, PhysicalKey::Of('-')},
    {GLFW_KEY_KP_ADD, PhysicalKey::Of('+')},
    {GLFW_KEY_KP_EQUAL, PhysicalKey::Of('=')},
};

// The keys that type a character are numbered by GLFW with that character
// on a US layout (upper-case letters); none of the table's is among them.
PhysicalKey translateKey(int code) {
    if (code > GLFW_KEY_SPACE && code <= GLFW_KEY_GRAVE_ACCENT) return PhysicalKey::Of(static_cast<char>(code));
    for (const auto& k : kGlfwKeys)
        if (k.code == code) return k.key;
    return {};
}

void onGlfwError(int code, const char* description) {
    lastGlfwError = std::to_string(code) + ": " + (description ? description : "");
}

// --- The window ---

class GLFWBackend final : public Backend {
public:
    ~GLFWBackend() override {
        gpu_.reset();  // before the window it draws into
        if (window_) glfwDestroyWindow(window_);
        if (initialised_) glfwTerminate();
    }

    bool NoDisplay() const override { return noDisplay_; }

    bool Open(const std::string& title, Size size, std::string* error) override {
        if (!init()) {
            if (error) *error = "GLFW cannot start: " + lastGlfwError;
            noDisplay_ = true;
            return false;
        }
        // The ways of drawing in order, each on a window made for it; the
        // first that starts is kept. What failed is said when none does,
        // and on the error stream when a later one is taken.
        std::string tried;
        const std::vector<detail::GpuChoice> choices = detail::GpuChoices();
        for (const auto& choice : choices) {
            std::string why;
            if (window_ && windowHasGL_ != choice.OpenGL) {
                glfwDestroyWindow(window_);
                window_ = nullptr;
            }
            if (!window_) {
                makeWindow(title, size, choice.OpenGL);
                windowHasGL_ = choice.OpenGL;
            }
            if (!window_)
                why = "no window: " + lastGlfwError;
            else
                gpu_ = choice.Start(window_, &why);
            if (gpu_) {
                if (!tried.empty())
                    std::fprintf(stderr, "drawing with %s; not available: %s\n", choice.Name.c_str(), tried.c_str());
                break;
            }
            tried += (tried.empty() ? "" : "; ") + choice.Name + ": " + why;
        }
        if (!gpu_) {
            if (window_) glfwDestroyWindow(window_);
            window_ = nullptr;
            if (error) *error = tried;
            return false;
        }
        const bool maximise = place(size);
        glfwShowWindow(window_);
        if (maximise) glfwMaximizeWindow(window_);
        glfwSetWindowUserPointer(window_, this);
        // Keys, characters, pointer moves, buttons and the wheel wait in the
        // input queue, in the order they came, which hands ImGui each change
        // in a frame of its own where ImGui needs that; the other events go
        // to ImGui's GLFW back-end once it is set up. Every kind of input
        // also tells the loop to draw until the picture settles.
        glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
            auto* b = self(w);
            b->input_ = true;
            if (action == GLFW_PRESS || action == GLFW_RELEASE) b->queue_.Key(translateKey(key), action == GLFW_PRESS);
        });
        glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned c) {
            self(w)->input_ = true;
            self(w)->queue_.Char(c);
        });
        glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
            auto* b = self(w);
            b->input_ = true;
            // The press counts where the pointer is: a window opened under a
            // pointer that has not moved since has had no move to tell it.
            double x = 0, y = 0;
            glfwGetCursorPos(w, &x, &y);
            b->queue_.MouseMove(static_cast<float>(x), static_cast<float>(y));
            b->queue_.MouseButton(button, action == GLFW_PRESS);
        });
        glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
            self(w)->input_ = true;
            self(w)->queue_.MouseMove(static_cast<float>(x), static_cast<float>(y));
        });
        glfwSetScrollCallback(window_, [](GLFWwindow* w, double dx, double dy) {
            self(w)->input_ = true;
            self(w)->queue_.Wheel(static_cast<float>(dx), static_cast<float>(dy));
        });
        glfwSetCursorEnterCallback(window_, [](GLFWwindow* w, int entered) {
            auto* b = self(w);
            b->input_ = true;
            if (entered) {
                double x = 0, y = 0;
                glfwGetCursorPos(w, &x, &y);
                b->queue_.MouseMove(static_cast<float>(x), static_cast<float>(y));
            } else {
                b->queue_.MouseLeft();
            }
        });
        glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
            self(w)->input_ = true;
            if (self(w)->imgui_) ImGui_ImplGlfw_WindowFocusCallback(w, focused);
        });
        glfwSetWindowSizeCallback(window_, [](GLFWwindow* w, int width, int height) {
            auto* b = self(w);
            b->input_ = true;
            b->exposed_ = true;
            if (b->restoredGeometry()) b->restoredSize_ = {width, height};
        });
        glfwSetWindowPosCallback(window_, [](GLFWwindow* w, int x, int y) {
            auto* b = self(w);
            if (b->restoredGeometry()) b->restoredPos_ = {x, y};
        });
        glfwSetWindowRefreshCallback(window_, [](GLFWwindow* w) {
            self(w)->input_ = true;
            self(w)->exposed_ = true;
        });
        glfwSetWindowContentScaleCallback(window_, [](GLFWwindow* w, float, float) {
            // The minimum is in units: on a monitor of another scale it has
            // other pixels.
            self(w)->applyLimits();
            self(w)->input_ = true;
            self(w)->exposed_ = true;
        });
        // Asking the window system for the size is a round trip on X11; the
        // size is kept from what it reports instead.
        glfwGetFramebufferSize(window_, &framebufferW_, &framebufferH_);
        glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int width, int height) {
            self(w)->framebufferW_ = width;
            self(w)->framebufferH_ = height;
        });
        open_ = true;
        return true;
    }

    void SetIcon(const ImageData& icon) override {
        if (!window_ || icon.Width <= 0 || icon.Height <= 0) return;
        GLFWimage img{icon.Width, icon.Height, const_cast<unsigned char*>(icon.Pixels.data())};
        glfwSetWindowIcon(window_, 1, &img);
    }

    void SetTitle(const std::string& title) override {
        if (window_) glfwSetWindowTitle(window_, title.c_str());
    }

    void Resize(Size size) override {
        if (!window_) return;
        float s = ContentScale();
        glfwSetWindowSize(window_, static_cast<int>(size.Width * s), static_cast<int>(size.Height * s));
    }

    void SetMinimumSize(Size size) override {
        min_ = size;
        applyLimits();
    }

    void RestorePlacement(std::optional<WindowPlacement> placement) override { remembered_ = placement; }

    std::optional<WindowPlacement> Placement() const override {
        if (!window_) return std::nullopt;
        WindowPlacement p;
        p.Maximised = glfwGetWindowAttrib(window_, GLFW_MAXIMIZED) == GLFW_TRUE;
        auto pos = restoredPos_;
        auto size = restoredSize_;
        if (restoredGeometry()) {
            glfwGetWindowPos(window_, &pos.first, &pos.second);
            glfwGetWindowSize(window_, &size.first, &size.second);
        }
        float s = ContentScale();
        p.X = pos.first;
        p.Y = pos.second;
        p.Content = {static_cast<float>(size.first) / s, static_cast<float>(size.second) / s};
        return p;
    }

    Size WindowSize() const override {
        if (!window_) return {};
        int w = 0, h = 0;
        glfwGetWindowSize(window_, &w, &h);
        float s = ContentScale();
        return {static_cast<float>(w) / s, static_cast<float>(h) / s};
    }

    void* NativeWindow() const override {
#ifdef _WIN32
        return window_ ? glfwGetWin32Window(window_) : nullptr;
#else
        return nullptr;
#endif
    }

    std::optional<Position> ScreenPosition() const override {
        if (!window_) return std::nullopt;
        int x = 0, y = 0;
        glfwGetWindowPos(window_, &x, &y);
        return Position{static_cast<float>(x), static_cast<float>(y)};
    }

    float ContentScale() const override {
        if (!window_) return 1;
        float x = 1, y = 1;
        glfwGetWindowContentScale(window_, &x, &y);
        return x > 0 ? x : 1;
    }

    float ExpectedContentScale() override {
        if (window_) return ContentScale();
        GLFWmonitor* monitor = init() ? glfwGetPrimaryMonitor() : nullptr;
        if (!monitor) return 1;
        float x = 1, y = 1;
        glfwGetMonitorContentScale(monitor, &x, &y);
        return x > 0 ? x : 1;
    }

    bool ShouldClose() const override { return window_ && glfwWindowShouldClose(window_); }
    void RequestClose() override {
        if (window_) glfwSetWindowShouldClose(window_, GLFW_TRUE);
    }

    void WaitEvents(double timeout) override {
        if (!open_) return;
        if (timeout < 0)
            glfwWaitEvents();
        else if (timeout == 0)
            glfwPollEvents();
        else
            glfwWaitEventsTimeout(timeout);
    }

    void Wake() override {
        if (open_) glfwPostEmptyEvent();
    }

    // --- ImGui, frames and textures ---

    void InitImGui() override {
        gpu_->InitImGui(window_);
        imgui_ = true;
    }

    void ShutdownImGui() override {
        if (!imgui_) return;
        gpu_->ShutdownImGui();
        imgui_ = false;
    }

    void NewFrame() override {
        gpu_->NewFrame();  // and the GLFW side: display size, time, cursor shape
        // The pointer and the buttons are the queue's, whatever ImGui's
        // back-end read from the window system just now.
        queue_.ApplyFrame(ImGui::GetIO(), hold_);
        hold_ = false;
    }

    void HoldInput() override { hold_ = true; }

    void Present() override {
        render();
        gpu_->Present(window_);
    }

    std::uintptr_t CreateTexture(const ImageData& image) override { return gpu_ ? gpu_->CreateTexture(image) : 0; }

    std::uintptr_t CreateAlphaTexture(int width, int height, const std::uint8_t* alpha) override {
        if (!gpu_) return 0;
        if (std::uintptr_t id = gpu_->CreateAlphaTexture(width, height, alpha)) return id;
        return Backend::CreateAlphaTexture(width, height, alpha);  // widened to RGBA
    }

    void DestroyTexture(std::uintptr_t texture) override {
        if (gpu_) gpu_->DestroyTexture(texture);
    }

    void SetCursor(Cursor) override {}  // ImGui's GLFW back-end sets the cursor

    // --- Pointer, clipboard and read-back ---

    void MovePointer(Position pixels) override {
        if (window_) glfwSetCursorPos(window_, pixels.X, pixels.Y);
    }

    std::string Clipboard() const override {
        const char* s = window_ ? glfwGetClipboardString(window_) : nullptr;
        return s ? s : "";
    }
    void SetClipboard(const std::string& text) override {
        if (window_) glfwSetClipboardString(window_, text.c_str());
    }

    // Draws the last frame's draw data again and reads it back.
    std::optional<ImageData> ReadFramebuffer() override {
        if (!window_ || !ImGui::GetDrawData()) return std::nullopt;
        render();
        int w = 0, h = 0;
        glfwGetFramebufferSize(window_, &w, &h);
        if (w <= 0 || h <= 0) return std::nullopt;
        return gpu_->ReadBack(w, h);
    }

    bool InputArrived() override { return input_.exchange(false) || !queue_.Empty(); }
    bool InputQueued() const override { return !queue_.Empty(); }
    bool TakeExposed() override { return exposed_.exchange(false); }

private:
    // A hidden window of the size, with an OpenGL 3.3 core context or with
    // none (for a renderer that is not OpenGL); window_ stays null when the
    // system cannot make it.
    void makeWindow(const std::string& title, Size size, bool openGL) {
        glfwDefaultWindowHints();
        if (openGL) {
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
            glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
            glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        } else {
            glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        }
        // Sizes are in units; on a HiDPI screen the window grows with the
        // monitor's content scale.
        glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
        // Made hidden, so that it is first seen where it belongs.
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window_ = glfwCreateWindow(static_cast<int>(size.Width), static_cast<int>(size.Height), title.c_str(), nullptr,
                                   nullptr);
    }

    bool init() {
        if (initialised_) return true;
        glfwSetErrorCallback(onGlfwError);
        initialised_ = glfwInit() == GLFW_TRUE;
        return initialised_;
    }

    // Puts the hidden window inside the work area of a monitor, where and
    // as large as it was left when that is remembered (placement.h); true
    // when it is to be maximised once shown.
    bool place(Size wanted) {
        int count = 0;
        GLFWmonitor** list = glfwGetMonitors(&count);
        std::vector<MonitorArea> monitors;  // the primary one first, as GLFW lists them
        for (int i = 0; i < count; ++i) {
            MonitorArea m;
            glfwGetMonitorWorkarea(list[i], &m.WorkArea.X, &m.WorkArea.Y, &m.WorkArea.Width, &m.WorkArea.Height);
            float sx = 1, sy = 1;
            glfwGetMonitorContentScale(list[i], &sx, &sy);
            m.Scale = sx > 0 ? sx : 1;
            if (m.WorkArea.Width > 0 && m.WorkArea.Height > 0) monitors.push_back(m);
        }
        FrameExtents frame;
        glfwGetWindowFrameSize(window_, &frame.Left, &frame.Top, &frame.Right, &frame.Bottom);
        PlacedWindow placed = PlaceWindow(wanted, monitors, remembered_, frame);
        applyLimits();
        const auto [minW, minH] = minimumPixels(placed.Scale);
        placed.Width = std::max(placed.Width, minW);
        placed.Height = std::max(placed.Height, minH);
        // The position first: on a monitor of another scale the window
        // system may rescale the window as it arrives there.
        if (placed.Content) glfwSetWindowPos(window_, placed.Content->X, placed.Content->Y);
        glfwSetWindowSize(window_, placed.Width, placed.Height);
        glfwGetWindowPos(window_, &restoredPos_.first, &restoredPos_.second);
        restoredSize_ = {placed.Width, placed.Height};
        return placed.Maximised;
    }

    // The minimum size in pixels at a content scale (0: none).
    std::pair<int, int> minimumPixels(float s) const {
        return {static_cast<int>(std::ceil(min_.Width * s)), static_cast<int>(std::ceil(min_.Height * s))};
    }

    // Hands the minimum size to the window system, which keeps the window
    // no smaller when the user resizes it.
    void applyLimits() {
        if (!window_) return;
        const auto [w, h] = minimumPixels(ContentScale());
        glfwSetWindowSizeLimits(window_, w > 0 ? w : GLFW_DONT_CARE, h > 0 ? h : GLFW_DONT_CARE, GLFW_DONT_CARE,
                                GLFW_DONT_CARE);
    }

    // True while the window is neither maximised nor minimised: its place
    // and size are then the ones to remember.
    bool restoredGeometry() const {
        return !glfwGetWindowAttrib(window_, GLFW_MAXIMIZED) && !glfwGetWindowAttrib(window_, GLFW_ICONIFIED);
    }

    static GLFWBackend* self(GLFWwindow* w) { return static_cast<GLFWBackend*>(glfwGetWindowUserPointer(w)); }

    void SetClearColor(RGBA colour) override { clear_ = colour; }

    void render() { gpu_->Render(framebufferW_, framebufferH_, clear_); }

    GLFWwindow* window_ = nullptr;
    bool windowHasGL_ = true;
    std::unique_ptr<detail::Gpu> gpu_;
    std::optional<WindowPlacement> remembered_;
    Size min_;
    // The last place and size of the window while it was neither maximised
    // nor minimised, in pixels.
    std::pair<int, int> restoredPos_{0, 0}, restoredSize_{0, 0};
    RGBA clear_{0, 0, 0, 255};
    int framebufferW_ = 0, framebufferH_ = 0;
    bool initialised_ = false;
    bool noDisplay_ = false;  // the last Open found no display to open on
    std::atomic<bool> open_{false};
    bool imgui_ = false;
    std::atomic<bool> input_{false};
    std::atomic<bool> exposed_{true};  // nothing shown yet
    detail::InputQueue queue_;
    bool hold_ = false;
};

}  // namespace

// --- Making the back-end ---

std::unique_ptr<Backend> NewGLFWBackend() { return std::make_unique<GLFWBackend>(); }

namespace detail {

std::span<const GlfwKey> GlfwKeyTable() { return kGlfwKeys; }
PhysicalKey TranslateGlfwKey(int code) { return translateKey(code); }

}  // namespace detail

}  // namespace tidewell::toolkit
