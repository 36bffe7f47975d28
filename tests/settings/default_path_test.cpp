// The settings file's place in the user's configuration folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "settings/store.h"

namespace tidewell::settings {
namespace {

// Sets or clears one environment variable for a test and restores it.
class ScopedEnv {
public:
    // Records the current value before changing anything so the destructor can put it back. A null
    // value unsets the variable instead of setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // Copying is deleted so that exactly one object restores each variable it changed.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Stays empty when the variable was unset at construction, so the destructor unsets it again
    // rather than setting it to an empty string.
    std::optional<std::string> old_;
};

TEST(DefaultPath, FollowsTheConfigurationFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> path;  // nothing: the platform names no folder
    };
    // An absolute XDG_CONFIG_HOME is used directly. When it is unset or relative, the path falls
    // back to HOME/.config. With neither variable set, the result is an error and an empty path.
    for (const Case& c : {Case{"/srv/cfg", "/home/ana", "/srv/cfg/Tidewell/settings.json"},
                          Case{nullptr, "/home/ana", "/home/ana/.config/Tidewell/settings.json"},
                          Case{"relative/cfg", "/home/ana", "/home/ana/.config/Tidewell/settings.json"},
                          Case{nullptr, nullptr, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)"));
        // Both variables are set afresh in each iteration and restored when it ends, so no case
        // inherits the previous one's environment.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        const platform::PathResult r = DefaultPath();
        if (c.path) {
            EXPECT_FALSE(r.error);
            EXPECT_EQ(r.path, *c.path);
        } else {
            EXPECT_TRUE(r.error);
            EXPECT_EQ(r.path, "");
        }
    }
}

}  // namespace
}  // namespace tidewell::settings
