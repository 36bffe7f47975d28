// The file store: what Load gives for missing, partial, newer, damaged and
// unreadable files; that Save never leaves a broken file or a temporary one
// behind; a writer killed mid-save; and the in-memory store.
#include "settings/store.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <regex>
#include <thread>

#include "killed_writer_loop.h"
#include "platform/failing_calls.h"
#include "platform/files.h"
#include "settings/codec.h"
#include "settings/kill_writer.h"
#include "settings/killed_writer.h"
#include "settings/save_loop_versions.h"
#include "settings_test_util.h"

namespace tidewell::settings {
namespace {

namespace fs = std::filesystem;
using domain::codes::SCHEMA_UNSUPPORTED;
using platform::testutil::FailingCall;
using platform::testutil::RunWithFailingCalls;
using domain::codes::STORAGE_UNAVAILABLE;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Every "settings-*.tmp" anywhere under the folder.
std::vector<fs::path> tempFiles(const fs::path& root) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("settings-") && name.ends_with(".tmp")) found.push_back(it->path());
    }
    return found;
}

Settings sample() {
    Settings s = Defaults("en-GB");
    s.Theme = ThemeMode::Night;
    s.Tanks.push_back({"t2", "Shrimp <nano>", 20});
    s.LiquidProducts = {{"Brand", "mg_ml", std::nullopt, 1.5, std::nullopt, 0.2, 3.0, std::nullopt, 0.1}};
    s.Mixes = {{"Macro", true, "500", {{"KNO3", "12,5", ""}}}};
    s.SkippedVersion = "2.0.1";
    return s;
}

// Runs fn in a child process without root's rights (as "nobody" when the
// tests run as root, which ignores permission bits) and gives fn's result.
int runUnprivileged(const std::function<int()>& fn) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
        }
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Exit codes of an unprivileged save.
constexpr int savedOK = 0, savedUnavailable = 1, savedOtherError = 2;

int saveCode(const domain::Err& err) {
    if (!err) return savedOK;
    return err->Code == STORAGE_UNAVAILABLE ? savedUnavailable : savedOtherError;
}

// Sets a file's (or a link's own) last-write time to the given age.
void setAge(const fs::path& p, std::chrono::seconds age) {
    const timespec t{std::time(nullptr) - age.count(), 0};
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
}

// ---- Load --------------------------------------------------------------------

TEST(JSONStoreLoad, MissingFileGivesDefaultsAndWritesNothing) {
    TempDir dir;
    JSONStore store((dir / "cfg/settings.json").string(), "hr_HR");
    const LoadResult r = store.Load();
    EXPECT_EQ(r.settings, Defaults("hr-HR"));
    EXPECT_EQ(r.report, LoadReport{});
    EXPECT_FALSE(r.err);
    EXPECT_TRUE(dir.list().empty());
    EXPECT_FALSE(store.Save(r.settings));  // still writable: the first save creates the file
    EXPECT_TRUE(fs::exists(dir / "cfg/settings.json"));
}

TEST(JSONStoreLoad, PartialFileKeepsDefaultsForMissingKeys) {
    TempDir dir;
    WriteFile(dir / "settings.json", R"({"schema_version": 1, "theme": "night"})");
    const LoadResult r = JSONStore((dir / "settings.json").string(), "en-GB").Load();
    Settings want = Defaults("en-GB");
    want.Theme = ThemeMode::Night;
    EXPECT_EQ(r.settings, want);
    EXPECT_EQ(r.settings.Tanks.at(0).Name, "Test aquarium");
    EXPECT_EQ(r.report, LoadReport{});
    EXPECT_FALSE(r.err);
}

