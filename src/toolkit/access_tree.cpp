// The accessible tree of a window, made from its widgets as last drawn:
// what each kind is to a screen reader (role, name, value, states, the
// actions it takes), plain layouts flattened so that their children read as
// the page's own, labels paired with their controls, and the dialogs over
// the page. Also the events between two trees, dumps and searches.
//
// Sections: Names and texts · The kinds · Layouts and pairing · The window ·
// Events · Dumps and searches
#include "toolkit/access.h"

#include <algorithm>
#include <unordered_map>

#include "toolkit/app.h"
#include "toolkit/backend.h"
#include "toolkit/internal.h"
#include "toolkit/keyboard.h"

namespace tidewell::toolkit {

using platform::AccessNode;
using platform::AccessRole;

namespace {

constexpr std::uint64_t kSubMask = (std::uint64_t{1} << 24) - 1;
// A tab row's pages, after its tabs.
constexpr int kPageIds = 1 << 23;

std::uint64_t subId(const Widget& w, int index) {
    return w.AccessId() + 1 + static_cast<std::uint64_t>(std::clamp(index, 0, static_cast<int>(kSubMask) - 1));
}

// --- Names and texts ---

// The text a widget shows of its own, for naming what it labels.
std::string ownText(const Widget& w) {
    switch (w.Kind()) {
        case WidgetKind::Label: return static_cast<const Label&>(w).Text();
        case WidgetKind::Text: return static_cast<const CanvasText&>(w).Text();
        case WidgetKind::Button: return static_cast<const Button&>(w).Text();
        case WidgetKind::Check: return static_cast<const Check&>(w).Text();
        case WidgetKind::Hyperlink: return static_cast<const Hyperlink&>(w).Text();
        default: return {};
    }
}

bool isText(const Widget& w) { return w.Kind() == WidgetKind::Label || w.Kind() == WidgetKind::Text; }

bool isControl(const Widget& w) {
    switch (w.Kind()) {
        case WidgetKind::Button:
        case WidgetKind::Select:
        case WidgetKind::RadioGroup:
        case WidgetKind::Check:
        case WidgetKind::Hyperlink:
        case WidgetKind::Entry:
        case WidgetKind::List:
        case WidgetKind::Table:
        case WidgetKind::Chart: return true;
        case WidgetKind::Image: return static_cast<bool>(static_cast<const Image&>(w).OnTapped);
        default: return false;
    }
}

// The texts of a shown subtree, in order, joined by blanks (a cell's or a
// row's text).
void collectTexts(const Widget& w, std::string& out) {
    if (!w.Visible()) return;
    std::string t = ownText(w);
    if (!t.empty()) {
        if (!out.empty()) out += ' ';
        out += t;
    }
    for (const auto& c : w.Children())
        if (c) collectTexts(*c, out);
}

std::string textsOf(const Widget& w) {
    std::string out;
    collectTexts(w, out);
    return out;
}

// The first control of a shown subtree (what a label before it names).
Widget* firstControl(const WidgetPtr& w) {
    if (!w || !w->Visible()) return nullptr;
    if (isControl(*w)) return w.get();
    if (w->Kind() == WidgetKind::Tabs) return nullptr;
    for (const auto& c : w->Children())
        if (auto* f = firstControl(c)) return f;
    return nullptr;
}

// The actions of an enabled control; a disabled one takes none and says so
// (with the states that go with it: an entry is read-only).
void takes(AccessNode& n, bool disabled, std::uint32_t actions, std::uint32_t disabledStates) {
    if (disabled)
        n.States |= platform::kAccessDisabled | disabledStates;
    else
        n.Actions |= actions;
}

// Whether a layout is read as a node of its own (named or live) rather
// than flattened into its parent.
bool standsAlone(const Widget& w) { return !w.Access().name.empty() || w.Access().live != platform::AccessLive::Off; }

struct Builder {
    Window& win;
    Position origin;  // the window's content on the desktop, pixels
    unsigned frame = 0;
    WidgetPtr focused;
    // Names given by the labels before controls (form rows, label-control rows).
    std::unordered_map<const Widget*, std::string> paired;
    // The part of the window that the scroll areas around the widget show
    // (pixels of the window); what lies outside it is scrolled out of view.
    Bounds clip{-1e9f, -1e9f, 2e9f, 2e9f};

