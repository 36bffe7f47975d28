// The settings file store and the in-memory fallback. A save replaces the
// file only with a complete, flushed copy; a file this version cannot read is
// kept aside or left untouched, never overwritten.
#include "settings/store.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "settings/codec.h"
#include "settings/sys.h"

namespace tidewell::settings {

using domain::Err;
using domain::NewError;
namespace codes = domain::codes;

namespace {

std::string folderOf(const std::string& path) {
    const std::filesystem::path p(std::u8string(path.begin(), path.end()));
    const std::u8string dir = p.parent_path().u8string();
    return dir.empty() ? std::string(".") : std::string(dir.begin(), dir.end());
}

// "<path>.corrupt-YYYYMMDD-HHMMSS" in local time.
std::string backupPath(const std::string& path) {
    const std::tm tm = sys::localTime(std::time(nullptr)).tm;
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return path + ".corrupt-" + stamp;
}

}  // namespace

JSONStore::JSONStore(std::string path, std::string systemLang)
    : path(std::move(path)), systemLang(std::move(systemLang)) {}

std::unique_ptr<JSONStore> NewJSONStore(std::string path, std::string systemLang) {
    return std::make_unique<JSONStore>(std::move(path), std::move(systemLang));
}

LoadResult JSONStore::Load() {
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
    const std::string backup = backupPath(path);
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

    auto tmp = sys::createTemp(dir, "settings-", ".tmp");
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
