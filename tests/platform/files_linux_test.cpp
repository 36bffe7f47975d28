// The POSIX side of the file access: FIFOs and devices never read or
// replaced, owner-only files, the hard-link way of moving where rename
// cannot refuse a name, the folder lock, and local time in named zones.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/failing_calls.h"
#include "platform/scratch_dir.h"
#include "settings/settings_test_util.h"

namespace tidewell::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testutil::FailingCall;
using testutil::Put;
using testutil::RunWithFailingCalls;
using testutil::ScratchDir;
using testutil::SetAge;
using testutil::Slurp;

// Permission bits with the file type masked off, following links, so a regular file with mode
// 0100600 reads as 0600. A failed stat leaves st zeroed, which reads as 0.
unsigned modeOf(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// --- Reading ---

// Opening a FIFO for reading waits for a writer; a device may answer forever.
TEST(ReadFileLinux, NeverWaitsOnAFIFOOrADevice) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "device");
    Put(dir / "target", "through a link");
    fs::create_symlink(dir / "target", dir / "link");
    for (const char* name : {"fifo", "device"}) {
        // Each read runs on its own thread, so a read that blocks is noticed after 10 s instead of
        // hanging the test.
        auto pending = std::async(std::launch::async, [&] { return ReadFile(dir / name); });
        if (pending.wait_for(10s) != std::future_status::ready) {
            // Opening the FIFO's write end releases a read blocked on opening it, so pending.get
            // can return once the failure has been recorded.
            const int fd = ::open((dir / "fifo").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            ADD_FAILURE() << "the read waited on the " << name;
        }
        const ReadResult r = pending.get();
        EXPECT_EQ(r.status, ReadStatus::Failed) << name;
        EXPECT_TRUE(r.bytes.empty()) << name;
    }
    // A link to a regular file is still read through; what is refused is the kind of file a path
    // ends on.
    const ReadResult linked = ReadFile(dir / "link");
    EXPECT_EQ(linked.status, ReadStatus::Ok);
    EXPECT_EQ(linked.bytes, "through a link");
}

// --- Writing ---

TEST(WriteAtomicLinux, FileIsTheOwnersAndNewFoldersAreOpenToRead) {
    ScratchDir dir;
    // Under umask 022 the new folders come out 0755 while the file is made owner-only, 0600. The
    // mask is restored before any ASSERT can return.
    const mode_t oldMask = ::umask(022);
    const bool written = WriteAtomic(dir / "new/folder/file", "x", {"file-", ".tmp"}, Durability::Flushed);
    ::umask(oldMask);
    ASSERT_TRUE(written);
    EXPECT_EQ(modeOf(dir / "new"), 0755u);
    EXPECT_EQ(modeOf(dir / "new/folder"), 0755u);
    EXPECT_EQ(modeOf(dir / "new/folder/file"), 0600u);
}

TEST(WriteAtomicLinux, NeverPutsAFileInThePlaceOfAFIFOOrALink) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", dir / "device");
    // Both the FIFO and the link to a device are refused. Afterwards both are unchanged and no
    // temporary file is left, so the folder holds exactly two entries.
    for (const char* name : {"fifo", "device"}) {
        EXPECT_FALSE(WriteAtomic(dir / name, "x", {"file-", ".tmp"}, Durability::Flushed)) << name;
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "fifo")));
    EXPECT_EQ(fs::read_symlink(dir / "device"), "/dev/null");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left.size(), 2u);
}

// --- Moving and removing ---