    bool inView(const Widget& w) const {
        const auto& lc = w.layoutCache;
        if (lc.drawnFrame != frame) return false;
        return lc.drawnAt.X < clip.X + clip.Width && lc.drawnAt.X + lc.drawnSize.Width > clip.X &&
               lc.drawnAt.Y < clip.Y + clip.Height && lc.drawnAt.Y + lc.drawnSize.Height > clip.Y;
    }

    platform::AccessBounds bounds(const Widget& w) const {
        const auto& lc = w.layoutCache;
        if (lc.drawnFrame == 0) return {};
        return {static_cast<int>(origin.X + lc.drawnAt.X), static_cast<int>(origin.Y + lc.drawnAt.Y),
                static_cast<int>(lc.drawnSize.Width), static_cast<int>(lc.drawnSize.Height)};
    }
    platform::AccessBounds bounds(Bounds b) const {
        return {static_cast<int>(origin.X + b.X), static_cast<int>(origin.Y + b.Y), static_cast<int>(b.Width),
                static_cast<int>(b.Height)};
    }

    std::string nameOf(const Widget& w) const {
        if (!w.Access().name.empty()) return w.Access().name;
        if (auto label = w.Access().labelledBy.lock(); label && label->Visible()) {
            std::string t = textsOf(*label);
            if (!t.empty()) return t;
        }
        std::string own = ownText(w);
        if (!own.empty()) return own;
        auto it = paired.find(&w);
        return it != paired.end() ? it->second : std::string();
    }

    // The texts of what describes w and shows now; invalid when one of them
    // is an error line (announced assertively).
    std::string descriptionOf(const Widget& w, bool* invalid) const {
        std::string out = w.Access().description;
        for (const auto& weak : w.Access().describedBy) {
            auto d = weak.lock();
            if (!d || !d->Visible()) continue;
            std::string t = textsOf(*d);
            if (t.empty()) continue;
            if (d->Access().live == platform::AccessLive::Assertive && invalid) *invalid = true;
            if (!out.empty()) out += ' ';
            out += t;
        }
        return out;
    }

    AccessNode base(const Widget& w, AccessRole role) const {
        AccessNode n;
        n.Id = w.AccessId();
        n.Role = role;
        n.Name = nameOf(w);
        bool invalid = false;
        n.Description = descriptionOf(w, &invalid);
        if (invalid) n.States |= platform::kAccessInvalid;
        n.Live = w.Access().live;
        n.Bounds = bounds(w);
        if (!inView(w)) n.States |= platform::kAccessOffscreen;
        if (detail::TakesFocus(w)) {
            n.States |= platform::kAccessFocusable;
            n.Actions |= platform::kAccessFocus;
        }
        if (focused.get() == &w) n.States |= platform::kAccessFocused;
        return n;
    }

    // --- The kinds ---

    void widget(const WidgetPtr& w, std::vector<AccessNode>& out);
    void children(const Widget& w, std::vector<AccessNode>& out);
    void pairLabels(const Widget& w, const std::vector<WidgetPtr>& shown);

    void select(Select& s, AccessNode& n) {
        n.Value = s.Selected();
        n.SelectedIndex = s.SelectedIndex();
        n.States |= platform::kAccessExpandable;
        const auto& drawn = detail::Access::ListDrawn(s);
        const bool open = drawn.frame != 0 && drawn.frame == frame;
        if (open) n.States |= platform::kAccessExpanded;
        if (s.Disabled()) {
            n.States |= platform::kAccessDisabled;
        } else if (!s.Options().empty()) {
            n.Actions |= open ? platform::kAccessCollapse : platform::kAccessExpand;
            n.Actions |= platform::kAccessPress;
        }
        const auto& opts = s.Options();
        for (std::size_t i = 0; i < opts.size(); ++i) {
            AccessNode o;
            o.Id = subId(s, static_cast<int>(i));
            o.Role = AccessRole::ListItem;
            o.Name = opts[i];
            if (static_cast<int>(i) == s.SelectedIndex()) o.States |= platform::kAccessSelected;
            o.States |= platform::kAccessOffscreen;
            for (const auto& [index, area] : drawn.rows)
                if (open && index == static_cast<int>(i)) {
                    o.Bounds = bounds(area);
                    o.States &= ~platform::kAccessOffscreen;
                }
            if (!s.Disabled()) o.Actions = platform::kAccessPress | platform::kAccessSelect;
            n.Children.push_back(std::move(o));
        }
    }

