// Diary times as moments: events ordered and uptake counted by the time that
// passed across the clocks' changes, the file holding UTC with the offset of
// the wall clock, and a diary of the first layout (local wall-clock times)
// brought to that in place, or left exactly as it was when that fails; and
// the later layouts (source water, the amount dosed) reached the same way.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "diary/estimate.h"
#include "diary/store.h"
#include "settings/settings_test_util.h"

namespace tidewell::diary {
namespace {

namespace fs = std::filesystem;
using settings::testutil::ReadFile;
using settings::testutil::ScopedTZ;
using settings::testutil::TempDir;
using settings::testutil::U8;

// Central European time with its rules written out, so that no time-zone
// database is needed: summer time from the last Sunday of March 02:00 to
// the last Sunday of October 03:00.
constexpr const char* kZagreb = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr int kSummer = 2 * 3600, kWinter = 3600;

Stamp wall(int y, int mo, int d, int h, int mi) { return *StampOf({y, mo, d, h, mi}); }

Event test(Stamp at, int offset, double no3) {
    Event e{0, "a", Kind::Measurement, at, "", 0, {{"NO3", no3}}};
    e.Offset = offset;
    return e;
}

// Rows of a database read outside the store.
std::vector<std::vector<std::string>> rows(const fs::path& file, const char* sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(U8(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                row.emplace_back(t ? t : "NULL");
            }
            out.push_back(std::move(row));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

void run(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(U8(file).c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
}

TEST(Moments, TheHourThatRepeatsIsOrderedByWhatHappenedFirst) {
    TempDir dir;
    Opened o = Store::Open(U8(dir / "diary.db"));
    // A test at 02:40 summer time, then a dose at 02:10 winter time: the
    // clocks went back from 03:00 to 02:00 between them.
    Event dose{0, "a", Kind::Dose, wall(2026, 10, 25, 2, 10), "", 0, {{"NO3", 5}}};
    dose.Offset = kWinter;
    ASSERT_FALSE(o.store->Add(dose).err);
    ASSERT_FALSE(o.store->Add(test(wall(2026, 10, 25, 2, 40), kSummer, 10)).err);
    const auto events = o.store->Events("a").events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Kind, Kind::Measurement);
    EXPECT_EQ(events[1].Kind, Kind::Dose);
    EXPECT_EQ(events[1].At, wall(2026, 10, 25, 2, 10));
    EXPECT_EQ(events[1].Offset, kWinter);
    // The estimate after both: the test, then the dose on top of it.
    EXPECT_DOUBLE_EQ(Estimate(events, "NO3", events[0].At, events[0].At + kHour).End.V, 15);
}

TEST(Moments, TheFileHoldsUTCThatAnyToolReadsRight) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    {
        Opened o = Store::Open(U8(file));
        ASSERT_FALSE(o.store->Add(test(wall(2026, 7, 1, 14, 30), kSummer, 1)).err);
    }
    EXPECT_EQ(rows(file, "SELECT datetime(at, 'unixepoch'), utc_offset FROM events"),
              (std::vector<std::vector<std::string>>{{"2026-07-01 12:30:00", "7200"}}));
    EXPECT_EQ(rows(file, "PRAGMA user_version"), (std::vector<std::vector<std::string>>{{"4"}}));
}

TEST(Moments, UptakeCountsTheDaysTheClocksChangeAsTheirHours) {
    // 12:00 on the Saturday and on the Sunday the clocks go back: 25 hours.
    const std::vector<Event> autumn{test(wall(2026, 10, 24, 12, 0), kSummer, 50)};
    const Stamp sunday = wall(2026, 10, 25, 12, 0);
    EXPECT_DOUBLE_EQ(Estimate(autumn, "NO3", sunday, sunday, 24, kWinter, kWinter).End.V, 25);
    // And in spring: 23 hours.
    const std::vector<Event> spring{test(wall(2026, 3, 28, 12, 0), kWinter, 50)};
    const Stamp after = wall(2026, 3, 29, 12, 0);
    EXPECT_DOUBLE_EQ(Estimate(spring, "NO3", after, after, 24, kSummer, kSummer).End.V, 27);
    // Between two events, their own offsets tell.
    const std::vector<Event> both{test(wall(2026, 10, 24, 12, 0), kSummer, 50),
                                  Event{0, "a", Kind::Dose, sunday, "", 0, {{"NO3", 0.5}}, kWinter}};
    const Series s = Estimate(both, "NO3", wall(2026, 10, 24, 0, 0), sunday + kHour, 24);
    ASSERT_EQ(s.Steps.size(), 2u);
    EXPECT_DOUBLE_EQ(s.Steps[1].Before.V, 25);
}

TEST(ZoneOffset, FollowsTheRulesAndTakesSummerTimeInTheRepeatedHour) {
    ScopedTZ tz(kZagreb);
    EXPECT_EQ(ZoneOffsetAt(wall(2026, 7, 1, 12, 0)), kSummer);
    EXPECT_EQ(ZoneOffsetAt(wall(2026, 12, 1, 12, 0)), kWinter);
    EXPECT_EQ(ZoneOffsetAt(wall(2026, 10, 25, 2, 40)), kSummer);  // happens twice: the first
    EXPECT_EQ(ZoneOffsetAt(wall(2026, 10, 25, 3, 0)), kWinter);
    EXPECT_EQ(ZoneOffsetAt(wall(2026, 3, 29, 2, 30)), kWinter);   // skipped: from before the change
    EXPECT_EQ(ZoneOffsetAt(wall(2026, 3, 29, 3, 0)), kSummer);
}

// ---- a diary of the first layout ------------------------------------------------

// The first layout as it was written, with local wall-clock seconds in "at".
constexpr const char* kVersion1 = R"sql(
PRAGMA journal_mode = WAL;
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

// Three events of a summer, a winter and the repeated autumn hour, and an uptake.
void writeVersion1(const fs::path& file, const std::string& extra = "") {
    const auto at = [](Stamp s) { return std::to_string(s); };
    run(file, std::string(kVersion1) +
                  "INSERT INTO events (id, tank_id, kind, at, note, percent) VALUES"
                  " (1, 'a', 'measurement', " + at(wall(2026, 7, 1, 9, 0)) + ", '', 0),"
                  " (2, 'a', 'dose', " + at(wall(2026, 12, 1, 9, 0)) + ", 'KNO3 5 mL', 0),"
                  " (3, 'a', 'water_change', " + at(wall(2026, 10, 25, 2, 40)) + ", '', 30);"
                  "INSERT INTO event_values VALUES (1, 'NO3', 20), (2, 'NO3', 1.5), (2, 'K', 0.9);"
                  "INSERT INTO uptake VALUES ('a', 'NO3', 2);" + extra +
                  "PRAGMA wal_checkpoint(TRUNCATE);");
}

TEST(Version1Diary, IsBroughtToMomentsInPlaceWithEveryEventKept) {
    ScopedTZ tz(kZagreb);
    TempDir dir;
    const fs::path file = dir / "diary.db";
    writeVersion1(file);

    Opened o = Store::Open(U8(file));
    EXPECT_EQ(o.report, OpenReport{});
    EXPECT_FALSE(o.err);
    const auto events = o.store->Events("a").events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].At, wall(2026, 7, 1, 9, 0));
    EXPECT_EQ(events[0].Offset, kSummer);
    EXPECT_EQ(events[0].Values, (Values{{"NO3", 20}}));
    EXPECT_EQ(events[1].At, wall(2026, 10, 25, 2, 40));
    EXPECT_EQ(events[1].Offset, kSummer);
    EXPECT_EQ(events[1].Percent, 30);
    EXPECT_EQ(events[2].At, wall(2026, 12, 1, 9, 0));
    EXPECT_EQ(events[2].Offset, kWinter);
    EXPECT_EQ(events[2].Note, "KNO3 5 mL");
    EXPECT_EQ(events[2].Values, (Values{{"K", 0.9}, {"NO3", 1.5}}));
    EXPECT_EQ(o.store->Uptake("a").at("NO3"), 2);
    o.store.reset();

