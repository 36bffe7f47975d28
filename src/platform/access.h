// What assistive technology (screen readers, magnifiers, automation tools)
// is told about the program's window: a tree of accessible objects made by
// the toolkit from its widgets, and a bridge per system that serves it —
// AT-SPI2 over D-Bus on Linux (access_linux.cpp), UI Automation on Windows
// (access_windows.cpp). The bridge answers from the last tree it was given
// (any thread may ask); what the user's tool does (press, set a text, move
// the focus) goes back to the toolkit through AccessActions, which runs it
// on the event thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tidewell::platform {

enum class AccessRole {
    Window,        // the main window (the tree's root)
    Dialog,        // a dialog over it
    Group,         // a layout or a titled box ("Ingredients"); its name is the title
    TabList,       // the row of page tabs
    PageTab,       // one tab; Selected when its page shows
    Page,          // the page a tab shows (Name: the tab's text)
    Label,         // text
    Heading,       // a title over a part of a page
    Button,
    CheckBox,
    RadioGroup,    // holds RadioButtons
    RadioButton,
    ComboBox,      // a select; Expanded while its list is open; Value: the chosen text
    ListItem,      // an option of a select, a row of a list
    List,
    Entry,         // an editable text; Value: its text
    Link,
    Table,
    ColumnHeader,
    RowHeader,
    Cell,
    Image,         // Description: what it shows
    Chart,         // Description: its summary; its points as ListItems under it
    ScrollArea,
    Separator,
};

// States, as bits of AccessNode::States.
enum AccessState : std::uint32_t {
    kAccessFocusable = 1u << 0,
    kAccessFocused = 1u << 1,
    kAccessSelected = 1u << 2,
    kAccessChecked = 1u << 3,
    kAccessExpandable = 1u << 4,
    kAccessExpanded = 1u << 5,
    kAccessDisabled = 1u << 6,
    kAccessReadOnly = 1u << 7,
    kAccessInvalid = 1u << 8,   // an entry whose row shows an error
    kAccessOffscreen = 1u << 9, // scrolled out of view
    kAccessModal = 1u << 10,    // a dialog that blocks the window under it
};

// What a tool can do to an object, as bits of AccessNode::Actions.
enum AccessAction : std::uint32_t {
    kAccessPress = 1u << 0,     // a button, a link, a tab, an option of a select
    kAccessToggle = 1u << 1,    // a check box
    kAccessSelect = 1u << 2,    // a radio button, a list row, a table cell, a tab
    kAccessExpand = 1u << 3,    // opens a select's list
    kAccessCollapse = 1u << 4,  // closes it
    kAccessSetText = 1u << 5,   // an entry that is not read-only
    kAccessFocus = 1u << 6,     // anything focusable
};

// How a change of an object's name or value is announced (result cards:
// Polite; an error line: Assertive).
enum class AccessLive { Off, Polite, Assertive };

struct AccessBounds {
    int X = 0, Y = 0, Width = 0, Height = 0;  // pixels of the desktop
};

struct AccessNode {
    // Stable while the widget (or dialog, or option) exists; never 0, never
    // reused within a run.
    std::uint64_t Id = 0;
    AccessRole Role = AccessRole::Group;
    std::string Name;         // the label beside it ("KNO3 mass"), the button's text
    std::string Description;  // error lines and hints attached to it; a chart's summary
    std::string Value;        // an entry's text, a select's choice, a cell's text
    std::uint32_t States = 0;
    std::uint32_t Actions = 0;
    AccessLive Live = AccessLive::Off;
    AccessBounds Bounds;
    // Tables: the cell's place (ColumnHeader: Row -1; RowHeader: Column -1);
    // on the Table its RowCount and ColumnCount.
    int Row = -1, Column = -1, RowCount = 0, ColumnCount = 0;
    // A select's, radio group's or list's chosen child index; -1 none.
    int SelectedIndex = -1;
    std::vector<AccessNode> Children;
};

// Something the tool should hear about, sent after the tree that shows it.
struct AccessEvent {
    enum class Kind {
        FocusChanged,      // Id: the object that now has the focus
        NameChanged,       // Id: an object's Name changed
        ValueChanged,      // Id: an entry's text, a select's choice
        StateChanged,      // Id: checked, expanded, selected, disabled, invalid changed
        SelectionChanged,  // Id: the container whose chosen child changed
        DialogOpened,      // Id: the dialog
        ChildrenChanged,   // Id: the object whose children were added or removed
        Announcement,      // Text said with Live (a result card changed, an error)
    };
    Kind What = Kind::FocusChanged;
    std::uint64_t Id = 0;
    std::string Text;
    AccessLive Live = AccessLive::Polite;
};

// The toolkit's side, called by the bridge from any thread: each call is
// carried out on the event thread (asynchronously); false when the object is
// gone or does not take the action.
class AccessActions {
public:
    virtual ~AccessActions() = default;
    // One of AccessAction's bits (not SetText); index: a select's option
    // when the object is the select itself (-1 otherwise).
    virtual bool Act(std::uint64_t id, AccessAction action, int index) = 0;
    virtual bool SetText(std::uint64_t id, const std::string& text) = 0;
    // A tool started listening after the bridge had started (a screen
    // reader started after the program): Wanted() is now true, and the
    // toolkit should give a whole tree without waiting for the next frame
    // the user causes. Any thread.
    virtual void ListeningStarted() {}
};

class AccessBridge {
public:
    // Starts the system's bridge for the window (Windows: its HWND; Linux:
    // unused). Null when no assistive technology can be served — on Linux
    // when the session's accessibility bus is off, so that nothing runs and
    // nothing is built while no tool listens. The actions must outlive it.
    static std::unique_ptr<AccessBridge> Start(void* nativeWindow, AccessActions& actions);

    virtual ~AccessBridge() = default;

    // False while no tool is listening: the toolkit then builds no trees.
    virtual bool Wanted() const = 0;
    // The window's tree as now drawn (its root is the Window; dialogs are
    // its children after the page). Given after every frame that changed it.
    virtual void Update(AccessNode root) = 0;
    // Events about the tree last given.
    virtual void Notify(const AccessEvent& event) = 0;
};

// The role's name in dumps and tests ("push button" style names are the
// bridges' own).
const char* AccessRoleName(AccessRole role);

}  // namespace tidewell::platform
