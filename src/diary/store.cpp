// The diary database. Sections: statements · opening and checking a file ·
// the store's life · changes · reading.
#include "diary/store.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <map>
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

constexpr const char* kSchema = R"sql(
CREATE TABLE events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  tank_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  at INTEGER NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  percent REAL NOT NULL DEFAULT 0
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
PRAGMA user_version = 1;
)sql";

// The reads this version makes; a file of this version where one of them
// cannot be prepared is not a diary this program wrote.
constexpr const char* kSelectEvents =
    "SELECT id, kind, at, note, percent FROM events WHERE tank_id = ?1 ORDER BY at, id";
constexpr const char* kSelectValues =
    "SELECT v.event_id, v.param, v.value FROM event_values v JOIN events e ON e.id = v.event_id "
    "WHERE e.tank_id = ?1";
constexpr const char* kSelectUptake = "SELECT param, per_day FROM uptake WHERE tank_id = ?1";

// --- opening and checking a file ------------------------------------------------------

enum class State {
    Fresh,      // an empty database: the first change lays out the tables
    Ours,       // a diary of this version
    Newer,      // written by a newer version
    Damaged,    // not a database, corrupt, or a database that is not a diary
    Unusable,   // cannot be read now (locked by another program, an I/O error)
};

bool damagedCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

State inspect(sqlite3* db) {
    int64_t version = 0;
    {
        Stmt s(db, "PRAGMA user_version");
        const int rc = s.step();
        if (rc != SQLITE_ROW) return damagedCode(rc) ? State::Damaged : State::Unusable;
        version = s.integer(0);
    }
    if (version > CurrentSchemaVersion) return State::Newer;
    if (version < 0) return State::Damaged;
    if (version == 0) {
        Stmt s(db, "SELECT count(*) FROM sqlite_master");
        const int rc = s.step();
        if (rc != SQLITE_ROW) return damagedCode(rc) ? State::Damaged : State::Unusable;
        return s.integer(0) == 0 ? State::Fresh : State::Damaged;
    }
    {
        Stmt s(db, "PRAGMA quick_check(1)");
        const int rc = s.step();
        if (rc != SQLITE_ROW) return damagedCode(rc) ? State::Damaged : State::Unusable;
        if (s.text(0) != "ok") return State::Damaged;
    }
    for (const char* sql : {kSelectEvents, kSelectValues, kSelectUptake}) {
        Stmt s(db, sql);
        if (!s.ok()) return damagedCode(s.rc()) || (s.rc() & 0xff) == SQLITE_ERROR ? State::Damaged : State::Unusable;
    }
    return State::Ours;
}

