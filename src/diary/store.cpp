// The diary database. Sections: statements · opening and checking a file ·
// the store's life · changes · reading.
#include "diary/store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/files.h"

namespace tidewell::diary {

using domain::Err;
using domain::Known;
using domain::NewError;
namespace codes = domain::codes;
namespace fs = std::filesystem;

namespace {

// --- statements -----------------------------------------------------------------

// One prepared statement, finalised when it goes. A failed prepare or bind
// makes every step fail with that code.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool ok() const { return rc_ == SQLITE_OK && s_ != nullptr; }
    int rc() const { return rc_; }

    Stmt& bind(int i, int64_t v) { return check(ok() ? sqlite3_bind_int64(s_, i, v) : rc_); }
    Stmt& bind(int i, double v) { return check(ok() ? sqlite3_bind_double(s_, i, v) : rc_); }
    Stmt& bind(int i, std::nullptr_t) { return check(ok() ? sqlite3_bind_null(s_, i) : rc_); }
    Stmt& bind(int i, const std::string& v) {
        return check(ok() ? sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) : rc_);
    }

    // SQLITE_ROW, SQLITE_DONE or the error.
    int step() {
        if (!ok()) return rc_ == SQLITE_OK ? SQLITE_ERROR : rc_;
        return sqlite3_step(s_);
    }
    bool done() { return step() == SQLITE_DONE; }
    // Ready to be bound and run again.
    void reset() {
        if (s_) sqlite3_reset(s_);
    }

    int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
    double real(int col) const { return sqlite3_column_double(s_, col); }
    bool null(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
    std::string text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }

private:
    Stmt& check(int rc) {
        if (rc != SQLITE_OK) rc_ = rc;
        return *this;
    }
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_OK;  // of the prepare and the binds
};

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A transaction that is rolled back unless committed. BEGIN IMMEDIATE takes
// the write lock at once, so two running copies never interleave a change.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { open_ = exec(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (open_) exec(db_, "ROLLBACK");
    }
    bool began() const { return open_; }
    bool commit() {
        if (!open_ || !exec(db_, "COMMIT")) return false;
        open_ = false;
        return true;
    }

private:
    sqlite3* db_;
    bool open_ = false;
};

// The tables of a new diary, up to those of version 2 (see schema()).
constexpr const char* kTablesToV2 = R"sql(
CREATE TABLE events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  tank_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  at INTEGER NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  percent REAL NOT NULL DEFAULT 0,
  utc_offset INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX events_by_tank ON events (tank_id, at, id);
CREATE TABLE event_values (
  event_id INTEGER NOT NULL REFERENCES events (id) ON DELETE CASCADE,
  param TEXT NOT NULL,
  value REAL NOT NULL,
  PRIMARY KEY (event_id, param)
) WITHOUT ROWID;
CREATE TABLE uptake (
  tank_id TEXT NOT NULL,
  param TEXT NOT NULL,
  per_day REAL NOT NULL,
  PRIMARY KEY (tank_id, param)
) WITHOUT ROWID;
CREATE TABLE deleted_tanks (
  tank_id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  net_l REAL NOT NULL
) WITHOUT ROWID;
)sql";

// Version 1 kept local wall-clock seconds in "at"; version 2 keeps the
// moment (UTC) there and the wall clock's offset beside it. The offsets are
// filled in by the program (see migrateFromV1), the rest here.
constexpr const char* kToV2 = R"sql(
ALTER TABLE events ADD COLUMN utc_offset INTEGER NOT NULL DEFAULT 0;
CREATE TABLE deleted_tanks (
  tank_id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  net_l REAL NOT NULL
) WITHOUT ROWID;
)sql";

// Version 3 adds each aquarium's source water: the usual values of its new water.
constexpr const char* kToV3 = R"sql(
CREATE TABLE source_water (
  tank_id TEXT NOT NULL,
  param TEXT NOT NULL,
  value REAL NOT NULL,
  PRIMARY KEY (tank_id, param)
) WITHOUT ROWID;
)sql";

// Version 4 keeps a dose's amount dosed beside its note: the number and its
// unit ("mL" or "g"), both NULL where it is not known (every event of an
// older diary, and the events that are not doses).
constexpr const char* kToV4 = R"sql(
ALTER TABLE events ADD COLUMN amount REAL;
ALTER TABLE events ADD COLUMN amount_unit TEXT;
)sql";

// The whole layout of this version, laid out in a new diary.
std::string schema() {
    return std::string(kTablesToV2) + kToV3 + kToV4 + "PRAGMA user_version = " +
           std::to_string(CurrentSchemaVersion) + ";";
}

