// What the Linux tests of the desktop portal share: environment variables
// set for one test, and a private session bus with a stand-in portal
// service on it, served by a GLib loop on a thread of its own.
#pragma once

#include <gio/gio.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tidewell::platform::testutil {

// Sets or unsets environment variables for one test and restores them.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        for (auto& [name, old] : saved_) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void remember(const char* name) {
        for (auto& s : saved_)
            if (s.first == name) return;
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A connection to the bus at that address, or null.
inline GDBusConnection* ConnectTo(const std::string& address) {
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    return g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
}

// A dbus-daemon of its own and, when given an interface, an object at the
// portal's path that answers its methods under the portal's name.
class PrivateBus {
public:
    using Handler = GDBusInterfaceMethodCallFunc;

    // xml: one interface; onCall gets `self` as its user data. Without xml
    // the bus runs with no portal on it. config: the daemon's configuration
    // file, the session's (which starts the system's services on demand)
    // when empty.
    PrivateBus(const char* xml, Handler onCall, void* self, const std::string& config = "") {
        const std::string kind = config.empty() ? "--session" : "--config-file=" + config;
        const std::string command = "dbus-daemon " + kind + " --fork --print-address=1 --print-pid=1 2>/dev/null";
        FILE* p = popen(command.c_str(), "r");
        if (!p) return;
        char line[512];
        if (std::fgets(line, sizeof line, p)) address_ = std::string(line).substr(0, std::strcspn(line, "\n"));
        if (std::fgets(line, sizeof line, p)) pid_ = std::atoi(line);
        pclose(p);
        if (address_.empty() || pid_ <= 0) return;
        if (!xml) {
            ok_ = true;
            return;
        }
        std::promise<bool> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, xml, onCall, self, r = std::move(ready)]() mutable {
            serve(xml, onCall, self, std::move(r));
        });
        ok_ = started.get();
    }
    ~PrivateBus() {
        if (loop_) g_main_loop_quit(loop_);
        if (thread_.joinable()) thread_.join();
        if (pid_ > 0) kill(pid_, SIGTERM);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return ok_; }
    const std::string& address() const { return address_; }
    // The portal's connection, for signals (valid while ok()).
    GDBusConnection* connection() const { return conn_; }

private:
    void serve(const char* xml, Handler onCall, void* self, std::promise<bool> ready) {
        GMainContext* ctx = g_main_context_new();
        g_main_context_push_thread_default(ctx);
        conn_ = ConnectTo(address_);
        GDBusNodeInfo* info = conn_ ? g_dbus_node_info_new_for_xml(xml, nullptr) : nullptr;
        vtable_ = GDBusInterfaceVTable{onCall, nullptr, nullptr, {}};
        bool ok = info && g_dbus_connection_register_object(conn_, "/org/freedesktop/portal/desktop",
                                                            info->interfaces[0], &vtable_, self, nullptr, nullptr) > 0;
        if (ok) {
            GVariant* r = g_dbus_connection_call_sync(
                conn_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
            ok = r != nullptr;
            if (r) g_variant_unref(r);
        }
        loop_ = g_main_loop_new(ctx, FALSE);
        ready.set_value(ok);
        if (ok) g_main_loop_run(loop_);
        if (info) g_dbus_node_info_unref(info);
        if (conn_) g_object_unref(conn_);
        g_main_context_pop_thread_default(ctx);
        g_main_context_unref(ctx);
    }

    std::string address_;
    pid_t pid_ = -1;
    bool ok_ = false;
    std::thread thread_;
    GDBusInterfaceVTable vtable_{};
    GDBusConnection* conn_ = nullptr;
    GMainLoop* loop_ = nullptr;
};

}  // namespace tidewell::platform::testutil