    EXPECT_EQ(rows(file, "PRAGMA user_version"), (std::vector<std::vector<std::string>>{{"4"}}));
    EXPECT_EQ(rows(file, "SELECT id, datetime(at, 'unixepoch') FROM events ORDER BY id"),
              (std::vector<std::vector<std::string>>{
                  {"1", "2026-07-01 07:00:00"}, {"2", "2026-12-01 08:00:00"}, {"3", "2026-10-25 00:40:00"}}));
    EXPECT_EQ(rows(file, "PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"delete"}}));
}

TEST(Version1Diary, AMigrationThatFailsLeavesTheFileAsItWasAndShowsItReadOnly) {
    ScopedTZ tz(kZagreb);
    TempDir dir;
    const fs::path file = dir / "diary.db";
    // Another tool's trigger refuses every change of an event's time, which
    // the migration makes last, after its other steps.
    writeVersion1(file, "CREATE TRIGGER keep_times BEFORE UPDATE ON events BEGIN SELECT RAISE(ABORT, 'no'); END;");
    run(file, "PRAGMA journal_mode = DELETE");
    const std::string before = ReadFile(file);

    Opened o = Store::Open(U8(file));
    EXPECT_TRUE(o.report.ReadOnly);
    const auto events = o.store->Events("a").events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].At, wall(2026, 10, 25, 2, 40));
    EXPECT_EQ(events[2].Offset, kWinter);
    EXPECT_TRUE(o.store->Add(test(wall(2026, 12, 2, 9, 0), kWinter, 3)).err);
    o.store.reset();

    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(rows(file, "PRAGMA user_version"), (std::vector<std::vector<std::string>>{{"1"}}));
}

// A diary of version 2, as the program before the source water wrote it:
// the first layout with the offsets and the deleted aquariums added.
const std::string kVersion2 = std::string(kVersion1) + R"sql(
ALTER TABLE events ADD COLUMN utc_offset INTEGER NOT NULL DEFAULT 0;
CREATE TABLE deleted_tanks (tank_id TEXT PRIMARY KEY, name TEXT NOT NULL, net_l REAL NOT NULL) WITHOUT ROWID;
PRAGMA user_version = 2;
INSERT INTO events (id, tank_id, kind, at, note, percent, utc_offset) VALUES
  (1, 'a', 'measurement', 1782892800, '', 0, 7200),
  (2, 'a', 'water_change', 1782979200, '', 40, 7200);
INSERT INTO event_values VALUES (1, 'Ca', 40), (2, 'NO3', 2);
INSERT INTO uptake VALUES ('a', 'NO3', 2);
INSERT INTO deleted_tanks VALUES ('b', 'Nano', 20);
)sql";

