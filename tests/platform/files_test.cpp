// The file access on every system (natively and under Wine): UTF-8 paths,
// what a read gives for each kind of path and size, writes that replace a
// file whole or leave it alone, moves that never replace, the removal of
// temporary files left by dead writers, and local time.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/scratch_dir.h"

namespace tidewell::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testutil::Put;
using testutil::ScratchDir;
using testutil::SetAge;
using testutil::Slurp;

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) found.push_back(UTF8FromPath(e.path().filename()));
    std::sort(found.begin(), found.end());
    return found;
}

const char* statusName(ReadStatus s) {
    switch (s) {
        case ReadStatus::Ok: return "Ok";
        case ReadStatus::NotFound: return "NotFound";
        case ReadStatus::TooLarge: return "TooLarge";
        case ReadStatus::Failed: return "Failed";
    }
    return "?";
}

// --- Paths ---

// Read in the Windows code page instead, "Čučić" would name another folder.
TEST(UTF8Paths, NameTheSameFileAsTheUTF8LiteralAndComeBackUnchanged) {
    struct Case {
        std::string text;
        fs::path want;
    };
    const Case cases[] = {
        {"settings.json", fs::path(u8"settings.json")},
        {"Korisnik Čučić", fs::path(u8"Korisnik Čučić")},
        {"đurđevac/ž.json", fs::path(u8"đurđevac/ž.json")},
        {"日本語", fs::path(u8"日本語")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathFromUTF8(c.text), c.want) << c.text;
        EXPECT_EQ(UTF8FromPath(PathFromUTF8(c.text)), c.text);
        EXPECT_EQ(UTF8FromPath(c.want), c.text);
    }
}

TEST(FolderOf, IsTheParentOrTheCurrentFolder) {
    EXPECT_EQ(FolderOf("settings.json"), ".");
    EXPECT_EQ(FolderOf("cfg/settings.json"), "cfg");
    EXPECT_EQ(FolderOf("a/b č/diary.db"), "a/b č");
}

// --- Reading ---

TEST(ReadFile, TellsMissingFromUnusable) {
    ScratchDir dir;
    Put(dir / "file", "abc");
    Put(dir / "empty", "");
    fs::create_directory(PathFromUTF8(dir / "folder"));
    struct Case {
        const char* name;
        std::string path;
        ReadStatus status;
        std::string bytes;
    };
    const Case cases[] = {
        {"a file", dir / "file", ReadStatus::Ok, "abc"},
        {"an empty file", dir / "empty", ReadStatus::Ok, ""},
        {"no file", dir / "missing", ReadStatus::NotFound, ""},
        {"no folders on the way", dir / "new/deeper/settings.json", ReadStatus::NotFound, ""},
        {"a file on the way", dir / "file/settings.json", ReadStatus::Failed, ""},
        {"a folder in its place", dir / "folder", ReadStatus::Failed, ""},
    };
    for (const Case& c : cases) {
        const ReadResult r = ReadFile(c.path);
        EXPECT_STREQ(statusName(r.status), statusName(c.status)) << c.name;
        EXPECT_EQ(r.bytes, c.bytes) << c.name;
    }
}