TEST(JSONStoreLoad, ValuesAreSanitised) {
    TempDir dir;
    WriteFile(dir / "settings.json",
              R"({"schema_version": 0, "language": "de-DE", "theme": "Day", "mass_step_g": -1,
                  "co2": {"kh": {"from": 1, "to": 10, "step": 0}},
                  "tanks": [{"id": "a", "net_l": 0}, {"id": "b", "name": "B", "net_l": 45}],
                  "mixes": [{"name": "x", "rows": [{"compound": "Unobtainium"}]}]})");
    const LoadResult r = JSONStore((dir / "settings.json").string(), "hr-HR").Load();
    EXPECT_FALSE(r.err);
    EXPECT_EQ(r.settings.SchemaVersion, 1);
    EXPECT_EQ(r.settings.Language, "en-GB");
    EXPECT_EQ(r.settings.Theme, ThemeMode::System);
    EXPECT_EQ(r.settings.MassStepG, 0.01);
    EXPECT_EQ(r.settings.CO2.KH, (Range{1, 10, 1}));
    ASSERT_EQ(r.settings.Tanks.size(), 1u);
    EXPECT_EQ(r.settings.Tanks[0], (Tank{"b", "B", 45}));
    EXPECT_TRUE(r.settings.Mixes.empty());
}

TEST(JSONStoreLoad, NewerSchemaIsReadOnlyAndNeverWritten) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    const std::string original = testutil::ReadFixture("schema_v2.json");
    WriteFile(file, original);

    JSONStore store(file.string(), "en-GB");
    const LoadResult r = store.Load();
    EXPECT_FALSE(r.err);
    EXPECT_EQ(r.report, (LoadReport{"", true}));
    EXPECT_EQ(r.settings.SchemaVersion, 1);
    EXPECT_EQ(r.settings.Language, "hr-HR");
    EXPECT_EQ(r.settings.Theme, ThemeMode::System);  // "aurora" is not a theme of this version
    EXPECT_EQ(r.settings.Gallon, GallonKind::Imperial);
    EXPECT_EQ(r.settings.SolutionML, 300);
    ASSERT_EQ(r.settings.Tanks.size(), 1u);
    EXPECT_EQ(r.settings.Tanks[0], (Tank{"big", "Big", 240}));

    for (int i = 0; i < 2; ++i) {
        const domain::Err err = store.Save(r.settings);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->Code, SCHEMA_UNSUPPORTED);
        EXPECT_EQ(err->Field, "");
    }
    EXPECT_EQ(ReadFile(file), original);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"settings.json"});
}

TEST(JSONStoreLoad, NewerSchemaWithWrongKindsIsStillReadAsFarAsPossible) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    const std::string original = R"({"schema_version": 3, "theme": {"name": "day"}, "gallon": "Imperial"})";
    WriteFile(file, original);
    JSONStore store(file.string(), "en-GB");
    const LoadResult r = store.Load();
    EXPECT_FALSE(r.err);
    EXPECT_TRUE(r.report.ReadOnly);
    EXPECT_EQ(r.report.BackupPath, "");
    EXPECT_EQ(r.settings.Gallon, GallonKind::Imperial);
    EXPECT_EQ(r.settings.Theme, ThemeMode::System);
    EXPECT_EQ(store.ReadOnlyCode(), SCHEMA_UNSUPPORTED);
    EXPECT_EQ(ReadFile(file), original);
}

