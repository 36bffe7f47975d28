// The Linux services: configuration folder, system locale, opening an
// address through xdg-open (a stand-in script here) and the appearance
// without a session bus.
#include <fcntl.h>
#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/appearance_log.h"
#include "platform/eventually.h"
#include "platform/gio_api_linux.h"
#include "platform/platform.h"
#include "platform/private_bus_linux.h"
#include "platform/shared_library.h"

namespace tidewell::platform {
namespace {

namespace fs = std::filesystem;

using testutil::EnvGuard;

fs::path tempDir(const std::string& name) {
    fs::path dir = fs::path(TIDEWELL_BINARY_DIR) / "test-tmp" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Both XDG base folders: the variable when absolute, else the folder under
// $HOME, and an error without either.
TEST(XdgFolders, VariableWhenAbsoluteElseUnderHome) {
    struct Case {
        PathResult (*folder)();
        const char* variable;
        const char* underHome;
    };
    for (const Case& c : {Case{ConfigDir, "XDG_CONFIG_HOME", "/home/keeper/.config"},
                          Case{CacheDir, "XDG_CACHE_HOME", "/home/keeper/.cache"}}) {
        SCOPED_TRACE(c.variable);
        EnvGuard env;
        env.Set("HOME", "/home/keeper");
        env.Set(c.variable, "/srv/folder");
        EXPECT_EQ(c.folder().path, "/srv/folder");
        env.Set(c.variable, "relative/folder");
        EXPECT_EQ(c.folder().path, c.underHome);
        env.Set(c.variable, nullptr);
        auto r = c.folder();
        EXPECT_EQ(r.path, c.underHome);
        EXPECT_EQ(r.error, std::nullopt);
        env.Set("HOME", nullptr);
        r = c.folder();
        EXPECT_EQ(r.path, "");
        EXPECT_NE(r.error, std::nullopt);
    }
}

TEST(SystemLocale, ReadsTheVariablesInOrder) {
    EnvGuard env;
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", "hr_HR.UTF-8");
    env.Set("LANG", "en_US.UTF-8");
    EXPECT_EQ(SystemLocale(), "hr-HR");
    env.Set("LC_ALL", "POSIX");
    EXPECT_EQ(SystemLocale(), "en-GB");
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", nullptr);
    EXPECT_EQ(SystemLocale(), "en-GB");
}

TEST(OSName, IsLinuxWithTheKernelRelease) {
    EXPECT_EQ(OSName(), "Linux");
    EXPECT_FALSE(OSVersion().empty());
}

// A stand-in xdg-open on PATH that writes its arguments to the file "args",
// then the empty file "done". PATH holds only its folder, so it uses nothing
// but shell built-ins.
fs::path fakeXdgOpen(const std::string& name) {
    fs::path dir = tempDir(name);
    fs::path script = dir / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir / "args").string()
                          << "\"\n: > \"" << (dir / "done").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return dir;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

using testutil::eventually;

TEST(OpenURL, PassesTheAddressAsOneArgumentWithoutAShell) {
    fs::path dir = fakeXdgOpen("xdg-ok");
    EnvGuard env;
    env.Set("PATH", dir.c_str());
    const std::string url = "https://tidewell.example/?a=$(touch%20pwned)&b=`id`;c";
    EXPECT_EQ(OpenURL(url), std::nullopt);
    ASSERT_TRUE(eventually([&] { return fs::exists(dir / "done"); }));
    EXPECT_EQ(slurp(dir / "args"), url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

// A launcher that stays (as xdg-open does while a browser it started runs in
// the foreground) and then ends with a status: the call comes back while it
// still runs, the launcher is reaped when it ends, and only a failure is
// reported, from elsewhere.
TEST(OpenURL, NeverWaitsForTheLauncherAndReapsItWhenItEnds) {
    for (const int status : {0, 3}) {
        SCOPED_TRACE(status);
        fs::path dir = tempDir("xdg-slow-" + std::to_string(status));
        ASSERT_EQ(mkfifo((dir / "release").c_str(), 0600), 0);
        fs::path script = dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\necho $$ > \"" << (dir / "pid").string() << "\"\nread line < \""
                              << (dir / "release").string() << "\"\nexit " << status << "\n";
        fs::permissions(script, fs::perms::owner_all);
        EnvGuard env;
        env.Set("PATH", dir.c_str());

        std::mutex mu;
        std::vector<std::string> reasons;
        const auto start = std::chrono::steady_clock::now();
        const auto err = OpenURL("https://tidewell.example/", [&](const std::string& reason) {
            std::lock_guard lock(mu);
            reasons.push_back(reason);
        });
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(err, std::nullopt);
        // The launcher cannot end before it is released below; a call that
        // waited for it would still be waiting. The bound only tells "came
        // back" from "waited seconds".
        EXPECT_LT(took, std::chrono::seconds(3));

        ASSERT_TRUE(eventually([&] { return !slurp(dir / "pid").empty(); }));
        const pid_t pid = std::stoi(slurp(dir / "pid"));
        EXPECT_EQ(kill(pid, 0), 0) << "the launcher should still run";
        {
            std::lock_guard lock(mu);
            EXPECT_TRUE(reasons.empty());
        }
        int fd = -1;
        ASSERT_TRUE(eventually([&] { return (fd = open((dir / "release").c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
        ASSERT_EQ(write(fd, "go\n", 3), 3);
        close(fd);

        // Reaped: not even a zombie answers any more.
        EXPECT_TRUE(eventually([&] { return kill(pid, 0) != 0 && errno == ESRCH; }));
        if (status == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::lock_guard lock(mu);
            EXPECT_TRUE(reasons.empty());
        } else {
            ASSERT_TRUE(eventually([&] {
                std::lock_guard lock(mu);
                return !reasons.empty();
            }));
            std::lock_guard lock(mu);
            ASSERT_EQ(reasons.size(), 1u);
            EXPECT_NE(reasons[0].find("status 3"), std::string::npos) << reasons[0];
        }
    }
}

TEST(OpenURL, ReportsAMissingLauncher) {
    fs::path dir = tempDir("xdg-missing");
    EnvGuard env;
    env.Set("PATH", dir.c_str());
    EXPECT_NE(OpenURL("https://tidewell.example/"), std::nullopt);
}

TEST(OpenURL, RefusesOtherSchemesBeforeStartingAnything) {
    fs::path dir = fakeXdgOpen("xdg-refuse");
    EnvGuard env;
    env.Set("PATH", dir.c_str());
    for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)"}) {
        EXPECT_NE(OpenURL(bad), std::nullopt) << bad;
    }
    EXPECT_FALSE(fs::exists(dir / "args"));
}

TEST(DesktopAppearance, NoSessionBusMeansLightAndNoWatching) {
    fs::path dir = tempDir("no-bus");
    EnvGuard env;
    env.Set("DBUS_SESSION_BUS_ADDRESS", nullptr);
    env.Set("XDG_RUNTIME_DIR", dir.c_str());
    EXPECT_EQ(DesktopAppearance(), Appearance::Light);
    EXPECT_FALSE(WatchAppearance([](Appearance) {}));
}

// A private session bus with a stand-in settings portal that answers
// color-scheme with the value set in it and can announce a change.
class FakePortal {
public:
    explicit FakePortal(std::uint32_t scheme) : scheme_(scheme), bus_(kXML, onCall, this) {}
    bool ok() const { return bus_.ok(); }
    const std::string& address() const { return bus_.address(); }

    void announce(const char* ns, const char* key, std::uint32_t value) {
        g_dbus_connection_emit_signal(bus_.connection(), nullptr, "/org/freedesktop/portal/desktop",
                                      "org.freedesktop.portal.Settings", "SettingChanged",
                                      g_variant_new("(ssv)", ns, key, g_variant_new_uint32(value)), nullptr);
        g_dbus_connection_flush_sync(bus_.connection(), nullptr, nullptr);
    }

private:
    static constexpr const char* kXML =
        "<node><interface name='org.freedesktop.portal.Settings'>"
        "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='v' direction='out'/></method>"
        "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
        "</interface></node>";

    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* params, GDBusMethodInvocation* inv, gpointer self) {
        const gchar *ns = nullptr, *key = nullptr;
        g_variant_get(params, "(&s&s)", &ns, &key);
        if (std::string(method) == "Read" && std::string(ns) == "org.freedesktop.appearance" &&
            std::string(key) == "color-scheme") {
            // The portal's Read wraps the value in one variant more.
            auto scheme = static_cast<FakePortal*>(self)->scheme_;
            g_dbus_method_invocation_return_value(
                inv, g_variant_new("(v)", g_variant_new_variant(g_variant_new_uint32(scheme))));
            return;
        }
        g_dbus_method_invocation_return_dbus_error(inv, "org.freedesktop.portal.Error.NotFound", "no such setting");
    }

    std::uint32_t scheme_;
    testutil::PrivateBus bus_;  // last: the portal is ready before it serves
};

TEST(DesktopAppearance, ReadsAndWatchesTheSettingsPortal) {
    if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dbus-daemon";
    FakePortal portal(1);  // prefer dark
    ASSERT_TRUE(portal.ok());
    EnvGuard env;
    env.Set("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str());
    EXPECT_EQ(DesktopAppearance(), Appearance::Dark);

    static testing::AppearanceLog log;
    ASSERT_TRUE(log.Watch());
    portal.announce("org.freedesktop.appearance", "accent-color", 1);  // another key: ignored
    portal.announce("org.freedesktop.appearance", "color-scheme", 2);   // prefer light
    portal.announce("org.freedesktop.appearance", "color-scheme", 1);
    log.WaitFor(2, std::chrono::seconds(5));
    EXPECT_EQ(log.Seen(), (std::vector<Appearance>{Appearance::Light, Appearance::Dark}));
}


// Without GIO (not installed, or not GIO under that name) the appearance is
// the one of a desktop without a session bus, even where the portal says dark.
TEST(DesktopAppearance, WithoutGIOItIsLightAsWithoutABus) {
    if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dbus-daemon";
    FakePortal portal(1);  // prefer dark
    ASSERT_TRUE(portal.ok());
    EnvGuard env;
    env.Set("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str());
    EXPECT_EQ(detail::DesktopAppearanceWith(detail::LoadGio(detail::kGioLibrary)), Appearance::Dark);
    for (const char* library : {"libgio-missing.so.0", "libm.so.6"}) {
        const detail::GioAPI gio = detail::LoadGio(library);
        ASSERT_TRUE(gio.error) << library;
        EXPECT_THAT(*gio.error, ::testing::HasSubstr(library));
        EXPECT_EQ(detail::DesktopAppearanceWith(gio), Appearance::Light) << library;
    }
}

TEST(SharedLibrary, ANameThatIsNotInstalledGivesTheSystemsReason) {
    const SharedLibrary missing = OpenSharedLibrary("libtidewell-missing.so.0");
    EXPECT_EQ(missing.handle, nullptr);
    ASSERT_TRUE(missing.error);
    EXPECT_THAT(*missing.error, ::testing::HasSubstr("libtidewell-missing.so.0: cannot open shared object file"));
    EXPECT_EQ(SharedLibrarySymbol(missing, "cos"), nullptr);

    const SharedLibrary libm = OpenSharedLibrary("libm.so.6");
    ASSERT_FALSE(libm.error) << *libm.error;
    using Cos = double (*)(double);
    Cos cosine = nullptr;
    std::string notFound;
    BindSymbol(libm, cosine, "cos", notFound);
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(notFound.empty());
    Cos none = nullptr;
    BindSymbol(libm, none, "tidewell_no_such_function", notFound);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(notFound, "tidewell_no_such_function");
}
}  // namespace
}  // namespace tidewell::platform