TEST(ReadFile, RefusesAFileLargerThanTheLimit) {
    ScratchDir dir;
    const std::string ten = dir / "ten", big = dir / "big", empty = dir / "empty";
    Put(ten, "0123456789");
    std::string bytes(200'000, '\0');  // more than one read, with NUL bytes
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    Put(big, bytes);
    Put(empty, "");
    struct Case {
        std::string path;
        std::size_t limit;
        ReadStatus status;
    };
    const Case cases[] = {
        {ten, 10, ReadStatus::Ok},
        {ten, 9, ReadStatus::TooLarge},
        {ten, 0, ReadStatus::TooLarge},
        {ten, kNoSizeLimit, ReadStatus::Ok},
        {big, bytes.size(), ReadStatus::Ok},
        {big, bytes.size() - 1, ReadStatus::TooLarge},
        {big, 65536, ReadStatus::TooLarge},
        {empty, 0, ReadStatus::Ok},
    };
    for (const Case& c : cases) {
        const ReadResult r = ReadFile(c.path, c.limit);
        SCOPED_TRACE(testing::Message() << c.path << " limit " << c.limit);
        EXPECT_STREQ(statusName(r.status), statusName(c.status));
        if (c.status == ReadStatus::Ok)
            EXPECT_EQ(r.bytes, Slurp(c.path));
        else
            EXPECT_TRUE(r.bytes.empty());
    }
}

// --- Writing ---

TEST(WriteAtomic, MakesTheFoldersAndReplacesTheFileWhole) {
    const TempNames temps{"data-", ".tmp"};
    for (const Durability d : {Durability::Flushed, Durability::Cached}) {
        SCOPED_TRACE(d == Durability::Flushed ? "flushed" : "cached");
        ScratchDir dir;
        const std::string file = dir / "a/b č/data.bin";
        std::string first(100'000, 'x');
        first[5] = '\0';
        ASSERT_TRUE(WriteAtomic(file, first, temps, d));
        EXPECT_EQ(Slurp(file), first);

        // Shorter than what it replaces: nothing of the old file stays.
        ASSERT_TRUE(WriteAtomic(file, "short", temps, d));
        EXPECT_EQ(Slurp(file), "short");
        ASSERT_TRUE(WriteAtomic(file, "", temps, d));
        EXPECT_EQ(Slurp(file), "");
        EXPECT_EQ(names(PathFromUTF8(dir / "a/b č")), std::vector<std::string>{"data.bin"});
    }
}

TEST(WriteAtomic, FailsWithoutTouchingAFolderOrLeavingATemporaryFile) {
    const TempNames temps{"data-", ".tmp"};
    ScratchDir dir;
    // A folder where the file should be.
    fs::create_directories(PathFromUTF8(dir / "taken/data.bin/inner"));
    EXPECT_FALSE(WriteAtomic(dir / "taken/data.bin", "new", temps, Durability::Flushed));
    EXPECT_TRUE(fs::is_directory(PathFromUTF8(dir / "taken/data.bin/inner")));
    EXPECT_EQ(names(PathFromUTF8(dir / "taken")), std::vector<std::string>{"data.bin"});
    // A file where a folder should be.
    Put(dir / "blocker", "kept");
    EXPECT_FALSE(WriteAtomic(dir / "blocker/data.bin", "new", temps, Durability::Cached));
    EXPECT_EQ(Slurp(dir / "blocker"), "kept");
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"blocker", "taken"}));
}

// --- Moving and removing ---

TEST(MoveNoReplace, MovesOnlyToAFreeName) {
    ScratchDir dir;
    Put(dir / "damaged", "old");
    ASSERT_TRUE(MoveNoReplace(dir / "damaged", dir / "aside"));
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"aside"});
    EXPECT_EQ(Slurp(dir / "aside"), "old");

    Put(dir / "damaged", "newer");
    EXPECT_FALSE(MoveNoReplace(dir / "damaged", dir / "aside"));
    EXPECT_EQ(Slurp(dir / "aside"), "old");
    EXPECT_EQ(Slurp(dir / "damaged"), "newer");

    EXPECT_FALSE(MoveNoReplace(dir / "missing", dir / "free"));
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"aside", "damaged"}));
}

TEST(DamagedBackupPath, IsThePathWithTheLocalTimeOfNow) {
    const std::string path = "cfg/settings.json";
    const auto stampOf = [&path](std::time_t t) {
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::localtime(&t));
        return path + ".corrupt-" + buf;
    };
    const std::time_t before = std::time(nullptr);
    const std::string got = DamagedBackupPath(path);
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(got == stampOf(before) || got == stampOf(after)) << got;
    EXPECT_EQ(got.size(), path.size() + std::string(".corrupt-YYYYMMDD-HHMMSS").size()) << got;
}

// --- Leftovers ---