// The local time as the backup name writes it.
std::string stamp(std::time_t t) {
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

TEST(JSONStoreLoad, DamagedFileIsMovedAsideAndNextSaveWritesAFreshFile) {
    const std::vector<std::string> damaged = {
        R"({"schema_version": 1, "tanks": "my big tank"})",
        R"({"schema_version": 1, "theme": "night", "tanks": [{"id": "a", "na)",
        "not json at all",
        "",
        R"({"schema_version": "2"})",
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        TempDir dir;
        const fs::path file = dir / "settings.json";
        WriteFile(file, content);

        JSONStore store(file.string(), "en-GB");
        const std::time_t before = std::time(nullptr);
        const LoadResult r = store.Load();
        const std::time_t after = std::time(nullptr);

        EXPECT_FALSE(r.err);
        EXPECT_EQ(r.settings, Defaults("en-GB"));
        EXPECT_FALSE(r.report.ReadOnly);
        const std::string name = fs::path(r.report.BackupPath).filename().string();
        EXPECT_TRUE(name == "settings.json.corrupt-" + stamp(before) ||
                    name == "settings.json.corrupt-" + stamp(after))
            << name;
        EXPECT_EQ(fs::path(r.report.BackupPath).parent_path(), dir.path());
        EXPECT_EQ(ReadFile(r.report.BackupPath), content);
        EXPECT_FALSE(fs::exists(file));

        ASSERT_FALSE(store.Save(r.settings));
        EXPECT_EQ(ReadFile(file), *Encode(Defaults("en-GB")));
        const LoadResult again = JSONStore(file.string(), "en-GB").Load();
        EXPECT_EQ(again.report, LoadReport{});
        EXPECT_EQ(again.settings, Defaults("en-GB"));
    }
}

TEST(JSONStoreLoad, EarlierBackupOfTheSameSecondIsNeverReplaced) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    WriteFile(file, "damaged again");
    // Backups already stand under every name this load could choose.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t <= now + 5; ++t) {
        WriteFile(dir / ("settings.json.corrupt-" + stamp(t)), "earlier backup");
    }

    JSONStore store(file.string(), "en-GB");
    const LoadResult r = store.Load();
    ASSERT_TRUE(r.err);
    EXPECT_EQ(r.err->Code, STORAGE_UNAVAILABLE);
    EXPECT_TRUE(r.report.ReadOnly);
    EXPECT_EQ(ReadFile(file), "damaged again");
    for (std::time_t t = now; t <= now + 5; ++t) {
        EXPECT_EQ(ReadFile(dir / ("settings.json.corrupt-" + stamp(t))), "earlier backup");
    }
    EXPECT_TRUE(store.Save(Defaults("en-GB")).has_value());
    EXPECT_EQ(ReadFile(file), "damaged again");
}

// A folder, a FIFO or a device where the settings file should be: loading
// never waits on it, the store turns read-only, and no save, not even one of a
// store that never loaded, puts a file in its place.
TEST(JSONStoreLoad, SomethingOtherThanAFileAtThePathIsUnavailableAndNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> stillThere;
    };
    const std::vector<Case> cases = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); },
         [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)) && fs::read_symlink(p) == "/dev/null"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "settings.json";
        c.make(file);
        JSONStore store(file.string(), "en-GB");
        auto pending = std::async(std::launch::async, [&store] { return store.Load(); });
        if (pending.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // A reader stuck on the FIFO gets its end of file, so the test ends.
            const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            ADD_FAILURE() << "Load waited on the " << c.name;
        }
        const LoadResult r = pending.get();
        ASSERT_TRUE(r.err);
        EXPECT_EQ(r.err->Code, STORAGE_UNAVAILABLE);
        EXPECT_EQ(r.err->Field, "not_regular");
        EXPECT_EQ(r.err->Path, file.string());
        EXPECT_EQ(r.report, (LoadReport{"", true}));
        EXPECT_EQ(r.settings, Defaults("en-GB"));
        const domain::Err err = store.Save(r.settings);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->Code, STORAGE_UNAVAILABLE);

        const domain::Err unloaded = JSONStore(file.string(), "en-GB").Save(sample());
        ASSERT_TRUE(unloaded);
        EXPECT_EQ(unloaded->Code, STORAGE_UNAVAILABLE);
        EXPECT_TRUE(c.stillThere(file));
        EXPECT_EQ(dir.list(), std::vector<std::string>{"settings.json"});
    }
}

