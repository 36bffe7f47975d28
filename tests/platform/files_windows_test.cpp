// The Windows side of the file access under Wine: folders are never locked,
// so the age and the writer's open handle alone keep a temporary file that is
// still being written.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/scratch_dir.h"

namespace tidewell::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testutil::Put;
using testutil::ScratchDir;
using testutil::SetAge;

TEST(FolderLockWindows, IsNeverHeld) {
    ScratchDir dir;
    const std::string folder = UTF8FromPath(dir.path());
    EXPECT_FALSE(FolderLock::Shared(folder).Held());
    EXPECT_FALSE(FolderLock::TryExclusive(folder).Held());
}

// Without a lock even a cleaner alone in the folder keeps young files: one
// may belong to a writer that has closed its file and not yet renamed it.
TEST(RemoveLeftoverTempsWindows, KeepsYoungFilesAndFilesStillOpen) {
    ScratchDir dir;
    const std::string folder = UTF8FromPath(dir.path());
    Put(dir / "data-young1.tmp", "left");
    Put(dir / "data-old123.tmp", "left");
    SetAge(dir / "data-old123.tmp", 120s);
    auto live = CreateTemp(folder, "data-", ".tmp");
    ASSERT_TRUE(live);
    RemoveLeftoverTemps(folder, {"data-", ".tmp"}, 60s);
    EXPECT_TRUE(fs::exists(PathFromUTF8(dir / "data-young1.tmp")));
    EXPECT_FALSE(fs::exists(PathFromUTF8(dir / "data-old123.tmp")));
    EXPECT_TRUE(fs::exists(PathFromUTF8(live->path)));
    // However young a file may be, one that a writer holds open stays.
    RemoveLeftoverTemps(folder, {"data-", ".tmp"}, 0s);
    EXPECT_FALSE(fs::exists(PathFromUTF8(dir / "data-young1.tmp")));
    EXPECT_TRUE(fs::exists(PathFromUTF8(live->path)));
    ASSERT_TRUE(WriteAndClose(*live, "partial", Durability::Flushed));
    RemoveLeftoverTemps(folder, {"data-", ".tmp"}, 0s);
    EXPECT_FALSE(fs::exists(PathFromUTF8(live->path)));
}

}  // namespace
}  // namespace tidewell::platform
