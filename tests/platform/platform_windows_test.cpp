// The Windows services under Wine: configuration folder, the user's locale,
// opening an address through the registered https handler (a stand-in that
// records its command line) without a shell, and the light/dark setting read
// and watched in the registry. Tests that change the registry run only in
// the test runner's scratch profile.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/appearance_log.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/shared_library.h"

namespace tidewell::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool scratchProfile() { return std::getenv("TIDEWELL_SCRATCH_PROFILE") != nullptr; }

std::wstring selfFolder() {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(std::wstring(self, n)).parent_path().wstring();
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Waits up to a few seconds for a file that another process writes.
std::optional<std::string> waitForFile(const fs::path& p, std::chrono::milliseconds limit = 15s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (fs::exists(p)) {
            std::this_thread::sleep_for(200ms);  // the writer closes the file
            return slurp(p);
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

TEST(ConfigDirWindows, IsTheRoamingApplicationDataFolder) {
    const PathResult r = ConfigDir();
    ASSERT_FALSE(r.error) << *r.error;
    const char* appdata = std::getenv("APPDATA");
    ASSERT_NE(appdata, nullptr);
    EXPECT_EQ(r.path, appdata);
    EXPECT_TRUE(fs::is_directory(fs::path(std::u8string(r.path.begin(), r.path.end()))));
}

TEST(CacheDirWindows, IsTheLocalApplicationDataFolder) {
    const PathResult r = CacheDir();
    ASSERT_FALSE(r.error) << *r.error;
    const char* local = std::getenv("LOCALAPPDATA");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(r.path, local);
}

// The test runner starts this program with a known locale (Wine takes the
// user's locale from LC_ALL/LANG) and names the tag it expects.
// The marker beside the program makes it portable; the test program stands
// in for tidewell.exe, its folder for the unpacked zip.
TEST(PortableDataDirWindows, DataBesideTheProgramOnlyWithThePortableFile) {
    const fs::path marker = fs::path(selfFolder()) / L"portable";
    ASSERT_FALSE(fs::exists(marker)) << "a marker left beside the test program";
    EXPECT_EQ(PortableDataDir(), std::nullopt);

    std::ofstream(marker).close();
    const auto dir = PortableDataDir();
    fs::remove(marker);
    ASSERT_TRUE(dir);
    EXPECT_EQ(PathFromUTF8(*dir), fs::path(selfFolder()) / L"data");

    // A folder of that name is not the marker.
    fs::create_directory(marker);
    const auto withFolder = PortableDataDir();
    fs::remove(marker);
    EXPECT_EQ(withFolder, std::nullopt);
}

TEST(SystemLocaleWindows, IsTheUsersLocaleName) {
    const char* expected = std::getenv("TIDEWELL_EXPECT_LOCALE");
    if (!expected) GTEST_SKIP() << "TIDEWELL_EXPECT_LOCALE not set";
    EXPECT_EQ(SystemLocale(), expected);
}

TEST(OSNameWindows, NamesWindowsAndTheVersionFromRtlGetVersion) {
    const std::string name = OSName();
    EXPECT_TRUE(name == "Windows 10" || name == "Windows 11") << name;
    const std::string version = OSVersion();
    // The three numbers, dotted; the major one at least 6 (Vista onwards).
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+)"))) << version;
    EXPECT_GE(std::stoi(version), 6);
}

// ---- Opening addresses ----------------------------------------------------------

// Makes the stand-in recorder the handler of https and http addresses for
// the life of the object, through the classes root that ShellExecute reads,
// and puts the previous handlers back afterwards.
class StandInBrowser {
public:
    StandInBrowser() {
        const std::wstring exe = selfFolder() + L"\\platform_url_recorder.exe";
        const std::wstring command = L"\"" + exe + L"\" \"%1\"";
        for (const wchar_t* scheme : {L"https", L"http"}) {
            const std::wstring key = std::wstring(scheme) + L"\\shell\\open\\command";
            wchar_t old[2048];
            DWORD size = sizeof old;
            if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, old, &size) ==
                ERROR_SUCCESS)
                saved_.emplace_back(key, std::wstring(old));
            else
                saved_.emplace_back(key, std::nullopt);
            setDefault(key, command);
        }
        std::random_device rnd;
        log_ = fs::temp_directory_path() / ("tidewell-url-" + std::to_string(rnd()) + ".txt");
        SetEnvironmentVariableW(L"TIDEWELL_URL_LOG", log_.wstring().c_str());
    }
    ~StandInBrowser() {
        for (const auto& [key, old] : saved_) {
            if (old)
                setDefault(key, *old);
            else
                RegDeleteKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr);
        }
        SetEnvironmentVariableW(L"TIDEWELL_URL_LOG", nullptr);
        std::error_code ec;
        fs::remove(log_, ec);
    }
    const fs::path& log() const { return log_; }

