// Names of keys as people write them.
#include "toolkit/types.h"

namespace tidewell::toolkit {

// The switch names every enumerator and has no default case. A new Key without a case can then be
// flagged by compiler switch warnings.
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
    // Reached for Key::Unknown and for any value outside the enumerators, so both give an empty
    // name.
    return "";
}

}  // namespace tidewell::toolkit