// A rename that refuses an existing name is missing on some file systems
// (NFS, FAT under FUSE) and kernels; a hard link, which fails on an existing
// name too, takes its place. Other failures of the rename are not worked
// around.
TEST(MoveNoReplaceLinux, FallsBackToAHardLinkOnlyWhereTheRenameIsMissing) {
    // Both link system calls are failed, since the hard-link fallback could use either one.
    const FailingCall noLink{SYS_link, EPERM}, noLinkAt{SYS_linkat, EPERM};
    struct Case {
        const char* name;
        std::vector<FailingCall> calls;
        bool moves;
    };
    // Each case lists the calls that fail and whether a move into a free name must still succeed.
    // EINVAL, ENOSYS and EOPNOTSUPP from renameat2 count as a missing rename; EACCES does not.
    const std::vector<Case> cases = {
        {"rename flags unsupported (EINVAL)", {{SYS_renameat2, EINVAL}}, true},
        {"no renameat2 (ENOSYS)", {{SYS_renameat2, ENOSYS}}, true},
        {"operation unsupported (EOPNOTSUPP)", {{SYS_renameat2, EOPNOTSUPP}}, true},
        {"no hard links either", {{SYS_renameat2, EINVAL}, noLink, noLinkAt}, false},
        {"rename denied (EACCES)", {{SYS_renameat2, EACCES}}, false},
    };
    for (const Case& c : cases) {
        // Each case runs with the target both free and taken. With the name taken nothing may move
        // in any case, and the earlier file keeps its contents.
        for (const bool taken : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (taken ? ", name taken" : ""));
            ScratchDir dir;
            Put(dir / "from", "moved");
            if (taken) Put(dir / "to", "earlier");
            // The move runs in a child process, so the seccomp filter applies only there. Exit
            // code 0 means moved, 1 means refused, and 3 means the filter could not be installed.
            const int code = RunWithFailingCalls(c.calls, [&] { return MoveNoReplace(dir / "from", dir / "to") ? 0 : 1; });
            if (code == 3) GTEST_SKIP() << "system calls cannot be filtered here";
            // The fallback must also remove the source, so after a move only "to" exists, holding
            // the moved content.
            if (c.moves && !taken) {
                EXPECT_EQ(code, 0);
                EXPECT_FALSE(fs::exists(dir / "from"));
                EXPECT_EQ(Slurp(dir / "to"), "moved");
            } else {
                EXPECT_EQ(code, 1);
                EXPECT_EQ(Slurp(dir / "from"), "moved");
                EXPECT_EQ(fs::exists(dir / "to"), taken);
                if (taken) {
                    EXPECT_EQ(Slurp(dir / "to"), "earlier");
                }
            }
        }
    }
}

// --- Folder lock ---

TEST(FolderLockLinux, WritersShareTheFolderAndTheCleanerHasItAlone) {
    ScratchDir dir;
    const std::string folder = fs::path(dir.path()).string();
    {
        // Two shared holders coexist in one process, and an exclusive attempt fails while they
        // hold the lock.
        const FolderLock a = FolderLock::Shared(folder), b = FolderLock::Shared(folder);
        EXPECT_TRUE(a.Held());
        EXPECT_TRUE(b.Held());
        EXPECT_FALSE(FolderLock::TryExclusive(folder).Held());
    }
    FolderLock cleaner = FolderLock::TryExclusive(folder);
    ASSERT_TRUE(cleaner.Held());
    EXPECT_FALSE(FolderLock::TryExclusive(folder).Held());
    // A move transfers the hold: the moved-from lock reports not held. Assigning an empty lock
    // then releases the hold, so an exclusive lock can be taken again.
    FolderLock moved = std::move(cleaner);
    EXPECT_FALSE(cleaner.Held());
    EXPECT_TRUE(moved.Held());
    moved = FolderLock();
    EXPECT_TRUE(FolderLock::TryExclusive(folder).Held());
    // A shared lock on a folder that does not exist is not held.
    EXPECT_FALSE(FolderLock::Shared(dir / "missing").Held());
}

// A writer waits for a cleaner to finish, but not for ever.
TEST(FolderLockLinux, SharedWaitsAWhileForTheCleaner) {
    ScratchDir dir;
    const std::string folder = fs::path(dir.path()).string();
    // The exclusive lock is kept in an optional, so the other thread can release it with reset
    // while this thread waits for a shared lock.
    auto cleaner = std::make_optional(FolderLock::TryExclusive(folder));
    ASSERT_TRUE(cleaner->Held());

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FolderLock::Shared(folder).Held());
    const auto gaveUpAfter = std::chrono::steady_clock::now() - start;
    // The shared attempt gives up somewhere between 1.5 s and 10 s: it waits first instead of
    // failing at once, but not for ever.
    EXPECT_GE(gaveUpAfter, 1500ms);
    EXPECT_LT(gaveUpAfter, 10s);

    start = std::chrono::steady_clock::now();
    // The cleaner is released after 200 ms. The waiting shared lock must then be taken well before
    // the 1.5 s it would wait before giving up, which shows that it retries while it waits.
    std::thread done([&] {
        std::this_thread::sleep_for(200ms);
        cleaner.reset();
    });
    EXPECT_TRUE(FolderLock::Shared(folder).Held());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    done.join();
}