private:
    static void setDefault(const std::wstring& key, const std::wstring& value) {
        RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
    fs::path log_;
};

// The recorder writes one line per argument it received.
TEST(OpenURLWindows, HandsTheWholeAddressToTheHandlerAsOneArgument) {
    if (!scratchProfile()) GTEST_SKIP() << "changes the user's https handler";
    for (const std::string& url : {
             std::string("https://tidewell.example/tidecalc_eng?utm_source=tidecalcapp&utm_medium=app&x=%20|^"),
             std::string("http://tidewell.example/a;b,c(1)!'$(x)`id`"),
             std::string("https://tidewell.example/\xC4\x8D\xC4\x87\xC5\xBE"),  // čćž
         }) {
        SCOPED_TRACE(url);
        StandInBrowser browser;
        EXPECT_EQ(OpenURL(url), std::nullopt);
        const auto got = waitForFile(browser.log());
        ASSERT_TRUE(got) << "the handler was not started";
        EXPECT_EQ(*got, url + "\n");
    }
}

TEST(OpenURLWindows, RefusesOtherAddressesBeforeStartingAnything) {
    if (!scratchProfile()) GTEST_SKIP() << "changes the user's https handler";
    StandInBrowser browser;
    for (const char* bad : {"file:///C:/windows/system32/cmd.exe", "C:\\windows\\system32\\cmd.exe", "cmd.exe",
                            "https://tidewell.example/a b", "javascript:alert(1)", "https://",
                            // a blank would let a quotation mark end the handler's argument
                            "https://tidewell.example/x\" --new-window \"file:///C:/"}) {
        EXPECT_NE(OpenURL(bad), std::nullopt) << bad;
    }
    EXPECT_FALSE(waitForFile(browser.log(), 1500ms)) << "something was started";
}

// ---- Light or dark -----------------------------------------------------------------

constexpr const wchar_t* kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

void setLightTheme(std::optional<DWORD> value) {
    if (value) {
        RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &*value, sizeof(DWORD));
    } else {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
    }
}

// Reading, then watching: the registry value the Settings app writes.
TEST(DesktopAppearanceWindows, ReadsAndWatchesAppsUseLightTheme) {
    if (!scratchProfile()) GTEST_SKIP() << "changes the user's light/dark setting";
    setLightTheme(std::nullopt);
    EXPECT_EQ(DesktopAppearance(), Appearance::Light);  // never set: light
    setLightTheme(0);
    EXPECT_EQ(DesktopAppearance(), Appearance::Dark);
    setLightTheme(1);
    EXPECT_EQ(DesktopAppearance(), Appearance::Light);

    static testing::AppearanceLog log;
    ASSERT_TRUE(log.Watch());
    std::this_thread::sleep_for(300ms);  // the watcher is waiting on the key
    setLightTheme(0);
    ASSERT_TRUE(log.WaitFor(1, 10s)) << "no change was reported";
    std::this_thread::sleep_for(300ms);  // the watcher waits on the key again
    setLightTheme(1);
    ASSERT_TRUE(log.WaitFor(2, 10s)) << "the second change was not reported";
    EXPECT_EQ(log.Seen(), (std::vector<Appearance>{Appearance::Dark, Appearance::Light}));
}


TEST(SharedLibraryWindows, FindsASystemFunctionAndNamesAMissingLibrary) {
    const SharedLibrary missing = OpenSharedLibrary("tidewell-missing.dll");
    EXPECT_EQ(missing.handle, nullptr);
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->rfind("tidewell-missing.dll: ", 0), 0u) << *missing.error;

    const SharedLibrary kernel = OpenSharedLibrary("kernel32.dll");
    ASSERT_FALSE(kernel.error) << *kernel.error;
    using GetPid = DWORD(WINAPI*)();
    GetPid pid = nullptr;
    std::string notFound;
    BindSymbol(kernel, pid, "GetCurrentProcessId", notFound);
    ASSERT_NE(pid, nullptr);
    EXPECT_EQ(pid(), GetCurrentProcessId());
    BindSymbol(kernel, pid, "TidewellNoSuchFunction", notFound);
    EXPECT_EQ(pid, nullptr);
    EXPECT_EQ(notFound, "TidewellNoSuchFunction");
}
}  // namespace
}  // namespace tidewell::platform
