// Input events as the window system delivers them, handed to Dear ImGui
// frame by frame so that none is lost and each lands where it happened:
// pointer moves, buttons, wheel, keys and characters wait in one queue, in
// the order they came, and a frame takes them only as far as ImGui 1.86 can
// tell them apart (a press and its release in two frames; the pointer's
// arrival at a new place in the frame before a press there; a click and
// typing never in the same frame).
#pragma once

#include <cstdint>
#include <deque>

#include "toolkit/types.h"

struct ImGuiIO;

namespace tidewell::toolkit::detail {

enum class Modifier : std::uint8_t { LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftSuper, RightSuper };

// A key of the keyboard as the toolkit knows it, whatever the window system
// numbers it: one of the keys handlers see, a modifier, or a key that types
// a character (named by the character it types on a US layout: 'A', '7',
// ';'). Each back-end translates its own key numbers into these.
struct PhysicalKey {
    enum class Type : std::uint8_t { None, Named, Modifier, Character };
    Type type = Type::None;
    Key named = Key::Unknown;
    Modifier modifier = Modifier::LeftShift;
    char character = 0;

    static constexpr PhysicalKey Of(Key k) { return k == Key::Unknown ? PhysicalKey{} : PhysicalKey{Type::Named, k}; }
    static constexpr PhysicalKey Of(Modifier m) { return {Type::Modifier, Key::Unknown, m}; }
    // Letters in upper case; other characters as they are.
    static constexpr PhysicalKey Of(char c) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return c > ' ' && c <= '~' ? PhysicalKey{Type::Character, Key::Unknown, Modifier::LeftShift, c} : PhysicalKey{};
    }
    friend bool operator==(const PhysicalKey&, const PhysicalKey&) = default;
};

// The place of a key in ImGui's key array: the toolkit's own numbering,
// the same under every back-end; -1 for no key.
int KeySlot(PhysicalKey key);
inline int KeySlot(Key key) { return KeySlot(PhysicalKey::Of(key)); }
// Tells ImGui where the keys it edits text with are in its key array. Tab
// is left out: the toolkit moves the focus itself.
void MapKeys(ImGuiIO& io);

class InputQueue {
public:
    void Key(PhysicalKey key, bool down);
    void Char(unsigned int codepoint);
    void MouseButton(int button, bool down);
    // The pointer moved (pixels of the window); later events happen there.
    // A move to where the pointer already is adds nothing.
    void MouseMove(float x, float y);
    // The pointer left the window.
    void MouseLeft();
    // The wheel turned (lines; positive is up / right).
    void Wheel(float dx, float dy);

    bool Empty() const { return events_.empty(); }
    // Where the pointer is after every queued event (pixels of the window);
    // false when it is outside the window or not known yet.
    bool PointerAt(float* x, float* y) const;

    // Hands ImGui the events of one frame, oldest first, and stops before an
    // event that would make a key or button change twice, a button change
    // at a place the pointer reached in this frame, a pointer move after a
    // button changed, a button change next to typing in one frame, a
    // character that follows an editing key (Backspace, arrows, Enter, a
    // shortcut, ...), or Ctrl, Alt or Super pressed after a character
    // (ImGui reads a frame's characters before its keys and drops them while
    // Ctrl is held). Sets the pointer, the buttons and the modifier flags.
    // Gives true when events are left for the next frames. With `hold`
    // nothing is taken from the queue this frame (the buttons and the
    // pointer stay as they were).
    bool ApplyFrame(ImGuiIO& io, bool hold = false);

private:
    enum class Kind : std::uint8_t { Key, Char, Button, Move, Wheel };
    struct Event {
        Kind kind;
        bool down = false;
        int code = 0;            // key, button
        unsigned int ch = 0;     // character
        float x = 0, y = 0;      // pointer, wheel
    };
    void applyPointer(ImGuiIO& io) const;

    std::deque<Event> events_;
    bool buttons_[5] = {};
    // The pointer as ImGui last got it, and as the newest queued move left it.
    bool inside_ = false;
    float pointerX_ = 0, pointerY_ = 0;
    bool queuedInside_ = false;
    float queuedX_ = 0, queuedY_ = 0;
};

}  // namespace tidewell::toolkit::detail
