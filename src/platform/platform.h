// The only OS-specific services of the program, one implementation per OS
// (platform_linux.cpp, platform_windows.cpp) behind this header.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tidewell::platform {

// A path, or the reason the platform cannot give one.
struct PathResult {
    std::string path;
    std::optional<std::string> error;
};

// The user's configuration folder: on Linux $XDG_CONFIG_HOME or ~/.config,
// on Windows the roaming application-data folder.
PathResult ConfigDir();

}  // namespace tidewell::platform