// The reads this version makes; a file of this version where one of them
// cannot be prepared is not a diary this program wrote. Events come as
// wall-clock time and offset, then the amount dosed and its unit.
constexpr const char* kSelectEvents =
    "SELECT id, kind, at + utc_offset, note, percent, utc_offset, amount, amount_unit FROM events "
    "WHERE tank_id = ?1 ORDER BY at, id";
// A file of version 2 or 3 read as it is (it could not be brought to this
// version): no amounts.
constexpr const char* kSelectEventsV2 =
    "SELECT id, kind, at + utc_offset, note, percent, utc_offset, NULL, NULL FROM events "
    "WHERE tank_id = ?1 ORDER BY at, id";
// A version-1 file read as it is (it could not be brought to version 2): its
// times are wall-clock times whose offsets the time zone's rules give.
constexpr const char* kSelectEventsV1 =
    "SELECT id, kind, at, note, percent, NULL, NULL, NULL FROM events WHERE tank_id = ?1 ORDER BY at, id";

// The read of the events of a file of that version.
const char* selectEvents(int64_t version) {
    return version == 1 ? kSelectEventsV1 : version < 4 ? kSelectEventsV2 : kSelectEvents;
}
constexpr const char* kSelectDeleted = "SELECT tank_id, name, net_l FROM deleted_tanks ORDER BY name, tank_id";
constexpr const char* kSelectValues =
    "SELECT v.event_id, v.param, v.value FROM event_values v JOIN events e ON e.id = v.event_id "
    "WHERE e.tank_id = ?1";
constexpr const char* kSelectUptake = "SELECT param, per_day FROM uptake WHERE tank_id = ?1";
constexpr const char* kSelectSourceWater = "SELECT param, value FROM source_water WHERE tank_id = ?1";

// --- opening and checking a file ------------------------------------------------------

bool damagedCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class State {
    Fresh,      // an empty database: the first change lays out the tables
    Older,      // a diary of an earlier version, brought to this version before the first change
    Ours,       // a diary of this version
    Newer,      // written by a newer version
    Damaged,    // not a database, corrupt, or a database that is not a diary
    Unusable,   // cannot be read now (an I/O error, a folder that cannot be written for a log)
    Busy,       // another program holds the file
};

bool busyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

State unreadable(int rc) {
    if (busyCode(rc)) return State::Busy;
    return damagedCode(rc) ? State::Damaged : State::Unusable;
}

State inspect(sqlite3* db, int64_t* versionOut = nullptr) {
    int64_t version = 0;
    {
        Stmt s(db, "PRAGMA user_version");
        const int rc = s.step();
        if (rc != SQLITE_ROW) return unreadable(rc);
        version = s.integer(0);
    }
    if (versionOut) *versionOut = version;
    if (version > CurrentSchemaVersion) return State::Newer;
    if (version < 0) return State::Damaged;
    if (version == 0) {
        Stmt s(db, "SELECT count(*) FROM sqlite_master");
        const int rc = s.step();
        if (rc != SQLITE_ROW) return unreadable(rc);
        return s.integer(0) == 0 ? State::Fresh : State::Damaged;
    }
    {
        Stmt s(db, "PRAGMA quick_check(1)");
        const int rc = s.step();
        if (rc != SQLITE_ROW) return unreadable(rc);
        if (s.text(0) != "ok") return State::Damaged;
    }
    const bool v1 = version == 1;
    for (const char* sql : {selectEvents(version), kSelectValues, kSelectUptake}) {
        Stmt s(db, sql);
        if (!s.ok()) return busyCode(s.rc()) ? State::Busy
                            : damagedCode(s.rc()) || (s.rc() & 0xff) == SQLITE_ERROR ? State::Damaged
                                                                                      : State::Unusable;
    }
    if (!v1) {
        Stmt s(db, kSelectDeleted);
        if (!s.ok()) return busyCode(s.rc()) ? State::Busy : State::Damaged;
    }
    if (version >= 3) {
        Stmt s(db, kSelectSourceWater);
        if (!s.ok()) return busyCode(s.rc()) ? State::Busy : State::Damaged;
    }
    return version < CurrentSchemaVersion ? State::Older : State::Ours;
}

