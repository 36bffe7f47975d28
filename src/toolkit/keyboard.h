// Keyboard use of a window: which controls take the focus and in what order
// (reading order), Tab and Shift+Tab, and what Space, Enter, Escape and the
// arrows do to the focused control, its dialog and the window. Internal.
#pragma once

#include <vector>

#include "toolkit/types.h"
#include "toolkit/widget.h"

namespace tidewell::toolkit {
class Entry;
class Window;
}  // namespace tidewell::toolkit

namespace tidewell::toolkit::detail {

// Buttons, selects, radio groups, checks, links, tappable images, entries,
// lists, tables and tab rows that are enabled take the focus.
bool TakesFocus(const Widget& widget);

// The controls of a tree that take the focus, in reading order: boxes and
// grids in their order, a border's top, left, centre, right and bottom, only
// the selected page of a tab container (with its tab row before or after
// it, as it is shown). Hidden widgets and what they hold are left out.
std::vector<WidgetPtr> FocusOrder(const WidgetPtr& root);
WidgetPtr FirstFocusable(const WidgetPtr& root);

// The focus order of the window's top layer: the dialog on top (its content,
// then its dismiss and confirm buttons) or the content.
std::vector<WidgetPtr> FocusChain(const Window& window);

// The widgets from root down to target (both included); empty when target
// is not in the tree.
std::vector<const Widget*> PathTo(const WidgetPtr& root, const Widget* target);

// The focus order's walk, for kinds with an order of their own: w when it
// takes the focus, and what it holds.
void CollectFocus(const WidgetPtr& w, std::vector<WidgetPtr>& out);

// A position moved by a key within 0 .. n-1, from `current` (-1: none yet),
// and the keys that move or activate a control.
int Stepped(int current, int n, Key key);
bool IsMoveKey(Key k);
bool Activates(Key k);

// A key pressed in the window, in this order: the hook of the entry being
// edited; Tab and Shift+Tab move the focus; the focused control (Space or
// Enter activates it, arrows move within it); the dialog on top (Enter
// answers with its default, Escape dismisses or closes it); the window's
// handler. Keys that edit an entry stay with it; function keys pass on.
void HandleKey(Window& window, Key key, bool shift, Entry* editing);

}  // namespace tidewell::toolkit::detail
