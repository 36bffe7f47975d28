// The settings' choices named by their texts in the settings file ("night",
// "Imperial", "three"), read as the file is read: the tests name choices the
// way a file holds them without a second list of the texts.
#pragma once

#include <stdexcept>
#include <string>

#include "settings/codec.h"
#include "settings/settings.h"

namespace tidewell::settings::testutil {

// The English defaults with the members read over them; members the codec
// refuses throw, which fails the test that named them.
inline Settings ReadMembers(const std::string& members) {
    Settings s = Defaults("en-GB");
    if (!DecodeOver("{" + members + "}", s)) throw std::invalid_argument("settings members not read: " + members);
    return s;
}

inline ThemeMode ThemeRead(const std::string& text) { return ReadMembers(R"("theme": ")" + text + '"').Theme; }

inline GallonKind GallonRead(const std::string& text) { return ReadMembers(R"("gallon": ")" + text + '"').Gallon; }

inline TableColors ColorsRead(const std::string& text) {
    return ReadMembers(R"("co2": {"colors": ")" + text + R"("})").CO2.Colors;
}

}  // namespace tidewell::settings::testutil
