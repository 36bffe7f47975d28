// Linux implementation of the platform services: XDG folders, the POSIX
// locale variables, xdg-open for addresses, uname for the version and the
// freedesktop settings portal (over D-Bus, with GIO loaded when first
// needed) for light or dark.
//
// Sections: Folders, locale and system · Desktop appearance · The session bus ·
// The settings portal · Caret blinking and the watcher ·
// Ending from outside the window
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/appearance_watch.h"
#include "platform/gio_api_linux.h"
#include "platform/shared_library.h"
#include "platform/platform.h"

extern char** environ;

namespace tidewell::platform {

// --- Folders, locale and system ---

namespace {

// An XDG base folder: the variable's value, or the folder under $HOME when
// it is unset or, as it must then be ignored, not absolute.
PathResult xdgFolder(const std::string& variable, const char* underHome) {
    const char* xdg = std::getenv(variable.c_str());
    if (xdg && xdg[0] == '/') return {xdg, std::nullopt};
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') return {"", "neither $" + variable + " nor $HOME is defined"};
    return {std::string(home) + "/" + underHome, std::nullopt};
}

}  // namespace

PathResult ConfigDir() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

PathResult CacheDir() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

PathResult DocumentsDir() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {"", "$HOME is not defined"};
    return {home, std::nullopt};
}

// A Linux program is installed by the package manager, or run from its
// build tree with its own XDG folders.
std::optional<std::string> PortableDataDir() { return std::nullopt; }

std::string SystemLocale() {
    return LocaleTag(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::optional<std::string> OpenURL(const std::string& url,
                                   std::function<void(const std::string& reason)> onLateFailure) {
    if (auto bad = CheckWebURL(url)) return bad;
    // An argument vector, no shell: the address cannot become a command.
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The launcher gets the signals this program keeps blocked for its
    // waiting thread (CatchEndRequests) back.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return "cannot start xdg-open: " + std::string(std::strerror(rc));

    // xdg-open may stay as long as the browser it started: it is waited for
    // on a thread of its own, never on the caller's.
    auto reap = [pid, onLateFailure = std::move(onLateFailure)] {
        int status = 0;
        pid_t done = 0;
        do {
            done = waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        if (done != pid || !onLateFailure) return;
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            onLateFailure("xdg-open failed with status " + std::to_string(WEXITSTATUS(status)));
        else if (!WIFEXITED(status))
            onLateFailure("xdg-open ended abnormally");
    };
    try {
        std::thread(std::move(reap)).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the launcher is started all the same and stays
        // a zombie until the program ends.
    }
    return std::nullopt;
}

void ShowStartError(const std::string&, const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

std::string OSName() { return "Linux"; }

std::string OSVersion() {
    struct utsname u {};
    if (uname(&u) != 0) return "";
    return u.release;
}

// --- Desktop appearance ---

namespace detail {

GioAPI LoadGio(const std::string& library) {
    GioAPI api;
    const SharedLibrary lib = OpenSharedLibrary(library);
    if (lib.error) {
        api.error = *lib.error;
        return api;
    }
    // GLib's and GObject's functions are found through GIO, which needs them.
    std::string missing;
#define TIDEWELL_GIO_BIND(name) BindSymbol(lib, api.name, "g_" #name, missing);
    TIDEWELL_GIO_FUNCTIONS(TIDEWELL_GIO_BIND)
#undef TIDEWELL_GIO_BIND
    if (!missing.empty()) {
        GioAPI none;
        none.error = library + " has no " + missing;
        return none;
    }
    return api;
}

const GioAPI& Gio() {
    static const GioAPI api = LoadGio(kGioLibrary);
    return api;
}

}  // namespace detail

// --- The session bus ---

namespace {

// The session bus address, or "" when there is none. GIO would otherwise
// try to launch a bus of its own, which a desktop without one does not want.
std::string sessionBusAddress() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && a[0] != '\0') return a;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/') {
        std::string path = std::string(run) + "/bus";
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + path;
    }
    return "";
}

}  // namespace

GDBusConnection* detail::ConnectSessionBus(const GioAPI& gio) {
    if (gio.error) return nullptr;
    std::string address = sessionBusAddress();
    if (address.empty()) return nullptr;
    GError* error = nullptr;
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* c = gio.dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, &error);
    if (error) gio.error_free(error);
    return c;
}

