// The diary database: one SQLite file beside the settings file with a
// rollback journal, one transaction per change, so that the file alone holds
// every committed change (a copy of it is whole). A damaged file is moved
// aside and a new diary started; a file of a newer version is read but never
// written; a file in a folder that cannot be written is read but not written.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diary/event.h"
#include "domain/errors.h"
#include "domain/known.h"

struct sqlite3;

namespace tidewell::diary {

// Version of the database layout that this program writes (PRAGMA user_version).
// 1: times as local wall-clock seconds; 2: moments (UTC) with the offset of
// the wall clock at recording, and the aquariums deleted from the settings;
// 3: each aquarium's source water; 4: the amount dosed, with its unit.
inline constexpr int64_t CurrentSchemaVersion = 4;

// The field of the error of a change or a read refused because another
// program holds the file; trying again later may work.
inline constexpr const char* kInUse = "in_use";

// "diary.db" in the folder of the settings file.
std::string PathBeside(const std::string& settingsPath);

struct OpenReport {
    std::string BackupPath;      // where a damaged database was moved, or empty
    bool ReadOnly = false;       // every change will be refused
    std::string ReadOnlyFolder;  // the diary's folder, when the file or the folder cannot be written
    bool Busy = false;           // another program holds the file: nothing read yet, open again later

    friend bool operator==(const OpenReport&, const OpenReport&) = default;
};

struct AddResult {
    int64_t ID = 0;
    domain::Err err;
};

struct EventsResult {
    std::vector<Event> events;  // in the order of Earlier
    domain::Err err;
};

struct RemoveResult {
    std::optional<Event> removed;  // what Restore needs to put it back
    domain::Err err;
};

// An aquarium deleted from the settings whose diary is kept.
struct DeletedTank {
    std::string ID;
    std::string Name;
    double NetL = 0;

    friend bool operator==(const DeletedTank&, const DeletedTank&) = default;
};

class Store;

struct Opened {
    std::unique_ptr<Store> store;  // never null
    OpenReport report;
    domain::Err err;               // STORAGE_UNAVAILABLE when the file can be neither used nor moved aside
};

// Every call runs on one thread (the event thread). A change either happened
// whole and is on the disk when the call returns, or did not happen at all.
class Store {
public:
    // The diary at path. A missing file is an empty diary; the first change
    // creates the folder and the file.
    static Opened Open(const std::string& path);
    // A diary that is forgotten at exit (there is no configuration folder).
    static std::unique_ptr<Store> InMemory();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Empty while the store may write, else SCHEMA_UNSUPPORTED or STORAGE_UNAVAILABLE.
    const domain::Code& ReadOnlyCode() const { return readOnly_; }
    const std::string& Path() const { return path_; }

    // Stores a new event (its ID is ignored) and gives its ID.
    AddResult Add(const Event& e);
    // Stores new events in one transaction: every one of them, or none
    // when anything fails. Gives the first error.
    domain::Err AddAll(const std::vector<Event>& events);
    // Replaces the time, note, percentage, amount dosed and values of the stored event e.ID.
    domain::Err Update(const Event& e);
    // Removes the event and gives it back whole, for an undo.
    RemoveResult Remove(int64_t id);
    // Puts a removed event back under its own ID.
    domain::Err Restore(const Event& e);

    // Opens a file that another program held when Open ran (the report's
    // Busy), now that it may have let go; the error while it still holds
    // it. Nothing to do for a store that is open.
    domain::Err Retry();

    // Every event of the aquarium (read once, then kept while no other
    // program changes the file).
    EventsResult Events(const std::string& tankID) const;
    // How many events the aquarium has; nothing when the file cannot be read.
    std::optional<int64_t> EventCount(const std::string& tankID) const;

    // Remembers an aquarium deleted from the settings, so that its diary
    // stays reachable and the aquarium can be restored.
    domain::Err KeepDeletedTank(const DeletedTank& t);
    // The deleted aquariums kept, by name.
    std::vector<DeletedTank> DeletedTanks() const;
    // Forgets a deleted aquarium (it was restored); its events stay.
    domain::Err ForgetDeletedTank(const std::string& tankID);

    // The daily uptake per parameter of an aquarium, as set in the diary.
    std::map<Nutrient, double> Uptake(const std::string& tankID) const;
    // Sets one parameter's daily uptake; unknown or 0 clears it.
    domain::Err SetUptake(const std::string& tankID, const Nutrient& param, domain::Known perDay);

    // The usual values of an aquarium's new water, where known: what a water
    // change is filled in with.
    Values SourceWater(const std::string& tankID) const;
    // Replaces them whole; a parameter left out is not known.
    domain::Err SetSourceWater(const std::string& tankID, const Values& values);

private:
    explicit Store(std::string path);

    // The database for a change: created with its folder on the first one.
    domain::Err writable();
    domain::Err fail() const;
    // Makes the file use a rollback journal and brings a diary of an earlier
    // version to this one; false leaves the file as it was.
    bool prepareWriting();
    void committed() const;

    // The events last read per aquarium, kept in step with this store's own
    // changes and forgotten when another connection has committed (its
    // data_version moved) or the connection changed.
    mutable std::map<std::string, std::vector<Event>> cache_;
    mutable int64_t cacheVersion_ = -1;
    mutable sqlite3* cacheDb_ = nullptr;
    bool cacheValid() const;
    void cacheAdd(const Event& e);
    void cacheRemove(int64_t id);

    std::string path_;  // empty for a diary in memory
    sqlite3* db_ = nullptr;
    bool tables_ = false;  // the diary's tables exist in db_
    int64_t version_ = CurrentSchemaVersion;  // of the tables in db_
    bool checkpointEach_ = false;  // the journal could not be changed from WAL: fold the log in after each change
    domain::Code readOnly_;
};

}  // namespace tidewell::diary