sqlite3* openDB(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // Another running copy holds the write lock only for the moment of a
    // change; a program that holds it longer is waited for no longer than
    // a frame or two, so the window never stalls on the diary.
    sqlite3_busy_timeout(db, 100);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// A file in WAL mode (bytes 18 and 19 of its header are 2) needs its log's
// index beside it, which a folder that cannot be written cannot hold.
bool walFile(const std::string& path) {
    std::ifstream in(platform::PathFromUTF8(path), std::ios::binary);
    char header[20] = {};
    return in.read(header, sizeof header) && header[18] == 2 && header[19] == 2;
}

// The file as it is on the disk, read without its log or locks: for a file
// in WAL mode in a folder where the log's index cannot be made. What a log
// left by a program that was killed holds is not seen.
sqlite3* openImmutable(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c == '\\' ? '/' : c;
        }
    }
    if (path.size() > 1 && path[1] == ':') uri.insert(5, "/");  // a drive letter: file:/C:/...
    return openDB(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

// A rollback journal: every committed change is in the file itself when the
// call returns, so a copy of the file alone is whole, and a reader needs no
// side files (a read-only folder or a full disk still shows the diary).
// FULL makes every committed change survive a power cut, not only a killed
// program. False when the file stays in WAL mode (another program has it
// open in that mode).
bool useRollbackJournal(sqlite3* db) {
    Stmt mode(db, "PRAGMA journal_mode = DELETE");
    return mode.step() == SQLITE_ROW && mode.text(0) == "delete";
}

bool configureWritable(sqlite3* db) {
    return exec(db, "PRAGMA synchronous = FULL") && exec(db, "PRAGMA foreign_keys = ON");
}

// The damaged file goes to "<path>.corrupt-<time>" like a damaged settings
// file, with its write-ahead log beside it (a log left at the old name would
// be replayed into the new diary). An earlier backup is never replaced.
std::optional<std::string> moveAside(const std::string& path) {
    const std::string backup = platform::DamagedBackupPath(path);
    if (!platform::MoveNoReplace(path, backup)) return std::nullopt;
    std::error_code ec;
    for (const char* side : {"-wal", "-journal"}) {
        if (fs::exists(platform::PathFromUTF8(path + side), ec)) platform::MoveNoReplace(path + side, backup + side);
    }
    if (fs::exists(platform::PathFromUTF8(path + "-shm"), ec)) platform::RemoveFile(path + "-shm");
    return backup;
}

bool validEvent(const Event& e) {
    if (e.TankID.empty() || !std::isfinite(e.Percent) || e.Percent < 0 || e.Percent > 100) return false;
    // Time zones lie within 14 hours of UTC; 18 is as far as any clock is set.
    if (e.Offset < -18 * 3600 || e.Offset > 18 * 3600) return false;
    for (const auto& [param, value] : e.Values) {
        if (param.empty() || !std::isfinite(value)) return false;
    }
    return !e.Amount || (e.Kind == Kind::Dose && ValidAmount(*e.Amount));
}

// Binds the amount dosed and its unit to the statement's parameters i and
// i + 1: NULL both where it is not known.
void bindAmount(Stmt& s, int i, const std::optional<DoseAmount>& a) {
    if (a)
        s.bind(i, a->Value).bind(i + 1, std::string(DoseUnitName(a->Unit)));
    else
        s.bind(i, nullptr).bind(i + 1, nullptr);
}

// The amount in columns col and col + 1 of the row; a unit this version
// does not know leaves it unknown.
std::optional<DoseAmount> amountAt(const Stmt& s, int col) {
    DoseAmount a;
    if (s.null(col) || !DoseUnitOf(s.text(col + 1), a.Unit)) return std::nullopt;
    a.Value = s.real(col);
    return ValidAmount(a) ? std::optional(a) : std::nullopt;
}

bool insertValues(sqlite3* db, int64_t id, const Values& values) {
    Stmt s(db, "INSERT INTO event_values (event_id, param, value) VALUES (?1, ?2, ?3)");
    for (const auto& [param, value] : values) {
        s.bind(1, id).bind(2, param).bind(3, value);
        if (!s.done()) return false;
        s.reset();
    }
    return s.ok();
}

// Version 1 to 2: every event's wall-clock time becomes its moment and the
// offset the time zone's rules give for it.
bool fromV1(sqlite3* db) {
    if (!exec(db, kToV2)) return false;
    std::vector<std::pair<int64_t, Stamp>> times;
    {
        Stmt sel(db, "SELECT id, at FROM events");
        int rc;
        while ((rc = sel.step()) == SQLITE_ROW) times.emplace_back(sel.integer(0), sel.integer(1));
        if (rc != SQLITE_DONE) return false;
    }
    Stmt upd(db, "UPDATE events SET at = ?2, utc_offset = ?3 WHERE id = ?1");
    for (const auto& [id, wall] : times) {
        const int offset = ZoneOffsetAt(wall);
        upd.bind(1, id).bind(2, wall - offset).bind(3, static_cast<int64_t>(offset));
        if (!upd.done()) return false;
        upd.reset();
    }
    return true;
}

// Brings a diary of an earlier version to this one in one transaction.
// Nothing changes unless all of it does.
bool migrate(sqlite3* db, int64_t from) {
    Transaction tx(db);
    if (!tx.began()) return false;
    {
        Stmt v(db, "PRAGMA user_version");
        if (v.step() != SQLITE_ROW || v.integer(0) != from) return false;  // another copy did it meanwhile
    }
    if (from == 1 && !fromV1(db)) return false;
    if (from <= 2 && !exec(db, kToV3)) return false;
    if (from <= 3 && !exec(db, kToV4)) return false;
    const std::string version = "PRAGMA user_version = " + std::to_string(CurrentSchemaVersion);
    return exec(db, version.c_str()) && tx.commit();
}

}  // namespace

