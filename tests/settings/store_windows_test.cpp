// The file store on Windows (run under Wine): a first run whose Tidewell
// folder does not exist yet, save and reload, a damaged file moved aside, a
// newer file left alone, unusable locations, a writer killed mid-save, and
// where the settings file lives.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "killed_writer_loop.h"
#include "platform/platform.h"
#include "settings/codec.h"
#include "settings/killed_writer.h"
#include "settings/store.h"

namespace tidewell::settings {

// Reports print as their two fields when a comparison fails.
void PrintTo(const LoadReport& r, std::ostream* os) {
    *os << "{BackupPath \"" << r.BackupPath << "\", ReadOnly " << (r.ReadOnly ? "true" : "false") << "}";
}

namespace {

namespace fs = std::filesystem;
using domain::codes::SCHEMA_UNSUPPORTED;
using domain::codes::STORAGE_UNAVAILABLE;

fs::path u8path(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }
std::string text(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder under %TEMP%, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rnd;
        path_ = fs::temp_directory_path() / ("tidewell-store-" + std::to_string(rnd()));
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    fs::path operator/(const std::string& name) const { return path_ / u8path(name); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) found.push_back(text(e.path().filename()));
    std::sort(found.begin(), found.end());
    return found;
}

Settings sample() {
    Settings s = Defaults("en-GB");
    s.Theme = ThemeMode::Night;
    s.Tanks.push_back({"t2", "Akvarij čćžšđ <nano>", 20});
    s.SkippedVersion = "2.0.1";
    return s;
}

// ---- First run ---------------------------------------------------------------

// The roaming folder exists, the program's folder inside it does not: the
// store starts from defaults, stays writable, and the first save makes the
// folder. Folder names with letters outside ASCII go through the wide API.
TEST(JSONStoreWindows, FirstRunWithoutTheFolderSavesAndReloads) {
    for (const std::string& roaming : {"Roaming", "Korisnik Čučić\\AppData\\Roaming"}) {
        SCOPED_TRACE(roaming);
        ScratchDir dir;
        fs::create_directories(dir / roaming);
        const fs::path file = dir / roaming / u8path("Tidewell") / u8path("settings.json");

        JSONStore store(text(file), "hr-HR");
        const LoadResult first = store.Load();
        EXPECT_FALSE(first.err) << "first run: " << first.err->Code;
        EXPECT_EQ(first.report, LoadReport{});
        EXPECT_EQ(first.settings, Defaults("hr-HR"));
        EXPECT_EQ(store.ReadOnlyCode(), "");
        EXPECT_FALSE(fs::exists(file.parent_path())) << "loading wrote something";

        const domain::Err saved = store.Save(sample());
        ASSERT_FALSE(saved) << "the first save failed: " << saved->Code;
        EXPECT_EQ(readFile(file), *Encode(sample()));
        EXPECT_EQ(names(file.parent_path()), std::vector<std::string>{"settings.json"});

        const LoadResult again = JSONStore(text(file), "hr-HR").Load();
        EXPECT_FALSE(again.err);
        EXPECT_EQ(again.report, LoadReport{});
        EXPECT_EQ(again.settings, sample());
    }
}

TEST(JSONStoreWindows, SaveMakesEveryMissingFolderOfThePath) {
    ScratchDir dir;
    const fs::path file = dir / "a\\b\\Tidewell\\settings.json";
    JSONStore store(text(file), "en-GB");
    ASSERT_FALSE(store.Load().err);
    ASSERT_FALSE(store.Save(sample()));
    EXPECT_EQ(JSONStore(text(file), "en-GB").Load().settings, sample());
}

// ---- Files this version cannot use -------------------------------------------

// The local time as the backup name writes it.
std::string stamp(std::time_t t) {
    std::tm tm{};
    localtime_s(&tm, &t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

TEST(JSONStoreWindows, DamagedFileIsMovedAsideAndTheNextSaveWritesAFreshOne) {
    ScratchDir dir;
    const fs::path file = dir / "settings.json";
    writeFile(file, R"({"schema_version": 1, "tanks": "my big tank"})");

    JSONStore store(text(file), "en-GB");
    const std::time_t before = std::time(nullptr);
    const LoadResult r = store.Load();
    const std::time_t after = std::time(nullptr);
    EXPECT_FALSE(r.err);
    EXPECT_FALSE(r.report.ReadOnly);
    EXPECT_EQ(r.settings, Defaults("en-GB"));
    const std::string name = text(u8path(r.report.BackupPath).filename());
    EXPECT_TRUE(name == "settings.json.corrupt-" + stamp(before) || name == "settings.json.corrupt-" + stamp(after))
        << name;
    EXPECT_EQ(readFile(u8path(r.report.BackupPath)), R"({"schema_version": 1, "tanks": "my big tank"})");
    EXPECT_FALSE(fs::exists(file));

    ASSERT_FALSE(store.Save(r.settings));
    EXPECT_EQ(readFile(file), *Encode(Defaults("en-GB")));
}

TEST(JSONStoreWindows, EarlierBackupIsNeverReplaced) {
    ScratchDir dir;
    const fs::path file = dir / "settings.json";
    writeFile(file, "damaged again");
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t <= now + 5; ++t) writeFile(dir / ("settings.json.corrupt-" + stamp(t)), "earlier");

    JSONStore store(text(file), "en-GB");
    const LoadResult r = store.Load();
    ASSERT_TRUE(r.err);
    EXPECT_EQ(r.err->Code, STORAGE_UNAVAILABLE);
    EXPECT_TRUE(r.report.ReadOnly);
    EXPECT_EQ(readFile(file), "damaged again");
    for (std::time_t t = now; t <= now + 5; ++t) EXPECT_EQ(readFile(dir / ("settings.json.corrupt-" + stamp(t))), "earlier");
}

TEST(JSONStoreWindows, NewerFileIsReadButNeverWritten) {
    ScratchDir dir;
    const fs::path file = dir / "settings.json";
    const std::string original = readFile(fs::path(TIDEWELL_FIXTURES) / "settings" / "schema_v2.json");
    ASSERT_FALSE(original.empty());
    writeFile(file, original);

    JSONStore store(text(file), "en-GB");
    const LoadResult r = store.Load();
    EXPECT_FALSE(r.err);
    EXPECT_EQ(r.report, (LoadReport{"", true}));
    EXPECT_EQ(r.settings.Language, "hr-HR");
    EXPECT_EQ(r.settings.Gallon, GallonKind::Imperial);
    const domain::Err err = store.Save(r.settings);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->Code, SCHEMA_UNSUPPORTED);
    EXPECT_EQ(readFile(file), original);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"settings.json"});
}

