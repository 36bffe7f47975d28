// The loop of the crash tests of every store (settings, diary): a writing
// program started and killed at a random moment of its work, again and
// again, with what it left checked after each kill. The seed of the moments
// is in every failure's trace, so that a failure can be looked into.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>

namespace tidewell::testutil {

// Runs `kills` rounds. killAfter(delay) starts the writer and kills it after
// delay (at most `longest`), giving what went wrong, if anything did; then
// check(round) looks at what the writer left, with gtest assertions. Stops at
// the first fatal failure of either.
template <typename KillAfter, typename Check>
void KillWriterRepeatedly(int kills, std::chrono::microseconds longest, KillAfter killAfter, Check check) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long long> delay(0, longest.count());
    for (int i = 0; i < kills; ++i) {
        const std::optional<std::string> failed = killAfter(std::chrono::microseconds(delay(rng)));
        ASSERT_FALSE(failed) << "kill " << i << ": " << *failed;
        check(i);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace tidewell::testutil
