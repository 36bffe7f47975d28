// XTest input, the screen read back from the X server, and the program under
// test on the other end of two pipes.
#include "tests/ui/real_input/x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tidewell::realinput {

using namespace std::chrono_literals;

// Floors the start and ceils the end so the area covers every pixel the fractional rect touches.
// For [10.4, 5.6, 20.2, 3.1] the ends are 30.6 and 8.7, giving x 10, y 5, w 31-10 = 21, h 9-5 = 4.
// Any element short of four makes `at` throw.
Area Area::FromJSON(const nlohmann::json& r) {
    auto v = [&r](int i) { return static_cast<double>(r.at(static_cast<std::size_t>(i))); };
    int x = static_cast<int>(std::floor(v(0))), y = static_cast<int>(std::floor(v(1)));
    int x2 = static_cast<int>(std::ceil(v(0) + v(2))), y2 = static_cast<int>(std::ceil(v(1) + v(3)));
    return {x, y, x2 - x, y2 - y};
}

// The overlap of the two areas. When they do not meet, the start is kept and the width or height
// clamps to 0. For example {0,0,100,50} within {80,40,50,50} gives {80,40,20,10}.
Area Area::Within(const Area& o) const {
    int x1 = std::max(x, o.x), y1 = std::max(y, o.y);
    int x2 = std::min(x + w, o.x + o.w), y2 = std::min(y + h, o.y + o.h);
    return {x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
}

// Pictures of different sizes count as wholly different: the larger pixel count is returned. A
// failed or empty grab therefore always differs from a real one.
long Picture::Differing(const Picture& other) const {
    if (px.size() != other.px.size()) return static_cast<long>(std::max(px.size(), other.px.size()));
    long n = 0;
    for (std::size_t i = 0; i < px.size(); ++i) n += px[i] != other.px[i];
    return n;
}

// Mean luma of the part of the picture that `part` covers, with Rec. 709 weights on 0xRRGGBB
// pixels. It is 0 when nothing overlaps.
double Picture::Brightness(const Area& part) const {
    Area a = part.Within(area);
    if (a.empty()) return 0;
    double sum = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            std::uint32_t c = At(x, y);
            sum += 0.2126 * ((c >> 16) & 0xff) + 0.7152 * ((c >> 8) & 0xff) + 0.0722 * (c & 0xff);
        }
    return sum / (static_cast<double>(a.w) * a.h);
}

