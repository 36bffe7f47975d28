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

struct ImGuiIO;

namespace tidewell::toolkit::detail {

// Key numbers are GLFW's, which the null back-end uses too.
inline constexpr int kKeyLeftShift = 340, kKeyLeftControl = 341, kKeyLeftAlt = 342, kKeyLeftSuper = 343,
                     kKeyRightShift = 344, kKeyRightControl = 345, kKeyRightAlt = 346, kKeyRightSuper = 347;

class InputQueue {
public:
    void Key(int code, bool down);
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
