// The application object: metadata, the event loop (sleeping in the
// back-end's wait while idle), functions posted from other threads, the
// theme and its light/dark variant with their listeners.
//
// Sections: Metadata and state · The application and its window ·
// The event loop and frames · Other threads and the clipboard ·
// Links, theme and settings
#include "toolkit/app.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/access.h"
#include "platform/platform.h"
#include "toolkit/access_feed.h"
#include "toolkit/backend.h"
#include "toolkit/glyph_cache.h"
#include "toolkit/internal.h"
#include "toolkit/render.h"
#include "toolkit/window.h"

namespace tidewell::toolkit {

// --- Metadata and state ---

namespace {

Metadata& metadataStore() {
    static Metadata m;
    return m;
}

std::atomic<Application*> currentApp{nullptr};

// Frames in a row that may be drawn while the picture has not settled.
constexpr int kMaxSettlingFrames = 30;

}  // namespace

void SetMetadata(Metadata metadata) { metadataStore() = std::move(metadata); }
const Metadata& CurrentMetadata() { return metadataStore(); }

void KeepFontsIn(const std::filesystem::path& folder) { detail::SetGlyphCacheDir(folder); }

struct Application::Impl {
    std::string id;
    std::string openError;
    std::unique_ptr<Backend> backend;
    std::shared_ptr<Window> window;
    bool windowOpen = false;
    std::unique_ptr<detail::Renderer> renderer;
    // Work that the first frame does not need, done once it is shown: the
    // window's icon, the desktop watcher.
    std::vector<std::function<void()>> afterFirstFrame;
    bool firstFrameShown = false;
    // The desktop's caret blinking, asked for on a worker after the first
    // frame (the usual blinking until it answers).
    platform::CaretBlinking blinking;
    std::future<platform::CaretBlinking> desktopBlinking;

    std::shared_ptr<const Theme> theme = DefaultTheme();
    Variant variant = Variant::Light;
    std::vector<std::function<void()>> listeners;