    void radio(RadioGroup& g, AccessNode& n) {
        const auto& opts = g.Options();
        for (std::size_t i = 0; i < opts.size(); ++i) {
            AccessNode o;
            o.Id = subId(g, static_cast<int>(i));
            o.Role = AccessRole::RadioButton;
            o.Name = opts[i];
            o.Bounds = n.Bounds;
            if (opts[i] == g.Selected()) {
                o.States |= platform::kAccessChecked | platform::kAccessSelected;
                n.SelectedIndex = static_cast<int>(i);
            }
            if (g.Disabled())
                o.States |= platform::kAccessDisabled;
            else
                o.Actions = platform::kAccessPress | platform::kAccessSelect;
            n.Children.push_back(std::move(o));
        }
        if (g.Disabled()) n.States |= platform::kAccessDisabled;
    }

    void list(List& l, AccessNode& n) {
        n.SelectedIndex = l.Selected();
        std::vector<std::pair<int, WidgetPtr>> rows(detail::Access::Shown(l).begin(), detail::Access::Shown(l).end());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [row, cell] : rows) {
            AccessNode r;
            r.Id = subId(l, row);
            r.Role = AccessRole::ListItem;
            r.Name = textsOf(*cell);
            r.Bounds = bounds(*cell);
            r.Row = row;
            r.Actions = platform::kAccessSelect;
            if (row == l.Selected()) r.States |= platform::kAccessSelected;
            n.Children.push_back(std::move(r));
        }
    }

    void table(Table& t, AccessNode& n) {
        TableSize size = t.Length ? t.Length() : TableSize{};
        // A tool counts the rows and columns of data: the header rows and
        // columns are not among them, and data cells are numbered from 0.
        const int headerRows = t.HeaderRows(), headerCols = t.HeaderColumns();
        const int rows = std::max(0, size.Rows), cols = std::max(0, size.Cols);
        n.RowCount = std::max(0, rows - headerRows);
        n.ColumnCount = std::max(0, cols - headerCols);
        const auto& shown = detail::Access::Shown(t);
        auto cellNode = [&](int row, int col) {
            AccessNode c;
            c.Id = subId(t, row * 4096 + col);
            c.Role = row < t.HeaderRows() ? AccessRole::ColumnHeader
                     : col < t.HeaderColumns() ? AccessRole::RowHeader
                                               : AccessRole::Cell;
            // Headers say which column or row of data they head (-1: the
            // corner, which heads none).
            c.Row = c.Role == AccessRole::ColumnHeader ? -1 : row - headerRows;
            c.Column = c.Role == AccessRole::RowHeader ? -1 : col - headerCols;
            auto it = shown.find((static_cast<long long>(row) << 32) | static_cast<unsigned>(col));
            if (t.AccessCellText)
                c.Name = t.AccessCellText({row, col});
            else if (it != shown.end())
                c.Name = textsOf(*it->second);
            c.Value = c.Name;
            if (t.AccessCellDescription) c.Description = t.AccessCellDescription({row, col});
            if (it != shown.end())
                c.Bounds = bounds(*it->second);
            else
                c.States |= platform::kAccessOffscreen;
            c.Actions = platform::kAccessSelect;
            if (t.HasSelection() && t.Selected() == TableCellID{row, col}) c.States |= platform::kAccessSelected;
            return c;
        };
        if (t.AccessCellText) {
            for (int row = 0; row < rows; ++row)
                for (int col = 0; col < cols; ++col) n.Children.push_back(cellNode(row, col));
        } else {
            std::vector<long long> keys;
            for (const auto& [k, cell] : shown) keys.push_back(k);
            std::sort(keys.begin(), keys.end());
            for (long long k : keys) n.Children.push_back(cellNode(static_cast<int>(k >> 32), static_cast<int>(k & 0xffffffff)));
        }
    }

