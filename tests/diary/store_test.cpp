// The diary database: events kept whole, undo of a delete, a damaged file
// moved aside, a newer file never written, and a writer killed mid-change.
#include "diary/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "diary/loop_events.h"
#include "killed_writer_loop.h"
#include "platform/files.h"
#include "settings/kill_writer.h"
#include "settings/settings_test_util.h"

namespace tidewell::diary {
namespace {

namespace fs = std::filesystem;
using domain::Known;
using settings::testutil::ReadFile;
using settings::testutil::TempDir;
using settings::testutil::FromU8;
using settings::testutil::U8;
using settings::testutil::WriteFile;

// The ID stays 0 so that Add assigns one; K follows NO3 at 0.63 per unit, so a dose of 5 NO3 also
// carries K 3.15, and each dose has two values to keep.
Event dose(const std::string& tank, Stamp t, double no3) {
    return Event{0, tank, Kind::Dose, t, "KNO3 33 g in 500 mL, 5 mL", 0, {{"NO3", no3}, {"K", no3 * 0.63}}};
}

// Runs SQL on a database file outside the store, as another program would.
void sql(const fs::path& file, const std::string& statements) {
    // Each call opens and closes its own connection, so its changes are committed and no lock is
    // left held when the store reads next.
    sqlite3* db = nullptr;
    // ASSERT_EQ works here only because the function returns void; if the open fails it returns
    // before anything is run.
    ASSERT_EQ(sqlite3_open(U8(file).c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
}

// SQLite's -wal and -shm files come and go with the journal mode and timing, so listings drop them
// before being compared with exact names.
std::vector<std::string> withoutSideFiles(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names) {
        if (!n.ends_with("-wal") && !n.ends_with("-shm")) out.push_back(n);
    }
    return out;
}

TEST(DiaryStore, KeepsEventsPerAquariumInTimeOrder) {
    TempDir dir;
    const fs::path file = dir / "cfg/diary.db";
    {
        Opened o = Store::Open(U8(file));
        ASSERT_FALSE(o.err);
        EXPECT_EQ(o.report, OpenReport{});
        EXPECT_FALSE(fs::exists(file));  // nothing is written before the first event
        EXPECT_TRUE(o.store->Events("a").events.empty());

        // The adds come out of time order and mix two aquariums, so the read has to filter by tank
        // and sort by time rather than return them in insertion order.
        const AddResult late = o.store->Add(dose("a", 2000, 5));
        const AddResult other = o.store->Add(dose("b", 1500, 1));
        const Event water{0, "a", Kind::WaterChange, 1000, "", 40, {{"NO3", 2}, {"KH", 4.5}}};
        const AddResult early = o.store->Add(water);
        const Event test{0, "a", Kind::Measurement, 2000, "", 0, {{"PO4", 0.8}}};
        const AddResult sameMinute = o.store->Add(test);
        for (const auto* r : {&late, &other, &early, &sameMinute}) ASSERT_FALSE(r->err);
        EXPECT_TRUE(fs::exists(file));
    }
    // A new start reads what the last one stored.
    Opened o = Store::Open(U8(file));
    ASSERT_FALSE(o.err);
    const EventsResult r = o.store->Events("a");
    ASSERT_FALSE(r.err);
    // Tank b's dose at 1500 is left out, so three events remain: the water change at 1000, then
    // the two at 2000.
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].Kind, Kind::WaterChange);
    EXPECT_EQ(r.events[0].Percent, 40);
    // Both values of the water change must come back, KH as well as NO3, whatever order they were
    // given in.
    EXPECT_EQ(r.events[0].Values, (Values{{"KH", 4.5}, {"NO3", 2}}));
    // The test of the same minute, recorded after the dose, comes first.
    EXPECT_EQ(r.events[1].Kind, Kind::Measurement);
    EXPECT_EQ(r.events[2].Note, "KNO3 33 g in 500 mL, 5 mL");
    // The product 5 * 0.63 is compared exactly, so the double has to pass through the file
    // unchanged.
    EXPECT_EQ(r.events[2].Values, (Values{{"K", 5 * 0.63}, {"NO3", 5}}));
    EXPECT_EQ(o.store->Events("b").events.size(), 1u);
    EXPECT_TRUE(o.store->Events("nobody").events.empty());
}

TEST(DiaryStore, UndoOfADeleteBringsTheEventBackWhole) {
    TempDir dir;
    Opened o = Store::Open(U8(dir / "diary.db"));
    Store& st = *o.store;
    const int64_t keep = st.Add(dose("a", 100, 1)).ID;
    const int64_t gone = st.Add(dose("a", 200, 2)).ID;

    // Remove hands back the removed event whole, and that copy is exactly what Restore takes.
    const RemoveResult removed = st.Remove(gone);
    ASSERT_FALSE(removed.err);
    ASSERT_TRUE(removed.removed);
    EXPECT_EQ(st.Events("a").events.size(), 1u);
    // A new event recorded before the undo never takes the removed one's ID.
    const int64_t newer = st.Add(dose("a", 300, 3)).ID;
    // Because IDs only grow, Restore can put the old ID back without clashing with events added
    // meanwhile.
    EXPECT_GT(newer, gone);

    // Restore returns an error value, and a false one means it succeeded.
    ASSERT_FALSE(st.Restore(*removed.removed));
    const auto events = st.Events("a").events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].ID, keep);
    // At time 200 the restored event sits between keep at 100 and newer at 300, and it carries its
    // original ID.
    EXPECT_EQ(events[1], *removed.removed);
    EXPECT_EQ(events[1], (Event{gone, "a", Kind::Dose, 200, "KNO3 33 g in 500 mL, 5 mL", 0, {{"K", 2 * 0.63}, {"NO3", 2}}}));

    // Removing an ID that does not exist is reported as an error, not ignored.
    EXPECT_TRUE(st.Remove(9999).err);
    EXPECT_TRUE(st.Restore(events[0]));  // its ID is taken
}

