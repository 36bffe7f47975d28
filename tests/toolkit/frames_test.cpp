// Frames: only a frame that looks different from the one shown (or one the
// window system lost) is presented, and the event loop draws input until it
// has settled, so that a keystroke that changes a result presents one frame.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "toolkit/backend.h"
#include "toolkit/null_backend.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "forwarding_backend.h"

namespace tidewell::toolkit {
namespace {

// The null back-end that counts presented frames, lets a test lose the
// window's content and hands input to the loop as a window system does.
class CountingBackend final : public ForwardingBackend<detail::NullBackend> {
public:
    CountingBackend() : ForwardingBackend(std::make_unique<detail::NullBackend>(Size{600, 400})) {}

    void NewFrame() override {
        ForwardingBackend::NewFrame();
        ++frames;
    }
    void Present() override {
        ++presented;
        // What the presented picture holds: ImGui's windows drawn, and
        // whether the dimming colour of a dialog (the theme's shadow) is in
        // it at full strength.
        presentedLists = DrawnLayers();
        presentedDimmed = DrewColour(DefaultTheme()->Color(colors::Shadow, Variant::Light));
    }
    bool InputArrived() override { return input_.exchange(false) || inner().InputPending(); }
    bool TakeExposed() override { return exposed.exchange(false); }

    // A key pressed, its character and the key released, as one keystroke
    // arrives (event thread).
    void Type(char c) {
        inner().Input().Key(detail::PhysicalKey::Of(c), true);
        inner().Input().Char(static_cast<unsigned>(c));
        inner().Input().Key(detail::PhysicalKey::Of(c), false);
        input_ = true;
        inner().Wake();
    }
    // The button down and up together, as a tap or an input tool gives
    // them, where the pointer already is.
    void Click(float x, float y) {
        inner().Input().MouseMove(x, y);
        inner().Input().MouseButton(0, true);
        inner().Input().MouseButton(0, false);
        input_ = true;
        inner().Wake();
    }
    void MoveTo(float x, float y) {
        inner().Input().MouseMove(x, y);
        input_ = true;
        inner().Wake();
    }

    int frames = 0;
    int presented = 0;
    int presentedLists = 0;
    bool presentedDimmed = false;
    std::atomic<bool> exposed{false};

private:
    std::atomic<bool> input_{false};
};

// Runs the real event loop until `seconds` have passed.
void runFor(Application& app, double seconds) {
    std::thread stopper([&app, seconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        app.Do([&app] { app.Quit(); });
    });
    app.Run();
    stopper.join();
}

struct FramePage {
    std::shared_ptr<Application> app;
    CountingBackend* backend;
    std::shared_ptr<Entry> entry = NewEntry();
    std::shared_ptr<Label> result = NewLabel("Dose: 0 mL");

    FramePage() {
        auto b = std::make_unique<CountingBackend>();
        backend = b.get();
        app = Application::NewWithBackend("test.tidewell.frames", std::move(b));
        auto win = app->NewWindow("Tidewell");
        entry->OnChanged = [this](const std::string& t) { result->SetText("Dose: " + t + " mL"); };
        win->SetContent(NewVBox({NewLabel("Mass (g)"), entry, result}));
        for (int i = 0; i < 3; ++i) app->RenderFrame();
    }

