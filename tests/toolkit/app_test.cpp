// The application: work posted from other threads runs on the event thread
// in order, the loop sleeps while idle, settings listeners hear of themes
// and of the desktop's light/dark switch.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "toolkit/testing.h"

namespace tidewell::toolkit {
namespace {

// Four producer threads each post 200 numbered functions from their own thread. The test checks
// that all 800 run on the thread that calls Run, that none are lost, and that each producer's
// functions run in the order it posted them. How the producers interleave with each other is not
// checked.
TEST(Do, RunsOnTheEventThreadInOrderFromEveryThread) {
    Driver d;
    const std::thread::id eventThread = std::this_thread::get_id();
    constexpr int producers = 4, perProducer = 200;
    // The map and both counters are plain, not atomic, because only the posted functions touch
    // them and those all run on one thread; the reads below come after Run has returned.
    std::map<int, std::vector<int>> order;  // touched on the event thread only
    int offThread = 0, done = 0;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i) {
                d.App().Do([&, p, i] {
                    if (std::this_thread::get_id() != eventThread) ++offThread;
                    order[p].push_back(i);
                    // Counting here, not in the producers, means the loop quits only after the
                    // 800th function has actually run, whichever producer posted it.
                    if (++done == producers * perProducer) d.App().Quit();
                });
            }
        });
    }
    d.App().Run();  // returns when the last function has run
    // Producers only post and never wait for their functions, so joining them after Run cannot
    // deadlock.
    for (auto& t : threads) t.join();
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(done, producers * perProducer);
    for (int p = 0; p < producers; ++p) {
        ASSERT_EQ(order[p].size(), static_cast<std::size_t>(perProducer));
        for (int i = 0; i < perProducer; ++i) EXPECT_EQ(order[p][i], i);
    }
}