namespace {

using detail::GioAPI;
using detail::kPortalName;
using detail::kPortalPath;
using detail::VariantType;

// --- The settings portal ---

constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
constexpr const char* colorSchemeKey = "color-scheme";

// The value inside any number of variant wrappers; takes over the reference.
GVariant* unwrap(const GioAPI& gio, GVariant* v) {
    while (gio.variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = gio.variant_get_variant(v);
        gio.variant_unref(v);
        v = inner;
    }
    return v;
}

// color-scheme: 1 means the user prefers dark; 0 (no preference) and 2
// (prefer light) mean light. The value may arrive wrapped in variants.
Appearance appearanceOf(const GioAPI& gio, GVariant* value) {
    GVariant* v = unwrap(gio, gio.variant_ref(value));
    Appearance a = Appearance::Light;
    if (gio.variant_is_of_type(v, G_VARIANT_TYPE_UINT32) && gio.variant_get_uint32(v) == 1) a = Appearance::Dark;
    gio.variant_unref(v);
    return a;
}

// One setting read through the portal, unwrapped from its variants; null
// when the portal has none (unref the result).
GVariant* readSetting(const GioAPI& gio, GDBusConnection* c, const char* ns, const char* key) {
    GError* error = nullptr;
    GVariant* reply = gio.dbus_connection_call_sync(c, kPortalName, kPortalPath, settingsInterface, "Read",
                                                    gio.variant_new("(ss)", ns, key), VariantType("(v)"),
                                                    G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    if (!reply) {
        if (error) gio.error_free(error);
        return nullptr;
    }
    GVariant* v = nullptr;
    gio.variant_get(reply, "(v)", &v);
    gio.variant_unref(reply);
    return unwrap(gio, v);
}

Appearance readAppearance(const GioAPI& gio, GDBusConnection* c) {
    GVariant* value = readSetting(gio, c, appearanceNamespace, colorSchemeKey);
    if (!value) return Appearance::Light;
    Appearance a = appearanceOf(gio, value);
    gio.variant_unref(value);
    return a;
}

using detail::notifyAppearance;
using detail::Watcher;
using detail::watcher;

// Runs on the watcher's thread, which exists only once GIO has been loaded.
void onSettingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                      GVariant* parameters, gpointer) {
    const GioAPI& gio = detail::Gio();
    const gchar* ns = nullptr;
    const gchar* key = nullptr;
    GVariant* value = nullptr;
    gio.variant_get(parameters, "(&s&sv)", &ns, &key, &value);
    bool relevant = std::strcmp(ns, appearanceNamespace) == 0 && std::strcmp(key, colorSchemeKey) == 0;
    Appearance a = relevant ? appearanceOf(gio, value) : Appearance::Light;
    gio.variant_unref(value);
    if (!relevant) return;
    notifyAppearance(a);
}

}  // namespace

Appearance detail::DesktopAppearanceWith(const GioAPI& gio) {
    GDBusConnection* c = detail::ConnectSessionBus(gio);
    if (!c) return Appearance::Light;
    Appearance a = readAppearance(gio, c);
    gio.object_unref(c);
    return a;
}

Appearance DesktopAppearance() { return detail::DesktopAppearanceWith(detail::Gio()); }

// --- Caret blinking and the watcher ---