// A damaged file is moved aside by a rename that refuses an existing name,
// or where the file system lacks that, by a hard link; each way alone is
// enough, and neither ever replaces an earlier backup.
TEST(JSONStoreLoad, DamagedFileIsMovedAsideWhereEitherWayOfMovingExists) {
    struct Case {
        const char* name;
        std::vector<FailingCall> calls;
        bool moved;
    };
    const FailingCall noLink{SYS_link, EPERM}, noLinkAt{SYS_linkat, EPERM};
    const std::vector<Case> cases = {
        {"no hard links (FAT, exFAT)", {noLink, noLinkAt}, true},
        {"no rename flags (NFS)", {{SYS_renameat2, EINVAL}}, true},
        {"no renameat2 in the kernel", {{SYS_renameat2, ENOSYS}}, true},
        {"neither", {{SYS_renameat2, EINVAL}, noLink, noLinkAt}, false},
    };
    for (const Case& c : cases) {
        for (const bool earlierBackups : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (earlierBackups ? ", earlier backups" : ""));
            TempDir dir;
            const fs::path file = dir / "settings.json";
            WriteFile(file, "{damaged");
            const std::time_t now = std::time(nullptr);
            if (earlierBackups) {
                for (std::time_t t = now; t <= now + 5; ++t)
                    WriteFile(dir / ("settings.json.corrupt-" + stamp(t)), "earlier backup");
            }
            const int code = RunWithFailingCalls(c.calls, [&] {
                JSONStore store(file.string(), "en-GB");
                const LoadResult r = store.Load();
                if (!r.err && !r.report.BackupPath.empty() && !r.report.ReadOnly) return 0;
                if (r.err && r.err->Code == STORAGE_UNAVAILABLE && r.report == LoadReport{"", true}) return 1;
                return 2;
            });
            if (code == 3) GTEST_SKIP() << "system calls cannot be filtered here";
            if (c.moved && !earlierBackups) {
                ASSERT_EQ(code, 0);
                EXPECT_FALSE(fs::exists(file));
                const std::vector<std::string> names = dir.list();
                ASSERT_EQ(names.size(), 1u);
                EXPECT_TRUE(names[0].starts_with("settings.json.corrupt-")) << names[0];
                EXPECT_EQ(ReadFile(dir / names[0]), "{damaged");
            } else {
                ASSERT_EQ(code, 1);
                EXPECT_EQ(ReadFile(file), "{damaged");
                for (std::time_t t = now; earlierBackups && t <= now + 5; ++t)
                    EXPECT_EQ(ReadFile(dir / ("settings.json.corrupt-" + stamp(t))), "earlier backup");
                EXPECT_EQ(dir.list().size(), earlierBackups ? 7u : 1u);
            }
        }
    }
}

TEST(JSONStoreLoad, UnreadableOrUnmovableFileIsUnavailableAndKept) {
    // A file that cannot be read, and a damaged file in a folder where it
    // cannot be renamed. Both need a user whom permission bits bind.
    struct Case {
        const char* name;
        std::string content;
        fs::perms fileMode;
    };
    for (const Case& c : {Case{"unreadable", R"({"theme": "night"})", fs::perms::none},
                          Case{"damaged, folder read-only", "{broken", fs::perms::owner_read | fs::perms::others_read}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        const fs::path folder = dir / "ro";
        fs::create_directory(folder);
        const fs::path file = folder / "settings.json";
        WriteFile(file, c.content);
        fs::permissions(file, c.fileMode);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                    fs::perms::others_exec);

        const int code = runUnprivileged([&] {
            JSONStore store(file.string(), "en-GB");
            const LoadResult r = store.Load();
            const bool ok = r.err && r.err->Code == STORAGE_UNAVAILABLE && r.report == LoadReport{"", true} &&
                            r.settings == Defaults("en-GB") && store.ReadOnlyCode() == STORAGE_UNAVAILABLE;
            return ok ? 0 : 1;
        });
        EXPECT_EQ(code, 0);
        fs::permissions(file, fs::perms::owner_read);
        EXPECT_EQ(ReadFile(file), c.content);
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(dir.list(folder), std::vector<std::string>{"settings.json"});
    }
}