    void tabs(Tabs& t, std::vector<AccessNode>& out) {
        // The focus is on a tab, not on the row.
        AccessNode row = base(t, AccessRole::TabList);
        row.States &= ~(platform::kAccessFocused | platform::kAccessFocusable);
        row.Actions &= ~platform::kAccessFocus;
        row.SelectedIndex = t.SelectedIndex();
        auto [y, h] = detail::Access::TabBar(t);
        const auto& spans = detail::Access::TabSpans(t);
        const auto& items = t.Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            AccessNode tab;
            tab.Id = subId(t, static_cast<int>(i));
            tab.Role = AccessRole::PageTab;
            tab.Name = items[i].Text;
            if (i < spans.size()) tab.Bounds = bounds(Bounds{spans[i].first, y, spans[i].second, h});
            tab.Actions = platform::kAccessPress | platform::kAccessSelect | platform::kAccessFocus;
            tab.States = platform::kAccessFocusable;
            if (static_cast<int>(i) == t.SelectedIndex()) {
                tab.States |= platform::kAccessSelected;
                if (focused.get() == &t) tab.States |= platform::kAccessFocused;
            }
            row.Children.push_back(std::move(tab));
        }
        int sel = t.SelectedIndex();
        const bool pageFirst = t.Location() == TabLocation::Bottom;
        AccessNode page;
        if (sel >= 0 && items[static_cast<std::size_t>(sel)].Content) {
            const auto& content = items[static_cast<std::size_t>(sel)].Content;
            // An id of the tab row's own, apart from its tabs' (the content
            // may be a node of its own).
            page.Id = subId(t, kPageIds + sel);
            page.Role = AccessRole::Page;
            page.Name = items[static_cast<std::size_t>(sel)].Text;
            page.Bounds = bounds(*content);
            widget(content, page.Children);
            // A page whose content is a node of its own holds it; a layout
            // has been flattened into it already.
        }
        if (pageFirst && page.Id) out.push_back(std::move(page));
        out.push_back(std::move(row));
        if (!pageFirst && page.Id) out.push_back(std::move(page));
    }
};

