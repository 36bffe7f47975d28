// When the Linux accessibility bridge exists and serves: not without a
// session bus or without the accessibility bus launcher on it; while the
// launcher says assistive technology is off, it exists but is not wanted
// and has not gone near the accessibility bus; it serves once the launcher
// says a tool turned it on, and stops when turned off. (What it serves is
// read with pyatspi by screen_reader_linux.py.)
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/access.h"
#include "platform/eventually.h"
#include "platform/private_bus_linux.h"
#include "platform/scratch_dir.h"

namespace tidewell::platform {
namespace {

using namespace std::chrono_literals;

// Refuses every call a tool makes and only counts the times the bridge reports that listening
// started. The counter is atomic so the test can poll it with eventually.
class NoActions : public AccessActions {
public:
    bool Act(std::uint64_t, AccessAction, int) override { return false; }
    bool SetText(std::uint64_t, const std::string&) override { return false; }
    void ListeningStarted() override { ++listening; }
    std::atomic<int> listening{0};
};

// A bus daemon's configuration that starts no service on demand, unlike a
// session's, which would start the system's launcher.
std::string writeServicelessConfig(const testutil::ScratchDir& dir) {
    const auto path = dir.path() / "bus.conf";
    std::ofstream(path) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
    return path.string();
}

// The accessibility bus launcher's object (org.a11y.Bus at /org/a11y/bus):
// its switch, and the address it hands out, counting who asked.
class StandInLauncher {
public:
    // Blocks until the serving thread has connected, registered both interfaces and requested the
    // name. So ok() is settled when the constructor returns, and if it is true the name is already
    // held.
    StandInLauncher(const std::string& busAddress, bool enabled, std::string accessibilityAddress)
        : enabled_(enabled), accessibilityAddress_(std::move(accessibilityAddress)) {
        std::promise<bool> ready;
        auto started = ready.get_future();
        // The promise is moved into the lambda, which is therefore mutable, and serve sets it
        // through a reference from the thread.
        thread_ = std::thread([this, busAddress, r = std::move(ready)]() mutable { serve(busAddress, r); });
        ok_ = started.get();
    }
    // The quit is posted to the serving thread's own context because that thread runs the loop.
    // loop_ stays null when setup failed; serve has then already finished, so only the join
    // remains.
    ~StandInLauncher() {
        if (loop_) g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return FALSE;
            }, loop_);
        if (thread_.joinable()) thread_.join();
    }

    bool ok() const { return ok_; }
    int addressRequests() const { return addressRequests_.load(); }

    // What the launcher does when a tool sets IsEnabled.
    void Switch(bool on) {
        // The flag is set before the signal, so a Get prompted by the signal reads the new value.
        enabled_ = on;
        GVariantBuilder* changed = g_variant_builder_new(G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(changed, "{sv}", "IsEnabled", g_variant_new_boolean(on));
        // PropertiesChanged for org.a11y.Status, the form in which the bridge learns of the
        // switch. Flushing makes the signal leave before Switch returns.
        g_dbus_connection_emit_signal(conn_, nullptr, "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                                      "PropertiesChanged",
                                      g_variant_new("(sa{sv}as)", "org.a11y.Status", changed, nullptr), nullptr);
        // g_variant_new consumed the builder's contents into the signal body; this drops the
        // builder's own reference.
        g_variant_builder_unref(changed);
        g_dbus_connection_flush_sync(conn_, nullptr, nullptr);
    }

private:
    // serve relies on the order of interfaces: index 0 is org.a11y.Bus and index 1 is
    // org.a11y.Status.
    static constexpr const char* kXml = R"xml(<node>
<interface name="org.a11y.Bus"><method name="GetAddress"><arg direction="out" type="s"/></method></interface>
<interface name="org.a11y.Status">
 <property name="IsEnabled" type="b" access="readwrite"/>
 <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
</interface></node>)xml";

