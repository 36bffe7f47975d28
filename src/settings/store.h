// Where the settings live: the JSON file store, which never loses or
// overwrites what it cannot read, and the in-memory fallback store.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "domain/errors.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace tidewell::settings {

// The largest settings file read: a thousand aquariums and products take
// well under a tenth of it.
inline constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

struct LoadReport {
    std::string BackupPath;  // where a damaged file was moved, or empty
    bool ReadOnly = false;   // the store will refuse every save

    friend bool operator==(const LoadReport&, const LoadReport&) = default;
};

struct LoadResult {
    Settings settings;
    LoadReport report;
    domain::Err err;
};

// The only way the application reaches its settings.
class Store {
public:
    virtual ~Store() = default;
    virtual LoadResult Load() = 0;
    virtual domain::Err Save(const Settings& s) = 0;
};

// A save's temporary files ("settings-*.tmp" beside the settings file) are
// removed by Load when no save of any running copy is under way in the
// folder. Where that cannot be told (the folder cannot be locked, or a save is
// running), a file goes only when no process holds it open and it has not
// been written to for this long: a save takes milliseconds from its last write
// to its rename, and a minute also covers a file server whose clock runs
// somewhat ahead.
inline constexpr std::chrono::seconds kAbandonedTempAge{60};

// The settings file. Writable from creation; Load can make it read-only for
// the rest of its life (a newer file, or one that can be neither read nor
// moved aside).
class JSONStore : public Store {
public:
    JSONStore(std::string path, std::string systemLang);

    // Also removes abandoned temporary files of earlier saves.
    LoadResult Load() override;
    domain::Err Save(const Settings& s) override;

    const std::string& Path() const { return path; }
    // Empty while the store may write, else SCHEMA_UNSUPPORTED or STORAGE_UNAVAILABLE.
    const domain::Code& ReadOnlyCode() const { return readOnly; }

private:
    std::string path;
    std::string systemLang;
    domain::Code readOnly;
};

// The fallback when no configuration folder exists: forgets everything at exit.
class MemStore : public Store {
public:
    MemStore() = default;
    explicit MemStore(Settings s) : S(std::move(s)) {}

    LoadResult Load() override;
    domain::Err Save(const Settings& s) override;

    std::optional<Settings> S;
};

// A writable file store for the path and system language.
std::unique_ptr<JSONStore> NewJSONStore(std::string path, std::string systemLang);

// The settings file in the user's configuration folder:
// <config>/Tidewell/settings.json (settings.json in the data folder of a
// portable copy), or the platform's reason why there is none.
platform::PathResult DefaultPath();

}  // namespace tidewell::settings
