// Linux implementation of the platform services.
#include <sys/utsname.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace tidewell::platform {

PathResult ConfigDir() {
    // An XDG folder that is not absolute must be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return {xdg, std::nullopt};
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') return {"", "neither $XDG_CONFIG_HOME nor $HOME is defined"};
    return {std::string(home) + "/.config", std::nullopt};
}

std::string OSName() { return "Linux"; }

std::string OSVersion() {
    struct utsname u {};
    if (uname(&u) != 0) return "";
    return u.release;
}

}  // namespace tidewell::platform
