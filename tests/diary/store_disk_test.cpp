// The diary on a disk that is not all it should be: a copy of the file alone
// is whole, a folder that cannot be written still shows the diary, a file
// held by another program is waited for briefly and named, and a link to
// the file is kept. Also the aquariums deleted from the settings.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "diary/store.h"
#include "settings/settings_test_util.h"

namespace tidewell::diary {
namespace {

namespace fs = std::filesystem;
using settings::testutil::TempDir;
using settings::testutil::U8;

Event measurement(const std::string& tank, Stamp t, double no3) {
    return Event{0, tank, Kind::Measurement, t, "", 0, {{"NO3", no3}}};
}

// Counts the events in a database file read by SQLite alone, without its
// side files: what a backup tool that copied the one file would have.
int64_t eventsInFileAlone(const fs::path& file) {
    sqlite3* db = nullptr;
    // URIs take forward slashes, and a drive letter after one: file:/C:/...
    const std::string path = U8(file.generic_u8string());
    const std::string uri = (path.size() > 1 && path[1] == ':' ? "file:/" : "file:") + path + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* s = nullptr;
    int64_t n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM events", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// A second connection, as another program (the sqlite3 shell) holds one.
class OtherProgram {
public:
    explicit OtherProgram(const fs::path& file) { sqlite3_open(U8(file).c_str(), &db_); }
    ~OtherProgram() { sqlite3_close(db_); }
    bool run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

TEST(DiaryFile, ACopyOfTheFileAloneHoldsEveryEventThatWasRecorded) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    Opened o = Store::Open(U8(file));
    for (int i = 1; i <= 8; ++i) {
        ASSERT_FALSE(o.store->Add(measurement("a", i * kHour, i)).err);
        // Read while the store is still open, as a sync tool does.
        EXPECT_EQ(eventsInFileAlone(file), i);
    }
    const int64_t id = o.store->Events("a").events.front().ID;
    ASSERT_FALSE(o.store->Remove(id).err);
    EXPECT_EQ(eventsInFileAlone(file), 7);
}

TEST(DiaryFile, AFileLeftInWalModeIsTurnedToARollbackJournalAndKeepsItsEvents) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    {
        Opened o = Store::Open(U8(file));
        ASSERT_FALSE(o.store->Add(measurement("a", kDay, 5)).err);
    }
    {
        OtherProgram older(file);
        ASSERT_TRUE(older.run("PRAGMA journal_mode = WAL"));
    }
    Opened o = Store::Open(U8(file));
    EXPECT_EQ(o.report, OpenReport{});
    ASSERT_FALSE(o.store->Add(measurement("a", 2 * kDay, 6)).err);
    EXPECT_EQ(eventsInFileAlone(file), 2);
    EXPECT_FALSE(fs::exists(dir / "diary.db-wal"));
}

// ---- a folder that cannot be written -----------------------------------------------

// Windows folders have no permission bits that refuse new files to their
// owner, and Wine enforces no access lists: the folders without write access
// are tested where they exist.
#ifndef _WIN32

struct ReadOnlyCase {
    const char* name;
    const char* journal;  // the mode the file was left in
};

class ReadOnlyFolder : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyFolder, ShowsTheDiaryReadOnlyAndNamesTheFolder) {
    TempDir dir;
    const fs::path folder = dir / "config";
    fs::create_directories(folder);
    const fs::path file = folder / "diary.db";
    {
        Opened o = Store::Open(U8(file));
        ASSERT_FALSE(o.store->Add(measurement("a", kDay, 12.5)).err);
        ASSERT_FALSE(o.store->KeepDeletedTank({"gone", "Old tank", 60}).has_value());
    }
    {
        OtherProgram other(file);
        ASSERT_TRUE(other.run((std::string("PRAGMA journal_mode = ") + GetParam().journal).c_str()));
    }
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    settings::testutil::AsOrdinaryUser([&] {
        Opened o = Store::Open(U8(file));
        EXPECT_TRUE(o.report.ReadOnly);
        EXPECT_EQ(o.report.ReadOnlyFolder, folder.string());
        EXPECT_FALSE(o.report.Busy);
        const EventsResult r = o.store->Events("a");
        EXPECT_FALSE(r.err);
        ASSERT_EQ(r.events.size(), 1u);
        EXPECT_EQ(r.events[0].Values.at("NO3"), 12.5);
        EXPECT_EQ(o.store->DeletedTanks().size(), 1u);
        EXPECT_TRUE(o.store->Add(measurement("a", 2 * kDay, 1)).err);
    });
}

INSTANTIATE_TEST_SUITE_P(Journals, ReadOnlyFolder,
                         ::testing::Values(ReadOnlyCase{"RollbackJournal", "DELETE"}, ReadOnlyCase{"WriteAheadLog", "WAL"}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// ---- another program holds the file ------------------------------------------------

TEST(DiaryFile, HeldByAnotherProgramAtStartIsReportedAsInUseAndOpensOnceLetGo) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    {
        Opened o = Store::Open(U8(file));
        ASSERT_FALSE(o.store->Add(measurement("a", kDay, 3)).err);
    }
    std::unique_ptr<Store> held;
    {
        OtherProgram holder(file);
        ASSERT_TRUE(holder.run("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"));
        Opened o = Store::Open(U8(file));
        EXPECT_TRUE(o.report.Busy);
        ASSERT_TRUE(o.err);
        EXPECT_EQ(o.err->Field, kInUse);
        EXPECT_TRUE(fs::exists(file));  // never moved aside as damaged
        EXPECT_TRUE(o.report.BackupPath.empty());
        EXPECT_TRUE(o.store->Events("a").events.empty());
        const domain::Err still = o.store->Retry();
        ASSERT_TRUE(still);
        EXPECT_EQ(still->Field, kInUse);
        held = std::move(o.store);
    }
    // Let go: the same store opens on its next try, as does a new one.
    EXPECT_FALSE(held->Retry());
    EXPECT_EQ(held->Events("a").events.size(), 1u);
    ASSERT_FALSE(held->Add(measurement("a", 2 * kDay, 4)).err);
    held.reset();
    Opened o = Store::Open(U8(file));
    EXPECT_EQ(o.report, OpenReport{});
    EXPECT_EQ(o.store->Events("a").events.size(), 2u);
}

TEST(DiaryFile, AChangeWhileAnotherProgramHoldsTheFileIsRefusedAsInUseAndWorksAfter) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    Opened o = Store::Open(U8(file));
    ASSERT_FALSE(o.store->Add(measurement("a", kDay, 3)).err);
    {
        OtherProgram holder(file);
        ASSERT_TRUE(holder.run("BEGIN EXCLUSIVE;"));
        const AddResult refused = o.store->Add(measurement("a", 2 * kDay, 4));
        ASSERT_TRUE(refused.err);
        EXPECT_EQ(refused.err->Field, kInUse);
        const EventsResult read = o.store->Events("a");
        ASSERT_TRUE(read.err);
        EXPECT_EQ(read.err->Field, kInUse);
        EXPECT_TRUE(read.events.empty());
    }
    EXPECT_FALSE(o.store->Add(measurement("a", 2 * kDay, 4)).err);
    EXPECT_EQ(o.store->Events("a").events.size(), 2u);
}

// ---- aquariums deleted from the settings --------------------------------------------

TEST(DiaryFile, KeepsDeletedAquariumsWithTheirEventsUntilForgotten) {
    TempDir dir;
    const fs::path file = dir / "diary.db";
    {
        Opened o = Store::Open(U8(file));
        EXPECT_EQ(o.store->EventCount("living"), 0);
        for (int i = 0; i < 3; ++i) ASSERT_FALSE(o.store->Add(measurement("living", i * kDay, 10)).err);
        ASSERT_FALSE(o.store->Add(measurement("cube", kDay, 10)).err);
        EXPECT_EQ(o.store->EventCount("living"), 3);
        ASSERT_FALSE(o.store->KeepDeletedTank({"living", "Living room", 100}).has_value());
        ASSERT_FALSE(o.store->KeepDeletedTank({"aaa", "Another", 40}).has_value());
    }
    Opened o = Store::Open(U8(file));
    EXPECT_EQ(o.store->DeletedTanks(),
              (std::vector<DeletedTank>{{"aaa", "Another", 40}, {"living", "Living room", 100}}));
    ASSERT_FALSE(o.store->ForgetDeletedTank("living").has_value());
    EXPECT_EQ(o.store->DeletedTanks(), (std::vector<DeletedTank>{{"aaa", "Another", 40}}));
    EXPECT_EQ(o.store->Events("living").events.size(), 3u);  // forgetting the name removes no event
}

}  // namespace
}  // namespace tidewell::diary