void Builder::widget(const WidgetPtr& wp, std::vector<AccessNode>& out) {
    if (!wp || !wp->Visible()) return;
    Widget& w = *wp;
    AccessNode n;
    switch (w.Kind()) {
        case WidgetKind::Label:
        case WidgetKind::Text: {
            n = base(w, AccessRole::Label);
            if (n.Name.empty()) return;
            break;
        }
        case WidgetKind::Button:
            n = base(w, AccessRole::Button);
            takes(n, static_cast<Button&>(w).Disabled(), platform::kAccessPress, 0);
            break;
        case WidgetKind::Hyperlink:
            n = base(w, AccessRole::Link);
            n.Actions |= platform::kAccessPress;
            break;
        case WidgetKind::Check: {
            auto& c = static_cast<Check&>(w);
            n = base(w, AccessRole::CheckBox);
            if (c.Checked()) n.States |= platform::kAccessChecked;
            takes(n, c.Disabled(), platform::kAccessToggle | platform::kAccessPress, 0);
            break;
        }
        case WidgetKind::Select:
            n = base(w, AccessRole::ComboBox);
            select(static_cast<Select&>(w), n);
            break;
        case WidgetKind::RadioGroup:
            n = base(w, AccessRole::RadioGroup);
            radio(static_cast<RadioGroup&>(w), n);
            break;
        case WidgetKind::Entry: {
            auto& e = static_cast<Entry&>(w);
            n = base(w, AccessRole::Entry);
            n.Value = e.Text();
            takes(n, e.Disabled(), platform::kAccessSetText, platform::kAccessReadOnly);
            break;
        }
        case WidgetKind::Separator: n = base(w, AccessRole::Separator); break;
        case WidgetKind::List:
            n = base(w, AccessRole::List);
            list(static_cast<List&>(w), n);
            break;
        case WidgetKind::Table:
            n = base(w, AccessRole::Table);
            table(static_cast<Table&>(w), n);
            break;
        case WidgetKind::Image: {
            auto& img = static_cast<Image&>(w);
            n = base(w, AccessRole::Image);
            if (img.OnTapped) n.Actions |= platform::kAccessPress;
            break;
        }
        case WidgetKind::Chart: {
            auto& c = static_cast<Chart&>(w);
            n = base(w, AccessRole::Chart);
            if (n.Name.empty()) n.Name = c.Unit();
            const auto& points = c.AccessPoints();
            for (std::size_t i = 0; i < points.size(); ++i) {
                AccessNode p;
                p.Id = subId(c, static_cast<int>(i));
                p.Role = AccessRole::ListItem;
                p.Name = points[i];
                p.Bounds = n.Bounds;
                n.Children.push_back(std::move(p));
            }
            break;
        }
        case WidgetKind::Tabs: tabs(static_cast<Tabs&>(w), out); return;
        case WidgetKind::Spacer:
        case WidgetKind::Rectangle:
        case WidgetKind::LinearGradient:
        case WidgetKind::RadialGradient: return;
        default: {
            // --- Layouts and pairing ---
            // What a scroll area holds shows only within it.
            const Bounds outer = clip;
            if (w.Kind() == WidgetKind::Scroll && w.layoutCache.drawnFrame == frame) {
                const auto& lc = w.layoutCache;
                const float x0 = std::max(clip.X, lc.drawnAt.X), y0 = std::max(clip.Y, lc.drawnAt.Y);
                const float x1 = std::min(clip.X + clip.Width, lc.drawnAt.X + lc.drawnSize.Width);
                const float y1 = std::min(clip.Y + clip.Height, lc.drawnAt.Y + lc.drawnSize.Height);
                clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            if (!standsAlone(w)) {
                // A layout labelled as a whole names its first control.
                if (auto label = w.Access().labelledBy.lock())
                    if (auto* first = firstControl(wp)) paired.emplace(first, textsOf(*label));
                children(w, out);
            } else {
                n = base(w, AccessRole::Group);
                children(w, n.Children);
                out.push_back(std::move(n));
            }
            clip = outer;
            return;
        }
    }
    out.push_back(std::move(n));
}

// The children of a layout in reading order, their labels paired first.
void Builder::children(const Widget& w, std::vector<AccessNode>& out) {
    std::vector<WidgetPtr> shown;
    if (w.Kind() == WidgetKind::Border) {
        const auto& b = static_cast<const Border&>(w);
        shown.push_back(b.Top());
        shown.push_back(b.Left());
        for (const auto& c : b.Objects())
            if (c != b.Top() && c != b.Left() && c != b.Right() && c != b.Bottom()) shown.push_back(c);
        shown.push_back(b.Right());
        shown.push_back(b.Bottom());
    } else {
        shown = w.Children();
    }
    std::erase_if(shown, [](const WidgetPtr& c) { return !c || !c->Visible(); });
    pairLabels(w, shown);
    for (const auto& c : shown) widget(c, out);
}

// A form's line pairs its label with its control; in a row of widgets (a
// horizontal box, a grid, a flow) a label right before a control names it.
// Names set on the control, or labels that label it, come first.
void Builder::pairLabels(const Widget& w, const std::vector<WidgetPtr>& shown) {
    if (w.Kind() == WidgetKind::Form) {
        // Lines of label and widget, hidden lines included in the count.
        const auto all = w.Children();
        for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
            if (!all[i] || !all[i]->Visible() || !isText(*all[i])) continue;
            std::string text = ownText(*all[i]);
            if (auto* control = firstControl(all[i + 1]); control && !text.empty())
                paired.emplace(control, std::move(text));
        }
        return;
    }
    const bool row = (w.Kind() == WidgetKind::Box && !static_cast<const Box&>(w).Vertical()) ||
                     w.Kind() == WidgetKind::Grid || w.Kind() == WidgetKind::Flow;
    if (!row) return;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        if (!isText(*shown[i - 1])) continue;
        std::string text = ownText(*shown[i - 1]);
        if (auto* control = firstControl(shown[i]); control && !text.empty()) paired.emplace(control, std::move(text));
    }
}

// --- Events ---

struct Flat {
    const AccessNode* node = nullptr;
    std::uint64_t page = 0;  // the page it shows on (0: none)
};

// Every object by id, the focused one, and (when asked) all of them in
// reading order, depth first.
void flatten(const AccessNode& n, std::uint64_t page, std::unordered_map<std::uint64_t, Flat>& out,
             std::uint64_t& focus, std::vector<const AccessNode*>* order = nullptr) {
    if (n.Role == AccessRole::Page) page = n.Id;
    out[n.Id] = {&n, page};
    if (order) order->push_back(&n);
    if (n.States & platform::kAccessFocused) focus = n.Id;
    for (const auto& c : n.Children) flatten(c, page, out, focus, order);
}