    std::mutex mu;  // guards tasks
    std::deque<std::function<void()>> tasks;
    std::thread::id eventThread = std::this_thread::get_id();
    std::atomic<bool> quit{false};
    // A frame is wanted; and how many frames in a row have been drawn
    // because the one before had not settled (bounded, so that something
    // that changes in every frame cannot keep the loop busy).
    bool framePending = true;
    int settling = 0;
    // When the caret is next shown or hidden; none while not blinking.
    std::optional<std::chrono::steady_clock::time_point> wakeAt;
    // The timers of After, and how far PassTime has moved the clock.
    struct Timer {
        int64_t id;
        std::chrono::steady_clock::time_point due;
        std::function<void()> fn;
    };
    std::vector<Timer> timers;
    int64_t lastTimer = 0;
    std::chrono::steady_clock::duration passed{};
    std::chrono::steady_clock::time_point now() const { return std::chrono::steady_clock::now() + passed; }
    std::optional<std::chrono::steady_clock::time_point> nextTimer() const {
        std::optional<std::chrono::steady_clock::time_point> out;
        for (const auto& t : timers)
            if (!out || t.due < *out) out = t.due;
        return out;
    }
    // Runs the timers due by now; gives how many ran.
    int runTimers() {
        const auto at = now();
        std::vector<std::function<void()>> due;
        for (auto it = timers.begin(); it != timers.end();) {
            if (it->due <= at) {
                due.push_back(std::move(it->fn));
                it = timers.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& fn : due) fn();
        return static_cast<int>(due.size());
    }
    FrameCounts frames;
    URLOpener urlOpener;
    // Assistive technology: the bridge's factory, and the feed once started.
    AccessBridgeFactory accessFactory;
    std::unique_ptr<detail::AccessFeed> access;
};

// --- The application and its window ---

Application::Application(std::string id, std::unique_ptr<Backend> backend) : impl_(std::make_unique<Impl>()) {
    impl_->id = std::move(id);
    impl_->backend = std::move(backend);
    impl_->urlOpener = [](const std::string& url, LateFailure onLateFailure) {
        return platform::OpenURL(url, std::move(onLateFailure));
    };
}

Application::~Application() {
    impl_->access.reset();
    impl_->renderer.reset();
    Application* self = this;
    currentApp.compare_exchange_strong(self, nullptr);
}

std::shared_ptr<Application> Application::New(std::string id) {
    auto app = NewWithBackend(std::move(id), NewGLFWBackend());
    // Follow the desktop's light or dark appearance: the first frame is
    // drawn in the current one, the watcher starts once it is shown. The
    // watcher calls from its own thread; SetVariant hands the change to the
    // event thread.
    auto variantOf = [](platform::Appearance a) { return a == platform::Appearance::Dark ? Variant::Dark : Variant::Light; };
    app->impl_->variant = variantOf(platform::DesktopAppearance());
    std::weak_ptr<Application> weak = app;
    app->impl_->afterFirstFrame.push_back([weak, variantOf] {
        bool watching = platform::WatchAppearance([weak, variantOf](platform::Appearance a) {
            if (auto strong = weak.lock()) strong->SetVariant(variantOf(a));
        });
        // A change while the first frame was made.
        if (auto strong = weak.lock(); strong && watching) strong->SetVariant(variantOf(platform::DesktopAppearance()));
    });
    app->impl_->afterFirstFrame.push_back([weak] {
        if (auto strong = weak.lock()) strong->impl_->desktopBlinking = std::async(std::launch::async, platform::CaretBlink);
    });
    // The system's assistive technology, once the window shows.
    app->impl_->afterFirstFrame.push_back([weak] {
        if (auto strong = weak.lock()) strong->UseAccessBridge(platform::AccessBridge::Start);
    });
    return app;
}

std::shared_ptr<Application> Application::NewWithBackend(std::string id, std::unique_ptr<Backend> backend) {
    std::shared_ptr<Application> app(new Application(std::move(id), std::move(backend)));
    currentApp.store(app.get());
    return app;
}

Application* Application::Current() { return currentApp.load(); }

const std::string& Application::ID() const { return impl_->id; }
const std::string& Application::OpenError() const { return impl_->openError; }
bool Application::NoDisplay() const { return !impl_->openError.empty() && impl_->backend->NoDisplay(); }
const Metadata& Application::Meta() const { return CurrentMetadata(); }

std::shared_ptr<Window> Application::NewWindow(std::string title) {
    if (!impl_->window) {
        impl_->window = std::make_shared<Window>(*this, std::move(title));
    } else {
        impl_->window->SetTitle(std::move(title));
    }
    return impl_->window;
}

std::shared_ptr<Window> Application::MainWindow() const { return impl_->window; }

void Application::showWindow() {
    if (impl_->windowOpen || !impl_->window) return;
    // The body text is rasterised on a worker while the window system makes
    // the window and its GL context; the renderer waits for it.
    detail::PrepareFonts(*impl_->theme, impl_->backend->ExpectedContentScale());
    // The icon is not in the frame: it is decoded once the frame is shown.
    if (!Meta().Icon.empty()) {
        impl_->afterFirstFrame.insert(impl_->afterFirstFrame.begin(), [this, bytes = Meta().Icon] {
            if (auto image = DecodeImage(bytes).Image) impl_->backend->SetIcon(*image);
        });
    }
    std::string error;
    if (!impl_->backend->Open(impl_->window->Title(), impl_->window->requestedSize(), &error)) {
        std::fprintf(stderr, "cannot open the window: %s\n", error.c_str());
        impl_->openError = error;
        impl_->quit = true;
        return;
    }
    impl_->windowOpen = true;
    impl_->renderer = std::make_unique<detail::Renderer>(*impl_->backend, *impl_->theme);
    RequestFrame();
    if (impl_->accessFactory) startAccess();
}

void Application::UseAccessBridge(AccessBridgeFactory factory) {
    impl_->access.reset();
    impl_->accessFactory = std::move(factory);
    if (impl_->windowOpen && impl_->accessFactory) startAccess();
}

void Application::startAccess() {
    auto feed = std::make_unique<detail::AccessFeed>(*this);
    if (!feed->Start(impl_->accessFactory, impl_->backend->NativeWindow())) return;
    impl_->access = std::move(feed);
    RequestFrame();
}

platform::AccessBridge* Application::AccessBridgeInUse() const {
    return impl_->access ? impl_->access->Bridge() : nullptr;
}

void Application::windowMinimumChanged() {
    impl_->backend->SetMinimumSize(impl_->window->MinimumSize());
    detail::BumpLayoutEpoch();
    RequestFrame();
}

void Application::windowTitleChanged() {
    if (impl_->windowOpen) impl_->backend->SetTitle(impl_->window->Title());
}

bool Application::windowOpen() const { return impl_->windowOpen; }

void Application::windowResized() {
    if (impl_->windowOpen) impl_->backend->Resize(impl_->window->requestedSize());
    detail::BumpLayoutEpoch();
    RequestFrame();
}

// --- The event loop and frames ---

void Application::Run() {
    impl_->eventThread = std::this_thread::get_id();
    if (!impl_->window) NewWindow(impl_->id);
    showWindow();
    impl_->quit = false;
    using clock = std::chrono::steady_clock;
    while (!impl_->quit && impl_->windowOpen && !impl_->backend->ShouldClose() && !impl_->window->Closed()) {
        double timeout = -1;
        if (impl_->framePending || impl_->backend->InputQueued()) {
            timeout = 0;
        } else {
            if (impl_->wakeAt)
                timeout = std::max(0.0, std::chrono::duration<double>(*impl_->wakeAt - clock::now()).count());
            if (const auto timer = impl_->nextTimer()) {
                const double until = std::max(0.0, std::chrono::duration<double>(*timer - impl_->now()).count());
                timeout = timeout < 0 ? until : std::min(timeout, until);
            }
        }
        impl_->backend->WaitEvents(timeout);
        if (impl_->quit) break;
        turn(impl_->wakeAt && clock::now() >= *impl_->wakeAt - std::chrono::milliseconds(2));
    }
    RunQueued();
}

bool Application::turn(bool blinkDue) {
    // Input is drawn until the picture settles.
    if (impl_->backend->InputArrived()) RequestFrame();
    // What the posted functions and the timers change asks for its own frames.
    RunQueued();
    impl_->runTimers();
    if (!impl_->framePending && !blinkDue) return false;
    RenderFrame();
    return true;
}

int Application::RunPendingFrames(int maxFrames) {
    int drawn = 0;
    while (drawn < maxFrames && !impl_->quit && turn(false)) ++drawn;
    return drawn;
}

void Application::Quit() {
    impl_->quit = true;
    impl_->backend->Wake();
}

void Application::RenderFrame() { detail::RenderFrameWithStats(*this); }

namespace detail {

RenderStatsOut RenderFrameWithStats(Application& app) {
    auto& impl = *app.impl_;
    app.RunQueued();
    if (!impl.windowOpen) app.showWindow();
    RenderStatsOut out;
    if (!impl.windowOpen || !impl.renderer) return out;
    if (impl.desktopBlinking.valid() &&
        impl.desktopBlinking.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        impl.blinking = impl.desktopBlinking.get();
    bool asked = impl.framePending;
    // What the frame itself asks for (a scroll it made, a widget changed
    // while drawn) counts from here on.
    impl.framePending = false;
    // Frames asked for hold their picture back while it settles; the bound
    // on frames in a row lets the last of them show what it has.
    bool mayHold = asked && impl.settling < kMaxSettlingFrames;
    auto result = impl.renderer->Frame(*impl.window, *impl.theme, impl.variant, app, impl.blinking, mayHold);
    ++impl.frames.Drawn;
    if (result.presented) ++impl.frames.Presented;
    // The tree as this frame shows it, before its handlers change anything.
    if (impl.access) impl.access->AfterFrame(*impl.window, result.changed || result.presented);
    if (result.presented && !impl.firstFrameShown) {
        impl.firstFrameShown = true;
        for (auto& fn : impl.afterFirstFrame) app.Do(std::move(fn));
        impl.afterFirstFrame.clear();
    }
    // A frame asked for is followed by another while it has not settled,
    // within the bound (something that asks again in every frame cannot
    // keep the loop busy); the caret's blink asks none.
    bool askedAgain = impl.framePending;
    if (asked) {
        // Input still queued (a release that came with its press) needs
        // frames of its own before the loop may sleep.
        bool settled = !result.changed && !result.held && !result.unsettled && result.deferred.empty() &&
                       !askedAgain && !impl.backend->InputQueued();
        impl.framePending = !settled && impl.settling < kMaxSettlingFrames;
        impl.settling = impl.framePending ? impl.settling + 1 : 0;
    }
    impl.wakeAt.reset();
    if (result.wakeAfter >= 0)
        impl.wakeAt = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(result.wakeAfter));
    out.widgets = result.widgets;
    out.vertices = result.vertices;
    // Handlers of what the user did in this frame; they may change the tree.
    for (auto& fn : result.deferred) fn();
    if (!result.deferred.empty()) app.RequestFrame();
    return out;
}

}  // namespace detail

// --- Other threads and the clipboard ---

void Application::Do(std::function<void()> fn) {
    if (!fn) return;
    {
        std::lock_guard lock(impl_->mu);
        impl_->tasks.push_back(std::move(fn));
    }
    impl_->backend->Wake();
}

int64_t Application::After(double seconds, std::function<void()> fn) {
    if (!fn) return 0;
    const auto due = impl_->now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(std::max(0.0, seconds)));
    impl_->timers.push_back({++impl_->lastTimer, due, std::move(fn)});
    return impl_->lastTimer;
}

void Application::Cancel(int64_t timer) {
    auto& t = impl_->timers;
    t.erase(std::remove_if(t.begin(), t.end(), [timer](const Impl::Timer& x) { return x.id == timer; }), t.end());
}

int Application::PassTime(double seconds) {
    impl_->passed += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, seconds)));
    return impl_->runTimers();
}

