// The settings file store and the in-memory fallback. A save replaces the
// file only with a complete, flushed copy; a file this version cannot read is
// kept aside or left untouched, never overwritten.
#include "settings/store.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "settings/codec.h"
#include "settings/sys.h"
#include "settings/utf8_path.h"

namespace tidewell::settings {

using domain::Err;
using domain::NewError;
namespace codes = domain::codes;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempPrefix = "settings-";
constexpr std::string_view kTempSuffix = ".tmp";

std::string folderOf(const std::string& path) {
    const std::string dir = UTF8FromPath(PathFromUTF8(path).parent_path());
    return dir.empty() ? std::string(".") : dir;
}

// "settings-<random>.tmp" as createTemp names them: 6 to 16 letters and digits.
bool isTempName(std::string_view name) {
    if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return false;
    const std::string_view random = name.substr(kTempPrefix.size(), name.size() - kTempPrefix.size() - kTempSuffix.size());
    if (random.size() < 6 || random.size() > 16) return false;
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// Saves that never finished (the program was killed, the power went) leave
// their temporary files behind; they go once no running copy can still be
// writing them. With the folder held no save is under way, so every one of
// them goes at once; otherwise only those old enough and not held open.
void removeAbandonedTemps(const std::string& dir) {
    const sys::FolderLock noSaves = sys::FolderLock::TryExclusive(dir);
    const std::chrono::seconds minAge = noSaves.Held() ? std::chrono::seconds(0) : kAbandonedTempAge;
    std::error_code ec;
    for (auto it = fs::directory_iterator(PathFromUTF8(dir), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = UTF8FromPath(it->path().filename());
        if (isTempName(name)) sys::removeAbandoned(UTF8FromPath(it->path()), minAge);
    }
}

}  // namespace

std::string DamagedBackupPath(const std::string& path) {
    const std::tm tm = sys::localTime(std::time(nullptr)).tm;
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return path + ".corrupt-" + stamp;
}

JSONStore::JSONStore(std::string path, std::string systemLang)
    : path(std::move(path)), systemLang(std::move(systemLang)) {}

std::unique_ptr<JSONStore> NewJSONStore(std::string path, std::string systemLang) {
    return std::make_unique<JSONStore>(std::move(path), std::move(systemLang));
}

LoadResult JSONStore::Load() {
    removeAbandonedTemps(folderOf(path));
    const Settings d = Defaults(systemLang);
    const auto unavailable = [&] {
        readOnly = codes::STORAGE_UNAVAILABLE;
        return LoadResult{d, LoadReport{"", true}, NewError(codes::STORAGE_UNAVAILABLE, "")};
    };

    const sys::ReadResult file = sys::readFile(path);
    if (file.status == sys::ReadStatus::NotFound) return LoadResult{d, {}, std::nullopt};
    if (file.status != sys::ReadStatus::Ok) return unavailable();

    // A newer program's file is used as far as this one understands it, and
    // never written back.
    if (const auto version = ReadSchemaVersion(file.bytes); version && *version > CurrentSchemaVersion) {
        readOnly = codes::SCHEMA_UNSUPPORTED;
        Settings s = d;
        DecodeOver(file.bytes, s);
        Sanitize(s);
        return LoadResult{s, LoadReport{"", true}, std::nullopt};
    }

    Settings s = d;
    if (DecodeOver(file.bytes, s)) {
        Sanitize(s);
        return LoadResult{s, {}, std::nullopt};
    }

    // Damaged: keep it aside for the user and start afresh. An earlier backup
    // under the same name is never replaced; the store then stays read-only.
    const std::string backup = DamagedBackupPath(path);
    if (!sys::moveNoReplace(path, backup)) return unavailable();
    return LoadResult{d, LoadReport{backup, false}, std::nullopt};
}

Err JSONStore::Save(const Settings& s) {
    if (!readOnly.empty()) return NewError(readOnly, "");

    Settings copy = s;
    copy.SchemaVersion = CurrentSchemaVersion;
    const auto text = Encode(copy);
    if (!text) return NewError(codes::STORAGE_UNAVAILABLE, "");

    const std::string dir = folderOf(path);
    if (!sys::makeDirs(dir)) return NewError(codes::STORAGE_UNAVAILABLE, "");

    // Held until the temporary file is renamed or removed (see Load).
    const sys::FolderLock saving = sys::FolderLock::Shared(dir);
    auto tmp = sys::createTemp(dir, kTempPrefix, kTempSuffix);
    if (!tmp) return NewError(codes::STORAGE_UNAVAILABLE, "");
    if (!sys::writeSyncClose(*tmp, *text) || !sys::replaceFile(tmp->path, path)) {
        sys::removeFile(tmp->path);
        return NewError(codes::STORAGE_UNAVAILABLE, "");
    }
    return std::nullopt;
}

LoadResult MemStore::Load() {
    if (!S) S = Defaults("hr-HR");
    return LoadResult{*S, {}, std::nullopt};
}

Err MemStore::Save(const Settings& s) {
    S = s;
    return std::nullopt;
}

}  // namespace tidewell::settings