// Pixels are held as 0xRRGGBB; each one is split into three bytes, and the row stride is three
// bytes per pixel of the area's width.
bool Picture::SavePNG(const std::string& path) const {
    std::vector<unsigned char> rgb(px.size() * 3);
    for (std::size_t i = 0; i < px.size(); ++i) {
        rgb[i * 3] = static_cast<unsigned char>(px[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(px[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(px[i]);
    }
    return stbi_write_png(path.c_str(), area.w, area.h, 3, rgb.data(), area.w * 3) != 0;
}

// `damageEvent` is the Damage extension's event base, set by WatchDamage. `damage` stays 0 until a
// watch is created.
struct XSession::Impl {
    Display* dpy = nullptr;
    ::Window root = 0;
    int width = 0, height = 0;
    int damageEvent = 0;
    Damage damage = 0;
};

XSession::XSession() : impl_(new Impl) {}

XSession::~XSession() {
    if (impl_->dpy) XCloseDisplay(impl_->dpy);
    delete impl_;
}

// On a missing XTest the display is left open; the destructor still closes it.
bool XSession::Open(std::string* error) {
    impl_->dpy = XOpenDisplay(nullptr);
    if (!impl_->dpy) {
        if (error) *error = "cannot open the X display (DISPLAY is not set or the server is gone)";
        return false;
    }
    int ev = 0, er = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(impl_->dpy, &ev, &er, &major, &minor)) {
        if (error) *error = "the X server has no XTest extension";
        return false;
    }
    impl_->root = DefaultRootWindow(impl_->dpy);
    impl_->width = DisplayWidth(impl_->dpy, DefaultScreen(impl_->dpy));
    impl_->height = DisplayHeight(impl_->dpy, DefaultScreen(impl_->dpy));
    return true;
}

Area XSession::ScreenArea() const { return {0, 0, impl_->width, impl_->height}; }

// XSync waits until the server has handled every request sent so far. After each faked event, the
// time taken next is after the server has the input.
void XSession::sync() const { XSync(impl_->dpy, False); }

void XSession::MoveTo(int x, int y) {
    // Screen -1 makes XTest move the pointer on the screen it is already on.
    XTestFakeMotionEvent(impl_->dpy, -1, x, y, CurrentTime);
    sync();
}

void XSession::Button(int button, bool down) {
    XTestFakeButtonEvent(impl_->dpy, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    sync();
}

void XSession::Key(unsigned long keysym, bool down) {
    KeyCode code = XKeysymToKeycode(impl_->dpy, keysym);
    // A keysym with no keycode in the current keymap is dropped without any event.
    if (code == 0) return;
    XTestFakeKeyEvent(impl_->dpy, code, down ? True : False, CurrentTime);
    sync();
}

// Each character is pressed, held for `gap`, released, then followed by another `gap`. Capitals
// are typed as Shift_L plus the lowercase keysym. Apart from '.', ',' and ' ', a character's code
// is used as its keysym, which matches X's printable Latin-1 keysyms.
void XSession::Type(const std::string& text, std::chrono::milliseconds gap) {
    for (char ch : text) {
        KeySym sym = ch == '.' ? XK_period : ch == ',' ? XK_comma : ch == ' ' ? XK_space : static_cast<KeySym>(ch);
        bool shift = ch >= 'A' && ch <= 'Z';
        if (shift) Key(XK_Shift_L, true);
        Key(shift ? static_cast<KeySym>(ch - 'A' + 'a') : sym, true);
        std::this_thread::sleep_for(gap);
        Key(shift ? static_cast<KeySym>(ch - 'A' + 'a') : sym, false);
        if (shift) Key(XK_Shift_L, false);
        std::this_thread::sleep_for(gap);
    }
}

// The returned time is taken after the release, and callers measure the screen's answer from it.
// The pointer rests for `rest` before the press, and the button is held for 80 ms.
Clock::time_point XSession::Click(int x, int y, std::chrono::milliseconds rest) {
    MoveTo(x, y);
    std::this_thread::sleep_for(rest);
    Button(1, true);
    std::this_thread::sleep_for(80ms);
    Button(1, false);
    return Clock::now();
}

// Press and release are queued together and reach the server in one sync, so no time passes
// between them.
Clock::time_point XSession::Tap(int x, int y, std::chrono::milliseconds rest) {
    MoveTo(x, y);
    std::this_thread::sleep_for(rest);
    XTestFakeButtonEvent(impl_->dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(impl_->dpy, 1, False, CurrentTime);
    sync();
    return Clock::now();
}

// The requested area is clipped to the screen first. An area wholly off screen gives an empty
// picture. A failed XGetImage also resets the area to empty, so it differs from any real picture.
Picture XSession::Grab(const Area& want) const {
    Picture p;
    p.area = want.Within(ScreenArea());
    if (p.area.empty()) return p;
    XImage* img = XGetImage(impl_->dpy, impl_->root, p.area.x, p.area.y, static_cast<unsigned>(p.area.w),
                            static_cast<unsigned>(p.area.h), AllPlanes, ZPixmap);
    if (!img) {
        p.area = {};
        return p;
    }
    p.px.resize(static_cast<std::size_t>(p.area.w) * p.area.h);
    // Fast path: 32-bit little-endian 0xRRGGBB rows are copied whole. Other layouts go through
    // XGetPixel one pixel at a time.
    bool direct = img->bits_per_pixel == 32 && img->red_mask == 0xff0000 && img->green_mask == 0xff00 &&
                  img->blue_mask == 0xff && img->byte_order == LSBFirst;
    for (int y = 0; y < p.area.h; ++y) {
        auto* out = &p.px[static_cast<std::size_t>(y) * p.area.w];
        if (direct) {
            std::memcpy(out, img->data + static_cast<std::size_t>(y) * img->bytes_per_line,
                        static_cast<std::size_t>(p.area.w) * 4);
            // Clears the top byte, which holds no colour, so equal colours compare equal.
            for (int x = 0; x < p.area.w; ++x) out[x] &= 0xffffff;
        } else {
            for (int x = 0; x < p.area.w; ++x) out[x] = static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xffffff;
        }
    }
    XDestroyImage(img);
    return p;
}

// Polls about once a millisecond. The time is taken right after the grab that first differs and is
// reported relative to `since`. It gives nullopt once `deadline` has passed since `since` with no
// change.
std::optional<std::chrono::microseconds> XSession::WaitForChange(const Picture& before, Clock::time_point since,
                                                                 std::chrono::milliseconds deadline) const {
    while (Clock::now() - since < deadline) {
        Picture now = Grab(before.area);
        auto at = Clock::now();
        if (now.Differing(before) > 0) return std::chrono::duration_cast<std::chrono::microseconds>(at - since);
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

// Stops when `quiet` has passed with no change, or when `deadline` has passed since `since`,
// whichever comes first. `lastChange` is the time from `since` to the last change seen, and stays
// 0 when nothing changed after the first grab. Callers take the larger of it and the first change.
Picture XSession::WaitForQuiet(const Area& area, Clock::time_point since, std::chrono::milliseconds quiet,
                               std::chrono::milliseconds deadline, std::chrono::microseconds* lastChange) const {
    Picture last = Grab(area);
    auto lastAt = Clock::now();
    std::chrono::microseconds changedAt{0};
    while (Clock::now() - lastAt < quiet && Clock::now() - since < deadline) {
        std::this_thread::sleep_for(2ms);
        Picture now = Grab(area);
        if (now.Differing(last) > 0) {
            lastAt = Clock::now();
            changedAt = std::chrono::duration_cast<std::chrono::microseconds>(lastAt - since);
            last = std::move(now);
        }
    }
    if (lastChange) *lastChange = changedAt;
    return last;
}

bool XSession::WatchDamage(unsigned long window) {
    int error = 0;
    if (!XDamageQueryExtension(impl_->dpy, &impl_->damageEvent, &error)) return false;
    // A window watched before is gone with its damage object by now.
    impl_->damage = XDamageCreate(impl_->dpy, window ? window : impl_->root, XDamageReportRawRectangles);
    sync();
    return impl_->damage != 0;
}

void XSession::ForgetDamage() {
    sync();
    while (XPending(impl_->dpy)) {
        XEvent e;
        XNextEvent(impl_->dpy, &e);
    }
}

// Answer holds the time of the first and of the latest damage event from `since`. Before any
// event, the wait ends at `deadline`. After the first one, it ends once `quiet` has passed without
// another.
std::optional<XSession::Answer> XSession::WaitForDamage(Clock::time_point since, std::chrono::milliseconds quiet,
                                                        std::chrono::milliseconds deadline) {
    std::optional<Answer> answer;
    Clock::time_point last = since;
    int fd = ConnectionNumber(impl_->dpy);
    for (;;) {
        auto now = Clock::now();
        if (answer ? now - last >= quiet : now - since >= deadline) break;
        // Every queued event is drained; only DamageNotify events move the times.
        while (XPending(impl_->dpy)) {
            XEvent e;
            XNextEvent(impl_->dpy, &e);
            if (e.type != impl_->damageEvent + XDamageNotify) continue;
            last = Clock::now();
            auto at = std::chrono::duration_cast<std::chrono::microseconds>(last - since);
            if (!answer) answer = Answer{at, at};
            answer->settled = at;
        }
        auto until = answer ? last + quiet : since + deadline;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        // With no time left, the loop goes back to its top, where the break condition ends it.
        if (left <= 0) continue;
        pollfd p{fd, POLLIN, 0};
        // Sleeps on the connection's socket, so the loop wakes as soon as the server sends an
        // event or the remaining time runs out.
        poll(&p, 1, static_cast<int>(left));
    }
    return answer;
}

namespace {

bool nameStarts(Display* dpy, ::Window w, const std::string& prefix) {
    char* name = nullptr;
    bool match = false;
    // Compares only the first `prefix.size()` characters of the window's WM_NAME; a window without
    // a name never matches.
    if (XFetchName(dpy, w, &name) && name) {
        match = std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
        XFree(name);
    }
    return match;
}

::Window findNamed(Display* dpy, ::Window w, const std::string& prefix, int depth) {
    XWindowAttributes attrs;
    // Only a viewable window can match. Windows that are not viewable are still searched below,
    // and windows down to depth 4 from the root are checked.
    if (XGetWindowAttributes(dpy, w, &attrs) && attrs.map_state == IsViewable && nameStarts(dpy, w, prefix))
        return w;
    if (depth > 3) return 0;
    ::Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &kids, &n)) return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) found = findNamed(dpy, kids[i], prefix, depth + 1);
    if (kids) XFree(kids);
    return found;
}

}  // namespace

unsigned long XSession::FindWindow(const std::string& namePrefix) const {
    return findNamed(impl_->dpy, impl_->root, namePrefix, 0);
}

void XSession::Focus(unsigned long window) {
    // If this window goes away, the focus falls back to its parent.
    XSetInputFocus(impl_->dpy, window, RevertToParent, CurrentTime);
    sync();
}

// --- the program under test ----------------------------------------------------

Agent::~Agent() {
    // A child still running is asked to quit and given 2 s before it is killed.
    if (Running()) Stop(2s);
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
}

bool Agent::Start(const std::vector<std::string>& argv, std::string* error) {
    int toChild[2], fromChild[2];
    if (argv.empty() || pipe(toChild) != 0 || pipe(fromChild) != 0) {
        if (error) *error = "cannot make the pipes";
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        if (error) *error = "cannot start a process";
        return false;
    }
    // In the child, the pipes become stdin and stdout. execvp searches PATH, and exit code 127
    // tells the parent the exec failed.
    if (pid_ == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    // With SIGPIPE ignored, a write to a child that has exited fails with an error instead of
    // ending this process.
    signal(SIGPIPE, SIG_IGN);
    return true;
}

bool Agent::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // WNOHANG returns 0 while the child runs. Once it is reaped, its exit code, or 128 plus the
    // signal number, is kept for Stop.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exited_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
    return false;
}

std::optional<nlohmann::json> Agent::Ask(const std::string& command, std::chrono::milliseconds deadline) {
    std::string line = command + "\n";
    // An empty command writes nothing and only waits for the next JSON object.
    if (!command.empty() && write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return std::nullopt;
    auto until = Clock::now() + deadline;
    for (;;) {
        // Lines that are not JSON (a library's messages) are skipped.
        auto nl = buffered_.find('\n');
        while (nl != std::string::npos) {
            std::string got = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            if (!got.empty() && got.back() == '\r') got.pop_back();
            auto j = nlohmann::json::parse(got, nullptr, false);
            // Only a JSON object is an answer; other parsed values and unparsable lines are
            // dropped.
            if (!j.is_discarded() && j.is_object()) return j;
            nl = buffered_.find('\n');
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
        char buf[65536];
        ssize_t n = read(out_, buf, sizeof buf);
        // End of file (0) or a read error ends the wait as if no answer came.
        if (n <= 0) return std::nullopt;
        buffered_.append(buf, static_cast<std::size_t>(n));
    }
}

int Agent::Stop(std::chrono::milliseconds deadline) {
    if (pid_ <= 0) return exited_;
    std::string line = "quit\n";
    if (write(in_, line.data(), line.size()) < 0) {
    }
    // Closing stdin gives the child end of file even if it never reads the "quit" line.
    close(in_);
    in_ = -1;
    auto until = Clock::now() + deadline;
    int status = 0;
    while (Clock::now() < until) {
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(20ms);
    }
    // After `deadline` the child is killed and reaped, and -1 is returned in place of its status.
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
}

std::optional<nlohmann::json> StartWindow(Agent& agent, XSession& x, const std::vector<std::string>& argv,
                                          std::string* error) {
    if (!agent.Start(argv, error)) return std::nullopt;
    // Up to 120 attempts, 500 ms apart, each allowing 60 s for an answer. The window counts as
    // open once the second element of "frames" is positive and tabs are described.
    for (int t = 0; t < 120; ++t) {
        auto d = agent.Ask("describe", 60s);
        if (!d) break;
        if ((*d)["frames"][1] > 0 && d->contains("tabs")) {
            // The window is focused so that faked keys reach it; if none is found, the description
            // is still returned.
            if (unsigned long w = x.FindWindow("Tidewell")) x.Focus(w);
            return d;
        }
        std::this_thread::sleep_for(500ms);
    }
    if (error) *error = "the window did not open";
    return std::nullopt;
}

}  // namespace tidewell::realinput
