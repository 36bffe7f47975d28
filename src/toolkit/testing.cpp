// The headless driver: an application over the null back-end, user actions
// from code, dialogs answered from code, tree dumps and the render check.
//
// Sections: Helpers · Frames · Controls · Pointer and keys · Queued input ·
// Dialogs, scale and trees · Where things were drawn · Render check
#include "toolkit/testing.h"

#include <algorithm>
#include <cfloat>
#include <thread>

#include "toolkit/imgui_internals.h"
#include "toolkit/internal.h"
#include "toolkit/keyboard.h"
#include "toolkit/null_backend.h"
#include "toolkit/user_acts.h"

namespace tidewell::toolkit {

// --- Helpers ---

namespace {

// Length of the UTF-8 sequence starting with byte c.
std::size_t utf8Length(unsigned char c) {
    // Lead bytes are told apart by their high bits: 0xC3 shifted right by 5 is 0x6 and gives 2,
    // and 0xE2 shifted right by 4 is 0xE and gives 3. A continuation byte, or any byte no branch
    // matches, gives 1, so callers that step by this length always move forward.
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xe) return 3;
    if ((c >> 3) == 0x1e) return 4;
    return 1;
}

// Walks back over continuation bytes (10xxxxxx) to the lead byte and erases from there. For "aé"
// (61 C3 A9), i starts at 2, steps back over A9 to 1, and erase(1) leaves "a". The walk stops at
// index 0, so a string of continuation bytes only is erased entirely.
void eraseLastCodePoint(std::string& s) {
    if (s.empty()) return;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) --i;
    s.erase(i);
}

// The cast is unchecked; it holds for the Driver's application, which is made over NewNullBackend.
detail::NullBackend& nullBackend(Application& app) { return static_cast<detail::NullBackend&>(app.GetBackend()); }

// Only newline and double quote are escaped, which keeps each widget on one dump line: a"b
// followed by a newline and c becomes "a\"b\nc". Backslashes pass through unchanged.
std::string quotedText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

// Each level indents two spaces. A Box is written as VBox or HBox. Only Entry and Button report
// "disabled". A null widget writes nothing.
void dump(const WidgetPtr& w, int depth, std::string& out) {
    if (!w) return;
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    if (w->Kind() == WidgetKind::Box)
        out += static_cast<const Box&>(*w).Vertical() ? "VBox" : "HBox";
    else
        out += KindName(w->Kind());
    std::string text = w->DumpText();
    if (!text.empty()) out += " " + quotedText(text);
    if (auto* e = dynamic_cast<const Entry*>(w.get()); e && e->Disabled()) out += " disabled";
    if (auto* b = dynamic_cast<const Button*>(w.get()); b && b->Disabled()) out += " disabled";
    // A hidden widget ends its line with "hidden" and returns before its children, so nothing
    // below it is listed.
    if (!w->Visible()) {
        out += " hidden\n";
        return;
    }
    out += "\n";
    for (const auto& c : w->Children()) dump(c, depth + 1, out);
}

// Pre-order, depth first. With visibleOnly, a hidden widget prunes its whole subtree, visible
// descendants included.
void collect(const WidgetPtr& w, bool visibleOnly, std::vector<WidgetPtr>& out) {
    if (!w || (visibleOnly && !w->Visible())) return;
    out.push_back(w);
    for (const auto& c : w->Children()) collect(c, visibleOnly, out);
}

}  // namespace

// --- Frames ---

Driver::Driver(Size windowSize) {
    app_ = Application::NewWithBackend("test.tidewell.toolkit", NewNullBackend(windowSize));
    window_ = app_->NewWindow("Tidewell");
    window_->Resize(windowSize);
    // Every address is recorded first. A non-empty urlFailure_ is returned as the reason and ends
    // the call, so the late failure is not reported in that case.
    app_->SetURLOpener([this](const std::string& url, Application::LateFailure late) -> std::optional<std::string> {
        urls_.push_back(url);
        if (!urlFailure_.empty()) return urlFailure_;
        // As a launcher that starts and gives up a moment later: the reason
        // arrives from another thread.
        if (!urlLateFailure_.empty() && late) std::thread([&late, reason = urlLateFailure_] { late(reason); }).join();
        return std::nullopt;
    });
}