// What killed saves left behind goes at the next start, however young, while
// no save is under way; nothing else in the folder does.
TEST(JSONStoreLoad, WithNoSaveUnderWayRemovesEveryLeftoverAtOnce) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    WriteFile(file, R"({"schema_version": 1, "theme": "night"})");
    for (const char* name : {"settings-a1B2c3.tmp", "settings-k3j4h5g6f7.tmp", "settings-my-copy.tmp"})
        WriteFile(dir / name, "partial");
    const LoadResult r = JSONStore(file.string(), "en-GB").Load();
    EXPECT_EQ(r.settings.Theme, ThemeMode::Night);
    EXPECT_EQ(dir.list(dir.path()), (std::vector<std::string>{"settings-my-copy.tmp", "settings.json"}));
}

// While a save of another running copy is under way, what killed saves left
// goes only once it is older than kAbandonedTempAge and held by nobody, and the
// file of the save still being written stays.
TEST(JSONStoreLoad, DuringASaveRemovesOnlyOldAbandonedTemporaryFiles) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    WriteFile(file, R"({"schema_version": 1, "theme": "night"})");
    const auto old = kAbandonedTempAge + std::chrono::seconds(5);
    struct Entry {
        std::string name;
        std::chrono::seconds age;
        bool removed;
    };
    const std::vector<Entry> entries = {
        {"settings-a1B2c3.tmp", old, true},                       // left by a killed save
        {"settings-k3j4h5g6f7.tmp", old, true},                   // the name as saves on Windows make it
        {"settings-x1y2z3.tmp", std::chrono::seconds(5), false},  // young: a save may still be at it
        {"settings-my-copy.tmp", old, false},                     // not a name a save makes
        {"other-a1b2c3.tmp", old, false},
        {"settings-a1b2c3.json", old, false},
    };
    for (const Entry& e : entries) {
        WriteFile(dir / e.name, "partial");
        setAge(dir / e.name, e.age);
    }
    // Not files: a folder and a link under names a save makes.
    fs::create_directory(dir / "settings-d4e5f6.tmp");
    setAge(dir / "settings-d4e5f6.tmp", old);
    WriteFile(dir / "target", "kept");
    setAge(dir / "target", old);
    fs::create_symlink(dir / "target", dir / "settings-g7h8i9.tmp");
    setAge(dir / "settings-g7h8i9.tmp", old);
    // A save of another running copy, still writing: it holds the folder and
    // its file is open.
    auto saving = std::make_optional(platform::FolderLock::Shared(dir.path().string()));
    ASSERT_TRUE(saving->Held());
    auto live = platform::CreateTemp(dir.path().string(), "settings-", ".tmp");
    ASSERT_TRUE(live);
    setAge(live->path, old);

    const LoadResult r = JSONStore(file.string(), "en-GB").Load();
    EXPECT_EQ(r.settings.Theme, ThemeMode::Night);
    EXPECT_EQ(r.report, LoadReport{});
    for (const Entry& e : entries) EXPECT_EQ(fs::exists(dir / e.name), !e.removed) << e.name;
    EXPECT_TRUE(fs::is_directory(dir / "settings-d4e5f6.tmp"));
    EXPECT_TRUE(fs::is_symlink(dir / "settings-g7h8i9.tmp"));
    EXPECT_EQ(ReadFile(dir / "target"), "kept");
    EXPECT_TRUE(fs::exists(live->path));

    // Once that writer is gone, its file is abandoned too, and so is the
    // young one.
    ASSERT_TRUE(platform::WriteAndClose(*live, "partial", platform::Durability::Flushed));
    saving.reset();
    JSONStore(file.string(), "en-GB").Load();
    EXPECT_FALSE(fs::exists(live->path));
    EXPECT_FALSE(fs::exists(dir / "settings-x1y2z3.tmp"));
    EXPECT_EQ(ReadFile(file), R"({"schema_version": 1, "theme": "night"})");
}

// ---- Save --------------------------------------------------------------------

