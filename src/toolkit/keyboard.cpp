// Keyboard use of a window: the focus order of its top layer, moving the
// focus with Tab, and the keys that act on the focused control, the dialog
// on top and the window. What each kind does with the focus and a key is in
// its kind file (kinds.h).
//
// Sections: The focus order · Keys that move · Handling a key
#include "toolkit/keyboard.h"

#include <algorithm>

#include "toolkit/app.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/kinds.h"
#include "toolkit/widgets.h"
#include "toolkit/window.h"

namespace tidewell::toolkit::detail {

// --- The focus order ---

bool TakesFocus(const Widget& w) {
    auto takes = OpsOf(w.Kind()).takesFocus;
    return takes && takes(w);
}

void CollectFocus(const WidgetPtr& w, std::vector<WidgetPtr>& out) {
    if (!w || !w->Visible()) return;
    if (auto order = OpsOf(w->Kind()).focusOrder) {
        order(w, out);
        return;
    }
    if (TakesFocus(*w)) out.push_back(w);
    for (const auto& c : w->Children()) CollectFocus(c, out);
}

std::vector<WidgetPtr> FocusOrder(const WidgetPtr& root) {
    std::vector<WidgetPtr> out;
    CollectFocus(root, out);
    return out;
}

WidgetPtr FirstFocusable(const WidgetPtr& root) {
    auto order = FocusOrder(root);
    return order.empty() ? nullptr : order.front();
}

std::vector<WidgetPtr> FocusChain(const Window& window) {
    auto d = window.CurrentDialog();
    if (!d) return FocusOrder(window.Content());
    auto chain = FocusOrder(d->Content());
    auto [confirm, dismiss] = Access::Buttons(*d);
    if (d->HasDismiss() && dismiss) chain.push_back(dismiss);
    if (d->HasConfirm() && confirm) chain.push_back(confirm);
    return chain;
}

namespace {

bool pathTo(const WidgetPtr& w, const Widget* target, std::vector<const Widget*>& path) {
    if (!w) return false;
    path.push_back(w.get());
    if (w.get() == target) return true;
    for (const auto& c : w->Children())
        if (pathTo(c, target, path)) return true;
    path.pop_back();
    return false;
}

void moveFocus(Window& window, bool backwards) {
    auto chain = FocusChain(window);
    if (chain.empty()) return;
    const int n = static_cast<int>(chain.size());
    auto current = window.Focused();
    auto it = std::find(chain.begin(), chain.end(), current);
    int next;
    if (it != chain.end()) {
        int i = static_cast<int>(it - chain.begin());
        next = backwards ? (i + n - 1) % n : (i + 1) % n;
    } else {
        next = backwards ? n - 1 : 0;
    }
    window.Focus(chain[static_cast<std::size_t>(next)], true);
}

}  // namespace

std::vector<const Widget*> PathTo(const WidgetPtr& root, const Widget* target) {
    std::vector<const Widget*> path;
    if (!target || !pathTo(root, target, path)) path.clear();
    return path;
}

// --- Keys that move ---

int Stepped(int current, int n, Key key) {
    switch (key) {
        case Key::Up:
        case Key::Left: return current < 0 ? 0 : std::max(0, current - 1);
        case Key::Down:
        case Key::Right: return current < 0 ? 0 : std::min(n - 1, current + 1);
        case Key::PageUp: return std::max(0, current - 10);
        case Key::PageDown: return std::min(n - 1, std::max(0, current + 10));
        case Key::Home: return 0;
        case Key::End: return n - 1;
        default: return current;
    }
}

bool IsMoveKey(Key k) {
    return k == Key::Up || k == Key::Down || k == Key::Left || k == Key::Right || k == Key::Home ||
           k == Key::End || k == Key::PageUp || k == Key::PageDown;
}

bool Activates(Key k) { return k == Key::Space || k == Key::Enter; }

// --- Handling a key ---

void HandleKey(Window& window, Key key, bool shift, Entry* editing) {
    if (editing && editing->OnKey && editing->OnKey(key)) return;
    if (key == Key::Tab) {
        moveFocus(window, shift);
        return;
    }
    if (!editing) {
        if (auto focused = window.Focused()) {
            auto act = OpsOf(focused->Kind()).actOnKey;
            if (act && act(window, *focused, key)) return;
        }
    }
    if (auto d = window.CurrentDialog()) {
        if (key == Key::Enter) {
            if (d->HasConfirm())
                d->Confirm();
            else if (d->HasDismiss())
                d->Dismiss();
            return;
        }
        if (key == Key::Escape) {
            if (d->HasDismiss())
                d->Dismiss();
            else if (!d->HasConfirm())
                d->Hide();  // a dialog without buttons: its own buttons would cancel it the same way
            return;
        }
    }
    bool functionKey = key >= Key::F1 && key <= Key::F12;
    if (editing && !functionKey) return;
    if (window.OnTypedKey) window.OnTypedKey(key);
}

}  // namespace tidewell::toolkit::detail
