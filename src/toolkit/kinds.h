// What each widget and layout kind does, found by its kind in one table: its
// name, its natural size, how it places its children and draws itself, what
// part of its area the focus mark covers, whether it takes the keyboard
// focus, what a key does to it when focused, and the order in which the
// focus meets what it holds. Each kind keeps all of that in its own
// kind_*.cpp file; adding a kind is that file and its line in kinds.cpp.
// Internal to the toolkit.
//
// Sections: The table · Shared by several kinds
#pragma once

#include <vector>

#include "toolkit/keyboard.h"

namespace tidewell::toolkit::detail {

struct Painter;
struct Rect;

// --- The table ---

struct KindOps {
    // The kind's name in dumps and test messages (KindName).
    const char* name = "";
    // The natural size in pixels for the width it may take (see
    // Painter::measure, which caches it and adds the minimum size).
    Size (*natural)(Painter& p, Widget& w, float availW) = nullptr;
    // Places the children in r and draws the widget.
    void (*draw)(Painter& p, Widget& w, Rect r) = nullptr;
    // Takes the width it is given (a wrapping text) rather than its own.
    bool (*flexible)(const Widget& w) = nullptr;
    // The part of r that the control shows and the focus mark covers
    // (null: all of r).
    Rect (*focusArea)(Painter& p, Widget& w, Rect r) = nullptr;
    // The control marks its own focus (the tab row marks its tab).
    bool marksOwnFocus = false;
    // Takes the keyboard focus as it is now (null: never).
    bool (*takesFocus)(const Widget& w) = nullptr;
    // What a key does to the control when it has the focus; true when the
    // control took the key (null: takes none).
    bool (*actOnKey)(Window& window, Widget& w, Key key) = nullptr;
    // Adds w (when it takes the focus) and what it holds to the focus order,
    // in reading order (null: w, then its children in order).
    void (*focusOrder)(const WidgetPtr& w, std::vector<WidgetPtr>& out) = nullptr;
};

const KindOps& OpsOf(WidgetKind kind);

// Each kind's table entry, in its own file.
extern const KindOps kLabelOps, kButtonOps, kSelectOps, kRadioGroupOps, kCheckOps, kHyperlinkOps, kEntryOps,
    kSeparatorOps, kSpacerOps, kListOps, kTableOps, kTextOps, kRectangleOps, kLinearGradientOps,
    kRadialGradientOps, kImageOps, kChartOps, kBoxOps, kGridOps, kFormOps, kBorderOps, kStackOps, kScrollOps,
    kPaddedOps, kCenterOps, kTabsOps, kFlowOps;

// --- Shared by several kinds ---

// Lines of widgets (boxes, grids, forms): whether a line holds a hanging
// box (see Box::SetHanging), and the part of a cell that a widget of one
// line gets in such a line: the first frame height, level with the entry
// (kind_box.cpp).
bool HoldsHanging(const std::vector<Widget*>& line);
Rect LineCell(Painter& p, Widget& w, Rect cell, bool hanging);

// Entries of several kinds: no natural size of its own (the kind takes the
// area it is given), always taking the focus, and one stop of the focus
// order whatever it holds (a list's rows, a table's cells) (kinds.cpp).
Size NoNaturalSize(Painter& p, Widget& w, float availW);
bool AlwaysTakesFocus(const Widget& w);
void OneFocusStop(const WidgetPtr& w, std::vector<WidgetPtr>& out);

// A kind that scrolls rows of its own (a list, a table): it takes the area
// it is given, always takes the focus, answers the keys with actOnKey and is
// one stop of the focus order, whatever it holds.
constexpr KindOps ScrolledRowsOps(const char* name, void (*draw)(Painter&, Widget&, Rect),
                                  bool (*actOnKey)(Window&, Widget&, Key)) {
    return KindOps{.name = name,
                   .natural = NoNaturalSize,
                   .draw = draw,
                   .takesFocus = AlwaysTakesFocus,
                   .actOnKey = actOnKey,
                   .focusOrder = OneFocusStop};
}

// The areas of controls one frame-height high (buttons, selects, entries),
// and of controls as large as what they show in their cell (checks, radio
// groups, links) (focus_pass.cpp).
Rect LineArea(Painter& p, Widget& w, Rect r);
Rect ShownArea(Painter& p, Widget& w, Rect r, bool centred);

// The entry about to start editing across frames (kind_entry.cpp): the
// typing of this frame is held back while one starts, and an entry let go
// of by a click that focused nothing else keeps the keys.
void HoldTypingWhileAnEntryStarts(Painter& p, Window& win);
void KeepLetGoEntryFocused(Painter& p, Window& win);

}  // namespace tidewell::toolkit::detail
