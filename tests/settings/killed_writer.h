// The check after each kill of the crash-test writer, shared by the tests of
// each system: the settings file is one complete version, never an older one.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/codec.h"
#include "settings/save_loop_versions.h"

namespace tidewell::settings::testutil {

// Follows the versions the writer left across kills.
struct KilledWriterLog {
    long last = 0;  // the newest version seen so far
    int seen = 0;   // kills after which a file was there

    // bytes: the file after the kill, or nothing when there is none.
    ::testing::AssertionResult After(int kill, const std::optional<std::string>& bytes) {
        if (!bytes) {
            if (last != 0) return ::testing::AssertionFailure() << "the file vanished after kill " << kill;
            return ::testing::AssertionSuccess();
        }
        Settings s = Defaults("en-GB");
        if (!DecodeOver(*bytes, s))
            return ::testing::AssertionFailure() << "kill " << kill << " left a file that does not parse";
        const long n = LoopVersionOf(s);
        if (n < last)
            return ::testing::AssertionFailure() << "an older version (" << n << " after " << last
                                                 << ") came back after kill " << kill;
        if (*bytes != *Encode(LoopVersion(n)))
            return ::testing::AssertionFailure() << "kill " << kill << " left a mixture";
        last = n;
        ++seen;
        return ::testing::AssertionSuccess();
    }
};

}  // namespace tidewell::settings::testutil
