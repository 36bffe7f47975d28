// The input queue between the window system and Dear ImGui: events wait
// until a frame can take them without losing a change.
#include "toolkit/input_queue.h"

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
    Event e{Kind::Move};
    e.x = x;
    e.y = y;
    events_.push_back(e);
}

void InputQueue::Wheel(float dx, float dy) {
    Event e{Kind::Wheel};
    e.x = dx;
    e.y = dy;
    events_.push_back(e);
}

bool InputQueue::ApplyFrame(ImGuiIO& io, bool hold) {
    // The pointer of queued button events holds while they are handed over;
    // once the queue is empty the window system's pointer counts again.
    if (events_.empty()) hasPointer_ = false;
    if (hold) {
        for (int b = 0; b < 5; ++b) io.MouseDown[b] = buttons_[b];
        if (hasPointer_) io.MousePos = ImVec2(pointerX_, pointerY_);
        return !events_.empty();
    }
    bool keyChanged[512] = {};
    bool buttonChanged[5] = {};
    bool editingKeyPressed = false;
    bool typed = false;
    while (!events_.empty()) {
        const Event& e = events_.front();
        if (e.kind == Kind::Key) {
            if (keyChanged[e.code]) break;
            if (typed && e.down && blocksTyping(e.code)) break;
            keyChanged[e.code] = true;
            io.KeysDown[e.code] = e.down;
            if (e.down && !isModifier(e.code) && isEditingKey(e.code, io)) editingKeyPressed = true;
            io.KeyCtrl = io.KeysDown[kKeyLeftControl] || io.KeysDown[kKeyRightControl];
            io.KeyShift = io.KeysDown[kKeyLeftShift] || io.KeysDown[kKeyRightShift];
            io.KeyAlt = io.KeysDown[kKeyLeftAlt] || io.KeysDown[kKeyRightAlt];
            io.KeySuper = io.KeysDown[kKeyLeftSuper] || io.KeysDown[kKeyRightSuper];
        } else if (e.kind == Kind::Char) {
            if (editingKeyPressed) break;
            io.AddInputCharacter(e.ch);
            typed = true;
        } else if (e.kind == Kind::Button) {
            if (buttonChanged[e.code]) break;
            buttonChanged[e.code] = true;
            buttons_[e.code] = e.down;
        } else if (e.kind == Kind::Wheel) {
            io.MouseWheelH += e.x;
            io.MouseWheel += e.y;
        } else {
            hasPointer_ = true;
            pointerX_ = e.x;
            pointerY_ = e.y;
        }
        events_.pop_front();
    }
    for (int b = 0; b < 5; ++b) io.MouseDown[b] = buttons_[b];
    if (hasPointer_) io.MousePos = ImVec2(pointerX_, pointerY_);
    return !events_.empty();
}

}  // namespace tidewell::toolkit::detail
