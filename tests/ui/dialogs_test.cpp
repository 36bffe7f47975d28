#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;

// The browser fails to start, or its launcher starts and gives up a moment
// later (the event thread does not wait for it): either way the address is
// shown, the second time once the failure reaches the event thread.
TEST_F(AppTest, AGuideThatCannotOpenLeavesItsAddressOnScreen) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "launcher gives up later" : "launcher does not start");
        Start("hr-HR");
        FailBrowser(late);
        app->Services().dialogs.OpenHelp();
        if (late) {
            EXPECT_EQ(driver->OpenDialog(), nullptr);
            Drain();
        }
        auto dialog = driver->OpenDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Title(), "Korisnički priručnik");
        EXPECT_EQ(dialog->Message(),
                  "Preglednik se nije otvorio. Upišite adresu ručno:\n" + testing::site("/tidecalc"));
        TearDown();
    }
}

}  // namespace
}  // namespace tidewell::ui
