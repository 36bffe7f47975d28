/*
 * Drives the update service through the AppTest fixture, whose fake feed counts calls and records
 * user agents and whose recording store keeps each save. A check runs its fetch in the background
 * and hands one task back to the event thread. Tests therefore call Check and then WaitForTasks or
 * Drain before they read the banner, dialogs, saved settings or Available(). The banner is the
 * second object of the top box, and dialogs are read from the driver. The closing test uses a
 * local TLS server to show that dropping the App stops a stalled request and waits for it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stop_token>

#include "ui/app.h"
#include "ui_fixture.h"
#include "update/tls_server.h"

namespace tidewell::ui {
namespace {

using namespace std::chrono_literals;
using testing::AppTest;

// Converted to nanosecond precision to build a settings::Time. hoursAgo(23) lies inside the
// one-day gap and hoursAgo(25) past it.
settings::Time hoursAgo(int h) {
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now() -
                                                                  std::chrono::hours(h));
}

// Callers pass the English note first, and this places the Croatian note before the English one in
// Info's field order. No error string marks the answer as a success.
update::FetchResult answer(const std::string& latest, const std::string& notesEN = "",
                           const std::string& notesHR = "") {
    return {update::Info{latest, "https://www.tidewell.example/tidecalc", notesHR, notesEN}, std::nullopt};
}

// A failed fetch is modelled as an empty Info with an error string set.
update::FetchResult failure() { return {{}, "update: status 404"}; }

class UpdateTest : public AppTest {
protected:
    // Starts a check and waits until its result has been applied.
    bool CheckAndWait(bool manual) {
        // Check returns false when it starts nothing, such as an automatic check that is not yet
        // due. No task will come back then, so waiting is skipped.
        if (!Update().Check(manual)) return false;
        EXPECT_TRUE(WaitForTasks(1));
        return true;
    }
    std::shared_ptr<toolkit::Label> BannerText() {
        if (Top()->Objects().size() < 2) return nullptr;
        return toolkit::Driver::Find<toolkit::Label>(Top()->Objects()[1]);
    }
};

TEST_F(UpdateTest, AnAutomaticCheckRunsOnlyOnceADay) {
    Start();
    feed.answer = answer("1.0.0");
    Settings().LastUpdateCheck = hoursAgo(23);
    EXPECT_FALSE(Update().Check(false));
    // The sleep and Drain give a wrongly started fetch time to reach the feed, so a zero call
    // count means none began.
    std::this_thread::sleep_for(20ms);
    Drain();
    EXPECT_EQ(feed.calls(), 0u);

    Settings().LastUpdateCheck = hoursAgo(25);
    EXPECT_TRUE(CheckAndWait(false));
    EXPECT_EQ(feed.calls(), 1u);
    // The answer was recorded and saved: the next automatic check waits a day.
    ASSERT_EQ(store.saves.size(), 1u);
    // The saved time is the moment of the check, so it lies within the last hour.
    EXPECT_GT(store.saves.back().LastUpdateCheck, hoursAgo(1));
    EXPECT_FALSE(Update().Check(false));
    // Never checked (the zero time) is due at once.
    Settings().LastUpdateCheck = {};
    EXPECT_TRUE(CheckAndWait(false));
    EXPECT_EQ(feed.calls(), 2u);
}

TEST_F(UpdateTest, TheRequestCarriesTheProgramsUserAgent) {
    Start("hr-HR");
    feed.answer = answer("1.0.0");
    ASSERT_TRUE(CheckAndWait(true));
    ASSERT_EQ(feed.agents.size(), 1u);
    // The agent is built from the metadata version set by Make and the settings language. The
    // prefix and suffix checks below pin its shape independently of UserAgent.
    EXPECT_EQ(feed.agents[0], update::UserAgent("1.0.0", "hr-HR"));
    EXPECT_THAT(feed.agents[0], ::testing::StartsWith("Tidewell/1.0.0 ("));
    EXPECT_THAT(feed.agents[0], ::testing::EndsWith("; hr-HR)"));
}

TEST_F(UpdateTest, ANewerVersionIsAnnouncedInABannerUnderTheHeader) {
    Start();
    feed.answer = answer("1.2.0", "Faster tables", "Brže tablice");
    ASSERT_TRUE(CheckAndWait(false));
    ASSERT_TRUE(Update().Available());
    // Two top objects: the area above the tabs plus the banner added under it.
    ASSERT_EQ(Top()->Objects().size(), 2u);
    auto text = BannerText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "A new version 1.2.0 is available: Faster tables");
    EXPECT_TRUE(text->Style().Bold);
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Button>(Top(), "Download"));
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Button>(Top(), "Skip this version"));
    EXPECT_EQ(driver->OpenDialog(), nullptr);  // the banner is the whole answer

    // It survives a rebuild, which translates it.
    app->Services().language.Set("hr-HR");
    // Setting the language rebuilds the window, and the banner is recreated from the stored answer
    // with the Croatian sentence and note.
    ASSERT_TRUE(BannerText());
    EXPECT_EQ(BannerText()->Text(), "Dostupna je nova verzija 1.2.0: Brže tablice");
}

TEST_F(UpdateTest, WithoutANoteOnlyTheVersionSentenceIsShown) {
    Start("hr-HR");
    // An English note exists but the Croatian one is empty. The Croatian banner shows no note at
    // all rather than falling back to English.
    feed.answer = answer("1.0.1", "Fixes", "");
    ASSERT_TRUE(CheckAndWait(true));
    ASSERT_TRUE(BannerText());
    EXPECT_EQ(BannerText()->Text(), "Dostupna je nova verzija 1.0.1");
}

TEST_F(UpdateTest, DownloadOpensTheAddressAndKeepsTheBanner) {
    Start();
    feed.answer = answer("1.2.0");
    feed.answer.info.URL = "https://www.tidewell.example/tidecalc/1.2.0";
    ASSERT_TRUE(CheckAndWait(false));
    // A successful open leaves no dialog, and the update stays Available with its banner.
    driver->Tap(*toolkit::Driver::Find<toolkit::Button>(Top(), "Download"));
    EXPECT_THAT(driver->OpenedURLs(), ::testing::ElementsAre("https://www.tidewell.example/tidecalc/1.2.0"));
    EXPECT_TRUE(Update().Available());
    EXPECT_EQ(driver->OpenDialog(), nullptr);

    // When the browser cannot start, a dialog shows the address with a copy button instead. The
    // update is still Available.
    driver->FailOpenURL("no browser");
    driver->Tap(*toolkit::Driver::Find<toolkit::Button>(Top(), "Download"));
    auto dialog = driver->OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Title(), "New versions");
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(dialog->Content(), "https://www.tidewell.example/tidecalc/1.2.0"));
    EXPECT_EQ(dialog->ConfirmText(), "Copy address");
    EXPECT_TRUE(Update().Available());
}

TEST_F(UpdateTest, SkipHidesTheVersionFromAutomaticChecksButNotFromManualOnes) {
    Start();
    feed.answer = answer("1.2.0");
    ASSERT_TRUE(CheckAndWait(false));
    std::size_t saves = store.saves.size();
    // Skipping clears Available, removes the banner (back to one top object) and saves the skipped
    // version immediately.
    driver->Tap(*toolkit::Driver::Find<toolkit::Button>(Top(), "Skip this version"));
    EXPECT_FALSE(Update().Available());
    EXPECT_EQ(Top()->Objects().size(), 1u);
    ASSERT_EQ(store.saves.size(), saves + 1);
    EXPECT_EQ(store.saves.back().SkippedVersion, "1.2.0");

    // An automatic check finds the skipped version: silent, but the time is kept.
    Settings().LastUpdateCheck = {};
    ASSERT_TRUE(CheckAndWait(false));
    EXPECT_FALSE(Update().Available());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    // The check time is still updated and kept although nothing is announced.
    EXPECT_GT(Settings().LastUpdateCheck, hoursAgo(1));

    // A manual check announces it all the same.
    ASSERT_TRUE(CheckAndWait(true));
    EXPECT_TRUE(Update().Available());

    // A later version is announced again automatically (the banner put
    // away again first; 1.2.0 stays the skipped one).
    driver->Tap(*toolkit::Driver::Find<toolkit::Button>(Top(), "Skip this version"));
    ASSERT_FALSE(Update().Available());
    feed.answer = answer("1.3.0");
    Settings().LastUpdateCheck = {};
    // 1.3.0 differs from the skipped 1.2.0, so an automatic check announces it again.
    ASSERT_TRUE(CheckAndWait(false));
    ASSERT_TRUE(Update().Available());
    EXPECT_EQ(Update().Available()->Latest, "1.3.0");
}

TEST_F(UpdateTest, AManualCheckWithoutANewerVersionSaysSo) {
    struct Case {
        std::string version, latest, message;
    };
    // An empty metadata version reads as dev, and a dev build is told it is current even when
    // 9.9.9 is offered.
    for (const Case& c : {Case{"1.0.0", "1.0.0", "You have the latest version (1.0.0)."},
                          Case{"1.0.0", "0.9.9", "You have the latest version (1.0.0)."},
                          Case{"", "9.9.9", "You have the latest version (dev)."}}) {
        SCOPED_TRACE(c.version + " " + c.latest);
        // Each case builds a fresh App with its version. TearDown at the end drops it before the
        // next Make.
        Make("en-GB", "day", false, c.version);
        app->Rebuild();
        feed.answer = answer(c.latest);
        ASSERT_TRUE(CheckAndWait(true));
        auto dialog = driver->OpenDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Title(), "New versions");
        EXPECT_EQ(dialog->Message(), c.message);
        EXPECT_FALSE(Update().Available());
        TearDown();
    }
}

// A failed check never changes or saves the check time, so the next automatic check stays due.
// Only a manual check reports the failure.
TEST_F(UpdateTest, AFailedCheckKeepsTheTimeAndIsShownOnlyWhenAskedFor) {
    Start();
    feed.answer = failure();
    auto last = hoursAgo(30);
    Settings().LastUpdateCheck = last;
    ASSERT_TRUE(CheckAndWait(false));
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_TRUE(store.saves.empty());

    ASSERT_TRUE(CheckAndWait(true));
    auto dialog = driver->OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Title(), "New versions");
    EXPECT_EQ(dialog->Message(),
              std::string("The check failed. Check your internet connection or visit ") + build::kHost + ".");
    EXPECT_EQ(Settings().LastUpdateCheck, last);
    EXPECT_TRUE(store.saves.empty());
    EXPECT_FALSE(Update().Available());
}

// With read-only settings even a successful check saves nothing.
TEST_F(UpdateTest, ReadOnlySettingsKeepNoCheckTime) {
    Make("en-GB", "day", /*readOnly=*/true);
    app->Rebuild();
    feed.answer = answer("1.0.0");
    ASSERT_TRUE(CheckAndWait(true));
    EXPECT_TRUE(store.saves.empty());
}

