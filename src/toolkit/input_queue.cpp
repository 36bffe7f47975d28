// The input queue between the window system and Dear ImGui: events wait
// until a frame can take them without losing a change or moving it.
#include "toolkit/input_queue.h"

#include <cfloat>

#include "toolkit/imgui_setup.h"

namespace tidewell::toolkit::detail {

namespace {

bool isModifier(int code) { return code >= kKeyLeftShift && code <= kKeyRightSuper; }

// Ctrl, Alt and Super: ImGui ignores the characters of a frame that ends
// with one of them held.
bool blocksTyping(int code) { return isModifier(code) && code != kKeyLeftShift && code != kKeyRightShift; }

// Keys that edit or move in a text, or act on the window or the focused
// control: a character typed after one of them must reach ImGui in a later
// frame, or ImGui (which reads the characters of a frame before its keys)
// would reorder them, or they would miss the entry the key focuses.
bool isEditingKey(int code, const ImGuiIO& io) {
    if (io.KeyCtrl || io.KeySuper || io.KeyAlt) return true;  // shortcuts
    // Space may press a button that opens a dialog the next characters are
    // meant for.
    return code == 32 || (code >= 256 && code <= 348);  // Escape .. F25, keypad
}

}  // namespace

void InputQueue::Key(int code, bool down) {
    if (code < 0 || code >= 512) return;
    events_.push_back(Event{Kind::Key, down, code});
}

void InputQueue::Char(unsigned int codepoint) {
    if (codepoint == 0) return;
    Event e{Kind::Char};
    e.ch = codepoint;
    events_.push_back(e);
}

void InputQueue::MouseButton(int button, bool down) {
    if (button < 0 || button >= 5) return;
    events_.push_back(Event{Kind::Button, down, button});
}

void InputQueue::MouseMove(float x, float y) {
    if (queuedInside_ && x == queuedX_ && y == queuedY_) return;
    queuedInside_ = true;
    queuedX_ = x;
    queuedY_ = y;
    Event e{Kind::Move, true};
    e.x = x;
    e.y = y;
    events_.push_back(e);
}

void InputQueue::MouseLeft() {
    if (!queuedInside_) return;
    queuedInside_ = false;
    events_.push_back(Event{Kind::Move, false});
}

void InputQueue::Wheel(float dx, float dy) {
    Event e{Kind::Wheel};
    e.x = dx;
    e.y = dy;
    events_.push_back(e);
}

bool InputQueue::PointerAt(float* x, float* y) const {
    if (!queuedInside_) return false;
    if (x) *x = queuedX_;
    if (y) *y = queuedY_;
    return true;
}

void InputQueue::applyPointer(ImGuiIO& io) const {
    for (int b = 0; b < 5; ++b) io.MouseDown[b] = buttons_[b];
    io.MousePos = inside_ ? ImVec2(pointerX_, pointerY_) : ImVec2(-FLT_MAX, -FLT_MAX);
}

bool InputQueue::ApplyFrame(ImGuiIO& io, bool hold) {
    if (hold) {
        applyPointer(io);
        return !events_.empty();
    }
    bool keyChanged[512] = {};
    bool buttonChanged[5] = {};
    bool anyButtonChanged = false;
    bool moved = false;  // the pointer reached another place in this frame
    bool keyed = false;  // a key or a character was handed over in this frame
    bool editingKeyPressed = false;
    bool typed = false;
    while (!events_.empty()) {
        const Event& e = events_.front();
        if (e.kind == Kind::Key) {
            if (keyChanged[e.code] || anyButtonChanged) break;
            if (typed && e.down && blocksTyping(e.code)) break;
            keyChanged[e.code] = true;
            keyed = true;
            io.KeysDown[e.code] = e.down;
            if (e.down && !isModifier(e.code) && isEditingKey(e.code, io)) editingKeyPressed = true;
            io.KeyCtrl = io.KeysDown[kKeyLeftControl] || io.KeysDown[kKeyRightControl];
            io.KeyShift = io.KeysDown[kKeyLeftShift] || io.KeysDown[kKeyRightShift];
            io.KeyAlt = io.KeysDown[kKeyLeftAlt] || io.KeysDown[kKeyRightAlt];
            io.KeySuper = io.KeysDown[kKeyLeftSuper] || io.KeysDown[kKeyRightSuper];
        } else if (e.kind == Kind::Char) {
            if (editingKeyPressed || anyButtonChanged) break;
            io.AddInputCharacter(e.ch);
            typed = keyed = true;
        } else if (e.kind == Kind::Button) {
            // ImGui sees a press where the pointer was in the frame before:
            // a press at a place just reached waits a frame, as does one
            // next to typing (the typing belongs to the control focused
            // before the click).
            if (buttonChanged[e.code] || moved || keyed) break;
            buttonChanged[e.code] = anyButtonChanged = true;
            buttons_[e.code] = e.down;
        } else if (e.kind == Kind::Wheel) {
            io.MouseWheelH += e.x;
            io.MouseWheel += e.y;
        } else {
            bool changes = e.down != inside_ || (e.down && (e.x != pointerX_ || e.y != pointerY_));
            if (changes && anyButtonChanged) break;
            if (changes) moved = true;
            inside_ = e.down;
            pointerX_ = e.x;
            pointerY_ = e.y;
        }
        events_.pop_front();
    }
    applyPointer(io);
    return !events_.empty();
}

}  // namespace tidewell::toolkit::detail
