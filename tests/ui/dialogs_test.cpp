#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;

// The browser fails to start, or its launcher starts and gives up a moment
// later (the event thread does not wait for it): either way the address is
// offered, the second time once the failure reaches the event thread. Copy
// puts it on the clipboard and keeps the dialog open until OK.
TEST_F(AppTest, AGuideThatCannotOpenOffersItsAddressToCopy) {
    const std::string url = testing::site("/tidecalc");
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "launcher gives up later" : "launcher does not start");
        Start("hr-HR");
        SelectTab("tab.help");
        FailBrowser(late);
        driver->Tap(*toolkit::Driver::Find<toolkit::Button>(Page(), "Otvori pomoć"));
        if (late) {
            EXPECT_EQ(driver->OpenDialog(), nullptr);
            Drain();
        }
        auto dialog = driver->OpenDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Title(), "Korisnički priručnik");
        const auto& content = dialog->Content();
        EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(
            content, "Preglednik se nije otvorio. Kopirajte adresu i zalijepite je u preglednik:"));
        EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(content, url));
        const std::string copied = "Adresa je u međuspremniku. Zalijepite je u adresnu traku preglednika.";
        EXPECT_FALSE(toolkit::Driver::Find<toolkit::Label>(content, copied));

        driver->Frame(3);
        auto buttons = toolkit::DialogButtons(*dialog);
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0]->Text(), "Kopiraj adresu");
        EXPECT_EQ(buttons[1]->Text(), "U redu");
        ASSERT_TRUE(driver->Click(buttons[0]));
        EXPECT_EQ(driver->Clipboard(), url);
        EXPECT_EQ(driver->OpenDialog(), dialog);
        EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(content, copied));
        ASSERT_TRUE(driver->Click(buttons[1]));
        EXPECT_EQ(driver->OpenDialog(), nullptr);
        EXPECT_EQ(driver->Clipboard(), url);
        TearDown();
    }
}

}  // namespace
}  // namespace tidewell::ui
