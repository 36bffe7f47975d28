// A stand-in window for the screen-reader test: starts the Linux
// accessibility bridge with a small tree of its own (a window with a tab
// list, a page with an entry, a button, a select, a table and a check box,
// a dialog over it) and actions that only report what they were asked.
// Commands come one a line on stdin; everything it has to say goes to
// stdout, one line each:
//   started 0|1          once, whether the bridge exists
//   wanted 0|1           after "wanted"
//   act <id> <action bit> <index>, settext <id> <text>   a tool's call
//   listening            a tool started listening
//   ok                   a command done
// Commands: wanted · focus <id> · rename <id> <name> · type <id> <value> ·
// check <id> 0|1 ·
// announce polite|assertive <id> <text> · close-dialog · quit
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

#include "platform/access.h"

using namespace tidewell::platform;

namespace {

// Each line is written under this one lock, so lines from the actions and from the command loop
// come out whole if they run at the same time.
std::mutex outMutex;

// Flushed at once, since the reader on the other side of stdout waits for each line as it comes.
void say(const std::string& line) {
    std::lock_guard lock(outMutex);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class ReportingActions : public AccessActions {
public:
    // Accepts every call after printing it. The action is printed as its number.
    bool Act(std::uint64_t id, AccessAction action, int index) override {
        say("act " + std::to_string(id) + " " + std::to_string(action) + " " + std::to_string(index));
        return true;
    }
    bool SetText(std::uint64_t id, const std::string& text) override {
        say("settext " + std::to_string(id) + " " + text);
        return true;
    }
    void ListeningStarted() override { say("listening"); }
};

// A node with no children; states and actions default to none.
AccessNode node(std::uint64_t id, AccessRole role, std::string name, AccessBounds bounds, std::uint32_t states = 0,
                std::uint32_t actions = 0) {
    AccessNode n;
    n.Id = id;
    n.Role = role;
    n.Name = std::move(name);
    n.Bounds = bounds;
    n.States = states;
    n.Actions = actions;
    return n;
}

// A Cell carries its text as Value with an empty name, and a header carries it as Name with no
// value. Row -1 marks a column header and column -1 a row header.
AccessNode cell(std::uint64_t id, AccessRole role, int row, int column, std::string text, AccessBounds b) {
    AccessNode c = node(id, role, role == AccessRole::Cell ? "" : text, b);
    c.Value = role == AccessRole::Cell ? text : "";
    c.Row = row;
    c.Column = column;
    return c;
}

// The window at (100, 50), 800 by 600 pixels of the desktop.
AccessNode window(const std::string& title) {
    // Bounds are desktop pixels, and each child lies inside its parent: the tab list takes the top
    // 30 rows of the 600 and the page the remaining 570.
    AccessNode w = node(1, AccessRole::Window, title, {100, 50, 800, 600});
    AccessNode tabs = node(2, AccessRole::TabList, "Pages", {100, 50, 800, 30});
    // Index 0 agrees with tab 3, the only tab flagged selected.
    tabs.SelectedIndex = 0;
    tabs.Children.push_back(node(3, AccessRole::PageTab, "Fertiliser", {100, 50, 120, 30},
                                 kAccessSelected | kAccessFocusable, kAccessSelect | kAccessFocus));
    tabs.Children.push_back(
        node(4, AccessRole::PageTab, "Diary", {220, 50, 120, 30}, kAccessFocusable, kAccessSelect | kAccessFocus));
    w.Children.push_back(tabs);

    AccessNode page = node(5, AccessRole::Page, "Fertiliser", {100, 80, 800, 570});
    page.Children.push_back(node(6, AccessRole::Label, "Dry salts", {110, 90, 200, 20}));
    AccessNode entry = node(7, AccessRole::Entry, "KNO3 mass", {150, 120, 200, 24}, kAccessFocusable,
                            kAccessSetText | kAccessFocus);
    entry.Value = "12.5";
    entry.Description = "grams per litre";
    page.Children.push_back(entry);
    page.Children.push_back(
        node(8, AccessRole::Button, "Calculate", {360, 120, 90, 24}, kAccessFocusable, kAccessPress | kAccessFocus));
    // The combo's items 10 to 12 lie below it at 20-pixel steps (y 144, 164 and 184). Only "g" at
    // index 0 is selected, matching Value "g" and SelectedIndex 0.
    AccessNode unit = node(9, AccessRole::ComboBox, "Unit", {460, 120, 80, 24}, kAccessFocusable | kAccessExpandable,
                           kAccessExpand | kAccessFocus);
    unit.Value = "g";
    unit.SelectedIndex = 0;
    const char* units[] = {"g", "mg", "oz"};
    for (int i = 0; i < 3; ++i)
        unit.Children.push_back(node(10 + i, AccessRole::ListItem, units[i], {460, 144 + 20 * i, 80, 20},
                                     i == 0 ? kAccessSelected : 0u, kAccessPress));
    page.Children.push_back(unit);

    AccessNode table = node(13, AccessRole::Table, "Results", {110, 200, 300, 90});
    // Two data rows and two data columns. The headers, at row or column -1, lie outside those
    // counts.
    table.RowCount = 2;
    table.ColumnCount = 2;
    table.Children.push_back(cell(14, AccessRole::ColumnHeader, -1, 0, "ppm", {210, 200, 100, 30}));
    table.Children.push_back(cell(15, AccessRole::ColumnHeader, -1, 1, "mg/l", {310, 200, 100, 30}));
    table.Children.push_back(cell(16, AccessRole::RowHeader, 0, -1, "Nitrate", {110, 230, 100, 30}));
    table.Children.push_back(cell(17, AccessRole::Cell, 0, 0, "10.2", {210, 230, 100, 30}));
    table.Children.push_back(cell(18, AccessRole::Cell, 0, 1, "7.5", {310, 230, 100, 30}));
    table.Children.push_back(cell(19, AccessRole::RowHeader, 1, -1, "Potassium", {110, 260, 100, 30}));
    table.Children.push_back(cell(20, AccessRole::Cell, 1, 0, "4.4", {210, 260, 100, 30}));
    table.Children.push_back(cell(21, AccessRole::Cell, 1, 1, "3.1", {310, 260, 100, 30}));
    page.Children.push_back(table);
    page.Children.push_back(node(22, AccessRole::CheckBox, "Remember the bottle", {110, 300, 200, 20},
                                 kAccessFocusable, kAccessToggle | kAccessFocus));
    AccessNode result = node(23, AccessRole::Label, "Nothing computed yet", {110, 330, 400, 20});
    // A polite live region, whose text changes a screen reader may speak without focus.
    result.Live = AccessLive::Polite;
    page.Children.push_back(result);
    w.Children.push_back(page);

    // A modal dialog over the page, a direct child of the window, so close-dialog can remove it by
    // id 30 from tree.Children.
    AccessNode dialog = node(30, AccessRole::Dialog, "Save recipe", {300, 200, 400, 200}, kAccessModal);
    AccessNode name = node(31, AccessRole::Entry, "Recipe name", {320, 240, 300, 24}, kAccessFocusable,
                           kAccessSetText | kAccessFocus);
    dialog.Children.push_back(name);
    dialog.Children.push_back(
        node(32, AccessRole::Button, "Save", {600, 350, 80, 24}, kAccessFocusable, kAccessPress | kAccessFocus));
    w.Children.push_back(dialog);
    return w;
}

// Depth-first search returning the first match. It gives null for an unknown id, and the commands
// then still send the tree and the event unchanged.
AccessNode* find(AccessNode& n, std::uint64_t id) {
    if (n.Id == id) return &n;
    for (auto& c : n.Children)
        if (AccessNode* f = find(c, id)) return f;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // The window's name comes from the first argument when one is given.
    const std::string title = argc > 1 ? argv[1] : "Tidewell";
    ReportingActions actions;
    // Start may give nullptr. Then every command except quit only answers ok.
    auto bridge = AccessBridge::Start(nullptr, actions);
    say(std::string("started ") + (bridge ? "1" : "0"));
    AccessNode tree = window(title);
    // The toolkit gives a tree only while a tool listens; this stand-in
    // gives it at once so that a bridge turned on later has it.
    if (bridge) bridge->Update(tree);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        // If parsing fails, id stays 0. No node has id 0, so find skips the change.
        std::uint64_t id = 0;
        // quit ends the loop even without a bridge, and it prints no ok.
        if (command == "quit") break;
        if (!bridge) {
            say("ok");
            continue;
        }
        if (command == "wanted") {
            say(std::string("wanted ") + (bridge->Wanted() ? "1" : "0"));
            continue;
        }
        if (command == "focus") {
            in >> id;
            // Focus moves by clearing kAccessFocused on every node marked focusable in window()
            // and then setting it on the target, so at most one of them holds it.
            for (std::uint64_t other : {3u, 4u, 7u, 8u, 9u, 22u, 31u, 32u})
                if (AccessNode* n = find(tree, other)) n->States &= ~kAccessFocused;
            if (AccessNode* n = find(tree, id)) n->States |= kAccessFocused;
            // Update comes before Notify, so the event refers to a tree that already holds the
            // change.
            bridge->Update(tree);
            bridge->Notify({AccessEvent::Kind::FocusChanged, id, "", AccessLive::Polite});
        } else if (command == "rename") {
            in >> id;
            std::string name;
            // std::ws drops the spaces after the id, so the name keeps its inner spaces but gains
            // no leading one.
            std::getline(in >> std::ws, name);
            if (AccessNode* n = find(tree, id)) n->Name = name;
            bridge->Update(tree);
            bridge->Notify({AccessEvent::Kind::NameChanged, id, "", AccessLive::Polite});
        } else if (command == "type") {
            std::string text;
            in >> id;
            std::getline(in >> std::ws, text);
            if (AccessNode* n = find(tree, id)) n->Value = text;
            bridge->Update(tree);
            bridge->Notify({AccessEvent::Kind::ValueChanged, id, "", AccessLive::Polite});
        } else if (command == "check") {
            int on = 0;
            in >> id >> on;
            // Sets or clears only the checked bit and keeps the node's other states.
            if (AccessNode* n = find(tree, id)) n->States = on ? (n->States | kAccessChecked) : (n->States & ~kAccessChecked);
            bridge->Update(tree);
            bridge->Notify({AccessEvent::Kind::StateChanged, id, "", AccessLive::Polite});
        } else if (command == "announce") {
            std::string live, text;
            in >> live >> id;
            std::getline(in >> std::ws, text);
            // An announcement changes no node, so it sends no Update. Any level other than
            // "assertive" is polite.
            bridge->Notify({AccessEvent::Kind::Announcement, id, text,
                            live == "assertive" ? AccessLive::Assertive : AccessLive::Polite});
        } else if (command == "close-dialog") {
            auto& kids = tree.Children;
            // Only the window's direct children are searched, which is where the dialog sits. The
            // change is reported as ChildrenChanged on the window, id 1.
            kids.erase(std::remove_if(kids.begin(), kids.end(), [](const AccessNode& n) { return n.Id == 30; }),
                       kids.end());
            bridge->Update(tree);
            bridge->Notify({AccessEvent::Kind::ChildrenChanged, 1, "", AccessLive::Polite});
        }
        // Every command except quit and wanted ends with ok, unknown ones included.
        say("ok");
    }
    return 0;
}