// A folder where the file should be, or a file where a folder should be:
// nothing can be read or saved, and nothing is lost or left behind.
TEST(JSONStoreWindows, UnusableLocationsAreUnavailable) {
    struct Case {
        const char* name;
        const char* blocker;  // made as a folder (ending in \) or a file
        const char* path;     // the settings path
    };
    for (const Case& c : {Case{"folder in place of the file", "Tidewell\\settings.json\\", "Tidewell\\settings.json"},
                          Case{"file in place of the folder", "Tidewell", "Tidewell\\settings.json"}}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string blocker = c.blocker;
        if (blocker.ends_with("\\"))
            fs::create_directories(dir / blocker);
        else
            writeFile(dir / blocker, "x");
        const fs::path file = dir / c.path;

        JSONStore store(text(file), "en-GB");
        const LoadResult r = store.Load();
        ASSERT_TRUE(r.err);
        EXPECT_EQ(r.err->Code, STORAGE_UNAVAILABLE);
        EXPECT_EQ(r.report, (LoadReport{"", true}));
        const domain::Err saved = JSONStore(text(file), "en-GB").Save(sample());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Code, STORAGE_UNAVAILABLE);
        if (!blocker.ends_with("\\")) EXPECT_EQ(readFile(dir / blocker), "x");
        EXPECT_EQ(names(dir.path()), std::vector<std::string>{"Tidewell"});
    }
}

// ---- A writer killed mid-save ----------------------------------------------------

