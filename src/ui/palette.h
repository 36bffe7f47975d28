// The day and night colour schemes, the rule that picks one, and the small
// colour functions the pages use (hex reading, contrast, readable text colour).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "toolkit/types.h"

namespace tidewell::ui {

// 8-bit red, green, blue and alpha, not premultiplied: the toolkit's colour.
using Color = toolkit::RGBA;
using toolkit::Variant;

// The settings' Theme.
using settings::ThemeMode;

// The thirty colours of one scheme. Fields marked reserved are drawn by nothing
// in the shell; pages may use them.
struct Palette {
    Color Bg;              // window background
    Color Fg;              // text
    Color Muted;           // placeholders, entry hints
    Color InputBg;         // entry background
    Color InputBorder;     // entry border
    Color InputFg;         // reserved
    Color Primary;         // primary buttons, toolkit accents
    Color OnPrimary;       // text on primary
    Color Accent;          // reserved
    Color Focus;           // focus ring (translucent)
    Color HeaderFrom;      // header gradient start
    Color HeaderTo;        // header gradient end
    Color HeaderFg;        // logo tint
    Color HeaderSub;       // header subtitle
    Color FieldsetBg;      // field set background, menus, overlays
    Color FieldsetBorder;  // border of field sets and result cards
    Color Legend;          // titles of field sets and result cards, hyperlinks
    Color ResultBg;        // result card background
    Color ResultBorder;    // reserved
    Color ResultLabel;     // reserved
    Color BigNumber;       // big result numbers, About title
    Color ChipBg;          // selection
    Color ChipFg;          // reserved
    Color ChipBorder;      // reserved
    Color TabBarBg;        // tab bar
    Color ErrorFg;         // error lines, toolkit error colour
    Color Separator;       // separators
    Color HoverBg;         // hover
    Color WarningFg;       // toolkit warning colour
    Color ButtonBg;        // buttons

    friend bool operator==(const Palette&, const Palette&) = default;
};

// The two fixed schemes, built once from their hex texts.
const Palette& DayPalette();
const Palette& NightPalette();

// Day and Night pick their scheme; System follows the variant.
const Palette& PaletteFor(ThemeMode mode, Variant variant);

// An opaque colour from "#rrggbb"; a character that is not a hex digit counts
// as 0. Only called with the fixed texts of the palettes and the tests.
Color Hex(std::string_view text);

// The colour with a new alpha.
Color Tint(Color c, uint8_t alpha);

// Linear light of one sRGB channel, relative luminance of a colour (alpha
// ignored) and the contrast ratio of two colours (1 to 21).
double Channel(uint8_t value);
double Luminance(Color c);
double Contrast(Color a, Color b);

// Dark text (16, 24, 24) when it contrasts with the background at least as well
// as white does; otherwise white.
Color TextOn(Color background);

}  // namespace tidewell::ui