    // Every call on org.a11y.Bus is answered as GetAddress, the only method declared, with the
    // accessibility bus's address and a counted request. The test reads the count to see whether
    // the bridge looked for that bus.
    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                       GDBusMethodInvocation* invocation, gpointer self) {
        auto* l = static_cast<StandInLauncher*>(self);
        ++l->addressRequests_;
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", l->accessibilityAddress_.c_str()));
    }
    // Only IsEnabled can read true, and only while switched on. ScreenReaderEnabled always reads
    // false, and the vtable has no setter.
    static GVariant* onGet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                           gpointer self) {
        auto* l = static_cast<StandInLauncher*>(self);
        return g_variant_new_boolean(std::string(name) == "IsEnabled" && l->enabled_.load());
    }

    // Runs on its own thread with a fresh context pushed as the thread default, so the
    // connection's callbacks are dispatched there by g_main_loop_run.
    void serve(const std::string& address, std::promise<bool>& ready) {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        conn_ = testutil::ConnectTo(address);
        // A failed connection leaves info null and ok false, and the cleanup below skips what was
        // never made.
        GDBusNodeInfo* info = conn_ ? g_dbus_node_info_new_for_xml(kXml, nullptr) : nullptr;
        // The vtables are members rather than locals because registration keeps pointers to them
        // for as long as the objects stay registered.
        busVTable_ = GDBusInterfaceVTable{onCall, nullptr, nullptr, {}};
        statusVTable_ = GDBusInterfaceVTable{nullptr, onGet, nullptr, {}};
        bool ok = info &&
                  g_dbus_connection_register_object(conn_, "/org/a11y/bus", info->interfaces[0], &busVTable_, this,
                                                    nullptr, nullptr) > 0 &&
                  g_dbus_connection_register_object(conn_, "/org/a11y/bus", info->interfaces[1], &statusVTable_,
                                                    this, nullptr, nullptr) > 0;
        if (ok) {
            // Requests the name org.a11y.Bus with a 2000 ms timeout. Only whether a reply came is
            // checked, not its code.
            GVariant* r = g_dbus_connection_call_sync(
                conn_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.a11y.Bus", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000,
                nullptr, nullptr);
            ok = r != nullptr;
            if (r) g_variant_unref(r);
        }
        // The loop is made even on failure, so cleanup is the same on both paths. loop_ is set
        // only when the loop will run, which tells the destructor whether to quit it.
        GMainLoop* loop = g_main_loop_new(context_, FALSE);
        if (ok) loop_ = loop;
        // Set before the loop runs. A quit posted in between waits in the context and is
        // dispatched once the loop starts.
        ready.set_value(ok);
        if (ok) g_main_loop_run(loop);
        g_main_loop_unref(loop);
        if (info) g_dbus_node_info_unref(info);
        if (conn_) g_object_unref(conn_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    // Written by Switch on the test thread and read by onGet on the serving thread.
    std::atomic<bool> enabled_;
    std::string accessibilityAddress_;
    std::atomic<int> addressRequests_{0};
    bool ok_ = false;
    std::thread thread_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* conn_ = nullptr;
    GDBusInterfaceVTable busVTable_{}, statusVTable_{};
};

using testutil::eventually;

// Each test gets its own scratch directory, an EnvGuard for the variables it sets, and its own
// actions.
class AccessBridgeStart : public ::testing::Test {
protected:
    testutil::ScratchDir dir_;
    testutil::EnvGuard env_;
    NoActions actions_;
};

TEST_F(AccessBridgeStart, NoBridgeWithoutASessionBus) {
    env_.Set("DBUS_SESSION_BUS_ADDRESS", nullptr);
    // There is no address and the runtime directory holds no socket, so the bridge has no session
    // bus to reach.
    env_.Set("XDG_RUNTIME_DIR", dir_.path().c_str());  // holds no bus socket
    EXPECT_EQ(AccessBridge::Start(nullptr, actions_), nullptr);
}

TEST_F(AccessBridgeStart, NoBridgeWithoutTheAccessibilityBusLauncher) {
    // A session bus without the launcher. Its configuration starts no service on demand, so
    // org.a11y.Bus stays absent.
    testutil::PrivateBus session(nullptr, nullptr, nullptr, writeServicelessConfig(dir_));
    ASSERT_TRUE(session.ok());
    env_.Set("DBUS_SESSION_BUS_ADDRESS", session.address().c_str());
    EXPECT_EQ(AccessBridge::Start(nullptr, actions_), nullptr);
}

TEST_F(AccessBridgeStart, WhileOffItIsNotWantedAndServesNothingUntilTurnedOn) {
    const std::string config = writeServicelessConfig(dir_);
    testutil::PrivateBus session(nullptr, nullptr, nullptr, config);
    // The second bus stands for the accessibility bus whose address the launcher hands out.
    testutil::PrivateBus accessibility(nullptr, nullptr, nullptr, config);
    ASSERT_TRUE(session.ok() && accessibility.ok());
    // Starts switched off, so Start must find the launcher but must not ask it for the address.
    StandInLauncher launcher(session.address(), false, accessibility.address());
    ASSERT_TRUE(launcher.ok());
    env_.Set("DBUS_SESSION_BUS_ADDRESS", session.address().c_str());

    auto bridge = AccessBridge::Start(nullptr, actions_);
    ASSERT_NE(bridge, nullptr) << "a launcher answers: the bridge waits for it to be turned on";
    EXPECT_FALSE(bridge->Wanted());
    // The pause gives the bridge time to act; Wanted must stay false and GetAddress must never be
    // called.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(bridge->Wanted());
    EXPECT_EQ(launcher.addressRequests(), 0) << "the accessibility bus was looked for while off";

    EXPECT_EQ(actions_.listening, 0);

    launcher.Switch(true);
    // Once the signal is seen, the bridge must become wanted, ask for the address exactly once,
    // and report that listening started.
    EXPECT_TRUE(eventually([&] { return bridge->Wanted(); })) << "not served once turned on";
    EXPECT_EQ(launcher.addressRequests(), 1);
    EXPECT_TRUE(eventually([&] { return actions_.listening == 1; })) << "the toolkit was not asked for a tree";

    // Switching off must end Wanted again.
    launcher.Switch(false);
    EXPECT_TRUE(eventually([&] { return !bridge->Wanted(); })) << "still served once turned off";
}

}  // namespace
}  // namespace tidewell::platform