void appendText(const AccessNode& n, std::string& out) {
    for (const std::string* s : {&n.Name, &n.Value}) {
        if (s->empty() || (s == &n.Value && n.Value == n.Name)) continue;
        if (!out.empty()) out += ' ';
        out += *s;
    }
    // A titled box's title is said once, not again for the text that shows it.
    for (const auto& c : n.Children)
        if (!(c.Role == AccessRole::Label && c.Name == n.Name && c.Children.empty())) appendText(c, out);
}

// The page shown (the Page under the window), 0 when none.
std::uint64_t shownPage(const AccessNode& root) {
    for (const auto& c : root.Children)
        if (c.Role == AccessRole::Page) return c.Id;
    return 0;
}

}  // namespace

// --- The window ---

platform::AccessNode AccessTree(Window& window) {
    Application& app = window.App();
    Backend& backend = app.GetBackend();
    Builder b{window, backend.ScreenPosition().value_or(Position{}), detail::LastFrameDrawn(), window.Focused(), {}};
    AccessNode root;
    root.Id = window.AccessId();
    root.Role = AccessRole::Window;
    root.Name = window.Title();
    const float scale = backend.ContentScale();
    const Size size = window.CanvasSize();
    root.Bounds = {static_cast<int>(b.origin.X), static_cast<int>(b.origin.Y), static_cast<int>(size.Width * scale),
                   static_cast<int>(size.Height * scale)};
    // Only the top layer has the focus: the layers under a dialog show none.
    const auto& dialogs = window.Dialogs();
    if (!dialogs.empty()) b.focused = detail::Access::Focus(*dialogs.back()).widget.lock();
    if (window.Content()) b.widget(window.Content(), root.Children);
    for (const auto& d : dialogs) {
        AccessNode n;
        n.Id = d->AccessId();
        n.Role = AccessRole::Dialog;
        n.Name = d->Title();
        n.Description = d->Message();
        n.States = platform::kAccessModal;
        n.Bounds = b.bounds(detail::Access::Drawn(*d));
        b.focused = detail::Access::Focus(*d).widget.lock();
        b.widget(d->Content(), n.Children);
        auto [confirm, dismiss] = detail::Access::Buttons(*d);
        if (d->HasConfirm() && confirm) b.widget(confirm, n.Children);
        if (d->HasDismiss() && dismiss) b.widget(dismiss, n.Children);
        root.Children.push_back(std::move(n));
    }
    return root;
}

std::string AccessText(const platform::AccessNode& node) {
    std::string out;
    appendText(node, out);
    return out;
}

std::vector<platform::AccessEvent> AccessChanges(const platform::AccessNode& before, const platform::AccessNode& after) {
    using platform::AccessEvent;
    std::vector<AccessEvent> events;
    if (before.Id == 0) return events;
    std::unordered_map<std::uint64_t, Flat> old, now;
    std::uint64_t oldFocus = 0, newFocus = 0;
    // The events come in the order of the new tree.
    std::vector<const AccessNode*> order;
    flatten(before, 0, old, oldFocus);
    flatten(after, 0, now, newFocus, &order);
    const bool samePage = shownPage(before) == shownPage(after);
    constexpr std::uint32_t kStates = platform::kAccessChecked | platform::kAccessExpanded | platform::kAccessSelected |
                                      platform::kAccessDisabled | platform::kAccessInvalid;
    auto childIds = [](const AccessNode& n) {
        std::vector<std::uint64_t> ids;
        for (const auto& c : n.Children) ids.push_back(c.Id);
        return ids;
    };
    for (const AccessNode* n : order) {
        auto it = old.find(n->Id);
        if (it == old.end()) {
            if (n->Role == AccessRole::Dialog) events.push_back({AccessEvent::Kind::DialogOpened, n->Id, n->Name, {}});
            continue;
        }
        const AccessNode& o = *it->second.node;
        if (o.Name != n->Name) events.push_back({AccessEvent::Kind::NameChanged, n->Id, n->Name, {}});
        if (o.Value != n->Value) events.push_back({AccessEvent::Kind::ValueChanged, n->Id, n->Value, {}});
        if ((o.States & kStates) != (n->States & kStates))
            events.push_back({AccessEvent::Kind::StateChanged, n->Id, {}, {}});
        if (o.SelectedIndex != n->SelectedIndex) events.push_back({AccessEvent::Kind::SelectionChanged, n->Id, {}, {}});
        if (childIds(o) != childIds(*n)) events.push_back({AccessEvent::Kind::ChildrenChanged, n->Id, {}, {}});
    }
    if (newFocus != 0 && newFocus != oldFocus) {
        const auto& n = *now[newFocus].node;
        events.push_back({AccessEvent::Kind::FocusChanged, newFocus, n.Name, {}});
    }
    if (samePage) {
        // What a live object says: an object that was there before speaks
        // when its text changed; one that has come (a result card made
        // anew) speaks unless one of the same name said the same before.
        std::unordered_map<std::string, std::string> oldByName;
        for (const auto& [id, flat] : old)
            if (flat.node->Live != platform::AccessLive::Off && !flat.node->Name.empty())
                oldByName[flat.node->Name] = AccessText(*flat.node);
        for (const AccessNode* n : order) {
            if (n->Live == platform::AccessLive::Off) continue;
            std::string text = AccessText(*n);
            if (text.empty()) continue;
            auto it = old.find(n->Id);
            std::string was;
            if (it != old.end()) {
                was = AccessText(*it->second.node);
            } else if (auto byName = oldByName.find(n->Name); !n->Name.empty() && byName != oldByName.end()) {
                was = byName->second;
            }
            if (text != was) events.push_back({AccessEvent::Kind::Announcement, n->Id, text, n->Live});
        }
    }
    return events;
}

