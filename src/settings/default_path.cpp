// Where the settings file lives: "Tidewell/settings.json" in the user's
// configuration folder.
#include <filesystem>

#include "settings/store.h"

namespace tidewell::settings {

platform::PathResult DefaultPath() {
    platform::PathResult dir = platform::ConfigDir();
    if (dir.error) return {"", dir.error};
    const std::filesystem::path p =
        std::filesystem::path(std::u8string(dir.path.begin(), dir.path.end())) / u8"Tidewell" / u8"settings.json";
    const std::u8string s = p.u8string();
    return {std::string(s.begin(), s.end()), std::nullopt};
}

}  // namespace tidewell::settings
