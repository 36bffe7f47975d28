// Where the settings file lives: "Tidewell/settings.json" in the user's
// configuration folder.
#include <filesystem>

#include "platform/files.h"
#include "settings/store.h"

namespace tidewell::settings {

platform::PathResult DefaultPath() {
    platform::PathResult dir = platform::ConfigDir();
    if (dir.error) return {"", dir.error};
    return {platform::UTF8FromPath(platform::PathFromUTF8(dir.path) / u8"Tidewell" / u8"settings.json"),
            std::nullopt};
}

}  // namespace tidewell::settings