// The crash-test writer lies beside this test program.
std::wstring saveLoopPath() {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return (fs::path(std::wstring(self, n)).parent_path() / L"settings_save_loop.exe").wstring();
}

// Killed at random moments (TerminateProcess, as the task manager does), the
// writer never leaves anything but one complete version, never an older one.
TEST(JSONStoreWindows, WriterKilledMidSaveLeavesOneCompleteVersion) {
    const std::wstring writer = saveLoopPath();
    ASSERT_TRUE(fs::exists(writer));
    ScratchDir dir;
    const fs::path file = dir / "cfg\\settings.json";
    // Starting a process costs far more under Wine than on Linux, so the
    // kills are fewer and spread over a longer time.
    constexpr int kills = 40;
    testutil::KilledWriterLog log;
    const auto killAfter = [&](std::chrono::microseconds delay) -> std::optional<std::string> {
        std::wstring cmd = L"\"" + writer + L"\" \"" + file.wstring() + L"\" " + std::to_wstring(log.last + 1);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(writer.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return "cannot start the writer";
        std::this_thread::sleep_for(delay);
        const bool killed = TerminateProcess(pi.hProcess, 9) != 0;
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        if (!killed) return "the writer could not be killed";
        if (code != 9u) return "the writer stopped by itself, code " + std::to_string(code);
        return std::nullopt;
    };
    tidewell::testutil::KillWriterRepeatedly(kills, std::chrono::milliseconds(250), killAfter, [&](int i) {
        ASSERT_TRUE(log.After(i, fs::exists(file) ? std::optional(readFile(file)) : std::nullopt));
    });
    if (HasFatalFailure()) return;
    EXPECT_GT(log.seen, kills / 2);
    EXPECT_GT(log.last, 1);

    // Besides the file, a kill leaves at most the writer's own temporary files.
    const std::regex tmpName(R"(settings-[0-9A-Za-z]+\.tmp)");
    for (const std::string& name : names(file.parent_path())) {
        if (name == "settings.json") continue;
        EXPECT_TRUE(std::regex_match(name, tmpName)) << name;
    }
}

// ---- Where the file lives -------------------------------------------------------

TEST(DefaultPathWindows, IsTidewellSettingsInTheRoamingAppDataFolder) {
    const platform::PathResult config = platform::ConfigDir();
    ASSERT_FALSE(config.error) << *config.error;
    const char* appdata = std::getenv("APPDATA");
    ASSERT_NE(appdata, nullptr);
    EXPECT_EQ(u8path(config.path), fs::path(appdata));
    EXPECT_TRUE(fs::is_directory(u8path(config.path)));

    const platform::PathResult path = DefaultPath();
    ASSERT_FALSE(path.error);
    EXPECT_EQ(u8path(path.path), u8path(config.path) / L"Tidewell" / L"settings.json");
}

// The first start of the program on a fresh profile: %APPDATA%\Tidewell does
// not exist, the store made as the program makes it starts from defaults and
// its first save creates the folder and the file. Only in the test runner's
// scratch profile, where the folder may be removed.
TEST(DefaultPathWindows, FirstStartOnAFreshProfileSaves) {
    if (!std::getenv("TIDEWELL_SCRATCH_PROFILE")) GTEST_SKIP() << "would remove the user's settings";
    const platform::PathResult path = DefaultPath();
    ASSERT_FALSE(path.error);
    const fs::path file = u8path(path.path);
    fs::remove_all(file.parent_path());

    const auto store = NewJSONStore(path.path, "en-GB");
    const LoadResult r = store->Load();
    EXPECT_FALSE(r.err) << r.err->Code;
    EXPECT_EQ(r.report, LoadReport{});
    Settings changed = r.settings;
    changed.Theme = ThemeMode::Night;
    const domain::Err saved = store->Save(changed);
    ASSERT_FALSE(saved) << "the first save failed: " << saved->Code;
    EXPECT_EQ(JSONStore(path.path, "en-GB").Load().settings, changed);
    fs::remove_all(file.parent_path());
}

}  // namespace
}  // namespace tidewell::settings
