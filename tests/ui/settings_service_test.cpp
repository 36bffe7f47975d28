/*
 * Drives the settings service through the app fixture's fake store and dialog driver. A read-only
 * store gets no writes, a failing save is reported once per run, and each load outcome maps to
 * exactly one dialog.
 */
#include "ui/settings_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;

TEST_F(AppTest, AReadOnlyStoreNeverReceivesASave) {
    Make("en-GB", "day", /*readOnly=*/true);
    app->Rebuild();
    app->Services().language.Set("hr-HR");
    app->Services().look.SetMode(settings::ThemeMode::Night);
    app->Services().settings.Changed();
    app->Services().settings.Save();
    // Neither Changed nor the explicit Save reaches a read-only store.
    EXPECT_TRUE(store.saves.empty());
    // The record in memory follows the user all the same.
    EXPECT_EQ(Settings().Language, "hr-HR");
    // Without a call to ReportLoad no notice appears, even for a read-only store.
    EXPECT_EQ(driver->OpenDialog(), nullptr);
}

TEST_F(AppTest, OnlyTheFirstFailingSaveOfARunIsShown) {
    Start();
    store.fail = true;
    Settings().SolutionML = 750;
    app->Services().settings.Save();
    app->Services().settings.Save();
    // Both failing saves still reach the store; only the report of the failure is limited.
    EXPECT_EQ(store.saves.size(), 2u);
    auto dialog = driver->OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Title(), "Error");
    EXPECT_EQ(dialog->Message(), "Data cannot be saved. Check the location and available space.");
    EXPECT_TRUE(driver->Dismiss());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    app->Services().settings.Save();
    // Once the first report has been dismissed, a later failure stays silent for the rest of the
    // run.
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    // A failed save leaves the value set in memory unchanged.
    EXPECT_EQ(Settings().SolutionML, 750);
}

TEST_F(AppTest, TheLoadReportIsShownInOneDialog) {
    struct Case {
        std::string backup;
        bool readOnly;
        domain::Err err;
        std::string title, message;
    };
    // Each case pairs a load outcome with the single dialog expected. In the first case the error
    // wins over the read-only flag, a backup path names the kept file, and read-only alone gives
    // the newer-version notice.
    const std::vector<Case> cases = {
        {"", true, domain::NewError(domain::codes::STORAGE_UNAVAILABLE, ""), "Error",
         "Data cannot be saved. Check the location and available space."},
        {"/cfg/settings.json.corrupt-20261214-154502", false, std::nullopt, "Tidewell - Planted Aquarium Calculator",
         "The settings file was damaged. It has been kept as:\n/cfg/settings.json.corrupt-20261214-154502\n"
         "The program is using default settings."},
        {"", true, std::nullopt, "Tidewell - Planted Aquarium Calculator",
         "The settings file comes from a newer version or cannot be accessed. It will not be overwritten; changes "
         "are not saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        toolkit::SetMetadata({});
        driver = std::make_unique<toolkit::Driver>();
        // A new driver and app for each case keeps one case's dialog from showing in the next;
        // TearDown at the end of the loop releases them.
        app = NewApp(driver->App(), store, c.backup, c.readOnly, settings::Defaults("en-GB"));
        app->Rebuild();
        app->ReportLoad(c.err);
        auto dialog = driver->OpenDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Title(), c.title);
        EXPECT_EQ(dialog->Message(), c.message);
        driver->Dismiss();
        // Dismissing the one dialog leaves none, so no second report was queued behind it.
        EXPECT_EQ(driver->OpenDialog(), nullptr);
        TearDown();
    }
    // A clean load shows nothing.
    Start();
    app->ReportLoad(std::nullopt);
    EXPECT_EQ(driver->OpenDialog(), nullptr);
}

}  // namespace
}  // namespace tidewell::ui
