#include "ui/shell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/testing.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;

// A hook may rebuild the window, which forgets every hook and registers
// them anew: the run under way goes on over the hooks it started with.
TEST(Hooks, AHookThatReplacesTheHooksLeavesTheRunUnderWayAlone) {
    Hooks hooks;
    std::vector<int> ran;
    hooks.Add([&] {
        ran.push_back(1);
        hooks.Clear();
        hooks.Add([&] { ran.push_back(3); });
    });
    hooks.Add([&] { ran.push_back(2); });
    hooks.Run();
    EXPECT_THAT(ran, ElementsAre(1, 2));
    EXPECT_EQ(hooks.Count(), 1u);
    hooks.Run();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

// Work handed to the event thread runs there while the window lives; what
// is still queued when it goes, or handed over afterwards, is dropped.
TEST(EventPost, WorkQueuedForAWindowThatWentIsDropped) {
    toolkit::Driver d;
    int ran = 0;
    auto live = std::make_shared<detail::EventPost>(d.App());
    live->Do([&] { ++ran; });
    EXPECT_EQ(ran, 0);  // not at once: on the event thread's next turn
    d.DrainTasks();
    EXPECT_EQ(ran, 1);

    auto gone = std::make_shared<detail::EventPost>(d.App());
    gone->Do([&] { ran += 10; });
    gone->Detach();
    gone->Do([&] { ran += 100; });
    d.DrainTasks();
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace tidewell::ui