// A writer still at work keeps its file however old it looks; once it has
// closed it, only the age decides.
TEST(RemoveAbandoned, KeepsAFileStillOpenAndAYoungOne) {
    ScratchDir dir;
    auto live = CreateTemp(UTF8FromPath(dir.path()), "data-", ".tmp");
    ASSERT_TRUE(live);
    EXPECT_TRUE(live->path.starts_with(UTF8FromPath(dir.path())));
    EXPECT_FALSE(RemoveAbandoned(live->path, 0s));
    EXPECT_TRUE(fs::exists(PathFromUTF8(live->path)));
    ASSERT_TRUE(WriteAndClose(*live, "partial", Durability::Cached));
    EXPECT_EQ(Slurp(live->path), "partial");
    EXPECT_TRUE(RemoveAbandoned(live->path, 0s));
    EXPECT_FALSE(fs::exists(PathFromUTF8(live->path)));

    struct Case {
        const char* name;
        std::chrono::seconds age;
        bool removed;
    };
    const Case cases[] = {
        {"young", 30s, false},
        {"old", 90s, true},
        {"written later than now", -3600s, false},
    };
    for (const Case& c : cases) {
        const std::string file = dir / c.name;
        Put(file, "left");
        SetAge(file, c.age);
        EXPECT_EQ(RemoveAbandoned(file, 60s), c.removed) << c.name;
        EXPECT_EQ(fs::exists(PathFromUTF8(file)), !c.removed) << c.name;
    }
    fs::create_directory(PathFromUTF8(dir / "folder"));
    SetAge(dir / "folder", 90s);
    EXPECT_FALSE(RemoveAbandoned(dir / "folder", 60s));
    EXPECT_TRUE(fs::is_directory(PathFromUTF8(dir / "folder")));
}

// Only names that CreateTemp makes with these parts go, and of them only the
// abandoned ones; everything else in the folder stays.
TEST(RemoveLeftoverTemps, RemovesOnlyAbandonedFilesNamedAsTemporaryOnes) {
    ScratchDir dir;
    struct Entry {
        const char* name;
        bool removed;
    };
    const Entry entries[] = {
        {"data-a1B2c3.tmp", true},                 // as mkstemps names them
        {"data-k3j4h5g6f7.tmp", true},             // as the Windows writer names them
        {"data-a1b2c3d4e5f6g7h8.tmp", true},       // sixteen
        {"data-a1b2c.tmp", false},                 // five
        {"data-a1b2c3d4e5f6g7h8i.tmp", false},     // seventeen
        {"data-my-copy.tmp", false},
        {"data-a1b2c3.json", false},
        {"other-a1b2c3.tmp", false},
        {"data.json", false},
    };
    for (const Entry& e : entries) {
        Put(dir / e.name, "left");
        // Old enough to go also where the folder cannot be locked.
        SetAge(dir / e.name, 120s);
    }
    RemoveLeftoverTemps(UTF8FromPath(dir.path()), {"data-", ".tmp"}, 60s);
    for (const Entry& e : entries) EXPECT_EQ(fs::exists(PathFromUTF8(dir / e.name)), !e.removed) << e.name;
}

// --- Local time ---

// Days since 1970 of a civil date, for reading a std::tm back as seconds.
long long civilSeconds(const std::tm& tm) {
    using namespace std::chrono;
    const year_month_day ymd{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                             day{static_cast<unsigned>(tm.tm_mday)}};
    return static_cast<long long>(sys_days{ymd}.time_since_epoch().count()) * 86400 + tm.tm_hour * 3600LL +
           tm.tm_min * 60LL + tm.tm_sec;
}

// Whatever the system's zone, the local wall clock is the instant moved by
// the offset.
TEST(LocalTimeAt, WallClockIsTheInstantPlusTheOffset) {
    const std::time_t instants[] = {0, 1'000'000'000, 1'704'067'200 /* 2024-01-01 */, 1'719'835'200 /* 2024-07-01 12:00 */,
                                    std::time(nullptr)};
    for (const std::time_t t : instants) {
        const LocalTime lt = LocalTimeAt(t);
        EXPECT_EQ(civilSeconds(lt.tm) - static_cast<long long>(t), lt.offsetSeconds) << t;
        EXPECT_LE(std::abs(lt.offsetSeconds), 14 * 3600) << t;
    }
}

}  // namespace
}  // namespace tidewell::platform
