// Paths are UTF-8 strings everywhere in the program; a std::string given to
// std::filesystem::path directly would be read in the Windows code page
// instead, which breaks folders with letters such as š or ć.
#pragma once

#include <filesystem>
#include <string>

namespace tidewell::settings {

inline std::filesystem::path PathFromUTF8(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

inline std::string UTF8FromPath(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace tidewell::settings