TEST(Version2Diary, GainsTheSourceWaterInPlaceWithEverythingKept) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    run(file, kVersion2);

    Opened o = Store::Open(file.string());
    EXPECT_EQ(o.report, OpenReport{});
    const auto events = o.store->Events("a").events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Values, (Values{{"Ca", 40}}));
    EXPECT_EQ(events[1].Percent, 40);
    EXPECT_EQ(events[1].Offset, 7200);
    EXPECT_EQ(o.store->Uptake("a").at("NO3"), 2);
    EXPECT_EQ(o.store->DeletedTanks(), (std::vector<DeletedTank>{{"b", "Nano", 20}}));
    EXPECT_TRUE(o.store->SourceWater("a").empty());
    EXPECT_EQ(rows(file, "PRAGMA user_version"), (std::vector<std::vector<std::string>>{{"4"}}));

    ASSERT_FALSE(o.store->SetSourceWater("a", {{"Ca", 32}, {"KH", 3.5}}));
    o.store.reset();
    Opened again = Store::Open(file.string());
    EXPECT_EQ(again.store->SourceWater("a"), (Values{{"Ca", 32}, {"KH", 3.5}}));
    EXPECT_TRUE(again.store->SourceWater("b").empty());
    EXPECT_EQ(rows(file, "SELECT tank_id, param, value FROM source_water ORDER BY param"),
              (std::vector<std::vector<std::string>>{{"a", "Ca", "32.0"}, {"a", "KH", "3.5"}}));
}

// Writes the diary that sql makes, in a rollback journal, and gives its
// bytes: a file that must be left exactly as it was.
std::string writeUntouchable(const fs::path& file, const std::string& sql) {
    run(file, sql);
    run(file, "PRAGMA journal_mode = DELETE");
    return ReadFile(file);
}

TEST(Version2Diary, AMigrationThatFailsLeavesTheFileAsItWasAndShowsItReadOnly) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    // Another tool made a table of the name the new version needs.
    const std::string before = writeUntouchable(file, kVersion2 + "CREATE TABLE source_water (x TEXT);");

    Opened o = Store::Open(file.string());
    EXPECT_TRUE(o.report.ReadOnly);
    EXPECT_EQ(o.store->Events("a").events.size(), 2u);
    EXPECT_TRUE(o.store->SourceWater("a").empty());
    EXPECT_TRUE(o.store->SetSourceWater("a", {{"Ca", 32}}));
    o.store.reset();
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(rows(file, "PRAGMA user_version"), (std::vector<std::vector<std::string>>{{"2"}}));
}

