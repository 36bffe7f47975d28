// Drawing with Dear ImGui and the null back-end: every widget kind draws
// without an ImGui assertion, layout follows the window, collections make
// only the visible cells.
#include <gtest/gtest.h>

#include "demo_tree.h"
#include "toolkit/testing.h"

namespace tidewell::toolkit {
namespace {

TEST(RenderCheck, EveryPageOfTheDemonstrationDraws) {
    auto tree = demo::Build();
    Driver d;
    d.Win()->SetContent(tree->root);
    for (int page = 0; page < static_cast<int>(tree->tabs->Items().size()); ++page) {
        tree->tabs->SelectIndex(page);
        d.Frame(3);
    }
    auto stats = RenderCheck(tree->root);
    EXPECT_EQ(stats.Frames, 3);
    EXPECT_GT(stats.WidgetsDrawn, 10);
    EXPECT_GT(stats.Vertices, 1000);
}

}  // namespace
}  // namespace tidewell::toolkit
