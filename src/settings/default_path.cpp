// Where the settings file lives: "Tidewell/settings.json" in the user's
// configuration folder.
#include <filesystem>

#include "settings/store.h"
#include "settings/utf8_path.h"

namespace tidewell::settings {

platform::PathResult DefaultPath() {
    platform::PathResult dir = platform::ConfigDir();
    if (dir.error) return {"", dir.error};
    return {UTF8FromPath(PathFromUTF8(dir.path) / u8"Tidewell" / u8"settings.json"), std::nullopt};
}

}  // namespace tidewell::settings