TEST(DiaryStore, EditsTimeAndValuesOfAnEvent) {
    TempDir dir;
    Opened o = Store::Open(U8(dir / "diary.db"));
    Store& st = *o.store;
    Event e{0, "a", Kind::Measurement, 500, "", 0, {{"NO3", 10}, {"PO4", 1}}};
    e.ID = st.Add(e).ID;
    st.Add(dose("a", 400, 1));
    // Moving the test from 500 to 300 puts it ahead of the dose at 400.
    e.At = 300;
    // Update replaces the whole set of values, so PO4 is dropped rather than kept.
    e.Values = {{"NO3", 12}};
    ASSERT_FALSE(st.Update(e));
    const auto events = st.Events("a").events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], e);  // now the earlier one, with the new values only

    Event stranger = e;
    stranger.TankID = "b";
    EXPECT_TRUE(st.Update(stranger));  // not its aquarium: refused
    // The refused update leaves the stored event as it was.
    EXPECT_EQ(st.Events("a").events[0], e);
}

// A dose's amount dosed goes with it through a new start, an edit, and a
// delete undone; the amount of an event that is not a dose, or one not
// above 0, is refused.
TEST(DiaryStore, KeepsADosesAmountDosedThroughEditsAndUndo) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    Event solution = dose("a", 100, 2);
    solution.Amount = DoseAmount{5, DoseUnit::Millilitre};
    Event dry = dose("a", 200, 1);
    // 0.1 + 0.2 is not exactly 0.3 in binary, so comparing it equal after a reopen shows that the
    // amount is stored bit for bit.
    dry.Amount = DoseAmount{0.1 + 0.2, DoseUnit::Gram};
    const Event unknown = dose("a", 300, 3);
    {
        Opened o = Store::Open(U8(file));
        for (Event* e : {&solution, &dry}) e->ID = o.store->Add(*e).ID;
        // A dose with no amount must come back as nullopt, not as zero.
        ASSERT_FALSE(o.store->Add(unknown).err);
    }
    Opened o = Store::Open(U8(file));
    Store& st = *o.store;
    auto events = st.Events("a").events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], solution);
    EXPECT_EQ(events[1], dry);
    EXPECT_EQ(events[2].Amount, std::nullopt);

    // Edited: another amount and unit, then left unknown.
    solution.Amount = DoseAmount{7.5, DoseUnit::Gram};
    // The edit changes both the number and the unit.
    ASSERT_FALSE(st.Update(solution));
    EXPECT_EQ(st.Events("a").events[0].Amount, solution.Amount);
    // With the amount cleared, Update must remove the stored amount, not keep the old one.
    dry.Amount.reset();
    ASSERT_FALSE(st.Update(dry));
    EXPECT_EQ(st.Events("a").events[1].Amount, std::nullopt);
    // The first store is closed before reopening, so the read that follows comes from the file.
    o.store.reset();
    Opened again = Store::Open(U8(file));
    events = again.store->Events("a").events;
    EXPECT_EQ(events[0].Amount, (DoseAmount{7.5, DoseUnit::Gram}));
    EXPECT_EQ(events[1].Amount, std::nullopt);

    const RemoveResult removed = again.store->Remove(solution.ID);
    ASSERT_TRUE(removed.removed);
    EXPECT_EQ(removed.removed->Amount, (DoseAmount{7.5, DoseUnit::Gram}));
    ASSERT_FALSE(again.store->Restore(*removed.removed));
    EXPECT_EQ(again.store->Events("a").events[0], *removed.removed);

    struct Case {
        const char* name;
        Kind kind;
        double value;
    };
    // Each bad amount must be refused by Add, AddAll and Update alike; an amount of 5 is still
    // refused when the event is not a dose.
    for (const Case& c : {Case{"zero", Kind::Dose, 0}, Case{"negative", Kind::Dose, -5},
                          Case{"not a number", Kind::Dose, std::nan("")},
                          Case{"infinite", Kind::Dose, HUGE_VAL},
                          Case{"on a water change", Kind::WaterChange, 5},
                          Case{"on a measurement", Kind::Measurement, 5}}) {
        Event bad = dose("a", 400, 1);
        bad.Kind = c.kind;
        bad.Amount = DoseAmount{c.value, DoseUnit::Millilitre};
        EXPECT_TRUE(again.store->Add(bad).err) << c.name;
        EXPECT_TRUE(again.store->AddAll({bad})) << c.name;
        // The update targets the dose that has no amount, so any update that got through would
        // show in the checks below.
        bad.ID = events[2].ID;
        EXPECT_TRUE(again.store->Update(bad)) << c.name;
    }
    // None of the refused calls added or changed anything: three events remain, and the third
    // still has no amount.
    EXPECT_EQ(again.store->Events("a").events.size(), 3u);
    EXPECT_EQ(again.store->Events("a").events[2].Amount, std::nullopt);
}