TEST(JSONStoreSave, WritesTheEncodedRecordWithVersion1) {
    TempDir dir;
    const mode_t oldMask = ::umask(022);
    const fs::path file = dir / "a/b/Tidewell/settings.json";
    JSONStore store(file.string(), "en-GB");
    Settings s = sample();
    s.SchemaVersion = 7;
    ASSERT_FALSE(store.Save(s));
    ::umask(oldMask);

    s.SchemaVersion = 1;
    EXPECT_EQ(ReadFile(file), *Encode(s));
    EXPECT_EQ(modeOf(dir / "a"), 0755u);
    EXPECT_EQ(modeOf(dir / "a/b/Tidewell"), 0755u);
    EXPECT_EQ(modeOf(file), 0600u);  // the temporary file's mode, owner only
    EXPECT_EQ(dir.list(file.parent_path()), std::vector<std::string>{"settings.json"});

    const LoadResult r = JSONStore(file.string(), "hr-HR").Load();
    EXPECT_EQ(r.settings, s);
    EXPECT_EQ(r.report, LoadReport{});
}

TEST(JSONStoreSave, ReplacesThePreviousFileWhole) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    WriteFile(file, std::string(5000, ' ') + "{}");  // longer than what replaces it
    JSONStore store(file.string(), "en-GB");
    ASSERT_FALSE(store.Load().err);
    ASSERT_FALSE(store.Save(Defaults("en-GB")));
    EXPECT_EQ(ReadFile(file), testutil::ReadFixture("defaults_en.json"));
}

TEST(JSONStoreSave, NumberThatIsNotFiniteIsUnavailableAndKeepsTheFile) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    JSONStore store(file.string(), "en-GB");
    ASSERT_FALSE(store.Save(sample()));
    const std::string before = ReadFile(file);
    Settings bad = sample();
    bad.LiquidProducts[0].Fe = std::numeric_limits<double>::infinity();
    const domain::Err err = store.Save(bad);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->Code, STORAGE_UNAVAILABLE);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

TEST(JSONStoreSave, UnwritableLocationsAreUnavailableAndLeaveNoTemporaryFile) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> prepare;  // gives the settings path
        const char* why;  // the cause the message names
    };
    const std::vector<Case> cases = {
        {"folder cannot be created (a file on the way)",
         [](const fs::path& root) {
             WriteFile(root / "blocker", "x");
             return root / "blocker/Tidewell/settings.json";
         },
         "other"},
        {"file in place of the folder",
         [](const fs::path& root) {
             WriteFile(root / "Tidewell", "x");
             return root / "Tidewell/settings.json";
         },
         "other"},
        {"folder in place of the file",
         [](const fs::path& root) {
             fs::create_directories(root / "Tidewell/settings.json/inner");
             return root / "Tidewell/settings.json";
         },
         "not_regular"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = c.prepare(dir.path());
        JSONStore store(file.string(), "en-GB");
        const domain::Err err = store.Save(sample());
        ASSERT_TRUE(err);
        EXPECT_EQ(err->Code, STORAGE_UNAVAILABLE);
        EXPECT_EQ(err->Field, c.why);
        EXPECT_EQ(err->Path, file.string());
        EXPECT_TRUE(tempFiles(dir.path()).empty());
        EXPECT_EQ(store.ReadOnlyCode(), "");  // a failed save does not lock the store
    }
}

TEST(JSONStoreSave, FailedSaveDoesNotLockTheStore) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    fs::create_directory(file);
    JSONStore store(file.string(), "en-GB");
    ASSERT_TRUE(store.Save(sample()));
    fs::remove(file);
    EXPECT_FALSE(store.Save(sample()));
    EXPECT_EQ(ReadFile(file), *Encode(sample()));
}