// Posting from another thread only queues the work. DrainTasks runs the queue on this thread and
// returns how many functions ran: 1 here, then 0 once the queue is empty.
TEST(Do, QueuedWorkWaitsForTheEventThread) {
    Driver d;
    std::atomic<int> ran{0};
    std::thread([&] { d.App().Do([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(d.DrainTasks(), 1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(d.DrainTasks(), 0);
}

TEST(EventLoop, IdleWindowDrawsNothingAndSleepsWithoutTimeout) {
    Driver d;
    d.Win()->SetContent(NewVBox({NewLabel("idle"), NewEntry()}));
    // Two frames before Run, so the first layout and draw are done and later frames come only from
    // wake-ups.
    d.Frame(2);  // the window is up before the loop starts
    int atFirst = -1, atSecond = -1;
    double waitBetween = 0;
    // The two posts land about 150 ms and 550 ms after start. Nothing changes in between, so an
    // idle loop has nothing to redraw.
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        d.App().Do([&] { atFirst = d.FramesDrawn(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        d.App().Do([&] {
            atSecond = d.FramesDrawn();
            // This is read inside the second function, so it is the wait the loop was in when that
            // function was posted.
            waitBetween = d.LastWaitTimeout();
            d.App().Quit();
        });
    });
    d.App().Run();
    poster.join();
    // Between the two posted functions only the first one's wake-up drew a
    // frame; the loop slept without a timeout.
    EXPECT_GT(atFirst, 0);
    // This allows only the single frame that the first function's wake-up may draw.
    EXPECT_LE(atSecond - atFirst, 1);
    EXPECT_LT(waitBetween, 0);
}

// A timer wakes the sleeping loop once, when it is due; with none left the
// loop sleeps without a timeout again.
TEST(EventLoop, ATimerWakesTheLoopOnceThenItSleepsWithoutTimeout) {
    Driver d;
    d.Win()->SetContent(NewVBox({NewLabel("idle")}));
    d.Frame(2);
    int ran = 0, cancelledRan = 0;
    double waitBefore = -1, waitAfter = 0;
    // After returns a handle, and Cancel takes it at once. The 0.05 s timer would fall due long
    // before the 0.2 s one, yet it must never run.
    d.App().Cancel(d.App().After(0.05, [&] { ++cancelledRan; }));
    d.App().After(0.2, [&] {
        ++ran;
        // The wait this timer ended had a positive timeout of at most 0.2 s, because the loop
        // slept only until this timer was due.
        waitBefore = d.LastWaitTimeout();
    });
    std::thread poster([&] {
        // After 700 ms the 0.2 s timer is long past, so the loop's next wait has no timer left to
        // wake for.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        d.App().Do([&] {
            waitAfter = d.LastWaitTimeout();
            d.App().Quit();
        });
    });
    d.App().Run();
    poster.join();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(cancelledRan, 0);
    EXPECT_GT(waitBefore, 0);
    EXPECT_LE(waitBefore, 0.2);
    EXPECT_LT(waitAfter, 0);
}

// PassTime advances the application's clock by that many seconds and returns how many timers ran.
// At 59 s nothing is due, and the cancelled 30 s timer has already been passed without running.
// One more second reaches 60 and runs 1 timer. Another 120 s finds nothing left.
TEST(Timers, RunWhenTheClockPassesTheirTimeAndNeverOnceCancelled) {
    Driver d;
    int minute = 0, cancelled = 0;
    d.App().After(60, [&] { ++minute; });
    d.App().Cancel(d.App().After(30, [&] { ++cancelled; }));
    EXPECT_EQ(d.App().PassTime(59), 0);
    EXPECT_EQ(minute, 0);
    EXPECT_EQ(d.App().PassTime(1), 1);
    EXPECT_EQ(minute, 1);
    EXPECT_EQ(d.App().PassTime(120), 0);
    EXPECT_EQ(cancelled, 0);
}

TEST(Settings, ListenersHearThemesAndVariantChanges) {
    Driver d;
    int calls = 0;
    d.App().AddSettingsListener([&] { ++calls; });
    EXPECT_EQ(d.App().ThemeVariant(), Variant::Light);
    // Installing a theme notifies the listener even when the theme is the default one.
    d.App().SetTheme(DefaultTheme());
    EXPECT_EQ(calls, 1);
    d.SetVariant(Variant::Dark);
    EXPECT_EQ(d.App().ThemeVariant(), Variant::Dark);
    EXPECT_EQ(calls, 2);
    d.SetVariant(Variant::Dark);  // no change, no call
    EXPECT_EQ(calls, 2);
    // From the desktop watcher's thread: applied on the event thread.
    std::thread([&] { d.App().SetVariant(Variant::Light); }).join();
    EXPECT_EQ(d.App().ThemeVariant(), Variant::Dark);
    d.DrainTasks();
    EXPECT_EQ(d.App().ThemeVariant(), Variant::Light);
    EXPECT_EQ(calls, 3);
}

// Overrides only the primary colour and the text size (20); every other lookup defers to the
// default theme.
class RedTheme : public Theme {
public:
    RGBA Color(std::string_view name, Variant v) const override {
        if (name == colors::Primary) return RGBA{200, 0, 0, 255};
        return DefaultTheme()->Color(name, v);
    }
    std::string_view Font(TextStyle s) const override { return DefaultTheme()->Font(s); }
    IconResource Icon(std::string_view n) const override { return DefaultTheme()->Icon(n); }
    float Size(std::string_view n) const override { return n == sizes::Text ? 20 : DefaultTheme()->Size(n); }
};

TEST(Settings, InstalledThemeIsUsedAndNullRestoresTheDefault) {
    Driver d;
    auto label = NewLabel("Net volume:");
    d.Win()->SetContent(NewVBox({NewHBox({label})}));
    d.Frame(2);
    ASSERT_TRUE(DrawnBounds(*label));
    // This is the baseline under the default theme; the larger text size must make the label
    // taller.
    float defaultHeight = DrawnBounds(*label)->Height;
    d.App().SetTheme(std::make_shared<RedTheme>());
    EXPECT_EQ(d.App().CurrentTheme()->Color(colors::Primary, Variant::Light), (RGBA{200, 0, 0, 255}));
    // Two frames again, so the label is laid out anew with the installed theme.
    d.Frame(2);
    ASSERT_TRUE(DrawnBounds(*label));
    EXPECT_GT(DrawnBounds(*label)->Height, defaultHeight);  // larger text size
    // A null theme puts back the very DefaultTheme() object, which the pointer comparison below
    // checks.
    d.App().SetTheme(nullptr);
    EXPECT_EQ(d.App().CurrentTheme(), DefaultTheme());
}

// MinSizeOf measures widgets that are in no window and before any frame has run. Its result must
// equal the size the label is later drawn at inside an HBox.
TEST(MinSizeOf, MeasuresWithoutDrawingAndMatchesTheDrawnSize) {
    Driver d;
    auto label = NewLabel("Ag");
    auto sized = NewStack({NewRectangle(RGBA{0, 0, 0, 0}), NewEntry()});
    // The transparent rectangle's minimum width of 90 sets the stack's width. Expecting exactly 90
    // requires that the entry's own minimum width is no wider.
    sized->Objects()[0]->SetMinSize({90, 0});
    Size before = d.App().MinSizeOf(*label);
    EXPECT_GT(before.Height, 10);
    EXPECT_LT(before.Height, 30);
    EXPECT_FLOAT_EQ(d.App().MinSizeOf(*sized).Width, 90);
    d.Win()->SetContent(NewVBox({NewHBox({label})}));
    d.Frame(2);
    ASSERT_TRUE(DrawnBounds(*label));
    EXPECT_EQ((Size{DrawnBounds(*label)->Width, DrawnBounds(*label)->Height}), before);
    d.App().SetTheme(std::make_shared<RedTheme>());  // text size 20
    // Measuring again after the theme change shows the new text size at once, with no frame in
    // between.
    EXPECT_GT(d.App().MinSizeOf(*label).Height, before.Height);
}

TEST(Metadata, IsRegisteredBeforeTheApplication) {
    // The metadata is set before the Driver builds its application, which then reports it through
    // Meta().
    SetMetadata(Metadata{"example.tidewell.app", "Tidewell", "1.0.0", 1, {}, true});
    Driver d;
    EXPECT_EQ(d.App().Meta().Name, "Tidewell");
    EXPECT_EQ(d.App().Meta().Version, "1.0.0");
    EXPECT_EQ(d.App().Meta().Build, 1);
    EXPECT_TRUE(d.App().Meta().Release);
}

TEST(Clipboard, SetAndReadThroughTheApplication) {
    Driver d;
    d.App().SetClipboard("Tidewell - Net volume: 40.00 L\n");
    EXPECT_EQ(d.Clipboard(), "Tidewell - Net volume: 40.00 L\n");
}

}  // namespace
}  // namespace tidewell::toolkit