// What was read is kept for the next read, in step with this store's own
// changes; a change that another program commits is read anew.
TEST(DiaryStore, AReadAfterAnotherProgramsChangeSeesIt) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    Opened o = Store::Open(file.string());
    Store& st = *o.store;
    const int64_t first = st.Add(dose("a", 100, 1)).ID;
    ASSERT_EQ(st.Events("a").events.size(), 1u);
    // The dose at 50 comes before the one at 100, so the kept read must take in this store's own
    // Add.
    st.Add(dose("a", 50, 2));
    ASSERT_EQ(st.Events("a").events.size(), 2u);
    EXPECT_EQ(st.Events("a").events[0].At, 50);

    // These rows go around the store: an event with ID 100 at time 75, and a new NO3 of 7 for the
    // first dose. The next read must therefore come from the file, not from what was kept.
    sql(file, "INSERT INTO events (id, tank_id, kind, at, note, percent, utc_offset) VALUES "
              "(100, 'a', 'measurement', 75, '', 0, 0); INSERT INTO event_values VALUES (100, 'NO3', 9);"
              "UPDATE event_values SET value = 7 WHERE event_id = " + std::to_string(first) + " AND param = 'NO3';");
    const auto events = st.Events("a").events;
    ASSERT_EQ(events.size(), 3u);
    // Time 75 falls between 50 and 100, so ID 100 is second, and the dose first added, at 100, is
    // now third with NO3 7.
    EXPECT_EQ(events[1].ID, 100);
    EXPECT_EQ(events[1].Values, (Values{{"NO3", 9}}));
    EXPECT_EQ(events[2].Values.at("NO3"), 7);

    // Own changes after that are in the next read too.
    ASSERT_TRUE(st.Remove(100).removed);
    // events[0] is the dose at 50; moved to 200, it comes after first.
    Event moved = events[0];
    moved.At = 200;
    ASSERT_FALSE(st.Update(moved));
    const auto after = st.Events("a").events;
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].ID, first);
    EXPECT_EQ(after[1], moved);
}