    // Runs the real event loop until `seconds` have passed.
    void RunFor(double seconds) { runFor(*app, seconds); }
};

TEST(Frames, AFrameThatLooksLikeTheOneShownIsNotPresentedUnlessTheWindowLostIt) {
    FramePage p;
    int shown = p.backend->presented;
    EXPECT_GE(shown, 1);
    p.app->RenderFrame();
    p.app->RenderFrame();
    EXPECT_EQ(p.backend->presented, shown);
    // A change is presented once its picture has settled: one frame more.
    p.result->SetText("Dose: 12 mL");
    p.app->RenderFrame();
    p.app->RenderFrame();
    EXPECT_EQ(p.backend->presented, shown + 1);
    p.backend->exposed = true;
    p.app->RenderFrame();
    EXPECT_EQ(p.backend->presented, shown + 2);
    p.app->RenderFrame();
    EXPECT_EQ(p.backend->presented, shown + 2);
    // The application counts what the back-end was asked to show.
    EXPECT_EQ(p.app->Frames().Presented, p.backend->presented);
    EXPECT_EQ(p.app->Frames().Drawn, p.backend->frames);
}

TEST(Frames, AKeystrokeThatChangesAResultPresentsOneFrameWithItsResultAndTheLoopThenSleeps) {
    FramePage p;
    p.app->MainWindow()->Focus(p.entry);
    p.app->RequestFrame();
    p.RunFor(0.3);  // editing has started
    int frames = p.backend->frames, presented = p.backend->presented;
    p.app->Do([&p] { p.backend->Type('7'); });
    p.RunFor(0.4);  // shorter than the caret's first blink (0.8 s)
    EXPECT_EQ(p.entry->Text(), "7");
    EXPECT_EQ(p.result->Text(), "Dose: 7 mL");
    // The typed character and the result its handler writes show together.
    EXPECT_EQ(p.backend->presented - presented, 1);
    // A few frames drawn, not a busy loop.
    EXPECT_LE(p.backend->frames - frames, 6);
}

TEST(Frames, NothingIsDrawnWhenAPostedFunctionChangesNothing) {
    FramePage p;
    int frames = p.backend->frames;
    p.app->Do([] {});
    p.app->Do([] {});
    p.RunFor(0.2);
    EXPECT_EQ(p.backend->frames, frames);
}

TEST(Frames, ACaretShownAndHiddenAtTheUsualBlinkingDrawsOnlyTheFramesItNeeds) {
    FramePage p;
    p.app->MainWindow()->Focus(p.entry);
    p.app->RequestFrame();
    int frames = p.backend->frames, presented = p.backend->presented;
    p.RunFor(2.6);  // two blinks: hidden at 0.8 s and 2.0 s, shown at 1.2 s and 2.4 s
    EXPECT_GE(p.backend->presented - presented, 4);
    EXPECT_LE(p.backend->presented - presented, 6);
    EXPECT_LE(p.backend->frames - frames, 9);
}

// A window with a select and a button that opens a dialog, run by the real
// event loop: what a click opens is in the picture presented before the
// loop sleeps, with the pointer left where it was.
struct Popups {
    std::shared_ptr<Application> app;
    CountingBackend* backend;
    std::shared_ptr<Select> select = NewSelect({"KNO3", "KH2PO4", "K2SO4"}, nullptr);
    std::shared_ptr<Button> button;
    std::shared_ptr<Entry> entry = NewEntry();

    Popups() {
        auto b = std::make_unique<CountingBackend>();
        backend = b.get();
        app = Application::NewWithBackend("test.tidewell.popups", std::move(b));
        auto win = app->NewWindow("Tidewell");
        button = NewButton("Show calculation", [win] { NewInformation("Calculation", "1 g in 500 mL", "OK", win)->Show(); });
        select->SetSelectedIndexSilently(0);
        win->SetContent(NewVBox({select, entry, button}));
        for (int i = 0; i < 3; ++i) app->RenderFrame();
    }
    Position centre(const WidgetPtr& w) {
        auto b = DrawnBounds(*w);
        return {b->X + b->Width / 2, b->Y + b->Height / 2};
    }
    void RunFor(double seconds) { runFor(*app, seconds); }
    // The pointer comes to rest on a widget; then the button goes down and
    // up at once.
    void ClickOn(const WidgetPtr& w) {
        auto p = centre(w);
        app->Do([this, p] { backend->MoveTo(p.X, p.Y); });
        RunFor(0.2);
        app->Do([this, p] { backend->Click(p.X, p.Y); });
        RunFor(0.3);
    }
};

TEST(Frames, AListOfOptionsOpenedByAClickIsPresentedWithoutAnotherEvent) {
    Popups p;
    int lists = p.backend->presentedLists;
    p.ClickOn(p.select);
    EXPECT_TRUE(OpenListOf(*p.select));
    // The list is a window of its own in the picture on the screen.
    EXPECT_GT(p.backend->presentedLists, lists);
    // And the loop then sleeps: nothing more is drawn.
    int frames = p.backend->frames;
    p.RunFor(0.2);
    EXPECT_EQ(p.backend->frames, frames);
}

TEST(Frames, ADialogOpenedByAClickIsPresentedWithItsDimmingLayerWithoutAnotherEvent) {
    Popups p;
    int lists = p.backend->presentedLists;
    p.ClickOn(p.button);
    ASSERT_NE(p.app->MainWindow()->CurrentDialog(), nullptr);
    EXPECT_GT(p.backend->presentedLists, lists);
    EXPECT_TRUE(p.backend->presentedDimmed);
}

TEST(Frames, ASelectClickedRightAfterAnEntryOpens) {
    Popups p;
    p.ClickOn(p.entry);
    ASSERT_TRUE(p.entry->Focused());
    p.ClickOn(p.select);
    EXPECT_TRUE(OpenListOf(*p.select));
    EXPECT_EQ(p.app->MainWindow()->Focused(), p.select);
}

}  // namespace
}  // namespace tidewell::toolkit
