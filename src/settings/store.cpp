// The settings file store and the in-memory fallback. A save replaces the
// file only with a complete, flushed copy; a file this version cannot read is
// kept aside or left untouched, never overwritten.
#include "settings/store.h"

#include "platform/files.h"
#include "settings/codec.h"

namespace tidewell::settings {

using domain::Err;
using domain::NewError;
namespace codes = domain::codes;

namespace {

// "settings-<random>.tmp" beside the settings file.
constexpr platform::TempNames kTemps{"settings-", ".tmp"};

}  // namespace

JSONStore::JSONStore(std::string path, std::string systemLang)
    : path(std::move(path)), systemLang(std::move(systemLang)) {}

std::unique_ptr<JSONStore> NewJSONStore(std::string path, std::string systemLang) {
    return std::make_unique<JSONStore>(std::move(path), std::move(systemLang));
}

LoadResult JSONStore::Load() {
    // Saves that never finished (the program was killed, the power went)
    // leave their temporary files behind; they go once no running copy can
    // still be writing them.
    platform::RemoveLeftoverTemps(platform::FolderOf(path), kTemps, kAbandonedTempAge);
    const Settings d = Defaults(systemLang);
    const auto unavailable = [&](platform::FileTrouble why) {
        readOnly = codes::STORAGE_UNAVAILABLE;
        return LoadResult{d, LoadReport{"", true}, domain::StorageError(platform::TroubleName(why), path)};
    };

    // A file far larger than any settings (a mistake, or a file put there to
    // hurt) is refused unread and left as it is.
    const platform::ReadResult file = platform::ReadFile(path, kMaxFileBytes);
    if (file.status == platform::ReadStatus::NotFound) return LoadResult{d, {}, std::nullopt};
    if (file.status == platform::ReadStatus::TooLarge) return unavailable(platform::FileTrouble::TooLarge);
    if (file.status != platform::ReadStatus::Ok) return unavailable(platform::TroubleAt(path, false));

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
    const std::string backup = platform::DamagedBackupPath(path);
    if (!platform::MoveNoReplace(path, backup)) return unavailable(platform::TroubleAt(path, true));
    return LoadResult{d, LoadReport{backup, false}, std::nullopt};
}

Err JSONStore::Save(const Settings& s) {
    if (!readOnly.empty()) return NewError(readOnly, "");

    Settings copy = s;
    copy.SchemaVersion = CurrentSchemaVersion;
    const auto text = Encode(copy);
    if (!text) return NewError(codes::STORAGE_UNAVAILABLE, "");

    if (!platform::WriteAtomic(path, *text, kTemps, platform::Durability::Flushed))
        return domain::StorageError(platform::TroubleName(platform::TroubleAt(path, true)), path);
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