// Three things are refused: a NaN value, an empty tank ID, and a water change of 120 percent. None
// of them is stored.
TEST(DiaryStore, RefusesValuesThatAreNotNumbers) {
    auto st = Store::InMemory();
    Event e = dose("a", 1, std::nan(""));
    EXPECT_TRUE(st->Add(e).err);
    e = dose("", 1, 2);
    EXPECT_TRUE(st->Add(e).err);
    Event w{0, "a", Kind::WaterChange, 1, "", 120, {}};
    EXPECT_TRUE(st->Add(w).err);
    EXPECT_TRUE(st->Events("a").events.empty());
}

TEST(DiaryStore, KeepsTheDailyUptakePerAquarium) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    {
        Opened o = Store::Open(U8(file));
        // SetUptake returns an optional error, and an empty one means the value was stored.
        ASSERT_FALSE(o.store->SetUptake("a", "NO3", Known::Of(1.5)));
        ASSERT_FALSE(o.store->SetUptake("a", "PO4", Known::Of(0.1)));
        ASSERT_FALSE(o.store->SetUptake("b", "NO3", Known::Of(3)));
        // Setting Unknown removes the entry, so PO4 is gone from tank a's map after the reopen.
        ASSERT_FALSE(o.store->SetUptake("a", "PO4", Known::Unknown()));
        // A negative uptake is refused and never stored, so K is not in the map.
        EXPECT_TRUE(o.store->SetUptake("a", "K", Known::Of(-1)).has_value());
    }
    Opened o = Store::Open(U8(file));
    EXPECT_EQ(o.store->Uptake("a"), (std::map<Nutrient, double>{{"NO3", 1.5}}));
    EXPECT_EQ(o.store->Uptake("b"), (std::map<Nutrient, double>{{"NO3", 3}}));
}

TEST(DiaryStore, InMemoryDiaryWorksLikeTheFile) {
    auto st = Store::InMemory();
    // An empty ReadOnlyCode means the store accepts changes.
    ASSERT_TRUE(st->ReadOnlyCode().empty());
    const int64_t id = st->Add(dose("a", 5, 1)).ID;
    EXPECT_GT(id, 0);
    EXPECT_EQ(st->Events("a").events.size(), 1u);
    EXPECT_TRUE(st->Remove(id).removed);
}

// ---- damaged and newer files -----------------------------------------------------

struct Damage {
    // name gives the parameterised test its suffix; make writes the bad file at the given path
    // before the store opens it.
    const char* name;
    void (*make)(const fs::path& file);
};

void makeGarbage(const fs::path& file) { WriteFile(file, "this is not a database, it is a note about my tank"); }

// Writes 200 real events, then keeps only half the bytes plus 100 more, so that a real diary file
// is cut off partway.
void makeTruncated(const fs::path& file) {
    {
        Opened o = Store::Open(U8(file));
        for (int i = 0; i < 200; ++i) o.store->Add(dose("a", i, i));
    }
    // Folds any write-ahead log into the main file first, so that the cut file holds what the
    // reopened store would read.
    sql(file, "PRAGMA wal_checkpoint(TRUNCATE)");
    const std::string bytes = ReadFile(file);
    WriteFile(file, bytes.substr(0, bytes.size() / 2 + 100));
}

