// The bridge's feed: trees and events after frames, and the tool's actions
// carried out on the event thread as the user would.
//
// Sections: Feeding the bridge · Actions from any thread · Carrying them out
#include "toolkit/access_feed.h"

#include "toolkit/app.h"
#include "toolkit/internal.h"
#include "toolkit/keyboard.h"
#include "toolkit/user_acts.h"

namespace tidewell::toolkit::detail {

namespace {
// The low 24 bits of an id carry a shown item's index plus one, and the rest is the widget's
// AccessId; for example, base + 4 names item 3.
constexpr std::uint64_t kSubMask = (std::uint64_t{1} << 24) - 1;
}

// --- Feeding the bridge ---

bool AccessFeed::Start(const AccessBridgeFactory& factory, void* nativeWindow) {
    if (!factory) return false;
    // The bridge gets this feed as its AccessActions, so the tool's requests come back through
    // Act, SetText and ListeningStarted.
    bridge_ = factory(nativeWindow, *this);
    // This makes the first frame after a start send a whole tree, even when nothing changed.
    wantTree_ = true;
    return bridge_ != nullptr;
}

void AccessFeed::AfterFrame(Window& window, bool changed) {
    if (!bridge_ || !bridge_->Wanted()) {
        // A tool that starts listening later gets a whole tree, without
        // events about what changed while nobody listened.
        if (last_.Id != 0) last_ = {};
        wantTree_ = true;
        return;
    }
    if (!changed && !wantTree_) return;
    wantTree_ = false;
    platform::AccessNode tree = AccessTree(window);
    // Events are found against the tree the bridge last had, before last_ is replaced.
    auto events = AccessChanges(last_, tree);
    // The action map is refreshed before the bridge sees the new tree, so a tool acting on it is
    // checked against the same objects.
    remember(tree);
    bridge_->Update(tree);
    // Events are sent after Update, so the bridge already holds the objects they name.
    for (const auto& e : events) bridge_->Notify(e);
    last_ = std::move(tree);
}

void AccessFeed::remember(const platform::AccessNode& root) {
    // The map is built without the lock and only swapped in under it, so takes() on another thread
    // waits for no more than the move.
    std::unordered_map<std::uint64_t, std::uint32_t> actions;
    auto walk = [&](auto& self, const platform::AccessNode& n) -> void {
        actions[n.Id] = n.Actions;
        for (const auto& c : n.Children) self(self, c);
    };
    // Only the top layer acts: what a dialog covers takes nothing.
    const platform::AccessNode* top = &root;
    // Dialogs follow the content in the root's children, so the last Dialog is the one on top.
    for (const auto& c : root.Children)
        if (c.Role == platform::AccessRole::Dialog) top = &c;
    walk(walk, *top);
    std::lock_guard lock(mu_);
    actions_ = std::move(actions);
}

bool AccessFeed::takes(std::uint64_t id, std::uint32_t action) const {
    std::lock_guard lock(mu_);
    auto it = actions_.find(id);
    // An id missing from the last tree takes nothing.
    return it != actions_.end() && (it->second & action) != 0;
}

// --- Actions from any thread ---

bool AccessFeed::Act(std::uint64_t id, platform::AccessAction action, int index) {
    // Text goes through SetText, which carries the string; the check runs on the caller's thread
    // against the last tree sent.
    if (action == platform::kAccessSetText || !takes(id, action)) return false;
    app_.Do([this, id, action, index] {
        if (auto w = app_.MainWindow()) PerformAccessAction(*w, id, action, index);
        // A tree is asked for even when the action changed nothing drawn, and RequestFrame makes
        // that frame happen.
        wantTree_ = true;
        app_.RequestFrame();
    });
    // True means the action was queued, not that it succeeded on the event thread.
    return true;
}

bool AccessFeed::SetText(std::uint64_t id, const std::string& text) {
    if (!takes(id, platform::kAccessSetText)) return false;
    app_.Do([this, id, text] {
        if (auto w = app_.MainWindow()) PerformAccessSetText(*w, id, text);
        wantTree_ = true;
        app_.RequestFrame();
    });
    return true;
}

void AccessFeed::ListeningStarted() {
    app_.Do([this] {
        wantTree_ = true;
        app_.RequestFrame();
    });
}

// --- Carrying them out ---

namespace {

WidgetPtr findWidget(const WidgetPtr& w, std::uint64_t base) {
    // Hidden widgets and everything under them are skipped, as the tree leaves them out.
    if (!w || !w->Visible()) return nullptr;
    if (w->AccessId() == base) return w;
    for (const auto& c : w->Children())
        if (auto f = findWidget(c, base)) return f;
    return nullptr;
}

// The widget in the window's top layer (the dialog on top, its buttons, or
// the content).
WidgetPtr findInTopLayer(Window& window, std::uint64_t base) {
    if (auto d = window.CurrentDialog()) {
        if (auto f = findWidget(d->Content(), base)) return f;
        auto [confirm, dismiss] = Access::Buttons(*d);
        // Dialog buttons count only when the dialog has them, as AccessTree adds them.
        if (confirm && confirm->AccessId() == base && d->HasConfirm()) return confirm;
        if (dismiss && dismiss->AccessId() == base && d->HasDismiss()) return dismiss;
        return nullptr;
    }
    // Without a dialog, only the content is searched.
    return findWidget(window.Content(), base);
}

}  // namespace

bool PerformAccessAction(Window& window, std::uint64_t id, platform::AccessAction action, int index) {
    using namespace platform;
    const std::uint64_t base = id & ~kSubMask;
    const int sub = static_cast<int>(id & kSubMask) - 1;  // -1: the widget itself
    WidgetPtr w = findInTopLayer(window, base);
    if (!w) return false;
    if (action == kAccessFocus) {
        if (!TakesFocus(*w)) return false;
        window.Focus(w, true);
        return true;
    }
    switch (w->Kind()) {
        case WidgetKind::Button:
            if (action != kAccessPress) return false;
            TapButton(static_cast<Button&>(*w));
            return true;
        case WidgetKind::Hyperlink:
            if (action != kAccessPress) return false;
            TapLink(window.App(), static_cast<Hyperlink&>(*w));
            return true;
        case WidgetKind::Image:
            if (action != kAccessPress) return false;
            TapImage(static_cast<Image&>(*w));
            return true;
        case WidgetKind::Check:
            if (action != kAccessPress && action != kAccessToggle) return false;
            ToggleCheck(static_cast<Check&>(*w));
            return true;
        case WidgetKind::Select: {
            auto& s = static_cast<Select&>(*w);
            // An item's own id picks the option; on the widget's id, the index argument does.
            const int option = sub >= 0 ? sub : index;
            if ((action == kAccessPress || action == kAccessSelect) && option >= 0) {
                if (!ChooseOption(s, option)) return false;
                Access::CloseList(s) = true;
                return true;
            }
            // A disabled select, or one with no options, neither opens nor closes.
            if (s.Disabled() || s.Options().empty()) return false;
            // A press on the combo itself, not on an option, opens its list.
            if (action == kAccessExpand || (action == kAccessPress && sub < 0)) {
                Access::OpenList(s) = true;
                return true;
            }
            if (action == kAccessCollapse) {
                Access::CloseList(s) = true;
                return true;
            }
            return false;
        }
        case WidgetKind::RadioGroup: {
            auto& g = static_cast<RadioGroup&>(*w);
            const int option = sub >= 0 ? sub : index;
            if (option < 0 || option >= static_cast<int>(g.Options().size())) return false;
            const std::string& text = g.Options()[static_cast<std::size_t>(option)];
            // Selecting the chosen option keeps it; a press is a tap.
            if (action == kAccessSelect && g.Selected() == text) return true;
            if (action != kAccessSelect && action != kAccessPress) return false;
            return TapRadio(g, text);
        }
        case WidgetKind::Tabs: {
            auto& t = static_cast<Tabs&>(*w);
            // Only a tab's own id selects it; a page id (kPageIds + index) is past the items and
            // is refused.
            if (sub < 0 || sub >= static_cast<int>(t.Items().size())) return false;
            if (action != kAccessPress && action != kAccessSelect) return false;
            t.SelectIndex(sub);
            return true;
        }
        case WidgetKind::List: {
            auto& l = static_cast<List&>(*w);
            if (action != kAccessSelect || sub < 0) return false;
            l.SelectRow(sub);
            return true;
        }
        case WidgetKind::Table: {
            auto& t = static_cast<Table&>(*w);
            if (action != kAccessSelect || sub < 0) return false;
            // The cell's item index is row * 4096 + column; for example, sub 8195 is row 2, column
            // 3.
            t.SelectCell({sub / 4096, sub % 4096});
            return true;
        }
        default: return false;
    }
}

bool PerformAccessSetText(Window& window, std::uint64_t id, const std::string& text) {
    // The id is used whole, because an entry has no items; the cast gives null for any widget that
    // is not an Entry.
    auto e = std::dynamic_pointer_cast<Entry>(findInTopLayer(window, id));
    if (!e || e->Disabled()) return false;
    ReplaceText(*e, text);
    return true;
}

}  // namespace tidewell::toolkit::detail
