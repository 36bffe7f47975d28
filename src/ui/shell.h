// The window around the pages as the services see it, the hooks that tell
// the pages of a change, and the hand-over of work to the event thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/toolkit.h"

namespace tidewell::ui {

// Functions run after a change. The pages register theirs in every build;
// the window forgets them all before the next one.
class Hooks {
public:
    void Add(std::function<void()> fn) { fns_.push_back(std::move(fn)); }
    // Runs over a copy: a hook may register another or rebuild the window.
    void Run() const {
        auto fns = fns_;
        for (auto& fn : fns) fn();
    }
    void Clear() { fns_.clear(); }
    std::size_t Count() const { return fns_.size(); }

private:
    std::vector<std::function<void()>> fns_;
};

namespace detail {
// Lets a background task (or a handler that must finish first) hand work to
// the event thread for as long as the window exists, and drops it quietly
// afterwards (a check still running when the window closes).
class EventPost : public std::enable_shared_from_this<EventPost> {
public:
    explicit EventPost(toolkit::Application& fa) : fa_(&fa) {}
    // Any thread.
    void Do(std::function<void()> fn);
    // The window is going: nothing more runs.
    void Detach();

private:
    std::mutex m_;
    toolkit::Application* fa_;
};
}  // namespace detail

// The window that shows the pages.
class Shell {
public:
    // Builds every page again in the stored language and theme, keeping the
    // selected page.
    virtual void Rebuild() = 0;
    // Refills the area above the tabs: header, update banner, tank bar.
    virtual void RefreshTop() = 0;
    // Runs fn on the event thread after the current event, unless the
    // window is gone by then.
    virtual void Later(std::function<void()> fn) = 0;
    // The window, the parent of every dialog.
    virtual const std::shared_ptr<toolkit::Window>& Window() const = 0;
    // Shows the Help page on the topic of the page shown now (F1), which
    // keeps everything typed there for the way back; under a dialog, the
    // web guide.
    virtual void ShowHelp() = 0;
    // Selects the page with this title key; nothing when there is none.
    virtual void ShowPage(std::string_view titleKey) = 0;

protected:
    ~Shell() = default;
};

}  // namespace tidewell::ui