// A valid SQLite file with no events table, as another program's database would be.
void makeForeign(const fs::path& file) { sql(file, "CREATE TABLE recipes (name TEXT)"); }

// An events table with the wrong columns and user_version 1, so a fitting version number alone
// does not let the file pass.
void makeWrongLayout(const fs::path& file) { sql(file, "CREATE TABLE events (x TEXT); PRAGMA user_version = 1"); }

class DamagedDiary : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDiary, IsMovedAsideAndANewDiaryStarted) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    GetParam().make(file);
    // The bytes are kept so the backup can be compared with them exactly.
    const std::string damaged = ReadFile(file);

    Opened o = Store::Open(U8(file));
    ASSERT_FALSE(o.err);
    EXPECT_FALSE(o.report.ReadOnly);
    // The backup keeps the original name and adds .corrupt- followed by eight digits, a dash and
    // six digits.
    const std::regex backupName(R"(diary\.db\.corrupt-\d{8}-\d{6})");
    const std::string backup = U8(platform::PathFromUTF8(o.report.BackupPath).filename());
    EXPECT_TRUE(std::regex_match(backup, backupName)) << o.report.BackupPath;
    EXPECT_EQ(ReadFile(FromU8(o.report.BackupPath)), damaged);
    // The damaged file is moved, not copied, so the path is free for a new diary.
    EXPECT_FALSE(fs::exists(file));

    // The store stays writable: the next event starts a new diary.
    EXPECT_TRUE(o.store->Events("a").events.empty());
    ASSERT_FALSE(o.store->Add(dose("a", 1, 1)).err);
    // Only the new diary and the one backup are in the folder.
    EXPECT_EQ(withoutSideFiles(dir.list()), (std::vector<std::string>{"diary.db", backup}));
    EXPECT_EQ(Store::Open(U8(file)).store->Events("a").events.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedDiary,
                         ::testing::Values(Damage{"Garbage", makeGarbage}, Damage{"Truncated", makeTruncated},
                                           Damage{"Foreign", makeForeign}, Damage{"WrongLayout", makeWrongLayout}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedDiary, ItsLogGoesWithIt) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    makeGarbage(file);
    // The side files belong to the damaged file; the backup takes the -wal under its own name, and
    // neither is left at the original place.
    WriteFile(dir / "diary.db-wal", "log of the damaged file");
    WriteFile(dir / "diary.db-shm", "index of the log");
    Opened o = Store::Open(U8(file));
    ASSERT_FALSE(o.report.BackupPath.empty());
    EXPECT_EQ(ReadFile(FromU8(o.report.BackupPath + "-wal")), "log of the damaged file");
    EXPECT_FALSE(fs::exists(dir / "diary.db-wal"));
    EXPECT_FALSE(fs::exists(dir / "diary.db-shm"));
}

TEST(DamagedDiary, AnEarlierBackupIsNeverReplaced) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    makeGarbage(file);
    // A backup under the name that this second gives.
    const std::string earlier = platform::DamagedBackupPath(U8(file));
    WriteFile(FromU8(earlier), "earlier backup");

    Opened o = Store::Open(U8(file));
    // DamagedBackupPath names the backup after the current second, so the test counts only if the
    // open used the same name.
    if (platform::DamagedBackupPath(U8(file)) != earlier) GTEST_SKIP() << "the second turned meanwhile";
    // Since it will not overwrite the earlier backup, the open fails as STORAGE_UNAVAILABLE and
    // stays read-only, leaving the damaged file where it is.
    ASSERT_TRUE(o.err);
    EXPECT_EQ(o.err->Code, domain::codes::STORAGE_UNAVAILABLE);
    EXPECT_TRUE(o.report.ReadOnly);
    EXPECT_TRUE(o.store->Add(dose("a", 1, 1)).err);
    EXPECT_EQ(ReadFile(file), "this is not a database, it is a note about my tank");
    EXPECT_EQ(ReadFile(FromU8(earlier)), "earlier backup");
}

