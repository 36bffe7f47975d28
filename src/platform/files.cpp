// The parts of the file access that every system shares, built on the
// calls of files_linux.cpp and files_windows.cpp.
#include "platform/files.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tidewell::platform {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
    const std::string dir = UTF8FromPath(PathFromUTF8(path).parent_path());
    return dir.empty() ? std::string(".") : dir;
}

std::string LinkTarget(const std::string& path) {
    fs::path p = PathFromUTF8(path);
    std::error_code ec;
    // A chain longer than the systems themselves follow is a loop.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return UTF8FromPath(p.lexically_normal());
}

std::string TroubleName(FileTrouble t) {
    switch (t) {
        case FileTrouble::NotRegular: return "not_regular";
        case FileTrouble::NoPermission: return "no_permission";
        case FileTrouble::DiskFull: return "disk_full";
        case FileTrouble::TooLarge: return "too_large";
        case FileTrouble::Other: break;
    }
    return "other";
}

FileTrouble TroubleAt(const std::string& path, bool writing) {
    std::error_code ec;
    const fs::path p = PathFromUTF8(path);
    const fs::file_status st = fs::status(p, ec);
    if (!ec && st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular) {
        return FileTrouble::NotRegular;
    }
    if (!writing) {
        if (ec) return FileTrouble::NoPermission;  // a folder on the way may not be entered
        std::ifstream in(p, std::ios::binary);
        return in ? FileTrouble::Other : FileTrouble::NoPermission;
    }
    const std::string dir = FolderOf(UTF8FromPath(PathFromUTF8(LinkTarget(path))));
    // A file where a folder on the way should be: nothing of the above.
    for (fs::path up = PathFromUTF8(dir); !up.empty(); up = up.parent_path()) {
        const fs::file_status upStatus = fs::status(up, ec);
        if (upStatus.type() == fs::file_type::not_found) {
            if (up == up.parent_path()) break;
            continue;
        }
        if (upStatus.type() != fs::file_type::directory) return FileTrouble::Other;
        break;
    }
    const fs::space_info space = fs::space(PathFromUTF8(dir), ec);
    if (!ec && space.available == 0) return FileTrouble::DiskFull;
    if (!CanCreateIn(dir)) return FileTrouble::NoPermission;
    // The folder takes a new file; a file that cannot be replaced is the
    // other way a write is refused.
    return FileTrouble::Other;
}

bool CanCreateIn(const std::string& dir) {
    auto probe = CreateTemp(dir, ".tidewell-probe-", ".tmp");
    if (!probe) return false;
    WriteAndClose(*probe, {}, Durability::Cached);
    RemoveFile(probe->path);
    return true;
}

bool WriteAtomic(const std::string& linkOrPath, std::string_view bytes, TempNames temps, Durability durability) {
    // A link is kept: its target is what gets replaced.
    const std::string path = LinkTarget(linkOrPath);
    // Whatever other than a file stands there (a folder, a device a link
    // leads to) is not replaced, and no temporary file is made beside it.
    std::error_code ec;
    const fs::file_status st = fs::status(PathFromUTF8(path), ec);
    if (!ec && st.type() != fs::file_type::regular && st.type() != fs::file_type::not_found) return false;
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
