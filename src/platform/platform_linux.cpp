// Linux implementation of the platform services: XDG folders, the POSIX
// locale variables, xdg-open for addresses, uname for the version and the
// freedesktop settings portal (over D-Bus, with GIO) for light or dark.
#include <gio/gio.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/appearance_watch.h"
#include "platform/platform.h"

extern char** environ;

namespace tidewell::platform {

PathResult ConfigDir() {
    // An XDG folder that is not absolute must be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return {xdg, std::nullopt};
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') return {"", "neither $XDG_CONFIG_HOME nor $HOME is defined"};
    return {std::string(home) + "/.config", std::nullopt};
}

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
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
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

std::string OSName() { return "Linux"; }

std::string OSVersion() {
    struct utsname u {};
    if (uname(&u) != 0) return "";
    return u.release;
}

// --- Desktop appearance -----------------------------------------------------

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
constexpr const char* colorSchemeKey = "color-scheme";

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

GDBusConnection* connectSessionBus() {
    std::string address = sessionBusAddress();
    if (address.empty()) return nullptr;
    GError* error = nullptr;
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* c = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, &error);
    if (error) g_error_free(error);
    return c;
}

// color-scheme: 1 means the user prefers dark; 0 (no preference) and 2
// (prefer light) mean light. The value may arrive wrapped in variants.
Appearance appearanceOf(GVariant* value) {
    GVariant* v = g_variant_ref(value);
    while (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(v);
        g_variant_unref(v);
        v = inner;
    }
    Appearance a = Appearance::Light;
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32) && g_variant_get_uint32(v) == 1) a = Appearance::Dark;
    g_variant_unref(v);
    return a;
}

// One setting read through the portal, unwrapped from its variants; null
// when the portal has none (unref the result).
GVariant* readSetting(GDBusConnection* c, const char* ns, const char* key) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(c, portalName, portalPath, settingsInterface, "Read",
                                                  g_variant_new("(ss)", ns, key), G_VARIANT_TYPE("(v)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    if (!reply) {
        if (error) g_error_free(error);
        return nullptr;
    }
    GVariant* v = nullptr;
    g_variant_get(reply, "(v)", &v);
    g_variant_unref(reply);
    while (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(v);
        g_variant_unref(v);
        v = inner;
    }
    return v;
}

Appearance readAppearance(GDBusConnection* c) {
    GVariant* value = readSetting(c, appearanceNamespace, colorSchemeKey);
    if (!value) return Appearance::Light;
    Appearance a = appearanceOf(value);
    g_variant_unref(value);
    return a;
}

using detail::notifyAppearance;
using detail::Watcher;
using detail::watcher;

void onSettingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                      GVariant* parameters, gpointer) {
    const gchar* ns = nullptr;
    const gchar* key = nullptr;
    GVariant* value = nullptr;
    g_variant_get(parameters, "(&s&sv)", &ns, &key, &value);
    bool relevant = std::strcmp(ns, appearanceNamespace) == 0 && std::strcmp(key, colorSchemeKey) == 0;
    Appearance a = relevant ? appearanceOf(value) : Appearance::Light;
    g_variant_unref(value);
    if (!relevant) return;
    notifyAppearance(a);
}

}  // namespace

Appearance DesktopAppearance() {
    GDBusConnection* c = connectSessionBus();
    if (!c) return Appearance::Light;
    Appearance a = readAppearance(c);
    g_object_unref(c);
    return a;
}

CaretBlinking CaretBlink() {
    static const CaretBlinking blinking = [] {
        // GNOME's keys, which the portal also gives on other desktops that
        // keep them; the usual GTK blinking when it has none.
        bool blinks = true;
        int cycle = 1200, timeout = 10;
        if (GDBusConnection* c = connectSessionBus()) {
            constexpr const char* ns = "org.gnome.desktop.interface";
            if (GVariant* v = readSetting(c, ns, "cursor-blink")) {
                if (g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN)) blinks = g_variant_get_boolean(v);
                g_variant_unref(v);
            }
            if (GVariant* v = readSetting(c, ns, "cursor-blink-time")) {
                if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) cycle = g_variant_get_int32(v);
                g_variant_unref(v);
            }
            if (GVariant* v = readSetting(c, ns, "cursor-blink-timeout")) {
                if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) timeout = g_variant_get_int32(v);
                g_variant_unref(v);
            }
            g_object_unref(c);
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
        GMainContext* ctx = g_main_context_new();
        g_main_context_push_thread_default(ctx);
        GDBusConnection* c = connectSessionBus();
        if (!c) {
            p.set_value(false);
            g_main_context_pop_thread_default(ctx);
            g_main_context_unref(ctx);
            return;
        }
        g_dbus_connection_signal_subscribe(c, portalName, settingsInterface, "SettingChanged", portalPath,
                                           appearanceNamespace, G_DBUS_SIGNAL_FLAGS_NONE, onSettingChanged,
                                           nullptr, nullptr);
        p.set_value(true);
        GMainLoop* loop = g_main_loop_new(ctx, FALSE);
        g_main_loop_run(loop);
    }).detach();
    bool ok = result.get();
    lock.lock();
    w.ok = ok;
    w.started = false;
    if (!ok) w.listeners.clear();
    return ok;
}

}  // namespace tidewell::platform
