// The parts of the file access that every system shares, built on the
// calls of files_linux.cpp and files_windows.cpp.
#include "platform/files.h"

#include <algorithm>
#include <system_error>

namespace tidewell::platform {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
    const std::string dir = UTF8FromPath(PathFromUTF8(path).parent_path());
    return dir.empty() ? std::string(".") : dir;
}

bool WriteAtomic(const std::string& path, std::string_view bytes, TempNames temps, Durability durability) {
    const std::string dir = FolderOf(path);
    if (!MakeDirs(dir)) return false;
    // Held until the temporary file is renamed or removed (see RemoveLeftoverTemps).
    const FolderLock writing = FolderLock::Shared(dir);
    auto tmp = CreateTemp(dir, temps.prefix, temps.suffix);
    if (!tmp) return false;
    if (!WriteAndClose(*tmp, bytes, durability) || !RenameOver(tmp->path, path, durability)) {
        RemoveFile(tmp->path);
        return false;
    }
    return true;
}

std::string DamagedBackupPath(const std::string& path) {
    const std::tm tm = LocalTimeAt(std::time(nullptr)).tm;
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return path + ".corrupt-" + stamp;
}

namespace {

// "<prefix><random><suffix>" as CreateTemp names them: 6 to 16 letters and
// digits between, so that a file the user named alike is never touched.
bool isTempName(std::string_view name, TempNames temps) {
    if (!name.starts_with(temps.prefix) || !name.ends_with(temps.suffix)) return false;
    if (name.size() < temps.prefix.size() + temps.suffix.size()) return false;
    const std::string_view random =
        name.substr(temps.prefix.size(), name.size() - temps.prefix.size() - temps.suffix.size());
    if (random.size() < 6 || random.size() > 16) return false;
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

}  // namespace

void RemoveLeftoverTemps(const std::string& dir, TempNames temps, std::chrono::seconds minAgeWhileWriting) {
    const FolderLock noWrites = FolderLock::TryExclusive(dir);
    const std::chrono::seconds minAge = noWrites.Held() ? std::chrono::seconds(0) : minAgeWhileWriting;
    std::error_code ec;
    for (auto it = fs::directory_iterator(PathFromUTF8(dir), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = UTF8FromPath(it->path().filename());
        if (isTempName(name, temps)) RemoveAbandoned(UTF8FromPath(it->path()), minAge);
    }
}

}  // namespace tidewell::platform
