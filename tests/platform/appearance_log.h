// Collects what the desktop-appearance watcher reports, for the watcher
// tests of each system.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace tidewell::platform::testing {

// Watchers live as long as the process: keep the log alive as long too.
class AppearanceLog {
public:
    bool Watch() {
        return WatchAppearance([this](Appearance a) {
            std::lock_guard lock(mu_);
            seen_.push_back(a);
            cv_.notify_all();
        });
    }
    // True once count reports have arrived, false when the time ran out.
    bool WaitFor(std::size_t count, std::chrono::milliseconds limit) {
        std::unique_lock lock(mu_);
        return cv_.wait_for(lock, limit, [&] { return seen_.size() >= count; });
    }
    std::vector<Appearance> Seen() {
        std::lock_guard lock(mu_);
        return seen_;
    }

private:
    std::mutex mu_;
    std::condition_variable cv_;
    std::vector<Appearance> seen_;
};

}  // namespace tidewell::platform::testing
