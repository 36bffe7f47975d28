// The application: metadata, the event loop, work posted from other
// threads, clipboard, opening addresses, the system locale and the theme
// with its light/dark variant.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/access.h"
#include "toolkit/theme.h"
#include "toolkit/types.h"

namespace tidewell::toolkit {

class Backend;
class Widget;
class Window;

// Registered before the application is created.
struct Metadata {
    std::string ID;            // reverse-domain identifier
    std::string Name;
    std::string Version;
    int Build = 0;
    std::string_view Icon;     // PNG bytes (embedded); the window icon
    bool Release = false;
};

void SetMetadata(Metadata metadata);
const Metadata& CurrentMetadata();

// Keeps the rasterised fonts in this folder between runs, so that later
// starts read them back instead of rasterising them again. Call it before
// the first window is shown; without it nothing is kept.
void KeepFontsIn(const std::filesystem::path& folder);

class Application;

namespace detail {
// What one frame drew (for the render check).
struct RenderStatsOut {
    int widgets = 0;
    int vertices = 0;
};
// Application::RenderFrame, giving what was drawn.
RenderStatsOut RenderFrameWithStats(Application& app);
}  // namespace detail

class Application {
public:
    // An application drawing into a real window (GLFW + OpenGL 3.3).
    static std::shared_ptr<Application> New(std::string id);
    // An application over the given back-end (tests pass the null one).
    static std::shared_ptr<Application> NewWithBackend(std::string id, std::unique_ptr<Backend> backend);
    // The one application of the process, or null before it exists.
    static Application* Current();

    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const std::string& ID() const;
    const Metadata& Meta() const;

    // The main window (one per application); made on first call.
    std::shared_ptr<Window> NewWindow(std::string title);
    std::shared_ptr<Window> MainWindow() const;

    // Runs the event loop on the calling thread (which becomes the event
    // thread) until the main window is closed or Quit is called. The loop
    // sleeps while nothing happens.
    void Run();
    void Quit();
    // Why the window could not open ("" while it could, or was not tried).
    const std::string& OpenError() const;
    // True when it could not open because there was no display at all.
    bool NoDisplay() const;
    // Draws one frame now (event thread).
    void RenderFrame();

    // Queues fn to run on the event thread, in order, and wakes the loop.
    // Safe from any thread.
    void Do(std::function<void()> fn);
    // Runs fn once on the event thread when `seconds` have passed; the loop
    // sleeps until then (event thread). Gives a number for Cancel.
    int64_t After(double seconds, std::function<void()> fn);
    void Cancel(int64_t timer);
    // Lets the application's clock run `seconds` ahead at once and runs the
    // timers that fall due, for tests and benchmarks that drive the loop
    // themselves; gives how many ran (event thread).
    int PassTime(double seconds);
    // Runs the queued functions now; gives how many ran (event thread).
    int RunQueued();
    bool OnEventThread() const;

    std::string Clipboard() const;
    void SetClipboard(const std::string& text);

    // Opens an http or https address in the default browser; gives the
    // reason when it cannot. Never waits for the browser: a launcher that
    // gives up later calls onLateFailure once, from another thread (hand it
    // to the event thread with Do).
    using LateFailure = std::function<void(const std::string& reason)>;
    std::optional<std::string> OpenURL(const std::string& url, LateFailure onLateFailure = {});
    // Replaces the way addresses are opened (tests record them instead).
    using URLOpener = std::function<std::optional<std::string>(const std::string& url, LateFailure onLateFailure)>;
    void SetURLOpener(URLOpener opener);

    // The system locale as a language tag ("hr-HR"; "en-GB" when unknown).
    std::string SystemLocale() const;

    // Installs a theme (null installs the default) and tells the settings
    // listeners at once.
    void SetTheme(std::shared_ptr<const Theme> theme);
    std::shared_ptr<const Theme> CurrentTheme() const;
    // The light or dark variant in use: the desktop's appearance.
    Variant ThemeVariant() const;
    // Switches the variant as a desktop appearance change does (the desktop
    // watcher calls it; tests too). Safe from any thread: the change is
    // applied and the listeners are told on the event thread.
    void SetVariant(Variant variant);
    // Called whenever a theme is installed or the variant changes.
    void AddSettingsListener(std::function<void()> listener);

    // The natural size of a widget with the installed theme, in units
    // (wrapped labels on one line; minimum sizes included). Event thread.
    Size MinSizeOf(Widget& widget);

    // Requests a redraw soon (event thread; other threads use Do). Frames
    // are drawn until the picture settles: it looks as the frame before it
    // did, no handler ran after it, no input waits and ImGui shows all it
    // opened (a popup is hidden in its first frame). Only the settled
    // picture is presented, and only when it differs from the one shown.
    void RequestFrame();

    // Does what the event loop does between two waits, for as long as it
    // would not wait: input that arrived asks for frames, queued functions
    // run, frames are drawn until the picture settles. Gives the frames
    // drawn (at most maxFrames). For tests and benchmarks that drive the
    // loop themselves; event thread.
    int RunPendingFrames(int maxFrames = 200);

    // Frames drawn, and of them presented, since the window opened: what
    // the event loop costs for each thing the user does. Event thread.
    struct FrameCounts {
        long Drawn = 0;
        long Presented = 0;
    };
    FrameCounts Frames() const;

    Backend& GetBackend();

    // Serves the window to assistive technology through the bridge the
    // factory starts, once the window is open (at once when it is). A
    // window opened by New starts the system's bridge after its first
    // frame; an application over another back-end has none unless given.
    // While the bridge is not wanted, no tree is built. Event thread.
    void UseAccessBridge(AccessBridgeFactory factory);
    // The bridge in use, or null.
    platform::AccessBridge* AccessBridgeInUse() const;

private:
    struct Impl;
    explicit Application(std::string id, std::unique_ptr<Backend> backend);
    friend class Window;
    friend detail::RenderStatsOut detail::RenderFrameWithStats(Application& app);
    // One turn of the loop after its wait; true when it drew a frame.
    bool turn(bool blinkDue);
    void showWindow();
    void windowTitleChanged();
    void windowResized();
    void windowMinimumChanged();
    bool windowOpen() const;
    void applyVariant(Variant variant);
    void notifySettings();
    void startAccess();
    std::unique_ptr<Impl> impl_;
};


}  // namespace tidewell::toolkit
