// The Linux services: configuration folder, system locale, opening an
// address through xdg-open (a stand-in script here) and the appearance
// without a session bus.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/platform.h"

namespace tidewell::platform {
namespace {

namespace fs = std::filesystem;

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

fs::path tempDir(const std::string& name) {
    fs::path dir = fs::path(TIDEWELL_BINARY_DIR) / "test-tmp" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(ConfigDir, XdgConfigHomeWhenAbsoluteElseHomeConfig) {
    EnvGuard env;
    env.Set("HOME", "/home/keeper");
    env.Set("XDG_CONFIG_HOME", "/srv/conf");
    EXPECT_EQ(ConfigDir().path, "/srv/conf");
    env.Set("XDG_CONFIG_HOME", "relative/conf");
    EXPECT_EQ(ConfigDir().path, "/home/keeper/.config");
    env.Set("XDG_CONFIG_HOME", nullptr);
    auto r = ConfigDir();
    EXPECT_EQ(r.path, "/home/keeper/.config");
    EXPECT_EQ(r.error, std::nullopt);
    env.Set("HOME", nullptr);
    r = ConfigDir();
    EXPECT_EQ(r.path, "");
    EXPECT_NE(r.error, std::nullopt);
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

// A stand-in xdg-open on PATH that writes its arguments to a file and exits
// with the given status.
fs::path fakeXdgOpen(const std::string& name, int status) {
    fs::path dir = tempDir(name);
    fs::path script = dir / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir / "args").string()
                          << "\"\nexit " << status << "\n";
    fs::permissions(script, fs::perms::owner_all);
    return dir;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(OpenURL, PassesTheAddressAsOneArgumentWithoutAShell) {
    fs::path dir = fakeXdgOpen("xdg-ok", 0);
    EnvGuard env;
    env.Set("PATH", dir.c_str());
    const std::string url = "https://tidewell.example/?a=$(touch%20pwned)&b=`id`;c";
    EXPECT_EQ(OpenURL(url), std::nullopt);
    EXPECT_EQ(slurp(dir / "args"), url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(OpenURL, ReportsTheLauncherFailure) {
    fs::path dir = fakeXdgOpen("xdg-fail", 3);
    EnvGuard env;
    env.Set("PATH", dir.c_str());
    auto err = OpenURL("https://tidewell.example/");
    ASSERT_NE(err, std::nullopt);
    EXPECT_NE(err->find("3"), std::string::npos) << *err;
}

TEST(OpenURL, ReportsAMissingLauncher) {
    fs::path dir = tempDir("xdg-missing");
    EnvGuard env;
    env.Set("PATH", dir.c_str());
    EXPECT_NE(OpenURL("https://tidewell.example/"), std::nullopt);
}

TEST(OpenURL, RefusesOtherSchemesBeforeStartingAnything) {
    fs::path dir = fakeXdgOpen("xdg-refuse", 0);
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

}  // namespace
}  // namespace tidewell::platform