// --- Leftovers ---

// With no writer in the folder every leftover goes at once; while one holds
// it, a young file may still be its own and stays.
TEST(RemoveLeftoverTempsLinux, YoungFilesGoOnlyWhileNoWriterHoldsTheFolder) {
    ScratchDir dir;
    const std::string folder = fs::path(dir.path()).string();
    Put(dir / "data-young1.tmp", "left");
    Put(dir / "data-old123.tmp", "left");
    // Backdating this file by 120 s makes it older than the 60 s limit used below, while the other
    // file stays young.
    SetAge(dir / "data-old123.tmp", 120s);
    {
        const FolderLock writing = FolderLock::Shared(folder);
        // While a shared lock is held, only leftovers older than 60 s are removed. Once the lock
        // is released, the next call removes the young one too.
        RemoveLeftoverTemps(folder, {"data-", ".tmp"}, 60s);
        EXPECT_TRUE(fs::exists(dir / "data-young1.tmp"));
        EXPECT_FALSE(fs::exists(dir / "data-old123.tmp"));
    }
    RemoveLeftoverTemps(folder, {"data-", ".tmp"}, 60s);
    EXPECT_FALSE(fs::exists(dir / "data-young1.tmp"));
}

// A link under a temporary file's name is not the writer's file, however old.
TEST(RemoveAbandonedLinux, NeverFollowsALink) {
    ScratchDir dir;
    Put(dir / "target", "kept");
    SetAge(dir / "target", 120s);
    fs::create_symlink(dir / "target", dir / "data-a1b2c3.tmp");
    // Even with an age limit of 0 s, the link is not removed and its target is untouched; the call
    // returns false.
    EXPECT_FALSE(RemoveAbandoned(dir / "data-a1b2c3.tmp", 0s));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "data-a1b2c3.tmp")));
    EXPECT_EQ(Slurp(dir / "target"), "kept");
}

// --- Local time ---

TEST(LocalTimeAtLinux, GivesTheZonesWallClockAndOffset) {
    struct Case {
        const char* zone;
        std::time_t t;
        int offset;
        int mday, hour, minute;
    };
    constexpr std::time_t winter = 1'705'320'000;  // 2024-01-15 12:00 UTC
    constexpr std::time_t summer = 1'719'835'200;  // 2024-07-01 12:00 UTC
    // Each zone is a POSIX TZ string, and the local time follows from its offset. 12:00 UTC in CET
    // winter (+3600 s) is 13:00 and in summer (+7200 s) 14:00. "<-0330>3:30" lies 3:30 west
    // (-12600 s), giving 08:30. The New Zealand zone is on daylight time at the winter instant
    // (+13 h), so it reads 01:00 on the 16th.
    const Case cases[] = {
        {"UTC0", summer, 0, 1, 12, 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", winter, 3600, 15, 13, 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", summer, 7200, 1, 14, 0},
        {"<-0330>3:30", winter, -12600, 15, 8, 30},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", winter, 46800, 16, 1, 0},
    };
    for (const Case& c : cases) {
        // The zone is set inside each loop pass, so every case reads its own zone.
        settings::testutil::ScopedTZ tz(c.zone);
        const LocalTime lt = LocalTimeAt(c.t);
        EXPECT_EQ(lt.offsetSeconds, c.offset) << c.zone;
        EXPECT_EQ(lt.tm.tm_mday, c.mday) << c.zone;
        EXPECT_EQ(lt.tm.tm_hour, c.hour) << c.zone;
        EXPECT_EQ(lt.tm.tm_min, c.minute) << c.zone;
    }
}

}  // namespace
}  // namespace tidewell::platform
