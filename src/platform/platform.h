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

// The system locale as a language tag ("hr-HR", "en-GB"); "en-GB" when the
// system names none.
std::string SystemLocale();

// Opens an http or https address in the default browser without a shell;
// gives the reason when it cannot.
std::optional<std::string> OpenURL(const std::string& url);

// Operating-system name ("Linux", "Windows") and version text.
std::string OSName();
std::string OSVersion();

enum class Appearance { Light, Dark };

// The desktop's current light or dark preference (light when unknown).
Appearance DesktopAppearance();

// Calls listener (possibly off the event thread) whenever the desktop's
// preference changes. Gives false when changes cannot be watched.
bool WatchAppearance(std::function<void(Appearance)> listener);

}  // namespace tidewell::platform
