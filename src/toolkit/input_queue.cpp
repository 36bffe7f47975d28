// The input queue between the window system and Dear ImGui: events wait
// until a frame can take them without losing a change or moving it.
//
// Sections: Key slots · The queue
#include "toolkit/input_queue.h"

#include <cfloat>
#include <utility>

#include "toolkit/imgui_setup.h"

namespace tidewell::toolkit::detail {

// --- Key slots ---

namespace {

// Characters keep their own code (printable ASCII); the named keys and the
// modifiers follow, past the characters.
constexpr int kNamedBase = 128, kModifierBase = kNamedBase + 64;

int modifierSlot(Modifier m) { return kModifierBase + static_cast<int>(m); }

bool isModifier(int slot) { return slot >= modifierSlot(Modifier::LeftShift) && slot <= modifierSlot(Modifier::RightSuper); }

// Ctrl, Alt and Super: ImGui ignores the characters of a frame that ends
// with one of them held.
bool blocksTyping(int slot) {
    return isModifier(slot) && slot != modifierSlot(Modifier::LeftShift) && slot != modifierSlot(Modifier::RightShift);
}

// Keys that edit or move in a text, or act on the window or the focused
// control: a character typed after one of them must reach ImGui in a later
// frame, or ImGui (which reads the characters of a frame before its keys)
// would reorder them, or they would miss the entry the key focuses. Space
// is one of them: it may press a button that opens a dialog the next
// characters are meant for.
bool isEditingKey(int slot, const ImGuiIO& io) {
    if (io.KeyCtrl || io.KeySuper || io.KeyAlt) return true;  // shortcuts
    return slot >= kNamedBase && slot < kModifierBase;
}

bool held(const ImGuiIO& io, Modifier left, Modifier right) {
    return io.KeysDown[modifierSlot(left)] || io.KeysDown[modifierSlot(right)];
}

}  // namespace

int KeySlot(PhysicalKey key) {
    switch (key.type) {
        case PhysicalKey::Type::Named: return kNamedBase + static_cast<int>(key.named);
        case PhysicalKey::Type::Modifier: return modifierSlot(key.modifier);
        case PhysicalKey::Type::Character: return static_cast<unsigned char>(key.character);
        case PhysicalKey::Type::None: break;
    }
    return -1;
}

void MapKeys(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = -1;
    io.KeyMap[ImGuiKey_LeftArrow] = KeySlot(Key::Left);
    io.KeyMap[ImGuiKey_RightArrow] = KeySlot(Key::Right);
    io.KeyMap[ImGuiKey_UpArrow] = KeySlot(Key::Up);
    io.KeyMap[ImGuiKey_DownArrow] = KeySlot(Key::Down);
    io.KeyMap[ImGuiKey_PageUp] = KeySlot(Key::PageUp);
    io.KeyMap[ImGuiKey_PageDown] = KeySlot(Key::PageDown);
    io.KeyMap[ImGuiKey_Home] = KeySlot(Key::Home);
    io.KeyMap[ImGuiKey_End] = KeySlot(Key::End);
    io.KeyMap[ImGuiKey_Insert] = KeySlot(Key::Insert);
    io.KeyMap[ImGuiKey_Delete] = KeySlot(Key::Delete);
    io.KeyMap[ImGuiKey_Backspace] = KeySlot(Key::Backspace);
    io.KeyMap[ImGuiKey_Space] = KeySlot(Key::Space);
    io.KeyMap[ImGuiKey_Enter] = KeySlot(Key::Enter);
    io.KeyMap[ImGuiKey_Escape] = KeySlot(Key::Escape);
    // The back-ends give the keypad's Enter as Enter.
    io.KeyMap[ImGuiKey_KeyPadEnter] = -1;
    for (auto [imguiKey, letter] : {std::pair{ImGuiKey_A, 'A'}, {ImGuiKey_C, 'C'}, {ImGuiKey_V, 'V'},
                                    {ImGuiKey_X, 'X'}, {ImGuiKey_Y, 'Y'}, {ImGuiKey_Z, 'Z'}})
        io.KeyMap[imguiKey] = KeySlot(PhysicalKey::Of(letter));
}

// --- The queue ---

void InputQueue::Key(PhysicalKey key, bool down) {
    int slot = KeySlot(key);
    if (slot < 0) return;
    events_.push_back(Event{Kind::Key, down, slot});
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
            io.KeyCtrl = held(io, Modifier::LeftControl, Modifier::RightControl);
            io.KeyShift = held(io, Modifier::LeftShift, Modifier::RightShift);
            io.KeyAlt = held(io, Modifier::LeftAlt, Modifier::RightAlt);
            io.KeySuper = held(io, Modifier::LeftSuper, Modifier::RightSuper);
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