TEST(NewerDiary, IsReadButNeverWritten) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    {
        Opened o = Store::Open(U8(file));
        o.store->Add(dose("a", 10, 4));
    }
    // A later version added a column and raised the version.
    sql(file, "ALTER TABLE events ADD COLUMN photo TEXT; PRAGMA user_version = " +
                  std::to_string(CurrentSchemaVersion + 1) + ";");
    // With journal mode DELETE only the main file is left, so the byte comparison at the end
    // covers the whole diary.
    sql(file, "PRAGMA journal_mode = DELETE");
    const std::string before = ReadFile(file);

    Opened o = Store::Open(U8(file));
    EXPECT_FALSE(o.err);
    // A newer schema is not damage: it is opened read-only and never moved aside.
    EXPECT_TRUE(o.report.ReadOnly);
    EXPECT_TRUE(o.report.BackupPath.empty());
    // ReadOnlyCode says why changes are refused, and each refused change below carries the same
    // code.
    EXPECT_EQ(o.store->ReadOnlyCode(), domain::codes::SCHEMA_UNSUPPORTED);
    const auto events = o.store->Events("a").events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Values.at("NO3"), 4);

    const AddResult added = o.store->Add(dose("a", 20, 1));
    ASSERT_TRUE(added.err);
    EXPECT_EQ(added.err->Code, domain::codes::SCHEMA_UNSUPPORTED);
    EXPECT_EQ(o.store->Remove(events[0].ID).err->Code, domain::codes::SCHEMA_UNSUPPORTED);
    EXPECT_TRUE(o.store->SetUptake("a", "NO3", Known::Of(1)).has_value());
    // The comparison after closing also covers anything the store could write when it closes.
    o.store.reset();
    EXPECT_EQ(ReadFile(file), before);
}

TEST(DiaryStore, AFolderInItsPlaceIsUnavailableNotMoved) {
    TempDir dir;
    fs::create_directories(dir / "diary.db");
    // A folder at the path is not damaged data, so it is reported as unavailable and never moved
    // aside.
    Opened o = Store::Open(U8(dir / "diary.db"));
    ASSERT_TRUE(o.err);
    EXPECT_EQ(o.err->Code, domain::codes::STORAGE_UNAVAILABLE);
    EXPECT_TRUE(o.report.ReadOnly);
    EXPECT_TRUE(o.report.BackupPath.empty());
    EXPECT_TRUE(o.store->Add(dose("a", 1, 1)).err);
    EXPECT_TRUE(fs::is_directory(dir / "diary.db"));
}

TEST(DiaryStore, AFileItMayNotWriteIsShownButNotChanged) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    {
        Opened o = Store::Open(U8(file));
        o.store->Add(dose("a", 1, 2));
    }
    const std::string before = ReadFile(file);
    fs::permissions(dir.path(), fs::perms::all);
    // Only the file is made read-only while its folder stays writable; the open still reports
    // STORAGE_UNAVAILABLE, yet the event can be read.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    settings::testutil::AsOrdinaryUser([&] {
        Opened o = Store::Open(U8(file));
        ASSERT_TRUE(o.err);
        EXPECT_EQ(o.err->Code, domain::codes::STORAGE_UNAVAILABLE);
        EXPECT_TRUE(o.report.ReadOnly);
        EXPECT_EQ(o.store->Events("a").events.size(), 1u);
        EXPECT_TRUE(o.store->Add(dose("a", 2, 2)).err);
    });
    // The refused Add left the file unchanged byte for byte.
    EXPECT_EQ(ReadFile(file), before);
}

