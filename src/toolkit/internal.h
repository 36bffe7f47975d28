// Toolkit internals shared by its implementation files: the layout epoch
// and privileged access to widget state for the drawing module and the
// headless driver.
#pragma once

#include <functional>
#include <string>

#include "toolkit/collection.h"
#include "toolkit/layout.h"
#include "toolkit/widgets.h"
#include "toolkit/window.h"

namespace tidewell::toolkit::detail {

// Increased whenever something shown changes; cached measurements of an
// older epoch are stale.
unsigned LayoutEpoch();
void BumpLayoutEpoch();

// The key's number in ImGui's key array: GLFW's key code, which the null
// back-end uses too; -1 for Key::Unknown.
int KeyCode(Key key);

// Where a key pressed in the window goes: the focused entry's hook first,
// then the dialog on top (Enter confirms, or dismisses a dialog without a
// confirm button; Escape dismisses), then the window's handler. Keys that
// edit a focused entry stay with it; function keys pass on.
void RouteKey(Window& window, Entry* focused, Key key);

struct Access {
    // Entry
    static void UserEdit(Entry& e, std::string text) { e.userChanged(std::move(text)); }
    static std::string& Buffer(Entry& e) { return e.text_; }
    static bool& Focused(Entry& e) { return e.focused_; }
    static bool& WantFocus(Entry& e) { return e.wantFocus_; }
    static bool& ReloadBuffer(Entry& e) { return e.reloadBuffer_; }
    static void NotifyChanged(Entry& e) {
        if (e.OnChanged) e.OnChanged(e.text_);
        e.AfterTextChange();
    }
    // Choices made by the user (they run the handlers).
    static void Choose(Select& s, int index) { s.choose(index, true); }
    static void Choose(RadioGroup& g, const std::string& text) { g.choose(text, true); }
    // A tap on an option: choosing the chosen option clears it unless a
    // choice is required.
    static void TapOption(RadioGroup& g, const std::string& option) {
        if (g.Selected() == option) {
            if (!g.Required()) g.choose(std::string(), true);
        } else {
            g.choose(option, true);
        }
    }
    static void SetChecked(Check& c, bool checked) { c.set(checked, true); }
    // Scroll and collections
    static bool TakeOffset(Scroll& s, Position& out) {
        if (!s.setOffset_) return false;
        s.setOffset_ = false;
        out = s.offset_;
        return true;
    }
    static void StoreOffset(Scroll& s, Position p) { s.offset_ = p; }
    static List& L(List& l) { return l; }
    static int& ScrollTo(List& l) { return l.scrollTo_; }
    static bool& Dirty(List& l) { return l.dirty_; }
    static float& RowHeight(List& l) { return l.rowHeight_; }
    static unsigned& RowEpoch(List& l) { return l.rowEpoch_; }
    static unsigned& CellEpoch(Table& t) { return t.cellEpoch_; }
    static std::vector<WidgetPtr>& Pool(List& l) { return l.pool_; }
    static std::unordered_map<int, WidgetPtr>& Shown(List& l) { return l.shown_; }
    static bool& Dirty(Table& t) { return t.dirty_; }
    static Size& CellSize(Table& t) { return t.cellSize_; }
    static std::vector<WidgetPtr>& Pool(Table& t) { return t.pool_; }
    static WidgetPtr& Template(Table& t) { return t.template_; }
    static std::unordered_map<long long, WidgetPtr>& Shown(Table& t) { return t.shown_; }
    static std::unordered_map<int, float>& Widths(Table& t) { return t.widths_; }
    static bool TakeOffset(Table& t, Position& out) {
        if (!t.setOffset_) return false;
        t.setOffset_ = false;
        out = t.offset_;
        return true;
    }
    static void StoreOffset(Table& t, Position p) { t.offset_ = p; }
    static bool TakeScrollTo(Table& t, TableCellID& out) {
        if (!t.hasScrollTo_) return false;
        t.hasScrollTo_ = false;
        out = t.scrollTo_;
        return true;
    }
};

}  // namespace tidewell::toolkit::detail
