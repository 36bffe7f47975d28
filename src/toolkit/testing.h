// Headless driver for tests: an application over the null back-end whose
// widgets are operated as a user would (typing, tapping, choosing), whose
// dialogs are answered from code and whose widget trees can be dumped as
// indented text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/app.h"
#include "toolkit/backend.h"
#include "toolkit/collection.h"
#include "toolkit/dialog.h"
#include "toolkit/layout.h"
#include "toolkit/widgets.h"
#include "toolkit/canvas.h"
#include "toolkit/window.h"

namespace tidewell::toolkit {

// A bridge that keeps what the toolkit gives it, for tests: the last tree,
// every event in order, and the actions it may call as a tool does.
class RecordingAccessBridge final : public platform::AccessBridge {
public:
    explicit RecordingAccessBridge(platform::AccessActions& actions) : Actions(actions) {}
    bool Wanted() const override { return Listening; }
    void Update(platform::AccessNode root) override {
        Tree = std::move(root);
        ++Updates;
    }
    void Notify(const platform::AccessEvent& event) override { Events.push_back(event); }
    // The events of one kind, in order.
    std::vector<platform::AccessEvent> EventsOf(platform::AccessEvent::Kind kind) const {
        std::vector<platform::AccessEvent> out;
        for (const auto& e : Events)
            if (e.What == kind) out.push_back(e);
        return out;
    }

    platform::AccessActions& Actions;
    bool Listening = true;  // what Wanted answers
    platform::AccessNode Tree;
    int Updates = 0;
    std::vector<platform::AccessEvent> Events;
};

class Driver {
public:
    explicit Driver(Size windowSize = {1220, 760});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    Application& App() { return *app_; }
    const std::shared_ptr<Window>& Win() { return window_; }

    // Draws frames with Dear ImGui (null back-end), running handlers and
    // queued tasks as the event loop does.
    void Frame(int count = 1);

    // Types the characters at the end of the entry's text, one at a time,
    // each running the change handler. Nothing happens when disabled; past
    // the entry's length limit nothing more is typed.
    void Type(Entry& entry, std::string_view text);
    // Erases characters before the end, one at a time (Backspace).
    void Backspace(Entry& entry, int count = 1);
    // Selects everything and types the text (or erases when empty).
    void Retype(Entry& entry, std::string_view text);
    // A key pressed while the entry has the focus (the entry's key hook
    // first, then the window's handler). Without an entry: the window's.
    void PressKey(Key key, Entry* focused = nullptr);

    void Tap(Button& button);
    void Tap(Hyperlink& link);
    void Tap(Image& image);
    // Chooses an offered option as a user does; false when not offered or
    // disabled.
    bool Choose(Select& select, const std::string& option);
    bool Choose(RadioGroup& group, const std::string& option);
    void Toggle(Check& check);
    void SelectTab(Tabs& tabs, int index);
    void SelectRow(List& list, int row);
    void SelectCell(Table& table, TableCellID cell);

    // Input through Dear ImGui itself, as a mouse and keyboard give it (each
    // call draws the frames the input needs). Click works on widgets drawn
    // in the last frame and gives false for others.
    bool Click(const WidgetPtr& widget);
    // A click at a point of the window (units from the top-left corner).
    void ClickAt(Position point);
    // The mouse moved to a point of the window (units), no button pressed.
    void MoveMouse(Position point);
    // The mouse wheel turned over a point (lines; positive is up).
    void ScrollWheel(Position point, float lines);
    void SendText(std::string_view text);
    void SendKey(Key key, bool ctrl = false, bool shift = false);
    // Ctrl + a letter ('A', 'C', 'V', 'X', 'Z').
    void SendShortcut(char letter);
    // Input that arrives all at once between two frames, as from an input
    // tool or a fast hand: queued now, handed to ImGui by the frames that
    // Frame draws next (nothing is drawn here). Points are in units.
    void QueueKey(Key key);  // pressed and released
    void QueueCtrl(bool down);
    // The key of a letter ('A', 'C', ...) pressed and released: a shortcut
    // while Ctrl is held.
    void QueueLetterKey(char letter);
    void QueueText(std::string_view text);
    void QueueMouseMove(Position point);
    void QueueClick();  // the button down and up where the pointer is
    // True while queued input waits for the frames that take it.
    bool InputQueued() const;
    // The mouse cursor the last frame asked for.
    Cursor MouseCursor() const;
    // Frames drawn so far, and the timeout of the event loop's last wait
    // (seconds; negative when it slept until an event).
    int FramesDrawn() const;
    double LastWaitTimeout() const;