// The window is released before the application that made it.
Driver::~Driver() {
    window_.reset();
    app_.reset();
}

// Each RenderFrame draws one frame; a count of zero or less draws none.
void Driver::Frame(int count) {
    for (int i = 0; i < count; ++i) app_->RenderFrame();
}

// --- Controls ---

void Driver::Type(Entry& entry, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && !entry.Disabled()) {
        // Steps one code point at a time; the min clamps a sequence cut short at the end of text.
        // Disabled is checked again on each step because the change handler may disable the entry.
        std::size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        // Past the entry's limit keys type nothing.
        if (entry.MaxLength() > 0 && entry.Text().size() + n > entry.MaxLength()) break;
        // Each code point is a separate edit of the whole text, so the change handler runs once
        // per character.
        detail::Access::UserEdit(entry, entry.Text() + std::string(text.substr(i, n)));
        i += n;
    }
}

void Driver::Backspace(Entry& entry, int count) {
    // Stops early once the entry is empty or disabled, so a count larger than the text makes no
    // extra edits.
    for (int i = 0; i < count && !entry.Disabled() && !entry.Text().empty(); ++i) {
        std::string s = entry.Text();
        eraseLastCodePoint(s);
        detail::Access::UserEdit(entry, s);
    }
}

void Driver::Retype(Entry& entry, std::string_view text) {
    if (entry.Disabled()) return;
    // Empty text clears the entry in a single edit.
    if (text.empty()) {
        detail::Access::UserEdit(entry, "");
        return;
    }
    // Typing over a selection of everything replaces it with the first
    // character; the rest follows one by one.
    std::size_t n = std::min(utf8Length(static_cast<unsigned char>(text[0])), text.size());
    detail::Access::UserEdit(entry, std::string(text.substr(0, n)));
    Type(entry, text.substr(n));
}

// Goes straight to the key handling; no frame is drawn and nothing passes through ImGui or the
// input queue.
void Driver::PressKey(Key key, Entry* focused) { detail::HandleKey(*window_, key, false, focused); }

// Taps call the toolkit's tap paths directly, without drawing a frame.
void Driver::Tap(Button& button) { detail::TapButton(button); }
void Driver::Tap(Hyperlink& link) { detail::TapLink(*app_, link); }
void Driver::Tap(Image& image) { detail::TapImage(image); }

// Options are matched by exact string, and the first of any duplicates is chosen. An option that
// is not offered gives false without calling ChooseOption.
bool Driver::Choose(Select& select, const std::string& option) {
    const auto& opts = select.Options();
    auto it = std::find(opts.begin(), opts.end(), option);
    return it != opts.end() && detail::ChooseOption(select, static_cast<int>(it - opts.begin()));
}

bool Driver::Choose(RadioGroup& group, const std::string& option) { return detail::TapRadio(group, option); }

void Driver::Toggle(Check& check) { detail::ToggleCheck(check); }

// Selection by index goes straight to the widget; no range check is made here.
void Driver::SelectTab(Tabs& tabs, int index) { tabs.SelectIndex(index); }
void Driver::SelectRow(List& list, int row) { list.SelectRow(row); }
void Driver::SelectCell(Table& table, TableCellID cell) { table.SelectCell(cell); }

// Every pointer and key call that draws ends here, drawing the frames the application has pending.
void Driver::runSteps() { app_->RunPendingFrames(); }

// --- Pointer and keys ---

bool Driver::Click(const WidgetPtr& widget) {
    if (!widget) return false;
    const auto& lc = widget->layoutCache;
    // A widget never drawn has drawnFrame 0 and is not clicked.
    if (lc.drawnFrame == 0) return false;
    float scale = app_->GetBackend().ContentScale();
    // The centre is found in pixels and divided by the scale, because ClickAt multiplies by it
    // again. With drawnAt.X 100, Width 40 and scale 2, x is (100 + 20) / 2 = 60 units, which maps
    // back to pixel 120.
    ClickAt({(lc.drawnAt.X + lc.drawnSize.Width / 2) / scale, (lc.drawnAt.Y + lc.drawnSize.Height / 2) / scale});
    return true;
}

