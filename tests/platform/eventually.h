// Waiting, in the platform tests, for what another thread or process does.
#pragma once

#include <chrono>
#include <thread>

namespace tidewell::platform::testutil {

// Waits up to ten seconds for the condition.
template <typename Condition>
bool eventually(Condition done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace tidewell::platform::testutil