// --- Dumps and searches ---

namespace {

void dumpNode(const AccessNode& n, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += platform::AccessRoleName(n.Role);
    if (!n.Name.empty()) out += " \"" + n.Name + "\"";
    if (!n.Value.empty() && n.Value != n.Name) out += " = \"" + n.Value + "\"";
    static const std::pair<std::uint32_t, const char*> kNames[] = {
        {platform::kAccessFocusable, "focusable"}, {platform::kAccessFocused, "focused"},
        {platform::kAccessSelected, "selected"},   {platform::kAccessChecked, "checked"},
        {platform::kAccessExpandable, "expandable"}, {platform::kAccessExpanded, "expanded"},
        {platform::kAccessDisabled, "disabled"},   {platform::kAccessReadOnly, "read-only"},
        {platform::kAccessInvalid, "invalid"},     {platform::kAccessOffscreen, "offscreen"},
        {platform::kAccessModal, "modal"},
    };
    std::string states;
    for (const auto& [bit, name] : kNames)
        if (n.States & bit) states += std::string(states.empty() ? "" : " ") + name;
    if (!states.empty()) out += " [" + states + "]";
    if (n.Live == platform::AccessLive::Polite) out += " live:polite";
    if (n.Live == platform::AccessLive::Assertive) out += " live:assertive";
    if (!n.Description.empty()) out += " - " + n.Description;
    out += '\n';
    for (const auto& c : n.Children) dumpNode(c, depth + 1, out);
}

void findAll(const AccessNode& n, AccessRole role, std::vector<const AccessNode*>& out) {
    if (n.Role == role) out.push_back(&n);
    for (const auto& c : n.Children) findAll(c, role, out);
}

}  // namespace

std::string AccessDump(const platform::AccessNode& node) {
    std::string out;
    dumpNode(node, 0, out);
    return out;
}

namespace {

template <typename Pred>
const AccessNode* findIf(const AccessNode& n, const Pred& pred) {
    if (pred(n)) return &n;
    for (const auto& c : n.Children)
        if (auto* f = findIf(c, pred)) return f;
    return nullptr;
}

}  // namespace

const platform::AccessNode* FindAccess(const platform::AccessNode& root, platform::AccessRole role,
                                       std::string_view name) {
    return findIf(root, [&](const AccessNode& n) { return n.Role == role && (name.empty() || n.Name == name); });
}

std::vector<const platform::AccessNode*> FindAllAccess(const platform::AccessNode& root, platform::AccessRole role) {
    std::vector<const AccessNode*> out;
    findAll(root, role, out);
    return out;
}

const platform::AccessNode* FindAccessId(const platform::AccessNode& root, std::uint64_t id) {
    return findIf(root, [id](const AccessNode& n) { return n.Id == id; });
}

}  // namespace tidewell::toolkit
