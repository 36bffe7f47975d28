// Names of keys and their numbers in ImGui's key array.
#include "toolkit/types.h"

#include "toolkit/internal.h"

namespace tidewell::toolkit {

std::string_view KeyName(Key key) {
    switch (key) {
        case Key::F1: return "F1";
        case Key::F2: return "F2";
        case Key::F3: return "F3";
        case Key::F4: return "F4";
        case Key::F5: return "F5";
        case Key::F6: return "F6";
        case Key::F7: return "F7";
        case Key::F8: return "F8";
        case Key::F9: return "F9";
        case Key::F10: return "F10";
        case Key::F11: return "F11";
        case Key::F12: return "F12";
        case Key::Escape: return "Escape";
        case Key::Enter: return "Enter";
        case Key::Tab: return "Tab";
        case Key::Backspace: return "Backspace";
        case Key::Delete: return "Delete";
        case Key::Insert: return "Insert";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Home: return "Home";
        case Key::End: return "End";
        case Key::PageUp: return "PageUp";
        case Key::PageDown: return "PageDown";
        case Key::Space: return "Space";
        case Key::Unknown: break;
    }
    return "";
}

namespace detail {

int KeyCode(Key key) {
    switch (key) {
        case Key::Escape: return 256;
        case Key::Enter: return 257;
        case Key::Tab: return 258;
        case Key::Backspace: return 259;
        case Key::Insert: return 260;
        case Key::Delete: return 261;
        case Key::Right: return 262;
        case Key::Left: return 263;
        case Key::Down: return 264;
        case Key::Up: return 265;
        case Key::PageUp: return 266;
        case Key::PageDown: return 267;
        case Key::Home: return 268;
        case Key::End: return 269;
        case Key::Space: return 32;
        case Key::Unknown: return -1;
        default: break;
    }
    return 290 + (static_cast<int>(key) - static_cast<int>(Key::F1));  // F1 to F12
}

}  // namespace detail

}  // namespace tidewell::toolkit