// A diary of version 3, as the program before the amount dosed wrote it:
// the diary of version 2 with its source water, and a dose whose amount
// only its note names.
const std::string kVersion3 = kVersion2 + R"sql(
CREATE TABLE source_water (tank_id TEXT NOT NULL, param TEXT NOT NULL, value REAL NOT NULL,
                           PRIMARY KEY (tank_id, param)) WITHOUT ROWID;
PRAGMA user_version = 3;
INSERT INTO events (id, tank_id, kind, at, note, percent, utc_offset) VALUES
  (3, 'a', 'dose', 1782896400, 'KNO3 33 g / 500 mL, 5 mL', 0, 7200);
INSERT INTO event_values VALUES (3, 'NO3', 2.5), (3, 'K', 1.6);
INSERT INTO source_water VALUES ('a', 'KH', 3.5);
PRAGMA wal_checkpoint(TRUNCATE);
)sql";

// The events of kVersion3 as this version reads them: every amount unknown.
std::vector<Event> version3Events() {
    return {Event{1, "a", Kind::Measurement, 1782892800 + 7200, "", 0, {{"Ca", 40}}, 7200},
            Event{3, "a", Kind::Dose, 1782896400 + 7200, "KNO3 33 g / 500 mL, 5 mL", 0, {{"K", 1.6}, {"NO3", 2.5}},
                  7200},
            Event{2, "a", Kind::WaterChange, 1782979200 + 7200, "", 40, {{"NO3", 2}}, 7200}};
}

TEST(Version3Diary, GainsTheAmountDosedInPlaceWithEveryEventKept) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    run(file, kVersion3);

    Opened o = Store::Open(U8(file));
    EXPECT_EQ(o.report, OpenReport{});
    EXPECT_FALSE(o.err);
    EXPECT_EQ(o.store->Events("a").events, version3Events());
    EXPECT_EQ(o.store->Uptake("a").at("NO3"), 2);
    EXPECT_EQ(o.store->DeletedTanks(), (std::vector<DeletedTank>{{"b", "Nano", 20}}));
    EXPECT_EQ(o.store->SourceWater("a"), (Values{{"KH", 3.5}}));
    EXPECT_EQ(rows(file, "PRAGMA user_version"), (std::vector<std::vector<std::string>>{{"4"}}));
    EXPECT_EQ(rows(file, "SELECT id, amount, amount_unit FROM events ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"1", "NULL", "NULL"}, {"2", "NULL", "NULL"},
                                                     {"3", "NULL", "NULL"}}));

    // The old dose's amount set by an edit, and a new dose with its own.
    Event old = version3Events()[1];
    old.Amount = DoseAmount{5, DoseUnit::Millilitre};
    ASSERT_FALSE(o.store->Update(old));
    Event dry{0, "a", Kind::Dose, 1783000000, "KNO3 2 g", 0, {{"NO3", 1.2}}, 7200};
    dry.Amount = DoseAmount{2, DoseUnit::Gram};
    dry.ID = o.store->Add(dry).ID;
    ASSERT_GT(dry.ID, 3);
    o.store.reset();

    Opened again = Store::Open(U8(file));
    const auto events = again.store->Events("a").events;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], old);
    EXPECT_EQ(events[3], dry);
    EXPECT_EQ(rows(file, "SELECT id, amount, amount_unit FROM events WHERE amount IS NOT NULL ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"3", "5.0", "mL"}, {std::to_string(dry.ID), "2.0", "g"}}));
}

TEST(Version3Diary, AMigrationThatFailsLeavesTheFileAsItWasAndShowsItReadOnly) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    // Another tool gave the events a column of the name the new version needs.
    const std::string before = writeUntouchable(file, kVersion3 + "ALTER TABLE events ADD COLUMN amount TEXT;");

    Opened o = Store::Open(U8(file));
    EXPECT_TRUE(o.report.ReadOnly);
    EXPECT_TRUE(o.report.BackupPath.empty());
    EXPECT_EQ(o.store->Events("a").events, version3Events());
    EXPECT_EQ(o.store->SourceWater("a"), (Values{{"KH", 3.5}}));
    EXPECT_TRUE(o.store->Add(version3Events()[1]).err);
    o.store.reset();
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(rows(file, "PRAGMA user_version"), (std::vector<std::vector<std::string>>{{"3"}}));
}

}  // namespace
}  // namespace tidewell::diary
