// The program's window at its smallest: the user cannot make it smaller,
// and every page shows whole in both languages, nothing cut at its right
// edge nor at the edge of what holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing.h"
#include "ui/app.h"
#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using toolkit::Driver;

// The widgets drawn in the last frame that pass the left or right edge of
// the area of what holds them (the window first): each as its dump line.
void collectCut(const toolkit::WidgetPtr& w, float left, float right, std::vector<std::string>& out) {
    if (!w->Visible()) return;
    auto b = toolkit::DrawnBounds(*w);
    if (!b) return;
    if (b->X < left - 0.5f || b->X + b->Width > right + 0.5f) {
        out.push_back(Driver::Dump(w).substr(0, Driver::Dump(w).find('\n')) + " at " + std::to_string(b->X) + "+" +
                      std::to_string(b->Width) + " in " + std::to_string(left) + ".." + std::to_string(right));
        return;
    }
    for (const auto& c : w->Children()) collectCut(c, b->X, b->X + b->Width, out);
}

class SmallestWindow : public testing::AppTest {};

TEST_F(SmallestWindow, TheWindowGoesNoSmaller) {
    Start();
    EXPECT_EQ(driver->Win()->MinimumSize(), kSmallestWindow);
    driver->Win()->Resize({400, 300});
    EXPECT_EQ(driver->Win()->CanvasSize(), kSmallestWindow);
    driver->Win()->Resize({kSmallestWindow.Width + 100, 200});
    EXPECT_EQ(driver->Win()->CanvasSize(), (toolkit::Size{kSmallestWindow.Width + 100, kSmallestWindow.Height}));
}

TEST_F(SmallestWindow, EveryPageShowsWholeInBothLanguages) {
    for (const char* lang : {"en-GB", "hr-HR"}) {
        SCOPED_TRACE(lang);
        Start(lang);
        driver->Win()->Resize(kSmallestWindow);
        ASSERT_EQ(driver->Win()->CanvasSize(), kSmallestWindow);
        const int pages = static_cast<int>(Tabs()->Items().size());
        ASSERT_GT(pages, 10);
        for (int i = 0; i < pages; ++i) {
            SCOPED_TRACE(Tabs()->Items()[static_cast<std::size_t>(i)].Text);
            driver->SelectTab(*Tabs(), i);
            driver->Frame(3);
            std::vector<std::string> cut;
            collectCut(Content(), 0, kSmallestWindow.Width, cut);
            EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
            ASSERT_TRUE(toolkit::DrawnBounds(*Page())) << "the page is not drawn";
        }
        TearDown();
    }
}

}  // namespace
}  // namespace tidewell::ui
