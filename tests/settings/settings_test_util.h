// Helpers shared by the settings tests: fixtures, scratch folders, time zones.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tidewell::settings::testutil {

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFixture(const std::string& name) {
    const auto p = std::filesystem::path(TIDEWELL_FIXTURES) / "settings" / name;
    EXPECT_TRUE(std::filesystem::exists(p)) << p;
    return ReadFile(p);
}

// A path as the UTF-8 text that the stores and SQLite take.
inline std::string U8(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// The path of a UTF-8 text, such as the paths the stores report.
inline std::filesystem::path FromU8(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

// A fresh folder under the system's temporary folder, removed afterwards.
// On Windows its name holds letters outside ASCII, so that every path a
// test hands over goes through the UTF-8 conversions of the wide API.
class TempDir {
public:
    TempDir() {
#ifdef _WIN32
        std::random_device rnd;
        do {
            const std::string name = "tidewell-dnevnik-čž-" + std::to_string(rnd());
            path_ = std::filesystem::temp_directory_path() / std::u8string(name.begin(), name.end());
        } while (!std::filesystem::create_directory(path_));
#else
        std::string tmpl = (std::filesystem::temp_directory_path() / "tidewell-settings-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path_ = ::mkdtemp(buf.data());
#endif
    }
    ~TempDir() {
        std::error_code ec;
        // Undo any read-only mode a test left so the tree can be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names of the entries of a folder (the root by default), sorted.
    std::vector<std::string> list(const std::filesystem::path& dir = {}) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir.empty() ? path_ : dir, ec)) {
            names.push_back(U8(e.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

// Runs check as a user whom file permissions bind: the superuser (as in CI)
// is stepped down to "nobody" in a child process; anyone else runs it as
// they are, in a child process too. The test fails when check fails. On
// Windows the read-only attribute binds every user, administrators too, but
// not the superuser who runs Wine, to whom it is a permission bit: there the
// check is skipped.
inline void AsOrdinaryUser(const std::function<void()>& check) {
#ifdef _WIN32
    const std::filesystem::path probe =
        std::filesystem::temp_directory_path() / ("tidewell-read-only-" + std::to_string(std::random_device{}()));
    WriteFile(probe, "");
    std::filesystem::permissions(probe, std::filesystem::perms::owner_read);
    const bool binds = !std::ofstream(probe, std::ios::binary | std::ios::app);
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
    std::filesystem::remove(probe);
    if (!binds) GTEST_SKIP() << "this user writes read-only files";
    check();
#else
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
            check();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

#ifdef _WIN32
// Windows takes the time zone from the system, which Wine sets from the TZ
// its programs start with: the test program runs in the zone a test names
// (its Wine test starts it so), and a test that names another zone fails
// saying which one it needs. The C runtime is told to follow the system, as
// it does where no TZ is set.
class ScopedTZ {
public:
    explicit ScopedTZ(const char* tz) {
        static const std::string started = std::getenv("TZ") ? std::getenv("TZ") : "";
        if (started != tz) ADD_FAILURE() << "this test needs its program started with TZ=" << tz;
        ::_putenv("TZ=");
        ::_tzset();
    }
    ScopedTZ(const ScopedTZ&) = delete;
    ScopedTZ& operator=(const ScopedTZ&) = delete;
};
#else
// Sets the time zone for one test and restores the previous one.
class ScopedTZ {
public:
    explicit ScopedTZ(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTZ() {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTZ(const ScopedTZ&) = delete;
    ScopedTZ& operator=(const ScopedTZ&) = delete;

private:
    std::optional<std::string> old_;
};
#endif

}  // namespace tidewell::settings::testutil
