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
#include <system_error>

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

// Sets a file's last-write time to the given age (negative: in the future).
inline void SetAge(const std::string& path, std::chrono::seconds age) {
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(PathFromUTF8(path), now - age);
}

}  // namespace tidewell::platform::testutil
