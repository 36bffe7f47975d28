// Keyboard use of a window: the focus order of its top layer, moving the
// focus with Tab, and the keys that act on the focused control, the dialog
// on top and the window.
#include "toolkit/keyboard.h"

#include <algorithm>

#include "toolkit/app.h"
#include "toolkit/canvas.h"
#include "toolkit/collection.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/layout.h"
#include "toolkit/widgets.h"
#include "toolkit/window.h"

namespace tidewell::toolkit::detail {

bool TakesFocus(const Widget& w) {
    switch (w.Kind()) {
        case WidgetKind::Button: return !static_cast<const Button&>(w).Disabled();
        case WidgetKind::Select: {
            auto& s = static_cast<const Select&>(w);
            return !s.Disabled() && !s.Options().empty();
        }
        case WidgetKind::RadioGroup: {
            auto& g = static_cast<const RadioGroup&>(w);
            return !g.Disabled() && !g.Options().empty();
        }
        case WidgetKind::Check: return !static_cast<const Check&>(w).Disabled();
        case WidgetKind::Hyperlink: return true;
        case WidgetKind::Entry: return !static_cast<const Entry&>(w).Disabled();
        case WidgetKind::Image: return static_cast<bool>(static_cast<const Image&>(w).OnTapped);
        case WidgetKind::List: return true;
        case WidgetKind::Table: return true;
        case WidgetKind::Tabs: return static_cast<const Tabs&>(w).Items().size() > 1;
        default: return false;
    }
}

namespace {

// Children in the order a reader meets them.
std::vector<WidgetPtr> readingOrder(const Widget& w) {
    if (w.Kind() == WidgetKind::Border) {
        auto& b = static_cast<const Border&>(w);
        std::vector<WidgetPtr> v;
        if (b.Top()) v.push_back(b.Top());
        if (b.Left()) v.push_back(b.Left());
        for (const auto& o : b.Objects())
            if (o && o != b.Top() && o != b.Bottom() && o != b.Left() && o != b.Right()) v.push_back(o);
        if (b.Right()) v.push_back(b.Right());
        if (b.Bottom()) v.push_back(b.Bottom());
        return v;
    }
    // A list's or table's rows are its own business: the collection is one stop.
    if (w.Kind() == WidgetKind::List || w.Kind() == WidgetKind::Table) return {};
    return w.Children();
}

void collect(const WidgetPtr& w, std::vector<WidgetPtr>& out) {
    if (!w || !w->Visible()) return;
    if (w->Kind() == WidgetKind::Tabs) {
        // The tab row sits before the page when the tabs are on top.
        bool bottom = static_cast<const Tabs&>(*w).Location() == TabLocation::Bottom;
        if (!bottom && TakesFocus(*w)) out.push_back(w);
        for (const auto& c : w->Children()) collect(c, out);
        if (bottom && TakesFocus(*w)) out.push_back(w);
        return;
    }
    if (TakesFocus(*w)) out.push_back(w);
    for (const auto& c : readingOrder(*w)) collect(c, out);
}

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

// A position moved by a key within 0 .. n-1, from `current` (-1: none yet).
int stepped(int current, int n, Key key) {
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

bool isMove(Key k) {
    return k == Key::Up || k == Key::Down || k == Key::Left || k == Key::Right || k == Key::Home ||
           k == Key::End || k == Key::PageUp || k == Key::PageDown;
}

bool activates(Key k) { return k == Key::Space || k == Key::Enter; }

// What a key does to the focused control; true when the control took it.
bool actOn(Window& window, Widget& w, Key key) {
    switch (w.Kind()) {
        case WidgetKind::Button: {
            auto& b = static_cast<Button&>(w);
            if (!activates(key)) return false;
            if (!b.Disabled() && b.OnTapped) b.OnTapped();
            return true;
        }
        case WidgetKind::Hyperlink: {
            auto& h = static_cast<Hyperlink&>(w);
            if (!activates(key)) return false;
            if (h.OnTapped)
                h.OnTapped();
            else if (!h.URL().empty())
                window.App().OpenURL(h.URL());
            return true;
        }
        case WidgetKind::Image: {
            auto& i = static_cast<Image&>(w);
            if (!activates(key)) return false;
            if (i.OnTapped) i.OnTapped();
            return true;
        }
        case WidgetKind::Check: {
            // Enter is left to the dialog's default answer.
            auto& c = static_cast<Check&>(w);
            if (key != Key::Space) return false;
            if (!c.Disabled()) Access::SetChecked(c, !c.Checked());
            return true;
        }
        case WidgetKind::RadioGroup: {
            auto& g = static_cast<RadioGroup&>(w);
            const auto& opts = g.Options();
            if (g.Disabled() || opts.empty()) return false;
            int n = static_cast<int>(opts.size());
            auto it = std::find(opts.begin(), opts.end(), g.Selected());
            int current = it == opts.end() ? -1 : static_cast<int>(it - opts.begin());
            if (key == Key::Space) {
                Access::TapOption(g, opts[static_cast<std::size_t>(std::max(current, 0))]);
                return true;
            }
            if (!isMove(key)) return false;
            int target = stepped(current, n, key);
            if (target != current) Access::Choose(g, opts[static_cast<std::size_t>(target)]);
            return true;
        }
        case WidgetKind::Select: {
            auto& s = static_cast<Select&>(w);
            int n = static_cast<int>(s.Options().size());
            if (s.Disabled() || n == 0) return false;
            if (activates(key)) {
                Access::OpenList(s) = true;
                window.App().RequestFrame();
                return true;
            }
            if (!isMove(key)) return false;
            int target = stepped(s.SelectedIndex(), n, key);
            if (target != s.SelectedIndex()) Access::Choose(s, target);
            return true;
        }
        case WidgetKind::List: {
            auto& l = static_cast<List&>(w);
            if (!isMove(key)) return false;
            int n = l.Length ? l.Length() : 0;
            if (n > 0) {
                int target = stepped(l.Selected(), n, key);
                l.SelectRow(target);
                l.ScrollTo(target);
            }
            return true;
        }
        case WidgetKind::Table: {
            auto& t = static_cast<Table&>(w);
            if (!isMove(key)) return false;
            TableSize n = t.Length ? t.Length() : TableSize{};
            if (n.Rows > 0 && n.Cols > 0) {
                TableCellID cell = t.HasSelection() ? t.Selected() : TableCellID{-1, -1};
                if (key == Key::Left || key == Key::Right)
                    cell.Col = stepped(cell.Col, n.Cols, key), cell.Row = std::max(cell.Row, 0);
                else
                    cell.Row = stepped(cell.Row, n.Rows, key), cell.Col = std::max(cell.Col, 0);
                t.SelectCell(cell);
                t.ScrollTo(cell);
            }
            return true;
        }
        case WidgetKind::Tabs: {
            auto& t = static_cast<Tabs&>(w);
            if (!isMove(key)) return false;
            int n = static_cast<int>(t.Items().size());
            if (n > 0) t.SelectIndex(stepped(t.SelectedIndex(), n, key));
            return true;
        }
        default: return false;
    }
}

}  // namespace

std::vector<WidgetPtr> FocusOrder(const WidgetPtr& root) {
    std::vector<WidgetPtr> out;
    collect(root, out);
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

std::vector<const Widget*> PathTo(const WidgetPtr& root, const Widget* target) {
    std::vector<const Widget*> path;
    if (!target || !pathTo(root, target, path)) path.clear();
    return path;
}

void HandleKey(Window& window, Key key, bool shift, Entry* editing) {
    if (editing && editing->OnKey && editing->OnKey(key)) return;
    if (key == Key::Tab) {
        moveFocus(window, shift);
        return;
    }
    if (!editing) {
        if (auto focused = window.Focused(); focused && actOn(window, *focused, key)) return;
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