// As a hand or a touchpad tap gives it: the pointer arrives, the button goes
// down and up, all before the loop draws again; the loop then draws as it
// would until the picture settles.
void Driver::ClickAt(Position point) {
    float scale = app_->GetBackend().ContentScale();
    auto& in = nullBackend(*app_).Input();
    // Move, down and up are all queued before any frame is drawn; runSteps then takes them.
    in.MouseMove(point.X * scale, point.Y * scale);
    in.MouseButton(0, true);
    in.MouseButton(0, false);
    runSteps();
}

void Driver::MoveMouse(Position point) {
    float scale = app_->GetBackend().ContentScale();
    nullBackend(*app_).Input().MouseMove(point.X * scale, point.Y * scale);
    runSteps();
}

void Driver::ScrollWheel(Position point, float lines) {
    float scale = app_->GetBackend().ContentScale();
    auto& in = nullBackend(*app_).Input();
    // The pointer moves first so that the wheel turns over the given point.
    in.MouseMove(point.X * scale, point.Y * scale);
    in.Wheel(0, lines);
    runSteps();
}

void Driver::SendText(std::string_view text) {
    // Each code point becomes one character event, then the pending frames run.
    QueueText(text);
    runSteps();
}

void Driver::SendKey(Key key, bool ctrl, bool shift) {
    // Unknown keys are ignored: nothing is queued and nothing is drawn.
    if (key == Key::Unknown) return;
    using detail::Modifier;
    using detail::PhysicalKey;
    auto& in = nullBackend(*app_).Input();
    // Press and release arrive together, as from a fast hand or an input
    // tool; the queue hands them to ImGui in two frames.
    if (ctrl) in.Key(PhysicalKey::Of(Modifier::LeftControl), true);
    if (shift) in.Key(PhysicalKey::Of(Modifier::LeftShift), true);
    in.Key(PhysicalKey::Of(key), true);
    in.Key(PhysicalKey::Of(key), false);
    if (shift) in.Key(PhysicalKey::Of(Modifier::LeftShift), false);
    if (ctrl) in.Key(PhysicalKey::Of(Modifier::LeftControl), false);
    runSteps();
}

void Driver::SendShortcut(char letter) {
    using detail::Modifier;
    using detail::PhysicalKey;
    auto& in = nullBackend(*app_).Input();
    in.Key(PhysicalKey::Of(Modifier::LeftControl), true);
    in.Key(PhysicalKey::Of(letter), true);
    in.Key(PhysicalKey::Of(letter), false);
    in.Key(PhysicalKey::Of(Modifier::LeftControl), false);
    runSteps();
}

// --- Queued input ---

void Driver::QueueKey(Key key) {
    // Queue* calls only queue input; Frame or a later step hands it to ImGui.
    auto& in = nullBackend(*app_).Input();
    in.Key(detail::PhysicalKey::Of(key), true);
    in.Key(detail::PhysicalKey::Of(key), false);
}

void Driver::QueueCtrl(bool down) {
    // Lets a test hold Ctrl down across several QueueLetterKey calls and release it later.
    nullBackend(*app_).Input().Key(detail::PhysicalKey::Of(detail::Modifier::LeftControl), down);
}

void Driver::QueueLetterKey(char letter) {
    auto& in = nullBackend(*app_).Input();
    in.Key(detail::PhysicalKey::Of(letter), true);
    in.Key(detail::PhysicalKey::Of(letter), false);
}

void Driver::QueueText(std::string_view text) {
    auto& in = nullBackend(*app_).Input();
    for (char32_t c : detail::CodePoints(text)) in.Char(static_cast<unsigned>(c));
}

void Driver::QueueMouseMove(Position point) {
    float scale = app_->GetBackend().ContentScale();
    nullBackend(*app_).Input().MouseMove(point.X * scale, point.Y * scale);
}

