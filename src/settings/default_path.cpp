// Where the settings file lives: "Tidewell/settings.json" in the user's
// configuration folder, or "settings.json" in a portable copy's data folder.
#include <filesystem>

#include "platform/files.h"
#include "platform/platform.h"
#include "settings/store.h"

namespace tidewell::settings {

platform::PathResult DefaultPath() {
    if (auto portable = platform::PortableDataDir())
        return {platform::UTF8FromPath(platform::PathFromUTF8(*portable) / u8"settings.json"), std::nullopt};
    platform::PathResult dir = platform::ConfigDir();
    if (dir.error) return {"", dir.error};
    return {platform::UTF8FromPath(platform::PathFromUTF8(dir.path) / u8"Tidewell" / u8"settings.json"),
            std::nullopt};
}

}  // namespace tidewell::settings