TEST(JSONStoreSave, ReadOnlyFolderIsUnavailableAndKeepsTheOldFile) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const fs::path ro = dir / "ro";
    const fs::path rw = dir / "rw";
    fs::create_directory(ro);
    fs::create_directory(rw);
    WriteFile(ro / "settings.json", "{}");
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                            fs::perms::others_exec);
    fs::permissions(rw, fs::perms::all);  // the unprivileged user may write here

    const auto saveTo = [](const fs::path& file) {
        return runUnprivileged([file] { return saveCode(JSONStore(file.string(), "en-GB").Save(sample())); });
    };
    EXPECT_EQ(saveTo(rw / "settings.json"), savedOK);  // the child can save at all
    EXPECT_EQ(saveTo(ro / "settings.json"), savedUnavailable);
    EXPECT_EQ(saveTo(ro / "sub/settings.json"), savedUnavailable);

    EXPECT_EQ(ReadFile(ro / "settings.json"), "{}");
    EXPECT_EQ(ReadFile(rw / "settings.json"), *Encode(sample()));
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

// A writer killed at random moments during repeated saves never leaves a
// file that is anything but one complete version, and never goes back to an
// older one.
TEST(JSONStoreSave, WriterKilledMidSaveLeavesOneCompleteVersion) {
    TempDir dir;
    const fs::path file = dir / "cfg/settings.json";
    constexpr int kills = 300;
    testutil::KilledWriterLog log;
    tidewell::testutil::KillWriterRepeatedly(
        kills, std::chrono::microseconds(40000),
        [&](std::chrono::microseconds delay) { return testutil::KillWriterAfter(file, log.last + 1, delay); },
        [&](int i) { ASSERT_TRUE(log.After(i, fs::exists(file) ? std::optional(ReadFile(file)) : std::nullopt)); });
    if (HasFatalFailure()) return;
    // Most kills found a file, and the writer got further across the kills.
    EXPECT_GT(log.seen, kills / 2);
    EXPECT_GT(log.last, 1);

    // What a kill leaves besides the file is only the writer's own temporary
    // files, owner-only.
    const std::regex tmpName(R"(settings-[A-Za-z0-9]{6}\.tmp)");
    for (const std::string& name : dir.list(file.parent_path())) {
        if (name == "settings.json") continue;
        EXPECT_TRUE(std::regex_match(name, tmpName)) << name;
        EXPECT_EQ(modeOf(file.parent_path() / name), 0600u) << name;
    }

    // The next start, right away, removes every one of them and leaves the
    // settings as they were.
    const std::string bytes = ReadFile(file);
    const LoadResult r = JSONStore(file.string(), "en-GB").Load();
    EXPECT_EQ(testutil::LoopVersionOf(r.settings), log.last);
    EXPECT_EQ(dir.list(file.parent_path()), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(ReadFile(file), bytes);
}

// ---- MemStore ----------------------------------------------------------------

TEST(MemStore, WithoutSettingsLoadsCroatianDefaults) {
    MemStore store;
    const LoadResult r = store.Load();
    EXPECT_EQ(r.settings, Defaults("hr-HR"));
    EXPECT_EQ(r.settings.Tanks.at(0).Name, "Testni akvarij");
    EXPECT_EQ(r.report, LoadReport{});
    EXPECT_FALSE(r.err);
}

TEST(MemStore, KeepsWhatWasSaved) {
    MemStore store(Defaults("en-GB"));
    EXPECT_EQ(store.Load().settings, Defaults("en-GB"));
    Settings s = sample();
    EXPECT_FALSE(store.Save(s));
    s.Theme = ThemeMode::Day;  // the store keeps its own copy
    EXPECT_EQ(store.Load().settings, sample());
}

TEST(NewJSONStore, IsWritable) {
    TempDir dir;
    const auto store = NewJSONStore((dir / "settings.json").string(), "en-GB");
    EXPECT_EQ(store->ReadOnlyCode(), "");
    EXPECT_FALSE(store->Save(sample()));
    EXPECT_EQ(store->Load().settings, sample());
}

}  // namespace
}  // namespace tidewell::settings