sqlite3* openDB(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // Another running copy may hold the write lock for the moment of a change.
    sqlite3_busy_timeout(db, 3000);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// WAL keeps readers and the one writer out of each other's way; FULL makes
// every committed change survive a power cut, not only a killed program.
bool configureWritable(sqlite3* db) {
    Stmt wal(db, "PRAGMA journal_mode = WAL");
    if (wal.step() != SQLITE_ROW || wal.text(0) != "wal") return false;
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
    for (const auto& [param, value] : e.Values) {
        if (param.empty() || !std::isfinite(value)) return false;
    }
    return true;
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
    st->tables_ = st->db_ && exec(st->db_, kSchema);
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
        out.report = OpenReport{"", true};
        out.err = NewError(codes::STORAGE_UNAVAILABLE, "");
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
    if (sqlite3* probe = openDB(path, SQLITE_OPEN_READONLY)) {
        state = inspect(probe);
        sqlite3_close(probe);
    }
    if (state == State::Unusable) {
        // A read-only connection cannot always set up the log's index.
        if (sqlite3* probe = openDB(path, SQLITE_OPEN_READWRITE)) {
            state = inspect(probe);
            sqlite3_close(probe);
        }
    }
    st.tables_ = state == State::Ours || state == State::Newer;
    switch (state) {
        case State::Damaged: {
            const auto backup = moveAside(path);
            if (!backup) return unavailable();
            out.report.BackupPath = *backup;
            return out;
        }
        case State::Newer:
            // Read as far as this version understands it, never written.
            st.db_ = openDB(path, SQLITE_OPEN_READONLY);
            if (!st.db_) return unavailable();
            exec(st.db_, "PRAGMA query_only = ON");
            st.readOnly_ = codes::SCHEMA_UNSUPPORTED;
            out.report.ReadOnly = true;
            return out;
        case State::Unusable:
            return unavailable();
        case State::Fresh:
        case State::Ours:
            break;
    }
    st.db_ = openDB(path, SQLITE_OPEN_READWRITE);
    const bool canWrite = st.db_ && !sqlite3_db_readonly(st.db_, "main");
    if (!st.db_) st.db_ = openDB(path, SQLITE_OPEN_READONLY);
    if (!st.db_) return unavailable();
    if (!canWrite || !configureWritable(st.db_)) {
        // Readable but not writable (permissions, a read-only medium): shown, never changed.
        exec(st.db_, "PRAGMA query_only = ON");
        st.readOnly_ = codes::STORAGE_UNAVAILABLE;
        out.report.ReadOnly = true;
        out.err = NewError(codes::STORAGE_UNAVAILABLE, "");
    }
    return out;
}

Err Store::fail() { return NewError(readOnly_.empty() ? codes::STORAGE_UNAVAILABLE : readOnly_, ""); }

Err Store::writable() {
    if (!readOnly_.empty()) return NewError(readOnly_, "");
    if (!db_) {
        const std::string dir = platform::UTF8FromPath(platform::PathFromUTF8(path_).parent_path());
        if (!dir.empty() && !platform::MakeDirs(dir)) return fail();
        db_ = openDB(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!db_) return fail();
        // Another running copy may have made it meanwhile.
        const State state = inspect(db_);
        if (state == State::Newer) readOnly_ = codes::SCHEMA_UNSUPPORTED;
        if (state != State::Fresh && state != State::Ours) {
            sqlite3_close(db_);
            db_ = nullptr;
            if (!readOnly_.empty()) db_ = openDB(path_, SQLITE_OPEN_READONLY);
            return fail();
        }
        if (!configureWritable(db_)) {
            sqlite3_close(db_);
            db_ = nullptr;
            return fail();
        }
        tables_ = state == State::Ours;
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
    if (version == 0 && !exec(db_, kSchema)) return fail();
    if (version != 0 && version != CurrentSchemaVersion) return fail();
    if (!tx.commit()) return fail();
    tables_ = true;
    return std::nullopt;
}

// --- changes ----------------------------------------------------------------------------

AddResult Store::Add(const Event& e) {
    if (!validEvent(e)) return {0, NewError(codes::INVALID_NUMBER, "value")};
    if (auto err = writable()) return {0, err};
    Transaction tx(db_);
    if (!tx.began()) return {0, fail()};
    Stmt ins(db_, "INSERT INTO events (tank_id, kind, at, note, percent) VALUES (?1, ?2, ?3, ?4, ?5)");
    ins.bind(1, e.TankID).bind(2, std::string(KindName(e.Kind))).bind(3, e.At).bind(4, e.Note).bind(5, e.Percent);
    if (!ins.done()) return {0, fail()};
    const int64_t id = sqlite3_last_insert_rowid(db_);
    if (!insertValues(db_, id, e.Values) || !tx.commit()) return {0, fail()};
    return {id, std::nullopt};
}

Err Store::Update(const Event& e) {
    if (!validEvent(e)) return NewError(codes::INVALID_NUMBER, "value");
    if (auto err = writable()) return err;
    Transaction tx(db_);
    if (!tx.began()) return fail();
    Stmt upd(db_, "UPDATE events SET at = ?2, note = ?3, percent = ?4 WHERE id = ?1 AND tank_id = ?5 AND kind = ?6");
    upd.bind(1, e.ID).bind(2, e.At).bind(3, e.Note).bind(4, e.Percent).bind(5, e.TankID);
    upd.bind(6, std::string(KindName(e.Kind)));
    if (!upd.done() || sqlite3_changes(db_) != 1) return fail();
    Stmt del(db_, "DELETE FROM event_values WHERE event_id = ?1");
    del.bind(1, e.ID);
    if (!del.done() || !insertValues(db_, e.ID, e.Values) || !tx.commit()) return fail();
    return std::nullopt;
}

RemoveResult Store::Remove(int64_t id) {
    if (auto err = writable()) return {std::nullopt, err};
    Transaction tx(db_);
    if (!tx.began()) return {std::nullopt, fail()};
    Event e;
    {
        Stmt sel(db_, "SELECT tank_id, kind, at, note, percent FROM events WHERE id = ?1");
        sel.bind(1, id);
        if (sel.step() != SQLITE_ROW || !KindOf(sel.text(1), e.Kind)) return {std::nullopt, fail()};
        e.ID = id;
        e.TankID = sel.text(0);
        e.At = sel.integer(2);
        e.Note = sel.text(3);
        e.Percent = sel.real(4);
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
    return {std::move(e), std::nullopt};
}

Err Store::Restore(const Event& e) {
    if (!validEvent(e) || e.ID <= 0) return NewError(codes::INVALID_NUMBER, "value");
    if (auto err = writable()) return err;
    Transaction tx(db_);
    if (!tx.began()) return fail();
    Stmt ins(db_, "INSERT INTO events (id, tank_id, kind, at, note, percent) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    ins.bind(1, e.ID).bind(2, e.TankID).bind(3, std::string(KindName(e.Kind))).bind(4, e.At).bind(5, e.Note);
    ins.bind(6, e.Percent);
    if (!ins.done() || !insertValues(db_, e.ID, e.Values) || !tx.commit()) return fail();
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
    return std::nullopt;
}

// --- reading ----------------------------------------------------------------------------

EventsResult Store::Events(const std::string& tankID) const {
    EventsResult out;
    if (!db_ || !tables_) return out;
    // One read transaction, so the events and their values are of the same moment.
    if (!exec(db_, "BEGIN")) {
        out.err = NewError(codes::STORAGE_UNAVAILABLE, "");
        return out;
    }
    struct EndRead {
        sqlite3* db;
        ~EndRead() { exec(db, "COMMIT"); }
    } endRead{db_};
    Stmt ev(db_, kSelectEvents);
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
        out.err = NewError(codes::STORAGE_UNAVAILABLE, "");
    }
    return out;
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
