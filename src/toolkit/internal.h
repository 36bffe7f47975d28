// Toolkit internals shared by its implementation files: the layout epoch
// and privileged access to widget state for the drawing module and the
// headless driver.
#pragma once

#include <functional>
#include <string>

#include "toolkit/chart.h"
#include "toolkit/collection.h"
#include "toolkit/dialog.h"
#include "toolkit/layout.h"
#include "toolkit/widgets.h"
#include "toolkit/window.h"

namespace tidewell::toolkit::detail {

// Increased whenever something shown changes; cached measurements of an
// older epoch are stale.
unsigned LayoutEpoch();
void BumpLayoutEpoch();
// The number of the frame drawn last (widgets drawn in it carry it).
unsigned LastFrameDrawn();
void SetLastFrameDrawn(unsigned frame);

struct Access {
    // Entry
    static void UserEdit(Entry& e, std::string text) { e.userChanged(std::move(text)); }
    static std::string& Buffer(Entry& e) { return e.text_; }
    static bool& Focused(Entry& e) { return e.focused_; }
    static bool& WantFocus(Entry& e) { return e.wantFocus_; }
    static bool& SelectAllOnFocus(Entry& e) { return e.selectAllOnFocus_; }
    static bool& ReloadBuffer(Entry& e) { return e.reloadBuffer_; }
    static void NotifyChanged(Entry& e) {
        if (e.OnChanged) e.OnChanged(e.text_);
        e.AfterTextChange();
    }
    static bool& OpenList(Select& s) { return s.openList_; }
    static bool& CloseList(Select& s) { return s.closeList_; }
    static MeasuredWidth& OptionsWidth(Select& s) { return s.optionsWidth_; }
    // The tab row: scroll offset, what it was scrolled for, where the tabs
    // and the visible strip were drawn (x, width in pixels).
    static float& TabScroll(Tabs& t) { return t.scroll_; }
    static int& TabScrolledFor(Tabs& t) { return t.scrolledFor_; }
    static float& TabStripWidth(Tabs& t) { return t.stripWidth_; }
    static std::vector<std::pair<float, float>>& TabSpans(Tabs& t) { return t.tabSpans_; }
    static std::pair<float, float>& TabStrip(Tabs& t) { return t.strip_; }
    static std::pair<float, float>& TabBar(Tabs& t) { return t.bar_; }
    static DrawnList& ListDrawn(Select& s) { return s.drawnList_; }
    static Bounds& Drawn(Dialog& d) { return d.drawn_; }
    // Dialogs and the focus
    static FocusState& Focus(Dialog& d) { return d.focus_; }
    static FocusState& Focus(Window& w) { return w.focusState(); }
    static std::pair<std::shared_ptr<Button>, std::shared_ptr<Button>> Buttons(const Dialog& d) {
        return {d.confirmButton_, d.dismissButton_};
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
    static float RowHeightSet(const List& l) { return l.rowHeightSet_; }
    static float& CellPixels(List& l) { return l.cellPixels_; }
    static float& MeasuredRowHeight(List& l) { return l.measuredRowHeight_; }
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
    static ChartLayout& Drawn(Chart& c) { return c.drawn_; }
    static bool TakeScrollTo(Table& t, TableCellID& out) {
        if (!t.hasScrollTo_) return false;
        t.hasScrollTo_ = false;
        out = t.scrollTo_;
        return true;
    }
};

}  // namespace tidewell::toolkit::detail
