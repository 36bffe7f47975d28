// The numbered settings records that the crash-test writer saves one after
// another; each version's file text is known, so a reader can tell a
// complete version from a mixture.
#pragma once

#include <string>

#include "settings/settings.h"

namespace tidewell::settings::testutil {

inline Settings LoopVersion(long n) {
    Settings s = Defaults("en-GB");
    const std::string tag = std::to_string(n);
    s.SkippedVersion = "v" + tag;
    s.SolutionML = 100 + static_cast<double>(n % 1000);
    // Enough content that a write takes more than one block.
    s.Tanks.clear();
    for (int i = 0; i < 60; ++i) {
        s.Tanks.push_back({tag + "-" + std::to_string(i), "Tank " + std::to_string(i) + " of " + tag,
                           1 + i + static_cast<double>(n % 97) / 10});
    }
    for (int i = 0; i < 20; ++i) {
        s.Mixes.push_back({"Mix " + tag + "/" + std::to_string(i), i % 2 == 0, std::to_string(250 + i),
                           {{"KNO3", std::to_string(n % 50) + ",5", "99"}, {"KH2PO4", "1.2", ""}}});
    }
    return s;
}

// The version number that a record of LoopVersion carries, or -1.
inline long LoopVersionOf(const Settings& s) {
    if (s.SkippedVersion.size() < 2 || s.SkippedVersion[0] != 'v') return -1;
    try {
        return std::stol(s.SkippedVersion.substr(1));
    } catch (...) {
        return -1;
    }
}

}  // namespace tidewell::settings::testutil