CaretBlinking CaretBlink() {
    static const CaretBlinking blinking = [] {
        // GNOME's keys, which the portal also gives on other desktops that
        // keep them; the usual GTK blinking when it has none.
        bool blinks = true;
        int cycle = 1200, timeout = 10;
        const GioAPI& gio = detail::Gio();
        if (GDBusConnection* c = detail::ConnectSessionBus(gio)) {
            constexpr const char* ns = "org.gnome.desktop.interface";
            if (GVariant* v = readSetting(gio, c, ns, "cursor-blink")) {
                if (gio.variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN)) blinks = gio.variant_get_boolean(v);
                gio.variant_unref(v);
            }
            if (GVariant* v = readSetting(gio, c, ns, "cursor-blink-time")) {
                if (gio.variant_is_of_type(v, G_VARIANT_TYPE_INT32)) cycle = gio.variant_get_int32(v);
                gio.variant_unref(v);
            }
            if (GVariant* v = readSetting(gio, c, ns, "cursor-blink-timeout")) {
                if (gio.variant_is_of_type(v, G_VARIANT_TYPE_INT32)) timeout = gio.variant_get_int32(v);
                gio.variant_unref(v);
            }
            gio.object_unref(c);
        }
        return CaretBlinkFromDesktop(blinks, cycle, timeout);
    }();
    return blinking;
}

bool WatchAppearance(std::function<void(Appearance)> listener) {
    Watcher& w = watcher();
    std::unique_lock lock(w.mu);
    if (w.ok) {
        w.listeners.push_back(std::move(listener));
        return true;
    }
    // Not watching yet (or no bus last time): try now.
    if (w.started) return false;  // another caller is connecting
    w.started = true;
    w.listeners.push_back(std::move(listener));
    lock.unlock();

    // One thread for the life of the process runs its own GLib main loop,
    // which delivers the portal's SettingChanged signals.
    std::promise<bool> subscribed;
    auto result = subscribed.get_future();
    std::thread([p = std::move(subscribed)]() mutable {
        const GioAPI& gio = detail::Gio();
        if (gio.error) {
            p.set_value(false);
            return;
        }
        GMainContext* ctx = gio.main_context_new();
        gio.main_context_push_thread_default(ctx);
        GDBusConnection* c = detail::ConnectSessionBus(gio);
        if (!c) {
            p.set_value(false);
            gio.main_context_pop_thread_default(ctx);
            gio.main_context_unref(ctx);
            return;
        }
        gio.dbus_connection_signal_subscribe(c, kPortalName, settingsInterface, "SettingChanged", kPortalPath,
                                           appearanceNamespace, G_DBUS_SIGNAL_FLAGS_NONE, onSettingChanged,
                                           nullptr, nullptr);
        p.set_value(true);
        GMainLoop* loop = gio.main_loop_new(ctx, FALSE);
        gio.main_loop_run(loop);
    }).detach();
    bool ok = result.get();
    lock.lock();
    w.ok = ok;
    w.started = false;
    if (!ok) w.listeners.clear();
    return ok;
}

// --- Ending from outside the window ---

namespace {

std::mutex endMutex;
std::function<void(bool)> endHandler;

}  // namespace

void CatchEndRequests() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    // Blocked here and in every thread started later, so that only the
    // waiting thread below takes them, outside any signal handler.
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    try {
        std::thread([set] {
            bool asked = false;
            for (;;) {
                int sig = 0;
                if (sigwait(&set, &sig) != 0) continue;
                std::function<void(bool)> handler;
                {
                    std::lock_guard<std::mutex> lock(endMutex);
                    handler = endHandler;
                }
                // Every change is on the disk when it returns, so ending at
                // once loses nothing; the handler only closes things tidily.
                if (!handler || asked) std::_Exit(128 + sig);
                asked = true;
                handler(false);
            }
        }).detach();
    } catch (const std::system_error&) {
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // no thread to wait: the signals end the program as before
    }
}

void SetEndHandler(std::function<void(bool now)> handler) {
    std::lock_guard<std::mutex> lock(endMutex);
    endHandler = std::move(handler);
}

void WatchSessionEnd() {}

void LoadLibrariesFromSystemOnly() {}

void MarkRunning() {}

}  // namespace tidewell::platform