std::string PathBeside(const std::string& settingsPath) {
    return platform::UTF8FromPath(platform::PathFromUTF8(settingsPath).parent_path() / u8"diary.db");
}

// --- the store's life -------------------------------------------------------------------

Store::Store(std::string path) : path_(std::move(path)) {}

Store::~Store() { sqlite3_close(db_); }

std::unique_ptr<Store> Store::InMemory() {
    std::unique_ptr<Store> st(new Store(""));
    st->db_ = openDB(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    st->tables_ = st->db_ && exec(st->db_, schema().c_str());
    if (!st->tables_) st->readOnly_ = codes::STORAGE_UNAVAILABLE;
    return st;
}

Opened Store::Open(const std::string& path) {
    Opened out;
    out.store.reset(new Store(path));
    Store& st = *out.store;
    const auto unavailable = [&] {
        sqlite3_close(st.db_);
        st.db_ = nullptr;
        st.readOnly_ = codes::STORAGE_UNAVAILABLE;
        out.report = OpenReport{"", true, "", false};
        out.err = NewError(codes::STORAGE_UNAVAILABLE, "");
        return std::move(out);
    };
    // Left closed and writable: the next change, or Retry, opens it.
    const auto busy = [&] {
        sqlite3_close(st.db_);
        st.db_ = nullptr;
        out.report = OpenReport{"", false, "", true};
        out.err = domain::StorageError(kInUse, path);
        return std::move(out);
    };
    // Shown as it is, never changed.
    const auto readOnly = [&](const domain::Code& why, std::string folder) {
        exec(st.db_, "PRAGMA query_only = ON");
        st.readOnly_ = why;
        out.report.ReadOnly = true;
        out.report.ReadOnlyFolder = std::move(folder);
        if (why == codes::STORAGE_UNAVAILABLE) out.err = NewError(codes::STORAGE_UNAVAILABLE, "");
        return std::move(out);
    };

    std::error_code ec;
    const fs::file_status status = fs::status(platform::PathFromUTF8(path), ec);
    if (status.type() == fs::file_type::not_found) return out;  // created by the first change
    // A folder, a FIFO or a device in its place is not ours to open or move.
    if (ec || status.type() != fs::file_type::regular) return unavailable();

    // Looked at through a read-only connection first: one that may write
    // would, on closing, fold the file's log into a file about to be moved
    // aside, or remove it.
    State state = State::Unusable;
    int64_t version = CurrentSchemaVersion;
    bool immutable = false;
    if (sqlite3* probe = openDB(path, SQLITE_OPEN_READONLY)) {
        state = inspect(probe, &version);
        sqlite3_close(probe);
    }
    if (state == State::Busy) return busy();
    if (state == State::Unusable) {
        // A journal left by a program that was killed mid-change must be
        // rolled back before the file can be read, which takes a connection
        // that may write; so does setting up the index of a WAL file's log.
        if (sqlite3* probe = openDB(path, SQLITE_OPEN_READWRITE)) {
            state = inspect(probe, &version);
            sqlite3_close(probe);
        }
    }
    if (state == State::Busy) return busy();
    if (state == State::Unusable && walFile(path)) {
        // A file in WAL mode whose log index cannot be set up here (a
        // read-only folder or mount, a full disk): read as it is.
        if (sqlite3* probe = openImmutable(path)) {
            state = inspect(probe, &version);
            sqlite3_close(probe);
            immutable = state != State::Unusable;
        }
    }
    if (state == State::Busy) return busy();
    st.tables_ = state == State::Ours || state == State::Newer || state == State::Older;
    st.version_ = state == State::Older ? version : CurrentSchemaVersion;
    switch (state) {
        case State::Damaged: {
            const auto backup = moveAside(path);
            if (!backup) return unavailable();
            out.report.BackupPath = *backup;
            return out;
        }
        case State::Newer:
            // Read as far as this version understands it, never written.
            st.db_ = immutable ? openImmutable(path) : openDB(path, SQLITE_OPEN_READONLY);
            if (!st.db_) return unavailable();
            return readOnly(codes::SCHEMA_UNSUPPORTED, "");
        case State::Unusable:
            return unavailable();
        case State::Busy:
            return busy();
        case State::Fresh:
        case State::Older:
        case State::Ours:
            break;
    }

    // A change needs a journal beside the file: where none can be made the
    // diary is shown and not changed.
    const std::string folder = platform::FolderOf(path);
    const bool folderWritable = platform::CanCreateIn(folder);
    if (folderWritable) st.db_ = openDB(path, SQLITE_OPEN_READWRITE);
    const bool canWrite = st.db_ && !sqlite3_db_readonly(st.db_, "main");
    if (canWrite && st.prepareWriting()) return out;
    if (canWrite && busyCode(sqlite3_extended_errcode(st.db_))) return busy();
    sqlite3_close(st.db_);
    st.db_ = immutable ? openImmutable(path) : openDB(path, SQLITE_OPEN_READONLY);
    if (!st.db_ && !immutable && walFile(path)) st.db_ = openImmutable(path);
    if (!st.db_) return unavailable();
    return readOnly(codes::STORAGE_UNAVAILABLE, folder);
}

Err Store::Retry() {
    std::error_code ec;
    if (db_ || path_.empty() || !readOnly_.empty() || !fs::exists(platform::PathFromUTF8(path_), ec)) {
        return std::nullopt;
    }
    return writable();
}

bool Store::prepareWriting() {
    checkpointEach_ = !useRollbackJournal(db_);
    if (checkpointEach_ && busyCode(sqlite3_extended_errcode(db_))) return false;
    if (!configureWritable(db_)) return false;
    if (version_ < CurrentSchemaVersion) {
        if (!migrate(db_, version_)) return false;
        version_ = CurrentSchemaVersion;
    }
    return true;
}

Err Store::fail() const {
    if (db_ && busyCode(sqlite3_extended_errcode(db_))) return domain::StorageError(kInUse, path_);
    return NewError(readOnly_.empty() ? codes::STORAGE_UNAVAILABLE : readOnly_, "");
}

Err Store::writable() {
    if (!readOnly_.empty()) return NewError(readOnly_, "");
    if (!db_) {
        const std::string dir = platform::UTF8FromPath(platform::PathFromUTF8(path_).parent_path());
        if (!dir.empty() && !platform::MakeDirs(dir)) return fail();
        db_ = openDB(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!db_) return fail();
        // Another running copy may have made it meanwhile.
        int64_t version = CurrentSchemaVersion;
        const State state = inspect(db_, &version);
        if (state == State::Newer) readOnly_ = codes::SCHEMA_UNSUPPORTED;
        if (state != State::Fresh && state != State::Ours && state != State::Older) {
            const Err err = state == State::Busy ? domain::StorageError(kInUse, path_) : fail();
            sqlite3_close(db_);
            db_ = nullptr;
            if (!readOnly_.empty()) db_ = openDB(path_, SQLITE_OPEN_READONLY);
            return err;
        }
        version_ = state == State::Older ? version : CurrentSchemaVersion;
        if (!prepareWriting()) {
            const Err err = fail();
            sqlite3_close(db_);
            db_ = nullptr;
            return err;
        }
        tables_ = state != State::Fresh;
    }
    if (tables_) return std::nullopt;
    // The tables of a new diary, laid out once in one transaction; another
    // running copy may have laid them out since this one looked.
    Transaction tx(db_);
    if (!tx.began()) return fail();
    int64_t version = -1;
    {
        Stmt s(db_, "PRAGMA user_version");
        if (s.step() == SQLITE_ROW) version = s.integer(0);
    }
    if (version == 0 && !exec(db_, schema().c_str())) return fail();
    if (version != 0 && version != CurrentSchemaVersion) return fail();
    if (!tx.commit()) return fail();
    tables_ = true;
    return std::nullopt;
}

// After a commit while the file is still in WAL mode: the log folded into
// the file, so that the file alone holds the change.
void Store::committed() const {
    if (checkpointEach_ && db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
}

// --- changes ----------------------------------------------------------------------------

namespace {

// Inserts the event with its values inside the caller's transaction; its ID, or 0.
int64_t insertEvent(sqlite3* db, const Event& e) {
    Stmt ins(db,
             "INSERT INTO events (tank_id, kind, at, note, percent, utc_offset, amount, amount_unit) "
             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    ins.bind(1, e.TankID).bind(2, std::string(KindName(e.Kind))).bind(3, Instant(e)).bind(4, e.Note).bind(5, e.Percent);
    ins.bind(6, static_cast<int64_t>(e.Offset));
    bindAmount(ins, 7, e.Amount);
    if (!ins.done()) return 0;
    const int64_t id = sqlite3_last_insert_rowid(db);
    return insertValues(db, id, e.Values) ? id : 0;
}

}  // namespace

AddResult Store::Add(const Event& e) {
    if (!validEvent(e)) return {0, NewError(codes::INVALID_NUMBER, "value")};
    if (auto err = writable()) return {0, err};
    Transaction tx(db_);
    if (!tx.began()) return {0, fail()};
    const int64_t id = insertEvent(db_, e);
    if (id == 0 || !tx.commit()) return {0, fail()};
    committed();
    if (cacheValid()) {
        Event stored = e;
        stored.ID = id;
        cacheAdd(stored);
    }
    return {id, std::nullopt};
}

Err Store::AddAll(const std::vector<Event>& events) {
    if (!std::all_of(events.begin(), events.end(), validEvent)) return NewError(codes::INVALID_NUMBER, "value");
    if (events.empty()) return std::nullopt;
    if (auto err = writable()) return err;
    Transaction tx(db_);
    if (!tx.began()) return fail();
    for (const Event& e : events) {
        if (insertEvent(db_, e) == 0) return fail();
    }
    if (!tx.commit()) return fail();
    committed();
    // This connection's own changes leave data_version as it is: the events
    // kept in memory are read again.
    cache_.clear();
    return std::nullopt;
}

Err Store::Update(const Event& e) {
    if (!validEvent(e)) return NewError(codes::INVALID_NUMBER, "value");
    if (auto err = writable()) return err;
    Transaction tx(db_);
    if (!tx.began()) return fail();
    Stmt upd(db_,
             "UPDATE events SET at = ?2, note = ?3, percent = ?4, utc_offset = ?7, amount = ?8, amount_unit = ?9 "
             "WHERE id = ?1 AND tank_id = ?5 AND kind = ?6");
    upd.bind(1, e.ID).bind(2, Instant(e)).bind(3, e.Note).bind(4, e.Percent).bind(5, e.TankID);
    upd.bind(6, std::string(KindName(e.Kind))).bind(7, static_cast<int64_t>(e.Offset));
    bindAmount(upd, 8, e.Amount);
    if (!upd.done() || sqlite3_changes(db_) != 1) return fail();
    Stmt del(db_, "DELETE FROM event_values WHERE event_id = ?1");
    del.bind(1, e.ID);
    if (!del.done() || !insertValues(db_, e.ID, e.Values) || !tx.commit()) return fail();
    committed();
    if (cacheValid()) {
        cacheRemove(e.ID);
        cacheAdd(e);
    }
    return std::nullopt;
}

RemoveResult Store::Remove(int64_t id) {
    if (auto err = writable()) return {std::nullopt, err};
    Transaction tx(db_);
    if (!tx.began()) return {std::nullopt, fail()};
    Event e;
    {
        Stmt sel(db_,
                 "SELECT tank_id, kind, at + utc_offset, note, percent, utc_offset, amount, amount_unit FROM events "
                 "WHERE id = ?1");
        sel.bind(1, id);
        if (sel.step() != SQLITE_ROW || !KindOf(sel.text(1), e.Kind)) return {std::nullopt, fail()};
        e.ID = id;
        e.TankID = sel.text(0);
        e.At = sel.integer(2);
        e.Note = sel.text(3);
        e.Percent = sel.real(4);
        e.Offset = static_cast<int>(sel.integer(5));
        if (e.Kind == Kind::Dose) e.Amount = amountAt(sel, 6);
    }
    {
        Stmt vals(db_, "SELECT param, value FROM event_values WHERE event_id = ?1");
        vals.bind(1, id);
        int rc;
        while ((rc = vals.step()) == SQLITE_ROW) e.Values[vals.text(0)] = vals.real(1);
        if (rc != SQLITE_DONE) return {std::nullopt, fail()};
    }
    Stmt delValues(db_, "DELETE FROM event_values WHERE event_id = ?1");
    delValues.bind(1, id);
    Stmt delEvent(db_, "DELETE FROM events WHERE id = ?1");
    delEvent.bind(1, id);
    if (!delValues.done() || !delEvent.done() || !tx.commit()) return {std::nullopt, fail()};
    committed();
    if (cacheValid()) cacheRemove(id);
    return {std::move(e), std::nullopt};
}

Err Store::Restore(const Event& e) {
    if (!validEvent(e) || e.ID <= 0) return NewError(codes::INVALID_NUMBER, "value");
    if (auto err = writable()) return err;
    Transaction tx(db_);
    if (!tx.began()) return fail();
    Stmt ins(db_,
             "INSERT INTO events (id, tank_id, kind, at, note, percent, utc_offset, amount, amount_unit) "
             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    ins.bind(1, e.ID).bind(2, e.TankID).bind(3, std::string(KindName(e.Kind))).bind(4, Instant(e)).bind(5, e.Note);
    ins.bind(6, e.Percent).bind(7, static_cast<int64_t>(e.Offset));
    bindAmount(ins, 8, e.Amount);
    if (!ins.done() || !insertValues(db_, e.ID, e.Values) || !tx.commit()) return fail();
    committed();
    if (cacheValid()) cacheAdd(e);
    return std::nullopt;
}

Err Store::SetUptake(const std::string& tankID, const Nutrient& param, Known perDay) {
    if (perDay.OK && !(std::isfinite(perDay.V) && perDay.V >= 0)) return NewError(codes::INVALID_NUMBER, "uptake");
    if (auto err = writable()) return err;
    if (perDay.OK && perDay.V > 0) {
        Stmt s(db_, "INSERT OR REPLACE INTO uptake (tank_id, param, per_day) VALUES (?1, ?2, ?3)");
        s.bind(1, tankID).bind(2, param).bind(3, perDay.V);
        if (!s.done()) return fail();
    } else {
        Stmt s(db_, "DELETE FROM uptake WHERE tank_id = ?1 AND param = ?2");
        s.bind(1, tankID).bind(2, param);
        if (!s.done()) return fail();
    }
    committed();
    return std::nullopt;
}

Err Store::KeepDeletedTank(const DeletedTank& t) {
    if (t.ID.empty() || !std::isfinite(t.NetL)) return NewError(codes::INVALID_NUMBER, "value");
    if (auto err = writable()) return err;
    Stmt s(db_, "INSERT OR REPLACE INTO deleted_tanks (tank_id, name, net_l) VALUES (?1, ?2, ?3)");
    s.bind(1, t.ID).bind(2, t.Name).bind(3, t.NetL);
    if (!s.done()) return fail();
    committed();
    return std::nullopt;
}

Err Store::ForgetDeletedTank(const std::string& tankID) {
    if (auto err = writable()) return err;
    Stmt s(db_, "DELETE FROM deleted_tanks WHERE tank_id = ?1");
    s.bind(1, tankID);
    if (!s.done()) return fail();
    committed();
    return std::nullopt;
}

// --- reading ----------------------------------------------------------------------------

bool Store::cacheValid() const {
    int64_t version = -1;
    if (db_) {
        Stmt s(db_, "PRAGMA data_version");
        if (s.step() == SQLITE_ROW) version = s.integer(0);
    }
    if (version < 0 || version != cacheVersion_ || db_ != cacheDb_) {
        cache_.clear();
        cacheVersion_ = version;
        cacheDb_ = db_;
    }
    return version >= 0;
}

void Store::cacheAdd(const Event& e) {
    const auto it = cache_.find(e.TankID);
    if (it == cache_.end()) return;
    auto& events = it->second;
    events.insert(std::upper_bound(events.begin(), events.end(), e, Earlier), e);
}

void Store::cacheRemove(int64_t id) {
    for (auto& [tank, events] : cache_) {
        const auto it = std::find_if(events.begin(), events.end(), [id](const Event& e) { return e.ID == id; });
        if (it != events.end()) {
            events.erase(it);
            return;
        }
    }
}

EventsResult Store::Events(const std::string& tankID) const {
    EventsResult out;
    if (!db_ || !tables_) return out;
    const bool cacheable = cacheValid();
    if (const auto it = cache_.find(tankID); cacheable && it != cache_.end()) {
        out.events = it->second;
        return out;
    }
    // One read transaction, so the events and their values are of the same moment.
    if (!exec(db_, "BEGIN")) {
        out.err = busyCode(sqlite3_extended_errcode(db_)) ? domain::StorageError(kInUse, path_)
                                                          : NewError(codes::STORAGE_UNAVAILABLE, "");
        return out;
    }
    struct EndRead {
        sqlite3* db;
        ~EndRead() { exec(db, "COMMIT"); }
    } endRead{db_};
    Stmt ev(db_, selectEvents(version_));
    ev.bind(1, tankID);
    std::unordered_map<int64_t, size_t> index;
    int rc;
    while ((rc = ev.step()) == SQLITE_ROW) {
        Event e;
        // A kind that a newer version added is left out.
        if (!KindOf(ev.text(1), e.Kind)) continue;
        e.ID = ev.integer(0);
        e.TankID = tankID;
        e.At = ev.integer(2);
        e.Note = ev.text(3);
        e.Percent = ev.real(4);
        e.Offset = version_ == 1 ? ZoneOffsetAt(e.At) : static_cast<int>(ev.integer(5));
        if (e.Kind == Kind::Dose) e.Amount = amountAt(ev, 6);
        index[e.ID] = out.events.size();
        out.events.push_back(std::move(e));
    }
    if (rc == SQLITE_DONE) {
        Stmt vals(db_, kSelectValues);
        vals.bind(1, tankID);
        while ((rc = vals.step()) == SQLITE_ROW) {
            const auto it = index.find(vals.integer(0));
            if (it != index.end()) out.events[it->second].Values[vals.text(1)] = vals.real(2);
        }
    }
    if (rc != SQLITE_DONE) {
        out.events.clear();
        out.err = busyCode(rc) ? domain::StorageError(kInUse, path_) : NewError(codes::STORAGE_UNAVAILABLE, "");
    }
    // The file orders by moment; within a minute the kinds decide (and in a
    // version-1 file, ordered by wall-clock time, the moments).
    if (!std::is_sorted(out.events.begin(), out.events.end(), Earlier))
        std::stable_sort(out.events.begin(), out.events.end(), Earlier);
    if (cacheable && !out.err) cache_[tankID] = out.events;
    return out;
}

std::optional<int64_t> Store::EventCount(const std::string& tankID) const {
    if (!db_ || !tables_) return db_ || path_.empty() || readOnly_.empty() ? std::optional<int64_t>(0) : std::nullopt;
    Stmt s(db_, "SELECT count(*) FROM events WHERE tank_id = ?1");
    s.bind(1, tankID);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.integer(0);
}

std::vector<DeletedTank> Store::DeletedTanks() const {
    std::vector<DeletedTank> out;
    if (!db_ || !tables_ || version_ == 1) return out;
    Stmt s(db_, kSelectDeleted);
    while (s.step() == SQLITE_ROW) out.push_back({s.text(0), s.text(1), s.real(2)});
    return out;
}

Values Store::SourceWater(const std::string& tankID) const {
    Values out;
    if (!db_ || !tables_ || version_ < 3) return out;
    Stmt s(db_, kSelectSourceWater);
    s.bind(1, tankID);
    while (s.step() == SQLITE_ROW) {
        const double v = s.real(1);
        if (std::isfinite(v)) out[s.text(0)] = v;
    }
    return out;
}

Err Store::SetSourceWater(const std::string& tankID, const Values& values) {
    for (const auto& [param, value] : values) {
        if (param.empty() || !std::isfinite(value)) return NewError(codes::INVALID_NUMBER, "value");
    }
    if (tankID.empty()) return NewError(codes::INVALID_NUMBER, "value");
    if (auto err = writable()) return err;
    Transaction tx(db_);
    if (!tx.began()) return fail();
    Stmt del(db_, "DELETE FROM source_water WHERE tank_id = ?1");
    del.bind(1, tankID);
    if (!del.done()) return fail();
    Stmt ins(db_, "INSERT INTO source_water (tank_id, param, value) VALUES (?1, ?2, ?3)");
    for (const auto& [param, value] : values) {
        ins.bind(1, tankID).bind(2, param).bind(3, value);
        if (!ins.done()) return fail();
        ins.reset();
    }
    if (!tx.commit()) return fail();
    committed();
    return std::nullopt;
}

std::map<Nutrient, double> Store::Uptake(const std::string& tankID) const {
    std::map<Nutrient, double> out;
    if (!db_ || !tables_) return out;
    Stmt s(db_, kSelectUptake);
    s.bind(1, tankID);
    while (s.step() == SQLITE_ROW) {
        const double v = s.real(1);
        if (std::isfinite(v) && v > 0) out[s.text(0)] = v;
    }
    return out;
}

}  // namespace tidewell::diary
