// The listeners of desktop appearance changes, shared by the per-OS watchers.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace tidewell::platform::detail {

struct Watcher {
    std::mutex mu;
    std::vector<std::function<void(Appearance)>> listeners;
    bool started = false;
    bool ok = false;
};

inline Watcher& watcher() {
    static Watcher w;
    return w;
}

// Calls every listener with a; the list is copied first so that a listener
// may register another without deadlock.
inline void notifyAppearance(Appearance a) {
    std::vector<std::function<void(Appearance)>> copy;
    {
        std::lock_guard lock(watcher().mu);
        copy = watcher().listeners;
    }
    for (auto& l : copy) l(a);
}

}  // namespace tidewell::platform::detail
