// A fresh folder for the file tests under the system's temporary folder,
// removed afterwards. Its name holds letters outside ASCII, so that every
// path the tests hand over goes through the UTF-8 conversions.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "platform/files.h"

namespace tidewell::platform::testutil {

class ScratchDir {
public:
    ScratchDir() {
        std::random_device rnd;
        path_ = std::filesystem::temp_directory_path() / PathFromUTF8("tidewell-datoteke-čž-" + std::to_string(rnd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A name inside as the UTF-8 text the file access takes.
    std::string operator/(const std::string& name) const { return UTF8FromPath(path_ / PathFromUTF8(name)); }

private:
    std::filesystem::path path_;
};

inline std::string Slurp(const std::string& path) {
    std::ifstream in(PathFromUTF8(path), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void Put(const std::string& path, const std::string& bytes) {
    std::ofstream out(PathFromUTF8(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sets a file's or a folder's last-write time to the given age (negative: in
// the future).
inline void SetAge(const std::string& path, std::chrono::seconds age) {
#ifdef _WIN32
    // The C runtime's call behind last_write_time cannot open a folder:
    // Win32 needs FILE_FLAG_BACKUP_SEMANTICS for that.
    const HANDLE h = CreateFileW(PathFromUTF8(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path + " to set its time");
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= static_cast<ULONGLONG>(age.count()) * 10'000'000ULL;  // 100 ns units
    FILETIME then{t.LowPart, t.HighPart};
    const bool ok = SetFileTime(h, nullptr, nullptr, &then) != 0;
    CloseHandle(h);
    if (!ok) throw std::runtime_error("cannot set the time of " + path);
#else
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(PathFromUTF8(path), now - age);
#endif
}

}  // namespace tidewell::platform::testutil
