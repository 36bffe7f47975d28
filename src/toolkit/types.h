// Small value types shared by every part of the toolkit: sizes, colours,
// text styles, alignment, importance and keys.
#pragma once

#include <cstdint>
#include <string_view>

namespace tidewell::toolkit {

// A size in toolkit units (one unit is one pixel at content scale 1).
struct Size {
    float Width = 0;
    float Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A position in toolkit units.
struct Position {
    float X = 0;
    float Y = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

// An area where something was drawn, in pixels of the window.
struct Bounds {
    float X = 0, Y = 0, Width = 0, Height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// An 8-bit colour, not premultiplied.
struct RGBA {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 255;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

// Bold and italic: the four faces of the built-in font.
struct TextStyle {
    bool Bold = false;
    bool Italic = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

enum class Align { Leading, Center, Trailing };

// How a text meets the width it is given: Off draws one line and is as wide
// as it is; Word wraps it between words; Truncate keeps one line and, when
// it is wider than its area, cuts it and ends it with "…" (the whole text
// shows while the pointer rests on it).
enum class Wrapping { Off, Word, Truncate };

// How prominent a label or button is; it picks the colour from the theme.
enum class Importance { Medium, High, Low, Danger, Warning, Success };

// Light or dark theme variant.
enum class Variant { Light, Dark };

// Keys that reach key handlers. Characters are typed into entries and never
// arrive here.
enum class Key {
    Unknown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Enter, Tab, Backspace, Delete, Insert,
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Space,
};

// The key's name as people write it: "F1", "Escape", "Enter", ...
std::string_view KeyName(Key key);

}  // namespace tidewell::toolkit