TEST(DiaryStore, LivesBesideTheSettingsFileAndNeverTouchesIt) {
#ifdef _WIN32
    // PathBeside keeps the folder and swaps the settings file's name for diary.db.
    EXPECT_EQ(PathBeside(R"(C:\Users\u\AppData\Roaming\Tidewell\settings.json)"),
              R"(C:\Users\u\AppData\Roaming\Tidewell\diary.db)");
#else
    EXPECT_EQ(PathBeside("/home/u/.config/Tidewell/settings.json"), "/home/u/.config/Tidewell/diary.db");
#endif
    TempDir dir;
    const fs::path settingsFile = dir / "settings.json";
    const std::string settingsBytes = "{\n  \"schema_version\": 1,\n  \"theme\": \"night\"\n}";
    WriteFile(settingsFile, settingsBytes);
    {
        // An Add, an uptake and a Remove all write to the diary, and none of them may touch
        // settings.json or leave other files beside it.
        Opened o = Store::Open(PathBeside(U8(settingsFile)));
        const int64_t id = o.store->Add(dose("sample", 1, 1)).ID;
        o.store->SetUptake("sample", "NO3", Known::Of(1));
        o.store->Remove(id);
    }
    EXPECT_EQ(ReadFile(settingsFile), settingsBytes);
    EXPECT_EQ(withoutSideFiles(dir.list()), (std::vector<std::string>{"diary.db", "settings.json"}));
}

// ---- a writer killed during its changes ------------------------------------------

TEST(DiaryStore, WriterKilledDuringChangesLosesNothingThatReturned) {
    TempDir dir;
    const fs::path file = dir / "data/diary.db";
#ifdef _WIN32
    // Starting a program costs far more under Wine: fewer kills, spread
    // over a longer time so that the writer gets to its changes.
    const std::string writer = settings::testutil::BesideThisProgram("diary_add_loop.exe");
    constexpr int kills = 25;
    constexpr std::chrono::microseconds longest = std::chrono::milliseconds(1500);
#else
    const std::string writer = TIDEWELL_DIARY_ADD_LOOP;
    constexpr int kills = 60;
    constexpr std::chrono::microseconds longest = std::chrono::milliseconds(60);
#endif
    long stored = 0;  // events in the file so far, numbered 1..stored
    std::string printed;
    // Starts the writer with the file and the next number to add, kills it after delay, and
    // collects what it printed.
    const auto killAfter = [&](std::chrono::microseconds delay) {
        printed.clear();
        return settings::testutil::KillProgramAfter(writer, {U8(file), std::to_string(stored + 1)}, delay, &printed);
    };
    // Makes kills attempts with delays of up to longest and runs this check after each one.
    tidewell::testutil::KillWriterRepeatedly(kills, longest, killAfter, [&](int i) {
        // The last number printed had returned from its Add.
        long returned = stored;
        // Only lines ending in a newline are read, so a number cut off by the kill is ignored;
        // returned stays at stored if no line was printed.
        for (size_t pos = 0, end; (end = printed.find('\n', pos)) != std::string::npos; pos = end + 1) {
            returned = std::stol(printed.substr(pos, end - pos));
        }

        Opened o = Store::Open(U8(file));
        ASSERT_FALSE(o.err) << "kill " << i;
        // An empty OpenReport means no backup was made and the file is neither read-only nor busy,
        // so the kill left nothing damaged.
        ASSERT_EQ(o.report, OpenReport{}) << "kill " << i;
        const EventsResult r = o.store->Events(testutil::kLoopTank);
        ASSERT_FALSE(r.err);
        // Every event is whole, none is missing, and at most the one whose
        // Add had not yet returned is there beyond what was printed.
        for (size_t k = 0; k < r.events.size(); ++k) {
            const long n = static_cast<long>(k + 1);
            Event want = testutil::LoopEvent(n);
            // IDs are assigned by the store, so only the contents are compared with LoopEvent(n).
            want.ID = r.events[k].ID;
            ASSERT_EQ(r.events[k], want) << "kill " << i << ", event " << n;
        }
        const long now = static_cast<long>(r.events.size());
        ASSERT_GE(now, returned) << "kill " << i << " lost an event that had been stored";
        // One event more than printed is allowed: its Add may have committed before its number was
        // printed.
        ASSERT_LE(now, returned + 1) << "kill " << i;
        // The next writer goes on from the count now in the file.
        stored = now;
    });
    // An ASSERT inside the check leaves only that check, so this stops the test before the final
    // count is judged.
    if (HasFatalFailure()) return;
    EXPECT_GT(stored, 10);  // the writer got somewhere across the kills
}

}  // namespace
}  // namespace tidewell::diary