int Application::RunQueued() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(impl_->mu);
        batch.swap(impl_->tasks);
    }
    // What the functions change asks for its own frames (Widget::Refresh);
    // the wake-up itself draws one.
    for (auto& fn : batch) fn();
    return static_cast<int>(batch.size());
}

bool Application::OnEventThread() const { return std::this_thread::get_id() == impl_->eventThread; }

std::string Application::Clipboard() const { return impl_->backend->Clipboard(); }
void Application::SetClipboard(const std::string& text) { impl_->backend->SetClipboard(text); }

// --- Links, theme and settings ---

std::optional<std::string> Application::OpenURL(const std::string& url, LateFailure onLateFailure) {
    return impl_->urlOpener(url, std::move(onLateFailure));
}

void Application::SetURLOpener(URLOpener opener) {
    if (opener) impl_->urlOpener = std::move(opener);
}

std::string Application::SystemLocale() const { return platform::SystemLocale(); }

void Application::SetTheme(std::shared_ptr<const Theme> theme) {
    impl_->theme = theme ? std::move(theme) : DefaultTheme();
    detail::BumpLayoutEpoch();
    RequestFrame();
    notifySettings();
}

std::shared_ptr<const Theme> Application::CurrentTheme() const { return impl_->theme; }

Variant Application::ThemeVariant() const { return impl_->variant; }

void Application::SetVariant(Variant variant) {
    if (OnEventThread()) {
        applyVariant(variant);
        return;
    }
    Do([this, variant] { applyVariant(variant); });
}

void Application::applyVariant(Variant variant) {
    if (impl_->variant == variant) return;
    impl_->variant = variant;
    detail::BumpLayoutEpoch();
    RequestFrame();
    notifySettings();
}

void Application::notifySettings() {
    // A listener may add listeners; walk a copy.
    auto copy = impl_->listeners;
    for (auto& l : copy) l();
}

void Application::AddSettingsListener(std::function<void()> listener) {
    if (listener) impl_->listeners.push_back(std::move(listener));
}

void Application::RequestFrame() { impl_->framePending = true; }

Application::FrameCounts Application::Frames() const { return impl_->frames; }

Backend& Application::GetBackend() { return *impl_->backend; }

Size Application::MinSizeOf(Widget& widget) {
    return detail::Renderer::Measure(*impl_->backend, widget, *impl_->theme, impl_->variant, *this);
}

}  // namespace tidewell::toolkit