TEST_F(UpdateTest, TheWindowStaysResponsiveWhileTheRequestRuns) {
    Start();
    std::atomic<bool> release{false};
    std::atomic<int> calls{0};
    // The fetch blocks until release is set, so all three checks below are still out when the tap
    // is handled on the event thread.
    Update().SetFetch([&](const std::string&, std::stop_token) {
        ++calls;
        while (!release) std::this_thread::sleep_for(1ms);
        return answer("2.0.0");
    });
    EXPECT_TRUE(Update().Check(true));
    EXPECT_TRUE(Update().Check(true));
    // Back on the event thread at once, with both requests still out.
    driver->Tap(*toolkit::Driver::Find<toolkit::Button>(Page(), "Check for new versions"));
    EXPECT_FALSE(Update().Available());
    release = true;
    // One task per check: two started directly and one from the page's button. Each applies its
    // own answer.
    ASSERT_TRUE(WaitForTasks(3));
    EXPECT_EQ(calls, 3);
    ASSERT_TRUE(Update().Available());
    EXPECT_EQ(Update().Available()->Latest, "2.0.0");
    // Each answer is applied on its own: three saves of the check time.
    EXPECT_EQ(store.saves.size(), 3u);
}

// The window closed while a request stalls: the App goes at once, the
// request is then stopped and waited for (as Run does once the window is
// gone), so nothing is left inside the HTTP library when the program ends,
// and that within the request's own time limit.
TEST_F(UpdateTest, ClosingDuringACheckStopsTheRequestAndWaitsForIt) {
    // Proxy variables are cleared so the client connects straight to the local server.
    for (const char* v : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
    update::testing::TlsServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    // The response promises 200 body bytes but sends only a fragment with a 30 s setting, so the
    // client's read stays blocked.
    server.Route("/stall", {"HTTP/1.1 200 OK\r\nContent-Length: 200\r\n\r\n{\"latest\":", 30s});
    Start();
    std::atomic<int> inFlight{0};
    std::optional<std::string> error;
    Update().SetFetch([&](const std::string& agent, std::stop_token stop) {
        ++inFlight;
        update::HTTPClient client{update::kFetchTimeout, server.CAFile()};
        auto result = update::Fetch(std::chrono::steady_clock::now() + update::kFetchTimeout, client,
                                    server.URL("/stall"), agent, stop);
        error = result.error;
        --inFlight;
        return result;
    });
    ASSERT_TRUE(Update().Check(true));
    // Waits up to about five seconds (500 × 10 ms) for the request to reach the server.
    for (int i = 0; i < 500 && server.Requests().empty(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server.Requests().size(), 1u);

    // Checks() returns an owner of the background requests. Keeping it lets the App and driver go
    // while the fetch is still running.
    auto checks = Update().Checks();
    app.reset();
    driver.reset();  // the window is gone; the request is still out
    EXPECT_EQ(inFlight, 1);

    const auto closed = std::chrono::steady_clock::now();
    // Dropping this last owner stops the request through its stop token and joins it. The fetch
    // returns "update: cancelled" well inside kFetchTimeout.
    checks.reset();
    const auto took = std::chrono::steady_clock::now() - closed;
    EXPECT_EQ(inFlight, 0);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "update: cancelled");
    EXPECT_LT(took, update::kFetchTimeout);
}

// An override beats the metadata version, and an empty metadata version reads as dev.
TEST_F(AppTest, VersionPrefersTheOverrideThenTheMetadataThenDev) {
    Make("en-GB", "day", false, "1.0.0");
    EXPECT_EQ(Update().Version(), "1.0.0");
    Update().OverrideVersion("2.3.4");
    EXPECT_EQ(Update().Version(), "2.3.4");
    TearDown();
    Make("en-GB", "day", false, "");
    EXPECT_EQ(Update().Version(), "dev");
}

}  // namespace
}  // namespace tidewell::ui
