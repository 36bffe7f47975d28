// Input events as the window system delivers them, handed to Dear ImGui
// frame by frame so that none is lost: a key or mouse button changes at most
// once per frame (a press and a release that arrive together are seen in two
// frames), and typed characters keep their order with the editing keys.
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
    // The pointer moved (pixels of the window); the next button event
    // happens there.
    void MouseMove(float x, float y);
    // The wheel turned (lines; positive is up / right).
    void Wheel(float dx, float dy);

    bool Empty() const { return events_.empty(); }

    // Hands ImGui the events of one frame, oldest first, and stops before an
    // event that would make a key or button change twice, or before a
    // character that follows an editing key (Backspace, arrows, Enter, a
    // shortcut, ...) in this frame, or before Ctrl, Alt or Super pressed
    // after a character (ImGui reads a frame's characters before its keys
    // and drops them while Ctrl is held). Sets the modifier flags from the
    // keys held. Gives true when events are left for the next frames.
    // With `hold` nothing is taken from the queue this frame (the buttons and
    // the pointer stay as they were).
    bool ApplyFrame(ImGuiIO& io, bool hold = false);

private:
    enum class Kind : std::uint8_t { Key, Char, Button, Move, Wheel };
    struct Event {
        Kind kind;
        bool down = false;
        int code = 0;            // key, button
        unsigned int ch = 0;     // character
        float x = 0, y = 0;      // pointer
    };
    std::deque<Event> events_;
    bool buttons_[5] = {};
    bool hasPointer_ = false;
    float pointerX_ = 0, pointerY_ = 0;
};

}  // namespace tidewell::toolkit::detail