    // The dialog on top of the window, or null.
    std::shared_ptr<Dialog> OpenDialog() const;
    // Presses the top dialog's confirm / dismiss button; false when there is
    // no dialog or no such button.
    bool Confirm();
    bool Dismiss();

    // Runs what Do queued; gives how many ran.
    int DrainTasks();
    std::string Clipboard() const;
    // Addresses given to OpenURL, in order (nothing is opened).
    const std::vector<std::string>& OpenedURLs() const { return urls_; }
    // Makes OpenURL fail with this reason (empty: succeed again).
    void FailOpenURL(std::string reason) { urlFailure_ = std::move(reason); }
    // Makes OpenURL succeed and then report this reason as a launcher that
    // gives up after starting does (empty: no such failure).
    void FailOpenURLLater(std::string reason) { urlLateFailure_ = std::move(reason); }
    void SetVariant(Variant variant);
    // Pixels per unit, as a HiDPI screen reports it.
    void SetContentScale(float scale);

    // Serves the window to a recording bridge from now on (the window is
    // opened first when it is not yet) and draws a frame, so that it holds
    // the window's tree.
    RecordingAccessBridge& RecordAccess();

    // The tree as indented text: one line per widget, "Kind" then the shown
    // text in quotes, and "hidden" for hidden widgets (whose children are
    // not listed).
    static std::string Dump(const WidgetPtr& root);
    // Every widget of the tree (visible or not), depth first.
    static std::vector<WidgetPtr> All(const WidgetPtr& root);
    // The first widget of type T whose dump text equals text (any text when
    // empty), searching visible widgets only.
    template <typename T>
    static std::shared_ptr<T> Find(const WidgetPtr& root, std::string_view text = {}) {
        for (const auto& w : visibleWidgets(root)) {
            auto t = std::dynamic_pointer_cast<T>(w);
            if (t && (text.empty() || t->DumpText() == text)) return t;
        }
        return nullptr;
    }
    // Every visible widget of type T.
    template <typename T>
    static std::vector<std::shared_ptr<T>> FindAll(const WidgetPtr& root) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& w : visibleWidgets(root))
            if (auto t = std::dynamic_pointer_cast<T>(w)) out.push_back(t);
        return out;
    }

private:
    static std::vector<WidgetPtr> visibleWidgets(const WidgetPtr& root);
    void runSteps();

    std::shared_ptr<Application> app_;
    std::shared_ptr<Window> window_;
    RecordingAccessBridge* recorder_ = nullptr;
    std::vector<std::string> urls_;
    std::string urlFailure_;
    std::string urlLateFailure_;
};

// Where things were drawn in the last frame, in pixels of the window: for
// tests that point at them as a person does (the real-window tests add the
// window's place on the screen). None for what that frame did not draw.
std::optional<Bounds> DrawnBounds(const Widget& widget);
// Each tab's header in the row, also those scrolled out of its view.
std::vector<Bounds> TabHeaderBounds(Tabs& tabs);
// The part of the tab row where the tabs show: the whole row, or the part
// left of the arrow buttons when the tabs do not fit.
Bounds TabStripBounds(Tabs& tabs);
// A select's open list of options: its area and the option rows in view
// (option index, area). None when the list was not open in the last frame.
struct OpenList {
    Bounds Area;
    std::vector<std::pair<int, Bounds>> Rows;
};
std::optional<OpenList> OpenListOf(Select& select);
// A dialog of the window as last drawn (its title bar included).
Bounds DialogBounds(Dialog& dialog);
// A dialog's buttons along its bottom, confirm first (those it has).
std::vector<std::shared_ptr<Button>> DialogButtons(const Dialog& dialog);

// What the last frame drew, in pixels of the window (during a back-end's
// Present: what it is about to show): whether any of it is in a colour,
// where the triangles of a colour show (each cut by its clip rectangle;
// those cut away entirely left out), how many layers it has (the window's
// content, each open list and dialog), and the pixel height of its body text.
bool DrewColour(RGBA colour);
std::vector<Bounds> DrawnAreasOf(RGBA colour);
int DrawnLayers();
float DrawnTextPixels();

// What one render check drew in its last frame.
struct RenderStats {
    int Frames = 0;
    int WidgetsDrawn = 0;   // widgets given an area and drawn
    int Vertices = 0;       // in ImGui's draw data
};

// Draws the tree as the window's content for a few frames with Dear ImGui
// and the null back-end (no display, no GL). Any ImGui assertion stops the
// process, so a test that calls this fails on it.
RenderStats RenderCheck(const WidgetPtr& root, Size windowSize = {1220, 760}, int frames = 3);

}  // namespace tidewell::toolkit