void Driver::QueueClick() {
    // No move is queued, so the click lands wherever the pointer last was.
    auto& in = nullBackend(*app_).Input();
    in.MouseButton(0, true);
    in.MouseButton(0, false);
}

bool Driver::InputQueued() const { return nullBackend(*app_).InputPending(); }

Cursor Driver::MouseCursor() const { return nullBackend(*app_).CurrentCursor(); }
int Driver::FramesDrawn() const { return nullBackend(*app_).FramesDrawn(); }
double Driver::LastWaitTimeout() const { return nullBackend(*app_).LastWaitTimeout(); }

std::shared_ptr<Dialog> Driver::OpenDialog() const { return window_->CurrentDialog(); }

// --- Dialogs, scale and trees ---

bool Driver::Confirm() {
    // Presses the button through the dialog itself; no frame is drawn.
    auto d = window_->CurrentDialog();
    if (!d || !d->HasConfirm()) return false;
    d->Confirm();
    return true;
}

bool Driver::Dismiss() {
    auto d = window_->CurrentDialog();
    if (!d || !d->HasDismiss()) return false;
    d->Dismiss();
    return true;
}

int Driver::DrainTasks() { return app_->RunQueued(); }
std::string Driver::Clipboard() const { return app_->Clipboard(); }
void Driver::SetVariant(Variant variant) { app_->SetVariant(variant); }
void Driver::SetContentScale(float scale) {
    // Only the back-end's scale changes and a frame is requested; nothing is drawn until Frame or
    // another step runs.
    nullBackend(*app_).SetContentScale(scale);
    app_->RequestFrame();
}

RecordingAccessBridge& Driver::RecordAccess() {
    // Draws the first frame when needed, so the bridge attaches to an opened window.
    if (!window_->Shown()) Frame();
    app_->UseAccessBridge([this](void*, platform::AccessActions& actions) {
        auto bridge = std::make_unique<RecordingAccessBridge>(actions);
        // The application receives the owning pointer; recorder_ keeps a raw pointer into it for
        // the reference returned below.
        recorder_ = bridge.get();
        return bridge;
    });
    // This frame gives the bridge its first Update, so Tree holds the window's tree.
    Frame();
    return *recorder_;
}

std::string Driver::Dump(const WidgetPtr& root) {
    std::string out;
    dump(root, 0, out);
    return out;
}

// Pre-order, with hidden widgets and their subtrees included.
std::vector<WidgetPtr> Driver::All(const WidgetPtr& root) {
    std::vector<WidgetPtr> out;
    collect(root, false, out);
    return out;
}

std::vector<WidgetPtr> Driver::visibleWidgets(const WidgetPtr& root) {
    std::vector<WidgetPtr> out;
    collect(root, true, out);
    return out;
}

// --- Where things were drawn ---

std::optional<Bounds> DrawnBounds(const Widget& widget) {
    const auto& lc = widget.layoutCache;
    // A widget last drawn in an earlier frame gives none, as a never-drawn one does.
    if (lc.drawnFrame == 0 || lc.drawnFrame != detail::LastFrameDrawn()) return std::nullopt;
    return Bounds{lc.drawnAt.X, lc.drawnAt.Y, lc.drawnSize.Width, lc.drawnSize.Height};
}

std::vector<Bounds> TabHeaderBounds(Tabs& tabs) {
    std::vector<Bounds> out;
    // All headers share the bar's row y and height; each span supplies an x and a width.
    auto [y, h] = detail::Access::TabBar(tabs);
    for (auto [x, w] : detail::Access::TabSpans(tabs)) out.push_back({x, y, w, h});
    return out;
}

std::optional<OpenList> OpenListOf(Select& select) {
    const auto& drawn = detail::Access::ListDrawn(select);
    // An open list drawn in an earlier frame counts as closed.
    if (drawn.frame == 0 || drawn.frame != detail::LastFrameDrawn()) return std::nullopt;
    return OpenList{drawn.area, drawn.rows};
}

Bounds TabStripBounds(Tabs& tabs) {
    auto [x, w] = detail::Access::TabStrip(tabs);
    auto [y, h] = detail::Access::TabBar(tabs);
    return {x, y, w, h};
}

Bounds DialogBounds(Dialog& dialog) { return detail::Access::Drawn(dialog); }

std::vector<std::shared_ptr<Button>> DialogButtons(const Dialog& dialog) {
    auto [confirm, dismiss] = detail::Access::Buttons(dialog);
    std::vector<std::shared_ptr<Button>> out;
    // A button is listed only when the dialog reports having it and its pointer is non-null, with
    // confirm first.
    if (dialog.HasConfirm() && confirm) out.push_back(confirm);
    if (dialog.HasDismiss() && dismiss) out.push_back(dismiss);
    return out;
}

namespace {

// Without a current ImGui context this gives null, so the functions below give false, empty, or 0.
const ImDrawData* lastDrawData() { return ImGui::GetCurrentContext() ? ImGui::GetDrawData() : nullptr; }

// Packs in the same layout as ImDrawVert::col, so matches are exact: a blended or faded shade of
// the colour does not count.
ImU32 packed(RGBA c) { return IM_COL32(c.R, c.G, c.B, c.A); }

}  // namespace

bool DrewColour(RGBA colour) {
    const ImDrawData* dd = lastDrawData();
    const ImU32 want = packed(colour);
    for (int l = 0; dd && l < dd->CmdListsCount; ++l)
        for (const ImDrawVert& v : dd->CmdLists[l]->VtxBuffer)
            if (v.col == want) return true;
    return false;
}

std::vector<Bounds> DrawnAreasOf(RGBA colour) {
    const ImDrawData* dd = lastDrawData();
    const ImU32 want = packed(colour);
    std::vector<Bounds> out;
    for (int l = 0; dd && l < dd->CmdListsCount; ++l) {
        const ImDrawList* list = dd->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Indices come in threes, one triangle each; i + 2 < ElemCount skips an incomplete
            // tail, and VtxOffset rebases each index.
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                ImVec4 b(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
                bool match = false;
                for (unsigned k = 0; k < 3; ++k) {
                    const ImDrawVert& v = list->VtxBuffer[list->IdxBuffer[cmd.IdxOffset + i + k] + cmd.VtxOffset];
                    // A triangle matches when any one of its three vertices has the colour.
                    match = match || v.col == want;
                    b = ImVec4(std::min(b.x, v.pos.x), std::min(b.y, v.pos.y), std::max(b.z, v.pos.x),
                               std::max(b.w, v.pos.y));
                }
                // The triangle's box is cut by the clip rectangle: a box from (10,10) to (30,20)
                // with clip right edge 25 gives {10,10,15,10}. A box cut to nothing is dropped. A
                // quad yields two overlapping entries, one per triangle.
                ImVec4 c(std::max(b.x, cmd.ClipRect.x), std::max(b.y, cmd.ClipRect.y), std::min(b.z, cmd.ClipRect.z),
                         std::min(b.w, cmd.ClipRect.w));
                if (match && c.x < c.z && c.y < c.w) out.push_back({c.x, c.y, c.z - c.x, c.w - c.y});
            }
        }
    }
    return out;
}

int DrawnLayers() {
    const ImDrawData* dd = lastDrawData();
    // One layer per ImGui draw list.
    return dd ? dd->CmdListsCount : 0;
}

// Reads the size of the first font in the atlas.
float DrawnTextPixels() { return ImGui::GetCurrentContext() ? ImGui::GetIO().Fonts->Fonts[0]->FontSize : 0; }

// --- Render check ---

RenderStats RenderCheck(const WidgetPtr& root, Size windowSize, int frames) {
    // Each check makes its own Driver, and with it a fresh application and window.
    Driver d(windowSize);
    d.Win()->SetContent(root);
    RenderStats stats;
    for (int i = 0; i < frames; ++i) {
        // Frames counts every frame drawn, while widgets and vertices are overwritten each time,
        // so only the last frame's figures remain.
        auto s = detail::RenderFrameWithStats(d.App());
        stats.Frames++;
        stats.WidgetsDrawn = s.widgets;
        stats.Vertices = s.vertices;
    }
    return stats;
}

}  // namespace tidewell::toolkit
