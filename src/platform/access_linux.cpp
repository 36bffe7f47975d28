// Linux: the AT-SPI2 bridge. The session's accessibility bus launcher says
// whether assistive technology is on; while it is, the window's tree is
// served on the accessibility bus under /org/a11y/atspi/accessible (one
// subtree registration answers for every object) and registered with the
// AT-SPI registry, which lists the program on the desktop that screen
// readers walk. GIO is loaded on demand and runs on a thread of the bridge's
// own with its own GMainContext.
//
// Sections: Names and numbers · The served tree · Text by characters ·
// The bridge · Answering tools · Events · Start
#include <algorithm>
#include <cctype>
#include <atomic>
#include <clocale>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/access.h"
#include "platform/gio_api_linux.h"
#include "platform/platform.h"

namespace tidewell::platform {

namespace {

using detail::GioAPI;
using detail::VariantType;

// --- Names and numbers ---

constexpr const char* kLauncherName = "org.a11y.Bus";
// The launcher object on the session bus. Its org.a11y.Status properties IsEnabled and
// ScreenReaderEnabled decide whether the bridge serves: run reads them once with GetAll, and
// OnStatusChanged follows them through PropertiesChanged signals.
constexpr const char* kLauncherPath = "/org/a11y/bus";
constexpr const char* kStatusInterface = "org.a11y.Status";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
// The registry's name, path and interface. joinRegistry asks it for GetRegisteredEvents, and serve
// subscribes to its EventListenerRegistered and EventListenerDeregistered signals. The Embed call
// goes to the same bus name but on kRootPath with the Socket interface.
constexpr const char* kRegistryName = "org.a11y.atspi.Registry";
constexpr const char* kRegistryPath = "/org/a11y/atspi/registry";
constexpr const char* kRegistryInterface = "org.a11y.atspi.Registry";
// Every served object lives under kObjectsPath at "/<decimal Id>", and "root" is the application
// (id 0); pathOf and idOfPath convert between the two forms. kNullPath is the reference a tool
// receives for "no object". The Cache object sits at kCachePath, outside the subtree, and is
// registered on its own.
constexpr const char* kObjectsPath = "/org/a11y/atspi/accessible";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kNullPath = "/org/a11y/atspi/null";
constexpr const char* kCachePath = "/org/a11y/atspi/cache";
// Signal interfaces for emit. Object events (StateChanged, PropertyChange, TextChanged,
// ChildrenChanged, SelectionChanged, Announcement) are sent from an object's path. Window events
// (Create, Destroy, Activate, Deactivate) are sent only for top-level windows, from
// announceChildren and Notify.
constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";
constexpr const char* kWindowEvents = "org.a11y.atspi.Event.Window";
// The launcher may have to be started by the session bus first.
constexpr int kLauncherTimeoutMs = 3000;

// These names are compared with strcmp against the interface GDBus passes to OnMethod and
// OnGetProperty, and interfacesOf returns them. They must match kInterfacesXml exactly: Introspect
// finds interface info by these strings, and serve finds the Cache interface by kCache.
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kEditableText = "org.a11y.atspi.EditableText";
constexpr const char* kSelection = "org.a11y.atspi.Selection";
constexpr const char* kTable = "org.a11y.atspi.Table";
constexpr const char* kTableCell = "org.a11y.atspi.TableCell";
constexpr const char* kCache = "org.a11y.atspi.Cache";

// What the served objects answer, as D-Bus checks the calls against it.
constexpr const char* kInterfacesXml = R"xml(<node>
<interface name="org.a11y.atspi.Accessible">
 <property name="Name" type="s" access="read"/>
 <property name="Description" type="s" access="read"/>
 <property name="Parent" type="(so)" access="read"/>
 <property name="ChildCount" type="i" access="read"/>
 <property name="Locale" type="s" access="read"/>
 <property name="AccessibleId" type="s" access="read"/>
 <method name="GetChildAtIndex"><arg direction="in" name="index" type="i"/><arg direction="out" type="(so)"/></method>
 <method name="GetChildren"><arg direction="out" type="a(so)"/></method>
 <method name="GetIndexInParent"><arg direction="out" type="i"/></method>
 <method name="GetRelationSet"><arg direction="out" type="a(ua(so))"/></method>
 <method name="GetRole"><arg direction="out" type="u"/></method>
 <method name="GetRoleName"><arg direction="out" type="s"/></method>
 <method name="GetLocalizedRoleName"><arg direction="out" type="s"/></method>
 <method name="GetState"><arg direction="out" type="au"/></method>
 <method name="GetAttributes"><arg direction="out" type="a{ss}"/></method>
 <method name="GetApplication"><arg direction="out" type="(so)"/></method>
 <method name="GetInterfaces"><arg direction="out" type="as"/></method>
</interface>
<interface name="org.a11y.atspi.Application">
 <property name="ToolkitName" type="s" access="read"/>
 <property name="Version" type="s" access="read"/>
 <property name="AtspiVersion" type="s" access="read"/>
 <property name="Id" type="i" access="readwrite"/>
 <method name="GetLocale"><arg direction="in" name="lctype" type="u"/><arg direction="out" type="s"/></method>
</interface>
<interface name="org.a11y.atspi.Component">
 <method name="Contains"><arg direction="in" name="x" type="i"/><arg direction="in" name="y" type="i"/><arg direction="in" name="coord_type" type="u"/><arg direction="out" type="b"/></method>
 <method name="GetAccessibleAtPoint"><arg direction="in" name="x" type="i"/><arg direction="in" name="y" type="i"/><arg direction="in" name="coord_type" type="u"/><arg direction="out" type="(so)"/></method>
 <method name="GetExtents"><arg direction="in" name="coord_type" type="u"/><arg direction="out" type="(iiii)"/></method>
 <method name="GetPosition"><arg direction="in" name="coord_type" type="u"/><arg direction="out" name="x" type="i"/><arg direction="out" name="y" type="i"/></method>
 <method name="GetSize"><arg direction="out" name="width" type="i"/><arg direction="out" name="height" type="i"/></method>
 <method name="GetLayer"><arg direction="out" type="u"/></method>
 <method name="GetMDIZOrder"><arg direction="out" type="n"/></method>
 <method name="GrabFocus"><arg direction="out" type="b"/></method>
 <method name="GetAlpha"><arg direction="out" type="d"/></method>
 <method name="SetExtents"><arg direction="in" name="x" type="i"/><arg direction="in" name="y" type="i"/><arg direction="in" name="width" type="i"/><arg direction="in" name="height" type="i"/><arg direction="in" name="coord_type" type="u"/><arg direction="out" type="b"/></method>
 <method name="SetPosition"><arg direction="in" name="x" type="i"/><arg direction="in" name="y" type="i"/><arg direction="in" name="coord_type" type="u"/><arg direction="out" type="b"/></method>
 <method name="SetSize"><arg direction="in" name="width" type="i"/><arg direction="in" name="height" type="i"/><arg direction="out" type="b"/></method>
 <method name="ScrollTo"><arg direction="in" name="type" type="u"/><arg direction="out" type="b"/></method>
 <method name="ScrollToPoint"><arg direction="in" name="coord_type" type="u"/><arg direction="in" name="x" type="i"/><arg direction="in" name="y" type="i"/><arg direction="out" type="b"/></method>
</interface>
<interface name="org.a11y.atspi.Action">
 <property name="NActions" type="i" access="read"/>
 <method name="GetDescription"><arg direction="in" name="index" type="i"/><arg direction="out" type="s"/></method>
 <method name="GetName"><arg direction="in" name="index" type="i"/><arg direction="out" type="s"/></method>
 <method name="GetLocalizedName"><arg direction="in" name="index" type="i"/><arg direction="out" type="s"/></method>
 <method name="GetKeyBinding"><arg direction="in" name="index" type="i"/><arg direction="out" type="s"/></method>
 <method name="GetActions"><arg direction="out" type="a(sss)"/></method>
 <method name="DoAction"><arg direction="in" name="index" type="i"/><arg direction="out" type="b"/></method>
</interface>
<interface name="org.a11y.atspi.Text">
 <property name="CharacterCount" type="i" access="read"/>
 <property name="CaretOffset" type="i" access="read"/>
 <method name="GetStringAtOffset"><arg direction="in" name="offset" type="i"/><arg direction="in" name="granularity" type="u"/><arg direction="out" type="s"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetText"><arg direction="in" name="startOffset" type="i"/><arg direction="in" name="endOffset" type="i"/><arg direction="out" type="s"/></method>
 <method name="SetCaretOffset"><arg direction="in" name="offset" type="i"/><arg direction="out" type="b"/></method>
 <method name="GetTextBeforeOffset"><arg direction="in" name="offset" type="i"/><arg direction="in" name="type" type="u"/><arg direction="out" type="s"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetTextAtOffset"><arg direction="in" name="offset" type="i"/><arg direction="in" name="type" type="u"/><arg direction="out" type="s"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetTextAfterOffset"><arg direction="in" name="offset" type="i"/><arg direction="in" name="type" type="u"/><arg direction="out" type="s"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetCharacterAtOffset"><arg direction="in" name="offset" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetAttributeValue"><arg direction="in" name="offset" type="i"/><arg direction="in" name="attributeName" type="s"/><arg direction="out" type="s"/></method>
 <method name="GetAttributes"><arg direction="in" name="offset" type="i"/><arg direction="out" type="a{ss}"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetDefaultAttributes"><arg direction="out" type="a{ss}"/></method>
 <method name="GetAttributeRun"><arg direction="in" name="offset" type="i"/><arg direction="in" name="includeDefaults" type="b"/><arg direction="out" type="a{ss}"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetDefaultAttributeSet"><arg direction="out" type="a{ss}"/></method>
 <method name="GetCharacterExtents"><arg direction="in" name="offset" type="i"/><arg direction="in" name="coordType" type="u"/><arg direction="out" type="i"/><arg direction="out" type="i"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetRangeExtents"><arg direction="in" name="startOffset" type="i"/><arg direction="in" name="endOffset" type="i"/><arg direction="in" name="coordType" type="u"/><arg direction="out" type="i"/><arg direction="out" type="i"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetOffsetAtPoint"><arg direction="in" name="x" type="i"/><arg direction="in" name="y" type="i"/><arg direction="in" name="coordType" type="u"/><arg direction="out" type="i"/></method>
 <method name="GetNSelections"><arg direction="out" type="i"/></method>
 <method name="GetSelection"><arg direction="in" name="selectionNum" type="i"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
 <method name="AddSelection"><arg direction="in" name="startOffset" type="i"/><arg direction="in" name="endOffset" type="i"/><arg direction="out" type="b"/></method>
 <method name="RemoveSelection"><arg direction="in" name="selectionNum" type="i"/><arg direction="out" type="b"/></method>
 <method name="SetSelection"><arg direction="in" name="selectionNum" type="i"/><arg direction="in" name="startOffset" type="i"/><arg direction="in" name="endOffset" type="i"/><arg direction="out" type="b"/></method>
</interface>
<interface name="org.a11y.atspi.EditableText">
 <method name="SetTextContents"><arg direction="in" name="newContents" type="s"/><arg direction="out" type="b"/></method>
 <method name="InsertText"><arg direction="in" name="position" type="i"/><arg direction="in" name="text" type="s"/><arg direction="in" name="length" type="i"/><arg direction="out" type="b"/></method>
 <method name="CopyText"><arg direction="in" name="startPos" type="i"/><arg direction="in" name="endPos" type="i"/></method>
 <method name="CutText"><arg direction="in" name="startPos" type="i"/><arg direction="in" name="endPos" type="i"/><arg direction="out" type="b"/></method>
 <method name="DeleteText"><arg direction="in" name="startPos" type="i"/><arg direction="in" name="endPos" type="i"/><arg direction="out" type="b"/></method>
 <method name="PasteText"><arg direction="in" name="position" type="i"/><arg direction="out" type="b"/></method>
</interface>
<interface name="org.a11y.atspi.Selection">
 <property name="NSelectedChildren" type="i" access="read"/>
 <method name="GetSelectedChild"><arg direction="in" name="selectedChildIndex" type="i"/><arg direction="out" type="(so)"/></method>
 <method name="SelectChild"><arg direction="in" name="childIndex" type="i"/><arg direction="out" type="b"/></method>
 <method name="DeselectSelectedChild"><arg direction="in" name="selectedChildIndex" type="i"/><arg direction="out" type="b"/></method>
 <method name="IsChildSelected"><arg direction="in" name="childIndex" type="i"/><arg direction="out" type="b"/></method>
 <method name="SelectAll"><arg direction="out" type="b"/></method>
 <method name="ClearSelection"><arg direction="out" type="b"/></method>
 <method name="DeselectChild"><arg direction="in" name="childIndex" type="i"/><arg direction="out" type="b"/></method>
</interface>
<interface name="org.a11y.atspi.Table">
 <property name="NRows" type="i" access="read"/>
 <property name="NColumns" type="i" access="read"/>
 <property name="Caption" type="(so)" access="read"/>
 <property name="Summary" type="(so)" access="read"/>
 <property name="NSelectedRows" type="i" access="read"/>
 <property name="NSelectedColumns" type="i" access="read"/>
 <method name="GetAccessibleAt"><arg direction="in" name="row" type="i"/><arg direction="in" name="column" type="i"/><arg direction="out" type="(so)"/></method>
 <method name="GetIndexAt"><arg direction="in" name="row" type="i"/><arg direction="in" name="column" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetRowAtIndex"><arg direction="in" name="index" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetColumnAtIndex"><arg direction="in" name="index" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetRowDescription"><arg direction="in" name="row" type="i"/><arg direction="out" type="s"/></method>
 <method name="GetColumnDescription"><arg direction="in" name="column" type="i"/><arg direction="out" type="s"/></method>
 <method name="GetRowExtentAt"><arg direction="in" name="row" type="i"/><arg direction="in" name="column" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetColumnExtentAt"><arg direction="in" name="row" type="i"/><arg direction="in" name="column" type="i"/><arg direction="out" type="i"/></method>
 <method name="GetRowHeader"><arg direction="in" name="row" type="i"/><arg direction="out" type="(so)"/></method>
 <method name="GetColumnHeader"><arg direction="in" name="column" type="i"/><arg direction="out" type="(so)"/></method>
 <method name="GetSelectedRows"><arg direction="out" type="ai"/></method>
 <method name="GetSelectedColumns"><arg direction="out" type="ai"/></method>
 <method name="IsRowSelected"><arg direction="in" name="row" type="i"/><arg direction="out" type="b"/></method>
 <method name="IsColumnSelected"><arg direction="in" name="column" type="i"/><arg direction="out" type="b"/></method>
 <method name="IsSelected"><arg direction="in" name="row" type="i"/><arg direction="in" name="column" type="i"/><arg direction="out" type="b"/></method>
 <method name="AddRowSelection"><arg direction="in" name="row" type="i"/><arg direction="out" type="b"/></method>
 <method name="AddColumnSelection"><arg direction="in" name="column" type="i"/><arg direction="out" type="b"/></method>
 <method name="RemoveRowSelection"><arg direction="in" name="row" type="i"/><arg direction="out" type="b"/></method>
 <method name="RemoveColumnSelection"><arg direction="in" name="column" type="i"/><arg direction="out" type="b"/></method>
 <method name="GetRowColumnExtentsAtIndex"><arg direction="in" name="index" type="i"/><arg direction="out" type="b"/><arg direction="out" name="row" type="i"/><arg direction="out" name="col" type="i"/><arg direction="out" name="row_extents" type="i"/><arg direction="out" name="col_extents" type="i"/><arg direction="out" name="is_selected" type="b"/></method>
</interface>
<interface name="org.a11y.atspi.TableCell">
 <property name="ColumnSpan" type="i" access="read"/>
 <property name="Position" type="(ii)" access="read"/>
 <property name="RowSpan" type="i" access="read"/>
 <property name="Table" type="(so)" access="read"/>
 <method name="GetRowHeaderCells"><arg direction="out" type="a(so)"/></method>
 <method name="GetColumnHeaderCells"><arg direction="out" type="a(so)"/></method>
 <method name="GetRowColumnSpan"><arg direction="out" name="row" type="i"/><arg direction="out" name="col" type="i"/><arg direction="out" name="row_extents" type="i"/><arg direction="out" name="col_extents" type="i"/></method>
</interface>
<interface name="org.a11y.atspi.Cache">
 <method name="GetItems"><arg direction="out" type="a((so)(so)(so)iiassusau)"/></method>
</interface>
</node>)xml";

// AT-SPI's role numbers (AtspiRole).
enum : guint32 {
    // Only the role numbers that atspiRole can return, plus kRoleApplication for the root object.
    // atspiRoleName needs a case for each one, or tools read "unknown".
    kRoleCheckBox = 7,
    kRoleColumnHeader = 10,
    kRoleComboBox = 11,
    kRoleDialog = 16,
    kRoleFrame = 23,
    kRoleImage = 27,
    kRoleLabel = 29,
    kRoleList = 31,
    kRoleListItem = 32,
    kRolePageTab = 37,
    kRolePageTabList = 38,
    kRolePanel = 39,
    kRolePushButton = 43,
    kRoleRadioButton = 44,
    kRoleRowHeader = 47,
    kRoleScrollPane = 49,
    kRoleSeparator = 50,
    kRoleTable = 55,
    kRoleTableCell = 56,
    kRoleText = 61,
    kRoleApplication = 75,
    kRoleEntry = 79,
    kRoleChart = 80,
    kRoleHeading = 83,
    kRoleLink = 88,
    kRoleGrouping = 99,
};

// Window becomes a frame. Group and Page both become a panel, so tools cannot tell them apart by
// role; a Page is known only by its name, which is its tab's text. Every other role maps one to
// one, except that Entry depends on the read-only state.
guint32 atspiRole(const AccessNode& n) {
    switch (n.Role) {
        case AccessRole::Window: return kRoleFrame;
        case AccessRole::Dialog: return kRoleDialog;
        case AccessRole::Group: return kRolePanel;
        case AccessRole::TabList: return kRolePageTabList;
        case AccessRole::PageTab: return kRolePageTab;
        case AccessRole::Page: return kRolePanel;
        case AccessRole::Label: return kRoleLabel;
        case AccessRole::Heading: return kRoleHeading;
        case AccessRole::Button: return kRolePushButton;
        case AccessRole::CheckBox: return kRoleCheckBox;
        case AccessRole::RadioGroup: return kRoleGrouping;
        case AccessRole::RadioButton: return kRoleRadioButton;
        case AccessRole::ComboBox: return kRoleComboBox;
        case AccessRole::ListItem: return kRoleListItem;
        case AccessRole::List: return kRoleList;
        // A read-only entry is text the user can read and select, not edit.
        case AccessRole::Entry: return (n.States & kAccessReadOnly) ? kRoleText : kRoleEntry;
        case AccessRole::Link: return kRoleLink;
        case AccessRole::Table: return kRoleTable;
        case AccessRole::ColumnHeader: return kRoleColumnHeader;
        case AccessRole::RowHeader: return kRoleRowHeader;
        case AccessRole::Cell: return kRoleTableCell;
        case AccessRole::Image: return kRoleImage;
        case AccessRole::Chart: return kRoleChart;
        case AccessRole::ScrollArea: return kRoleScrollPane;
        case AccessRole::Separator: return kRoleSeparator;
    }
    // Reached only by a role value outside the enumerators; a panel is the neutral container role.
    return kRolePanel;
}

// The names AT-SPI gives its roles (atspi_role_get_name).
const char* atspiRoleName(guint32 role) {
    // Used for both GetRoleName and GetLocalizedRoleName, so the "localized" name is always this
    // English one.
    switch (role) {
        case kRoleCheckBox: return "check box";
        case kRoleColumnHeader: return "column header";
        case kRoleComboBox: return "combo box";
        case kRoleDialog: return "dialog";
        case kRoleFrame: return "frame";
        case kRoleImage: return "image";
        case kRoleLabel: return "label";
        case kRoleList: return "list";
        case kRoleListItem: return "list item";
        case kRolePageTab: return "page tab";
        case kRolePageTabList: return "page tab list";
        case kRolePanel: return "panel";
        case kRolePushButton: return "push button";
        case kRoleRadioButton: return "radio button";
        case kRoleRowHeader: return "row header";
        case kRoleScrollPane: return "scroll pane";
        case kRoleSeparator: return "separator";
        case kRoleTable: return "table";
        case kRoleTableCell: return "table cell";
        case kRoleText: return "text";
        case kRoleApplication: return "application";
        case kRoleEntry: return "entry";
        case kRoleChart: return "chart";
        case kRoleHeading: return "heading";
        case kRoleLink: return "link";
        case kRoleGrouping: return "grouping";
    }
    // Not reached for any number that atspiRole or the application root produces, since each of
    // those has a case above.
    return "unknown";
}

// AT-SPI's state numbers (AtspiStateType), bits of two 32-bit words.
enum : unsigned {
    // states() stores state s as bit s % 32 of word s / 32. For example, kStateInvalidEntry (36)
    // is word 1 bit 4 and kStateReadOnly (43) is word 1 bit 11, while every state below 32 falls
    // in word 0.
    kStateActive = 1,
    kStateChecked = 4,
    kStateCollapsed = 5,
    kStateEditable = 7,
    kStateEnabled = 8,
    kStateExpandable = 9,
    kStateExpanded = 10,
    kStateFocusable = 11,
    kStateFocused = 12,
    kStateModal = 16,
    kStateSelectable = 22,
    kStateSelected = 23,
    kStateSensitive = 24,
    kStateShowing = 25,
    kStateSingleLine = 26,
    kStateVisible = 30,
    kStateInvalidEntry = 36,
    kStateSelectableText = 38,
    kStateCheckable = 41,
    kStateReadOnly = 43,
};

// The toolkit's states announced one by one when they change, with the
// AT-SPI names of the StateChanged event.
struct Announced {
    // One toolkit state bit and the AT-SPI state name that StateChanged carries for it.
    std::uint32_t bit;
    const char* name;
};
// announceStates walks this table in this order, so tools hear a checked change before an expanded
// one within a single event. kAccessDisabled is sent under "enabled" with its value inverted, and
// "sensitive" is sent with it, because states() serves enabled and sensitive rather than a
// disabled state.
constexpr Announced kAnnouncedStates[] = {
    {kAccessChecked, "checked"},      {kAccessExpanded, "expanded"},  {kAccessSelected, "selected"},
    {kAccessDisabled, "enabled"},     {kAccessInvalid, "invalid-entry"}, {kAccessReadOnly, "read-only"},
};

// The action bits a tool sees in the Action interface, in its order, and
// their AT-SPI names. Focus is GrabFocus, SetText is EditableText.
struct ActionName {
    // One action bit and the name tools read from the Action interface.
    AccessAction bit;
    const char* name;
};
// The order of this table is the index space of the Action interface. For a node with Press and
// Expand, index 0 is "click" and index 1 is "expand", and DoAction(1) expands. Focus and SetText
// are absent, so they never get an index: they are served through GrabFocus and EditableText
// instead.
constexpr ActionName kActionNames[] = {
    {kAccessPress, "click"}, {kAccessToggle, "toggle"}, {kAccessSelect, "select"},
    {kAccessExpand, "expand"}, {kAccessCollapse, "collapse"},
};

// Keeps the table's order, so an index a tool got from GetActions means the same action in
// DoAction, as long as the node's Actions bits have not changed between the two calls.
std::vector<AccessAction> actionsOf(const AccessNode& n) {
    std::vector<AccessAction> out;
    for (const auto& a : kActionNames)
        if (n.Actions & a.bit) out.push_back(a.bit);
    return out;
}

// Returns "" for any bit missing from kActionNames, such as kAccessFocus.
const char* actionName(AccessAction a) {
    for (const auto& n : kActionNames)
        if (n.bit == a) return n.name;
    return "";
}

// The roles that get the Text interface and the selectable-text state. In Notify, these are also
// the only roles that can produce TextChanged events.
bool hasText(const AccessNode& n) {
    switch (n.Role) {
        case AccessRole::Label:
        case AccessRole::Heading:
        case AccessRole::Entry:
        case AccessRole::Cell:
        case AccessRole::ColumnHeader:
        case AccessRole::RowHeader: return true;
        default: return false;
    }
}

// The text a Text interface reads: an entry's or a cell's value, a label's
// name.
const std::string& textOf(const AccessNode& n) {
    // Returns a reference into the node, not a copy; Notify compares this address with &n->Value
    // to learn whether the text read is the node's Value. Cells and headers read Value when it is
    // non-empty and fall back to Name, so a cell with Value "" reads its Name.
    if (n.Role == AccessRole::Entry) return n.Value;
    if (n.Role == AccessRole::Label || n.Role == AccessRole::Heading) return n.Name;
    return n.Value.empty() ? n.Name : n.Value;
}

// Decides both the EditableText interface and the editable state. An Entry that lacks the SetText
// action, or is read-only, is served as text only.
bool isEditable(const AccessNode& n) {
    return n.Role == AccessRole::Entry && (n.Actions & kAccessSetText) && !(n.States & kAccessReadOnly);
}

// The roles that get the Selection interface; chosen() supplies their answers.
bool choosesAmongChildren(const AccessNode& n) {
    return n.Role == AccessRole::ComboBox || n.Role == AccessRole::RadioGroup || n.Role == AccessRole::List ||
           n.Role == AccessRole::TabList;
}

// ServedTree::Cells collects these three roles. interfacesOf adds TableCell only when such a node
// lies under some Table.
bool isCell(const AccessNode& n) {
    return n.Role == AccessRole::Cell || n.Role == AccessRole::ColumnHeader || n.Role == AccessRole::RowHeader;
}

// The value of the "live" and "container-live" attributes. Off is never written, because
// attributes() adds neither attribute for an Off node.
const char* liveName(AccessLive l) {
    switch (l) {
        case AccessLive::Polite: return "polite";
        case AccessLive::Assertive: return "assertive";
        case AccessLive::Off: break;
    }
    return "off";
}

// --- The served tree ---

// The tree as tools see it: an application object (id 0, the root path)
// holds the window and, beside it, its dialogs, since a screen reader
// follows the window that is active; a dialog's parent is therefore the
// application, and the window's children are the others.
class ServedTree {
public:
    // Where a node sits as tools see it. parent 0 means the application; index is the position
    // among the siblings tools are shown; table is the Id of the nearest enclosing Table, or 0.
    // node points into root_, so a Place is valid only until the next Set.
    struct Place {
        const AccessNode* node = nullptr;
        std::uint64_t parent = 0;
        int index = 0;
        std::uint64_t table = 0;  // the table a cell belongs to
    };

    // Rebuilds the whole index on every tree. The window is tops_[0]. Each Dialog child of the
    // root becomes another top with parent 0, and its index is its place in tops_. Other children
    // are numbered only among the non-dialogs. For children [Page, Dialog A, Dialog B]: Page is
    // index 0 under the window, A is index 1 and B index 2 under the application.
    void Set(AccessNode root) {
        root_ = std::move(root);
        has_ = true;
        places_.clear();
        tops_.clear();
        tops_.push_back(&root_);
        // The window's parent is the application (0), and it is the application's child 0.
        places_[root_.Id] = {&root_, 0, 0, 0};
        int own = 0;
        for (const auto& c : root_.Children) {
            if (c.Role == AccessRole::Dialog) {
                places_[c.Id] = {&c, 0, static_cast<int>(tops_.size()), 0};
                tops_.push_back(&c);
            } else {
                places_[c.Id] = {&c, root_.Id, own++, 0};
            }
            // Fills all descendants. For c itself it overwrites only the table field (set to 0),
            // so the parent and index chosen just above stay.
            index(c, 0);
        }
    }
    bool Has() const { return has_; }
    // Null before the first Set; bounds() and property() depend on this when no tree has arrived
    // yet.
    const AccessNode* Window() const { return has_ ? &root_ : nullptr; }

    // The pointer refers into places_, which the next Set clears, so callers use it only under mu_
    // and only within one call.
    const Place* Find(std::uint64_t id) const {
        auto it = places_.find(id);
        return it == places_.end() ? nullptr : &it->second;
    }
    const AccessNode* Node(std::uint64_t id) const {
        const Place* p = Find(id);
        return p ? p->node : nullptr;
    }

    // The children a tool sees (id 0: the application).
    std::vector<const AccessNode*> Children(std::uint64_t id) const {
        std::vector<const AccessNode*> out;
        if (id == 0) return tops_;
        const AccessNode* n = Node(id);
        if (!n) return out;
        for (const auto& c : n->Children)
            if (!(n == &root_ && c.Role == AccessRole::Dialog)) out.push_back(&c);
        return out;
    }

    // The window on top: the last dialog, or the window.
    const AccessNode* Active() const { return tops_.empty() ? nullptr : tops_.back(); }

    // Every cell-like node under a table (nested tables answer for theirs).
    std::vector<const AccessNode*> Cells(std::uint64_t table) const {
        std::vector<const AccessNode*> out;
        for (const auto& [id, p] : places_)
            if (p.table == table && isCell(*p.node)) out.push_back(p.node);
        return out;
    }

private:
    // inner is n's own Id when n is a Table, so every descendant is recorded under it, while n
    // itself keeps the outer value. For example, a Table 7 inside a plain group has table 0, and
    // its cells and headers have table 7.
    void index(const AccessNode& n, std::uint64_t table) {
        std::uint64_t inner = n.Role == AccessRole::Table ? n.Id : table;
        places_[n.Id].table = table;
        int i = 0;
        for (const auto& c : n.Children) {
            places_[c.Id] = {&c, n.Id, i++, inner};
            index(c, inner);
        }
    }

    // Owns the tree. Every pointer in places_ and tops_ points into it, which is why Set assigns
    // root_ first and only then rebuilds both containers.
    AccessNode root_;
    bool has_ = false;
    std::unordered_map<std::uint64_t, Place> places_;
    std::vector<const AccessNode*> tops_;
};

// What tools were last told of an object, to say what changed.
struct Told {
    // The baselines for change events. States is compared by XOR in announceStates, Value is
    // compared by the text difference in Notify, Description is compared for
    // accessible-description changes, and Children (ids in the order tools were given them) is
    // compared in announceChildren.
    std::uint32_t States = 0;
    std::string Value;
    std::string Description;
    std::vector<std::uint64_t> Children;
};

// --- Text by characters ---

// AT-SPI counts offsets in characters; the tree holds UTF-8.
std::u32string decode(const std::string& s) {
    // Offsets on the Text interface count code points, so UTF-8 is expanded one code point per
    // element. The lead byte sets the number of continuation bytes: below 0x80 none, below 0xE0
    // one, below 0xF0 two, otherwise three. For example, "é" = C3 A9 gives (0x03 << 6) | 0x29 =
    // 0xE9.
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

// The inverse of decode, chosen by range. For example, U+00E9 gives 0xC0 | (0xE9 >> 6) = 0xC3,
// then 0x80 | 0x29 = 0xA9.
std::string encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Characters [start, end) of the text, clamped; end -1 means its end.
std::u32string slice(const std::u32string& t, int start, int end) {
    // For "abcdef": (2, -1) gives "cdef", (2, 99) also gives "cdef", (-3, 2) gives "ab", and (4,
    // 2) gives "" because end falls before start.
    const int n = static_cast<int>(t.size());
    if (end < 0 || end > n) end = n;
    start = std::clamp(start, 0, n);
    if (end < start) return {};
    return t.substr(start, end - start);
}

// The no-break space (0xA0) also separates words, so "12 kg" written with one still splits into
// two words.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == 0xA0; }

// The pieces of a one-line text cut at a boundary (AtspiTextBoundaryType:
// 0 character, 1 word start, 2 word end, 3-6 sentence and line, which are
// the whole text), covering it without gaps.
std::vector<std::pair<int, int>> pieces(const std::u32string& t, guint32 boundary) {
    // cuts always begins with 0 and ends with n, so the pieces cover the text without gaps. For
    // "ab cd", word starts cut at 3, giving "ab " and "cd"; word ends cut at 2, giving "ab" and "
    // cd". Any boundary above 2 adds no cut and yields one piece, [0, n). An empty text yields no
    // pieces.
    const int n = static_cast<int>(t.size());
    std::vector<std::pair<int, int>> out;
    if (n == 0) return out;
    std::vector<int> cuts{0};
    if (boundary == 0) {
        for (int i = 1; i < n; ++i) cuts.push_back(i);
    } else if (boundary == 1) {
        for (int i = 1; i < n; ++i)
            if (!isSpace(t[i]) && isSpace(t[i - 1])) cuts.push_back(i);
    } else if (boundary == 2) {
        for (int i = 1; i < n; ++i)
            if (isSpace(t[i]) && !isSpace(t[i - 1])) cuts.push_back(i);
    }
    cuts.push_back(n);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) out.emplace_back(cuts[i], cuts[i + 1]);
    return out;
}

// GetStringAtOffset's granularity (0 character, 1 word, 2 sentence, 3 line,
// 4 paragraph) as a boundary of the above.
guint32 boundaryOfGranularity(guint32 g) { return g == 0 ? 0 : g == 1 ? 1 : 5; }

// --- The bridge ---

class LinuxAccessBridge;

// A toolkit call chosen while mu_ is held but made only after OnMethod lets go of it. None means
// the answer is already in Answer::Value. Index is passed to Act and is -1 unless a select is told
// which option to take.
struct Deferred {
    enum class Kind { None, Act, SetText } What = Kind::None;
    std::uint64_t Id = 0;
    AccessAction Action = kAccessPress;
    int Index = -1;
    std::string Text;
};

// A method's answer: a reply value, an error, or a toolkit call whose
// result is the reply (made once the tree's lock is let go).
// A tool's method call: its name and parameters.
struct Call {
    // Method points at GDBus's string and lives only as long as the callback; Is compares it
    // exactly, so case matters.
    const char* Method;
    GVariant* Params;
    bool Is(const char* name) const { return std::strcmp(Method, name) == 0; }
};

// OnMethod replies with Value when it is set, else with ErrorName and ErrorText. With neither set,
// it replies UnknownMethod. When Later is set, its toolkit result becomes Value as a single
// boolean.
struct Answer {
    GVariant* Value = nullptr;
    const char* ErrorName = nullptr;
    std::string ErrorText;
    Deferred Later;
};

// GDBus callbacks, serve and stopServing run on the bridge's own thread. Update and Notify come
// from the toolkit's thread. Both sides share the served tree and the registration state behind
// mu_. wanted_ is atomic, so the toolkit can ask Wanted() without the lock.
class LinuxAccessBridge final : public AccessBridge {
public:
    // Keeps references only: the GioAPI and the actions must outlive the bridge.
    LinuxAccessBridge(const GioAPI& gio, AccessActions& actions) : gio_(gio), actions_(actions) {}
    ~LinuxAccessBridge() override;

    // Runs the bridge's thread; false (and no thread left) without a session
    // bus or an accessibility bus launcher.
    bool Begin();

    // Set true as the last step of a successful serve and false first thing in stopServing, so the
    // toolkit stops building trees before the bus goes away.
    bool Wanted() const override { return wanted_.load(); }
    // Accepted whether or not the bridge is serving, so a tree is already at hand when serving
    // starts.
    void Update(AccessNode root) override;
    void Notify(const AccessEvent& event) override;

    // GDBus's callbacks, on the bridge's thread.
    static void OnStatusChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                GVariant* parameters, gpointer self);
    static void OnListenerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                                  GVariant* parameters, gpointer self);
    static void OnEmbedded(GObject* source, GAsyncResult* result, gpointer self);
    static void OnRegistryOwner(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                GVariant* parameters, gpointer self);
    static void OnRegisteredEvents(GObject* source, GAsyncResult* result, gpointer self);
    static gchar** Enumerate(GDBusConnection*, const gchar*, const gchar*, gpointer self);
    static GDBusInterfaceInfo** Introspect(GDBusConnection*, const gchar*, const gchar*, const gchar* node,
                                           gpointer self);
    static const GDBusInterfaceVTable* Dispatch(GDBusConnection*, const gchar*, const gchar*, const gchar* iface,
                                                const gchar* node, gpointer* out, gpointer self);
    static void OnMethod(GDBusConnection*, const gchar*, const gchar* path, const gchar* iface,
                         const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                         gpointer self);
    static GVariant* OnGetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar* iface,
                                   const gchar* property, GError**, gpointer self);
    static gboolean OnSetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar* iface,
                                  const gchar* property, GVariant* value, GError**, gpointer self);

private:
    // The bridge thread's whole life. It reports once through the promise whether it started, then
    // runs the loop until the destructor quits it.
    void run(std::promise<bool>& started);
    // Turns the launcher's switches into starting or stopping serving; called only on the bridge
    // thread.
    void setEnabled(bool enabled);
    void serve();
    void stopServing();
    // Embeds the application in the registry and asks which events tools
    // listen to; under the lock, while serving.
    void joinRegistry();

    // The object of a path (0: the application); nullopt when none is.
    std::optional<std::uint64_t> idOfPath(const char* path) const;
    std::vector<const char*> interfacesOf(std::uint64_t id) const;
    std::string pathOf(std::uint64_t id) const;
    GVariant* ref(std::uint64_t id) const;
    GVariant* nullRef() const;
    GVariant* emptyArray(const char* type) const;
    GVariant* refs(const std::vector<const AccessNode*>& nodes) const;
    GVariant* states(std::uint64_t id) const;
    GVariant* attributes(const AccessNode* n) const;
    std::string locale() const;
    AccessBounds bounds(const AccessNode& n, guint32 coordType) const;
    const AccessNode* at(const AccessNode& n, int x, int y) const;
    const AccessNode* tableCell(std::uint64_t table, int row, int column, AccessRole role) const;
    std::vector<int> chosen(const AccessNode& n) const;

    // The per-interface handlers. OnMethod calls them with mu_ held, and they only build an
    // Answer; anything that would call the toolkit is placed in Answer::Later instead.
    Answer accessible(std::uint64_t id, const Call& c);
    Answer component(const AccessNode& n, const Call& c);
    Answer action(const AccessNode& n, const Call& c);
    Answer text(const AccessNode& n, const Call& c);
    Answer editableText(const AccessNode& n, const Call& c);
    Answer selection(const AccessNode& n, const Call& c);
    Answer table(const AccessNode& n, const Call& c);
    Answer tableCell(const AccessNode& n, const Call& c);
    // A request the toolkit does not take (moving, clipboard, choosing rows).
    GVariant* refused() const { return gio_.variant_new("(b)", FALSE); }
    GVariant* property(std::uint64_t id, const char* iface, const char* name) const;

    // Sends a signal on bus_, so it may be called only while serving and with mu_ held.
    void emit(std::uint64_t id, const char* iface, const char* member, const char* detail, int d1, int d2,
              GVariant* data);
    void emitState(std::uint64_t id, const char* name, bool on);
    void announceStates(std::uint64_t id);
    bool announceChildren(std::uint64_t id);
    bool toolListensTo(const std::string& event) const;
    void remember();

    const GioAPI& gio_;
    AccessActions& actions_;
    std::thread thread_;
    // A context of the bridge's own, pushed as the thread default in run. Signal subscriptions,
    // async replies and method calls made from this thread are dispatched to it, and it is never
    // pushed on the toolkit's thread.
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    // Connected once in run and released at its end. Used only on the bridge thread, so it needs
    // no lock.
    GDBusConnection* session_ = nullptr;  // the bridge thread's only
    guint statusWatch_ = 0;
    GDBusNodeInfo* interfaces_ = nullptr;
    // Read and written only on the bridge thread (run and OnStatusChanged), so they sit outside
    // mu_. PropertiesChanged may carry only one of the two, so each keeps its last known value.
    bool enabled_ = false, screenReader_ = false;  // the launcher's two switches
    // Kept as members because GDBus holds pointers to them for as long as the subtree and the
    // Cache object stay registered.
    GDBusInterfaceVTable vtable_{};
    GDBusSubtreeVTable subtreeVTable_{};

    std::atomic<bool> wanted_{false};
    mutable std::mutex mu_;  // guards what follows; the tools' calls and Notify take it
    // Non-null exactly while serving. setEnabled, Notify and OnRegistryOwner read it as the
    // "serving" flag.
    GDBusConnection* bus_ = nullptr;  // the accessibility bus while serving
    // This connection's unique name on the accessibility bus; every (so) reference sent to tools
    // carries it.
    std::string unique_;
    // What the application's Parent property answers. It starts as the registry's root and is
    // replaced by the object named in the Embed reply.
    std::string desktopName_ = kRegistryName, desktopPath_ = kRootPath;
    // GDBus registration and subscription ids, each 0 when absent. stopServing releases the
    // non-zero ones and resets all of them to 0.
    guint subtree_ = 0, cacheObject_ = 0, registeredWatch_ = 0, deregisteredWatch_ = 0, registryWatch_ = 0;
    // Set when the registry's name loses its owner, so that the next owner is joined again; see
    // OnRegistryOwner.
    bool registryLost_ = false;
    // A multiset because several tools may register the same event: each deregistration removes a
    // single copy, and the event stays listened to until the last tool leaves.
    std::multiset<std::string> listened_;  // the events tools listen to, as the registry says
    // False until GetRegisteredEvents answers. Until then, Notify sends announcements as name
    // changes.
    bool listenedKnown_ = false;
    ServedTree tree_;
    // One entry per object currently in the tree, plus the application (0); remember keeps it in
    // step with each new tree.
    std::unordered_map<std::uint64_t, Told> told_;
    // The object last announced as focused, so the next FocusChanged can first announce that it
    // lost the focus.
    std::uint64_t focused_ = 0;
    // The number the registry writes through OnSetProperty; 0 until it does.
    int appId_ = 0;
};

// thread_ is joinable only after Begin returned true, because Begin joins the thread when run
// reports failure. So context_ and loop_ exist here: run creates loop_ before it reports success.
LinuxAccessBridge::~LinuxAccessBridge() {
    if (thread_.joinable()) {
        // Quit from inside the loop: a quit before it runs would be lost.
        gio_.main_context_invoke(
            context_,
            [](gpointer self) -> gboolean {
                auto* b = static_cast<LinuxAccessBridge*>(self);
                b->gio_.main_loop_quit(b->loop_);
                return FALSE;
            },
            this);
        // run ends by calling stopServing and releasing the session connection and the context, so
        // after the join nothing of the bridge is left on any bus.
        thread_.join();
    }
}

// Blocks until run has either entered its loop or given up. GioAPI's error is set when GIO could
// not be loaded, and then no thread is started at all.
bool LinuxAccessBridge::Begin() {
    if (gio_.error) return false;
    std::promise<bool> started;
    auto result = started.get_future();
    try {
        // started is a local of Begin captured by reference. The thread may use it because Begin
        // does not return before result.get() has the value, and run calls set_value once and
        // never touches the promise after that.
        thread_ = std::thread([this, &started] { run(started); });
    } catch (const std::system_error&) {
        return false;
    }
    // On success the thread keeps running the loop. On failure run has already released
    // everything, so joining cannot block for long.
    if (result.get()) return true;
    thread_.join();
    return false;
}

// The order matters. The context is pushed before any GDBus call so that every callback lands on
// this thread, and the status watch comes before the read. ok means only that the launcher
// answered GetAll: with both switches off, the thread still runs and waits for them to turn on.
void LinuxAccessBridge::run(std::promise<bool>& started) {
    const GioAPI& gio = gio_;
    context_ = gio.main_context_new();
    gio.main_context_push_thread_default(context_);
    bool ok = false;
    session_ = detail::ConnectSessionBus(gio);
    // Without a session bus, ok stays false and Begin reports failure, so AccessBridge::Start
    // returns null.
    if (session_) {
        // Watched before it is read, so that a change in between is not lost.
        statusWatch_ = gio.dbus_connection_signal_subscribe(
            session_, kLauncherName, kPropertiesInterface, "PropertiesChanged", kLauncherPath, kStatusInterface,
            G_DBUS_SIGNAL_FLAGS_NONE, &LinuxAccessBridge::OnStatusChanged, this, nullptr);
        GError* error = nullptr;
        // The timeout allows for the session bus starting the launcher on this first request.
        GVariant* reply = gio.dbus_connection_call_sync(
            session_, kLauncherName, kLauncherPath, kPropertiesInterface, "GetAll",
            gio.variant_new("(s)", kStatusInterface), VariantType("(a{sv})"), G_DBUS_CALL_FLAGS_NONE,
            kLauncherTimeoutMs, nullptr, &error);
        if (error) gio.error_free(error);
        if (reply) {
            ok = true;
            // The reply is (a{sv}). A key missing from the dictionary leaves that switch false.
            GVariant* all = gio.variant_get_child_value(reply, 0);
            gboolean on = FALSE;
            if (gio.variant_lookup(all, "IsEnabled", "b", &on)) enabled_ = on;
            if (gio.variant_lookup(all, "ScreenReaderEnabled", "b", &on)) screenReader_ = on;
            gio.variant_unref(all);
            gio.variant_unref(reply);
            // A failing serve leaves bus_ null while ok stays true: the bridge then runs with
            // Wanted() false until the launcher's switches change.
            if (enabled_ || screenReader_) serve();
        }
    }
    if (ok) {
        // Created before set_value(true), so the destructor's quit always finds loop_.
        loop_ = gio.main_loop_new(context_, FALSE);
        started.set_value(true);
        gio.main_loop_run(loop_);
        gio.main_loop_unref(loop_);
        // Once the loop has quit, nothing else runs on this context, so the accessibility bus is
        // closed here on its own thread.
        stopServing();
    } else {
        started.set_value(false);
    }
    // Runs on both paths: the status watch and the session connection are released even when the
    // launcher never answered.
    if (session_) {
        if (statusWatch_) gio.dbus_connection_signal_unsubscribe(session_, statusWatch_);
        gio.object_unref(session_);
    }
    // Parsed in serve and kept across later stop and serve cycles; released only here.
    if (interfaces_) gio.dbus_node_info_unref(interfaces_);
    gio.main_context_pop_thread_default(context_);
    gio.main_context_unref(context_);
}

// PropertiesChanged carries (s, a{sv}, as), and only changed keys appear in the dictionary, so a
// switch that is absent keeps its previous value. Serving is wanted while either switch is on.
void LinuxAccessBridge::OnStatusChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                        GVariant* parameters, gpointer self) {
    auto* b = static_cast<LinuxAccessBridge*>(self);
    const GioAPI& gio = b->gio_;
    // A signal of another shape is ignored, not parsed.
    if (!gio.variant_is_of_type(parameters, VariantType("(sa{sv}as)"))) return;
    GVariant* changed = gio.variant_get_child_value(parameters, 1);
    gboolean on = FALSE;
    if (gio.variant_lookup(changed, "IsEnabled", "b", &on)) b->enabled_ = on;
    if (gio.variant_lookup(changed, "ScreenReaderEnabled", "b", &on)) b->screenReader_ = on;
    gio.variant_unref(changed);
    b->setEnabled(b->enabled_ || b->screenReader_);
}

// Reads bus_ under mu_ but calls serve and stopServing without it, since each takes mu_ itself.
// ListeningStarted is called only when serve succeeded (wanted_ is true) and after the lock is
// free, so the toolkit may hand over a tree at once through Update.
void LinuxAccessBridge::setEnabled(bool enabled) {
    bool serving;
    {
        std::lock_guard lock(mu_);
        serving = bus_ != nullptr;
    }
    if (enabled && !serving) {
        serve();
        if (wanted_) actions_.ListeningStarted();
    }
    if (!enabled && serving) stopServing();
}

// Connects to the accessibility bus whose address the launcher gives, parses the interface XML
// once, and registers the subtree and the Cache object. Every failure before bus_ is set returns
// with bus_ still null, nothing left registered and the new connection released.
void LinuxAccessBridge::serve() {
    const GioAPI& gio = gio_;
    GError* error = nullptr;
    GVariant* reply = gio.dbus_connection_call_sync(session_, kLauncherName, kLauncherPath, "org.a11y.Bus",
                                                    "GetAddress", nullptr, VariantType("(s)"),
                                                    G_DBUS_CALL_FLAGS_NONE, kLauncherTimeoutMs, nullptr, &error);
    if (!reply) {
        if (error) gio.error_free(error);
        return;
    }
    const gchar* address = nullptr;
    // "&s" borrows the string from reply, so the address is used before variant_unref releases it.
    gio.variant_get(reply, "(&s)", &address);
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    // A missing or empty address gives no connection, and serve gives up quietly.
    GDBusConnection* bus =
        address && *address ? gio.dbus_connection_new_for_address_sync(address, flags, nullptr, nullptr, &error)
                            : nullptr;
    gio.variant_unref(reply);
    if (error) gio.error_free(error), error = nullptr;
    if (!bus) return;
    if (!interfaces_) interfaces_ = gio.dbus_node_info_new_for_xml(kInterfacesXml, &error);
    if (error) gio.error_free(error), error = nullptr;
    if (!interfaces_) {
        gio.object_unref(bus);
        return;
    }
    // Filled again on every serve. GDBus reads them through the pointers passed at registration,
    // so they must stay in place while registered.
    vtable_ = GDBusInterfaceVTable{&LinuxAccessBridge::OnMethod, &LinuxAccessBridge::OnGetProperty,
                                   &LinuxAccessBridge::OnSetProperty, {}};
    subtreeVTable_ = GDBusSubtreeVTable{&LinuxAccessBridge::Enumerate, &LinuxAccessBridge::Introspect,
                                        &LinuxAccessBridge::Dispatch, {}};
    // From here on, unique_, the registration ids and bus_ change together under mu_, so Update,
    // Notify and the tools' calls never see a half-registered bridge.
    std::lock_guard lock(mu_);
    const char* unique = gio.dbus_connection_get_unique_name(bus);
    unique_ = unique ? unique : "";
    // Enumerate lists only "root". This flag still routes calls for the numbered nodes to Dispatch
    // and Introspect.
    subtree_ = gio.dbus_connection_register_subtree(bus, kObjectsPath, &subtreeVTable_,
                                                    G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, this,
                                                    nullptr, &error);
    if (error) gio.error_free(error), error = nullptr;
    GDBusInterfaceInfo* cache = nullptr;
    // The Cache interface is looked up by name among the parsed interfaces and registered on its
    // own at kCachePath, since that path lies outside the subtree.
    for (int i = 0; interfaces_->interfaces[i]; ++i)
        if (std::strcmp(interfaces_->interfaces[i]->name, kCache) == 0) cache = interfaces_->interfaces[i];
    cacheObject_ = gio.dbus_connection_register_object(bus, kCachePath, cache, &vtable_, this, nullptr, &error);
    if (error) gio.error_free(error), error = nullptr;
    // Without the subtree nothing can be served, so the Cache object is dropped as well and the
    // connection is released.
    if (!subtree_) {
        if (cacheObject_) gio.dbus_connection_unregister_object(bus, cacheObject_);
        cacheObject_ = 0;
        gio.object_unref(bus);
        return;
    }
    // Set only after the registrations succeed, so a non-null bus_ always means a working
    // registration.
    bus_ = bus;
    // The registry says which events tools listen to (an announcement is
    // sent as such only to tools that know it).
    registeredWatch_ = gio.dbus_connection_signal_subscribe(
        bus, kRegistryName, kRegistryInterface, "EventListenerRegistered", kRegistryPath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &LinuxAccessBridge::OnListenerChanged, this, nullptr);
    deregisteredWatch_ = gio.dbus_connection_signal_subscribe(
        bus, kRegistryName, kRegistryInterface, "EventListenerDeregistered", kRegistryPath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &LinuxAccessBridge::OnListenerChanged, this, nullptr);
    // A registry started again (after a crash) knows no applications: the
    // program joins it again.
    registryWatch_ = gio.dbus_connection_signal_subscribe(
        bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
        kRegistryName, G_DBUS_SIGNAL_FLAGS_NONE, &LinuxAccessBridge::OnRegistryOwner, this, nullptr);
    // Needs bus_ and unique_ set: the Embed request carries unique_.
    joinRegistry();
    // stopServing cleared told_. A tree that arrived while not serving is taken as the baseline
    // here, so the first events compare against what tools can now read.
    if (tree_.Has()) remember();
    // Last, so Wanted() becomes true only when everything above is in place.
    wanted_ = true;
}

// Called under mu_ from serve and OnRegistryOwner. Both calls are asynchronous; their replies
// arrive later on this thread through OnRegisteredEvents and OnEmbedded, which take mu_
// themselves.
void LinuxAccessBridge::joinRegistry() {
    const GioAPI& gio = gio_;
    listened_.clear();
    listenedKnown_ = false;
    // No reply type is given; OnRegisteredEvents reads child 0 of whatever arrives as the list of
    // registrations.
    gio.dbus_connection_call(bus_, kRegistryName, kRegistryPath, kRegistryInterface, "GetRegisteredEvents", nullptr,
                             nullptr, G_DBUS_CALL_FLAGS_NONE, kLauncherTimeoutMs, nullptr,
                             &LinuxAccessBridge::OnRegisteredEvents, this);
    // Asynchronous: the registry may ask the application about itself
    // before it answers.
    gio.dbus_connection_call(bus_, kRegistryName, kRootPath, "org.a11y.atspi.Socket", "Embed",
                             gio.variant_new("((so))", unique_.c_str(), kRootPath), VariantType("((so))"),
                             G_DBUS_CALL_FLAGS_NONE, kLauncherTimeoutMs, nullptr, &LinuxAccessBridge::OnEmbedded, this);
}

// NameOwnerChanged is filtered to the registry's name. An empty new owner means the registry went
// away. A new owner after such a loss triggers joinRegistry again, while a first owner with no
// loss seen before is ignored, since Embed was already sent to it.
void LinuxAccessBridge::OnRegistryOwner(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                        GVariant* parameters, gpointer self) {
    auto* b = static_cast<LinuxAccessBridge*>(self);
    const gchar* name = nullptr;
    const gchar* before = nullptr;
    const gchar* now = nullptr;
    // The "&s" pointers borrow from parameters and are valid only within this callback.
    b->gio_.variant_get(parameters, "(&s&s&s)", &name, &before, &now);
    std::lock_guard lock(b->mu_);
    if (!b->bus_) return;
    // The first start of the registry, by the program's own first call,
    // needs nothing more.
    if (!*now) {
        b->registryLost_ = true;
    } else if (b->registryLost_) {
        b->registryLost_ = false;
        b->joinRegistry();
    }
}

// Under mu_: wanted_ goes false first, bus_ is taken out, every subscription and registration is
// released, and all that tools were told is forgotten, so the next serve starts fresh. Calling it
// while not serving does nothing beyond clearing wanted_.
void LinuxAccessBridge::stopServing() {
    const GioAPI& gio = gio_;
    GDBusConnection* bus = nullptr;
    {
        std::lock_guard lock(mu_);
        wanted_ = false;
        // After this exchange, Notify and OnRegistryOwner see bus_ as null and stop at once.
        bus = std::exchange(bus_, nullptr);
        if (!bus) return;
        if (registeredWatch_) gio.dbus_connection_signal_unsubscribe(bus, registeredWatch_);
        if (deregisteredWatch_) gio.dbus_connection_signal_unsubscribe(bus, deregisteredWatch_);
        if (registryWatch_) gio.dbus_connection_signal_unsubscribe(bus, registryWatch_);
        if (cacheObject_) gio.dbus_connection_unregister_object(bus, cacheObject_);
        gio.dbus_connection_unregister_subtree(bus, subtree_);
        registeredWatch_ = deregisteredWatch_ = registryWatch_ = cacheObject_ = subtree_ = 0;
        registryLost_ = false;
        listened_.clear();
        listenedKnown_ = false;
        told_.clear();
        focused_ = 0;
    }
    // Closed outside the lock, since close_sync waits for the bus, and holding mu_ would stall
    // Update and Notify meanwhile.
    gio.dbus_connection_close_sync(bus, nullptr, nullptr);
    gio.object_unref(bus);
}

// The Embed reply ((so)) names the registry's desktop object, which becomes the application's
// Parent. On an error the previous values stay: the registry root at first.
void LinuxAccessBridge::OnEmbedded(GObject* source, GAsyncResult* result, gpointer self) {
    auto* b = static_cast<LinuxAccessBridge*>(self);
    const GioAPI& gio = b->gio_;
    GError* error = nullptr;
    GVariant* reply = gio.dbus_connection_call_finish(reinterpret_cast<GDBusConnection*>(source), result, &error);
    if (error) gio.error_free(error);
    if (!reply) return;
    const gchar* name = nullptr;
    const gchar* path = nullptr;
    gio.variant_get(reply, "((&s&o))", &name, &path);
    {
        std::lock_guard lock(b->mu_);
        // Copied into std::string before the reply that owns the borrowed strings is released.
        b->desktopName_ = name;
        b->desktopPath_ = path;
    }
    gio.variant_unref(reply);
}

namespace {

// Event names compared as the registry and libatspi may spell them
// ("object:property-change", "Object:PropertyChange").
std::string canonicalEvent(const char* e) {
    // Lowercases and drops '-' and '_': "object:property-change" and "Object:PropertyChange" both
    // become "object:propertychange".
    std::string out;
    for (const char* p = e; *p; ++p)
        if (*p != '-' && *p != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return out;
}

}  // namespace

// Child 0 of the reply is the list of registrations, and each entry's second member is the event
// name; entries with fewer than two members are skipped. listenedKnown_ becomes true even for an
// empty list, and Notify then sends announcements as name changes.
void LinuxAccessBridge::OnRegisteredEvents(GObject* source, GAsyncResult* result, gpointer self) {
    auto* b = static_cast<LinuxAccessBridge*>(self);
    const GioAPI& gio = b->gio_;
    GError* error = nullptr;
    GVariant* reply = gio.dbus_connection_call_finish(reinterpret_cast<GDBusConnection*>(source), result, &error);
    if (error) gio.error_free(error);
    if (!reply) return;
    std::lock_guard lock(b->mu_);
    b->listenedKnown_ = true;
    GVariant* list = gio.variant_get_child_value(reply, 0);
    for (gsize i = 0, n = gio.variant_n_children(list); i < n; ++i) {
        GVariant* entry = gio.variant_get_child_value(list, i);
        const gchar* event = nullptr;
        if (gio.variant_n_children(entry) >= 2) {
            gio.variant_get_child(entry, 1, "&s", &event);
            if (event) b->listened_.insert(canonicalEvent(event));
        }
        gio.variant_unref(entry);
    }
    gio.variant_unref(list);
    gio.variant_unref(reply);
}

// Child 1 of the signal is the event name. Registered adds one copy; Deregistered removes one copy
// if present, so an event two tools registered stays listened to after the first of them leaves.
void LinuxAccessBridge::OnListenerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                          const gchar* signal, GVariant* parameters, gpointer self) {
    auto* b = static_cast<LinuxAccessBridge*>(self);
    const GioAPI& gio = b->gio_;
    if (gio.variant_n_children(parameters) < 2) return;
    const gchar* event = nullptr;
    gio.variant_get_child(parameters, 1, "&s", &event);
    if (!event) return;
    std::lock_guard lock(b->mu_);
    std::string e = canonicalEvent(event);
    if (std::strcmp(signal, "EventListenerRegistered") == 0) {
        b->listened_.insert(e);
    } else if (auto it = b->listened_.find(e); it != b->listened_.end()) {
        b->listened_.erase(it);
    }
}

// A registration matches an event exactly, when it is empty (everything), or as a prefix that ends
// where the event has a ':'. For example, "object" matches "object:announcement" because e[6] is
// ':', while "obj" does not match it because e[3] is 'e'.
bool LinuxAccessBridge::toolListensTo(const std::string& event) const {
    std::string e = canonicalEvent(event.c_str());
    for (const auto& l : listened_)
        if (l.empty() || e == l || (e.rfind(l, 0) == 0 && e[l.size()] == ':')) return true;
    return false;
}

// --- Answering tools ---

std::optional<std::uint64_t> LinuxAccessBridge::idOfPath(const char* path) const {
    // The path must be kObjectsPath + "/" + a node. "root" gives 0. Otherwise the node must be all
    // decimal digits, nonzero, and an Id in the current tree: ".../42" gives 42 when node 42
    // exists, while ".../42x", ".../0" and kCachePath all give nullopt.
    const std::size_t prefix = std::strlen(kObjectsPath);
    if (std::strncmp(path, kObjectsPath, prefix) != 0 || path[prefix] != '/') return std::nullopt;
    const char* node = path + prefix + 1;
    if (std::strcmp(node, "root") == 0) return 0;
    char* end = nullptr;
    unsigned long long id = std::strtoull(node, &end, 10);
    if (!*node || *end || id == 0 || !tree_.Node(id)) return std::nullopt;
    return id;
}

// The inverse of idOfPath: 0 gives kRootPath, and 42 gives kObjectsPath + "/42".
std::string LinuxAccessBridge::pathOf(std::uint64_t id) const {
    return id == 0 ? kRootPath : std::string(kObjectsPath) + "/" + std::to_string(id);
}

// An AT-SPI reference is a (bus name, object path) pair; the bus name is this connection's unique
// name.
GVariant* LinuxAccessBridge::ref(std::uint64_t id) const {
    return gio_.variant_new("(so)", unique_.c_str(), pathOf(id).c_str());
}

GVariant* LinuxAccessBridge::nullRef() const { return gio_.variant_new("(so)", unique_.c_str(), kNullPath); }

// Builds an empty array variant of the given array type, such as "a{ss}" or "ai", for answers that
// have nothing to list.
GVariant* LinuxAccessBridge::emptyArray(const char* type) const {
    GVariantBuilder* b = gio_.variant_builder_new(VariantType(type));
    GVariant* v = gio_.variant_new(type, b);
    gio_.variant_builder_unref(b);
    return v;
}

// The references in the order given, which for children is the order tools index them by.
GVariant* LinuxAccessBridge::refs(const std::vector<const AccessNode*>& nodes) const {
    GVariantBuilder* b = gio_.variant_builder_new(VariantType("a(so)"));
    for (const AccessNode* n : nodes) gio_.variant_builder_add(b, "(so)", unique_.c_str(), pathOf(n->Id).c_str());
    GVariant* v = gio_.variant_new("a(so)", b);
    gio_.variant_builder_unref(b);
    return v;
}

// The application has only Accessible and Application. An id not in the tree gives an empty list,
// so Introspect reports no interfaces for it. Every tree node has Accessible and Component; the
// others depend on its role, actions and states. A header outside any table gets no TableCell.
std::vector<const char*> LinuxAccessBridge::interfacesOf(std::uint64_t id) const {
    if (id == 0) return {kAccessible, kApplication};
    std::vector<const char*> out{kAccessible, kComponent};
    const AccessNode* n = tree_.Node(id);
    if (!n) return {};
    if (!actionsOf(*n).empty()) out.push_back(kAction);
    if (hasText(*n)) out.push_back(kText);
    if (isEditable(*n)) out.push_back(kEditableText);
    if (choosesAmongChildren(*n)) out.push_back(kSelection);
    if (n->Role == AccessRole::Table) out.push_back(kTable);
    if (isCell(*n) && tree_.Find(id)->table != 0) out.push_back(kTableCell);
    return out;
}

// Two 32-bit words. The application and unknown ids have no states at all. Every node is visible;
// it is showing unless offscreen, and enabled and sensitive unless disabled.
GVariant* LinuxAccessBridge::states(std::uint64_t id) const {
    guint32 words[2] = {0, 0};
    auto set = [&words](unsigned s) { words[s / 32] |= 1u << (s % 32); };
    if (const AccessNode* n = id == 0 ? nullptr : tree_.Node(id)) {
        const std::uint32_t s = n->States;
        set(kStateVisible);
        if (!(s & kAccessOffscreen)) set(kStateShowing);
        if (!(s & kAccessDisabled)) set(kStateEnabled), set(kStateSensitive);
        if (s & kAccessFocusable) set(kStateFocusable);
        if (s & kAccessFocused) set(kStateFocused);
        if (s & kAccessSelected) set(kStateSelected);
        // Tabs and list items are selectable even without the Select action, since a tool may
        // choose them through their container's Selection interface.
        if ((n->Actions & kAccessSelect) || n->Role == AccessRole::PageTab || n->Role == AccessRole::ListItem)
            set(kStateSelectable);
        if (n->Role == AccessRole::CheckBox || n->Role == AccessRole::RadioButton) set(kStateCheckable);
        if (s & kAccessChecked) set(kStateChecked);
        // An expandable node always carries exactly one of expanded or collapsed.
        if (s & kAccessExpandable) set(kStateExpandable), set((s & kAccessExpanded) ? kStateExpanded : kStateCollapsed);
        if (s & kAccessReadOnly) set(kStateReadOnly);
        if (isEditable(*n)) set(kStateEditable);
        if (n->Role == AccessRole::Entry) set(kStateSingleLine);
        if (hasText(*n)) set(kStateSelectableText);
        if (s & kAccessInvalid) set(kStateInvalidEntry);
        if (s & kAccessModal) set(kStateModal);
        // Only the top window is active: the last dialog, or the window when no dialog is open.
        if (n == tree_.Active()) set(kStateActive);
    }
    GVariantBuilder* b = gio_.variant_builder_new(VariantType("au"));
    gio_.variant_builder_add(b, "u", words[0]);
    gio_.variant_builder_add(b, "u", words[1]);
    GVariant* v = gio_.variant_new("au", b);
    gio_.variant_builder_unref(b);
    return v;
}

// The "toolkit" attribute is always present. A live node also carries live and container-live
// (both its politeness) and atomic=true; Notify's fallback depends on these, since there a name
// change stands for an announcement.
GVariant* LinuxAccessBridge::attributes(const AccessNode* n) const {
    GVariantBuilder* b = gio_.variant_builder_new(VariantType("a{ss}"));
    gio_.variant_builder_add(b, "{ss}", "toolkit", "Tidewell");
    if (n && n->Live != AccessLive::Off) {
        gio_.variant_builder_add(b, "{ss}", "live", liveName(n->Live));
        gio_.variant_builder_add(b, "{ss}", "container-live", liveName(n->Live));
        gio_.variant_builder_add(b, "{ss}", "atomic", "true");
    }
    GVariant* v = gio_.variant_new("a{ss}", b);
    gio_.variant_builder_unref(b);
    return v;
}

// Every object answers the same locale, and Application.GetLocale answers it too, whatever lctype
// is asked for. For example, "hr-HR" becomes "hr_HR", and an empty system tag gives "C".
std::string LinuxAccessBridge::locale() const {
    // AT-SPI's tools read POSIX locale names ("hr_HR").
    std::string tag = SystemLocale();
    std::replace(tag.begin(), tag.end(), '-', '_');
    return tag.empty() ? "C" : tag;
}

// Coordinate types: 0 the desktop, 1 the window, 2 the parent.
AccessBounds LinuxAccessBridge::bounds(const AccessNode& n, guint32 coordType) const {
    // Node bounds are desktop pixels. Type 1 subtracts the window's origin and type 2 subtracts
    // the parent's; any other type leaves them as they are. For a node at (120, 80) in a window at
    // (100, 50), type 1 gives (20, 30). Tops have parent 0, so type 2 leaves them in desktop
    // pixels. Sizes never change.
    AccessBounds b = n.Bounds;
    const AccessNode* origin = nullptr;
    if (coordType == 1) origin = tree_.Window();
    if (coordType == 2) {
        const ServedTree::Place* p = tree_.Find(n.Id);
        origin = p && p->parent ? tree_.Node(p->parent) : nullptr;
    }
    if (origin) b.X -= origin->Bounds.X, b.Y -= origin->Bounds.Y;
    return b;
}

// Half-open: a point at X + Width or at Y + Height lies outside.
bool contains(const AccessBounds& b, int x, int y) {
    return x >= b.X && y >= b.Y && x < b.X + b.Width && y < b.Y + b.Height;
}

// The shown child of n at a desktop point, the last drawn being on top;
// tools ask again of the child to go deeper.
const AccessNode* LinuxAccessBridge::at(const AccessNode& n, int x, int y) const {
    // Goes through tree_.Children, so the window's dialogs are never hits under it. Searching from
    // the end makes the last drawn child win where children overlap, and offscreen children never
    // match.
    auto kids = tree_.Children(n.Id);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (!((*it)->States & kAccessOffscreen) && contains((*it)->Bounds, x, y)) return *it;
    return nullptr;
}

// Returns the first node of that role under the table. A ColumnHeader matches on Column only, a
// RowHeader on Row only, and a Cell needs both to match.
const AccessNode* LinuxAccessBridge::tableCell(std::uint64_t table, int row, int column, AccessRole role) const {
    for (const AccessNode* c : tree_.Cells(table))
        if (c->Role == role && (role == AccessRole::ColumnHeader || c->Row == row) &&
            (role == AccessRole::RowHeader || c->Column == column))
            return c;
    return nullptr;
}

// A container's chosen children: its SelectedIndex, else the children that
// are selected (or checked, for radio buttons).
std::vector<int> LinuxAccessBridge::chosen(const AccessNode& n) const {
    // A SelectedIndex within range wins. Otherwise (-1 or out of range) the result is every child
    // that is selected or checked, in child order, possibly none.
    std::vector<int> out;
    const int count = static_cast<int>(n.Children.size());
    if (n.SelectedIndex >= 0 && n.SelectedIndex < count) return {n.SelectedIndex};
    for (int i = 0; i < count; ++i)
        if (n.Children[i].States & (kAccessSelected | kAccessChecked)) out.push_back(i);
    return out;
}

// With id 0 the application answers: the window's name, an empty description, and the desktop
// object from Embed as its parent. A property not handled here returns null, which GDBus turns
// into an error reply.
GVariant* LinuxAccessBridge::property(std::uint64_t id, const char* iface, const char* name) const {
    const GioAPI& gio = gio_;
    const AccessNode* n = id == 0 ? nullptr : tree_.Node(id);
    const AccessNode* window = tree_.Window();
    auto is = [name](const char* x) { return std::strcmp(name, x) == 0; };
    if (std::strcmp(iface, kAccessible) == 0) {
        if (is("Name")) {
            if (!n) return gio.variant_new("s", window ? window->Name.c_str() : "");
            // A cell or header with no Name is read by its Value, so a data cell still has a name
            // in tools that read only names.
            if (n->Name.empty() && isCell(*n)) return gio.variant_new("s", n->Value.c_str());
            return gio.variant_new("s", n->Name.c_str());
        }
        if (is("Description")) return gio.variant_new("s", n ? n->Description.c_str() : "");
        if (is("Parent")) {
            if (!n) return gio.variant_new("(so)", desktopName_.c_str(), desktopPath_.c_str());
            // The window and the dialogs have parent 0, so their Parent is the application.
            return ref(tree_.Find(id)->parent);
        }
        // Counted from the same list as GetChildren, so an open dialog counts under the
        // application and not under the window.
        if (is("ChildCount")) return gio.variant_new("i", static_cast<gint32>(tree_.Children(id).size()));
        if (is("Locale")) return gio.variant_new("s", locale().c_str());
        // The decimal Id, which stays stable while the widget exists; the application's is "".
        if (is("AccessibleId")) return gio.variant_new("s", n ? std::to_string(id).c_str() : "");
    }
    if (std::strcmp(iface, kApplication) == 0) {
        if (is("ToolkitName")) return gio.variant_new("s", "Tidewell");
        if (is("Version")) return gio.variant_new("s", "1");
        if (is("AtspiVersion")) return gio.variant_new("s", "2.1");
        // Whatever the registry last wrote through OnSetProperty, or 0 before that.
        if (is("Id")) return gio.variant_new("i", appId_);
    }
    // The remaining interfaces need a tree node, so the application gets null for them.
    if (!n) return nullptr;
    if (std::strcmp(iface, kAction) == 0 && is("NActions"))
        return gio.variant_new("i", static_cast<gint32>(actionsOf(*n).size()));
    if (std::strcmp(iface, kText) == 0) {
        // Counted in characters, not bytes: "Škola" is 6 bytes but 5 characters.
        const int count = static_cast<int>(decode(textOf(*n)).size());
        if (is("CharacterCount")) return gio.variant_new("i", count);
        // The toolkit does not say where the caret is: a focused entry's is
        // taken to be at the end, where typing goes on.
        if (is("CaretOffset"))
            return gio.variant_new("i", n->Role == AccessRole::Entry && (n->States & kAccessFocused) ? count : -1);
    }
    if (std::strcmp(iface, kSelection) == 0 && is("NSelectedChildren"))
        return gio.variant_new("i", static_cast<gint32>(chosen(*n).size()));
    if (std::strcmp(iface, kTable) == 0) {
        // Taken straight from the Table node. Nothing here is chosen by rows or columns, so both
        // selection counts are always 0.
        if (is("NRows")) return gio.variant_new("i", n->RowCount);
        if (is("NColumns")) return gio.variant_new("i", n->ColumnCount);
        if (is("Caption") || is("Summary")) return nullRef();
        if (is("NSelectedRows") || is("NSelectedColumns")) return gio.variant_new("i", 0);
    }
    if (std::strcmp(iface, kTableCell) == 0) {
        if (is("ColumnSpan") || is("RowSpan")) return gio.variant_new("i", 1);
        // The node's own Row and Column. Every cell spans exactly one row and one column.
        if (is("Position")) return gio.variant_new("(ii)", n->Row, n->Column);
        if (is("Table")) return ref(tree_.Find(id)->table);
    }
    return nullptr;
}

// n is null for the application (id 0): its role is application, and its index in parent is -1. An
// index out of range gives the null reference. A method not listed leaves the Answer empty, and
// OnMethod then replies UnknownMethod.
Answer LinuxAccessBridge::accessible(std::uint64_t id, const Call& c) {
    const GioAPI& gio = gio_;
    const AccessNode* n = id == 0 ? nullptr : tree_.Node(id);
    Answer a;
    if (c.Is("GetChildAtIndex")) {
        gint32 i = 0;
        gio.variant_get(c.Params, "(i)", &i);
        auto kids = tree_.Children(id);
        // "@(so)" embeds a variant built beforehand, since ref and nullRef build it themselves.
        a.Value = gio.variant_new("(@(so))", i >= 0 && i < static_cast<int>(kids.size()) ? ref(kids[i]->Id) : nullRef());
    } else if (c.Is("GetChildren")) {
        a.Value = gio.variant_new("(@a(so))", refs(tree_.Children(id)));
    } else if (c.Is("GetIndexInParent")) {
        a.Value = gio.variant_new("(i)", n ? tree_.Find(id)->index : -1);
    } else if (c.Is("GetRelationSet")) {
        a.Value = gio.variant_new("(@a(ua(so)))", emptyArray("a(ua(so))"));
    } else if (c.Is("GetRole")) {
        a.Value = gio.variant_new("(u)", n ? atspiRole(*n) : static_cast<guint32>(kRoleApplication));
    } else if (c.Is("GetRoleName") || c.Is("GetLocalizedRoleName")) {
        a.Value = gio.variant_new("(s)", atspiRoleName(n ? atspiRole(*n) : static_cast<guint32>(kRoleApplication)));
    } else if (c.Is("GetState")) {
        a.Value = gio.variant_new("(@au)", states(id));
    } else if (c.Is("GetAttributes")) {
        a.Value = gio.variant_new("(@a{ss})", attributes(n));
    } else if (c.Is("GetApplication")) {
        a.Value = gio.variant_new("(@(so))", ref(0));
    } else if (c.Is("GetInterfaces")) {
        GVariantBuilder* b = gio.variant_builder_new(VariantType("as"));
        for (const char* i : interfacesOf(id)) gio.variant_builder_add(b, "s", i);
        a.Value = gio.variant_new("(as)", b);
        gio.variant_builder_unref(b);
    }
    return a;
}

// A point in the tool's coordinate type becomes a desktop point by adding the gap between the
// node's desktop bounds and its bounds in that type. For type 1 with the window at (100, 50), (20,
// 30) becomes (120, 80), the space that at and contains work in.
Answer LinuxAccessBridge::component(const AccessNode& n, const Call& c) {
    const GioAPI& gio = gio_;
    Answer a;
    gint32 x = 0, y = 0;
    guint32 coords = 0;
    auto toDesktop = [&] {
        AccessBounds origin = bounds(n, coords);
        x += n.Bounds.X - origin.X;
        y += n.Bounds.Y - origin.Y;
    };
    if (c.Is("Contains")) {
        gio.variant_get(c.Params, "(iiu)", &x, &y, &coords);
        toDesktop();
        a.Value = gio.variant_new("(b)", contains(n.Bounds, x, y));
    } else if (c.Is("GetAccessibleAtPoint")) {
        gio.variant_get(c.Params, "(iiu)", &x, &y, &coords);
        toDesktop();
        // A point outside the node gives the null reference without searching, and a hit goes down
        // only one level.
        const AccessNode* hit = contains(n.Bounds, x, y) ? at(n, x, y) : nullptr;
        a.Value = gio.variant_new("(@(so))", hit ? ref(hit->Id) : nullRef());
    } else if (c.Is("GetExtents")) {
        gio.variant_get(c.Params, "(u)", &coords);
        AccessBounds b = bounds(n, coords);
        a.Value = gio.variant_new("((iiii))", b.X, b.Y, b.Width, b.Height);
    } else if (c.Is("GetPosition")) {
        gio.variant_get(c.Params, "(u)", &coords);
        AccessBounds b = bounds(n, coords);
        a.Value = gio.variant_new("(ii)", b.X, b.Y);
    } else if (c.Is("GetSize")) {
        // No coordinate type is asked for, since a size does not depend on its origin.
        a.Value = gio.variant_new("(ii)", n.Bounds.Width, n.Bounds.Height);
    } else if (c.Is("GetLayer")) {
        // AtspiComponentLayer: 7 a window, 3 a widget.
        bool top = n.Role == AccessRole::Window || n.Role == AccessRole::Dialog;
        // Windows and dialogs are the window layer; everything else is the widget layer.
        a.Value = gio.variant_new("(u)", top ? 7u : 3u);
    } else if (c.Is("GetMDIZOrder")) {
        // -1 for every object.
        a.Value = gio.variant_new("(n)", static_cast<gint16>(-1));
    } else if (c.Is("GrabFocus")) {
        // Focus is carried out by the toolkit through Act, and the reply is the toolkit's answer.
        // A node without the Focus action is refused without calling it.
        if (n.Actions & kAccessFocus)
            a.Later = {Deferred::Kind::Act, n.Id, kAccessFocus, -1, {}};
        else
            a.Value = refused();
    } else if (c.Is("GetAlpha")) {
        a.Value = gio.variant_new("(d)", 1.0);
    } else {
        // The toolkit places everything itself: moving, sizing and
        // scrolling on request are refused.
        a.Value = refused();
    }
    return a;
}

// Indices follow actionsOf, so they are the same ones GetActions lists. Descriptions and key
// bindings are always "". An index out of range makes DoAction refuse and the names "". Every
// method here except GetActions takes a single integer, so Params is read as "(i)".
Answer LinuxAccessBridge::action(const AccessNode& n, const Call& c) {
    const GioAPI& gio = gio_;
    const auto list = actionsOf(n);
    Answer a;
    if (c.Is("GetActions")) {
        GVariantBuilder* b = gio.variant_builder_new(VariantType("a(sss)"));
        for (AccessAction act : list) gio.variant_builder_add(b, "(sss)", actionName(act), "", "");
        a.Value = gio.variant_new("(a(sss))", b);
        gio.variant_builder_unref(b);
        return a;
    }
    gint32 i = -1;
    gio.variant_get(c.Params, "(i)", &i);
    const bool valid = i >= 0 && i < static_cast<int>(list.size());
    // Index -1, since the action is on the node itself and not on one of a select's options.
    if (c.Is("DoAction")) {
        if (valid)
            a.Later = {Deferred::Kind::Act, n.Id, list[i], -1, {}};
        else
            a.Value = refused();
    } else if (c.Is("GetName") || c.Is("GetLocalizedName")) {
        a.Value = gio.variant_new("(s)", valid ? actionName(list[i]) : "");
    } else {
        a.Value = gio.variant_new("(s)", "");
    }
    return a;
}

// t is the text the Text interface reads, decoded once per call, so every offset and count here is
// in characters.
Answer LinuxAccessBridge::text(const AccessNode& n, const Call& c) {
    const GioAPI& gio = gio_;
    const std::u32string t = decode(textOf(n));
    const int count = static_cast<int>(t.size());
    Answer a;
    auto emptyAttributes = [this] { return emptyArray("a{ss}"); };
    // A piece before, at or after the offset, as (text, start, end).
    auto piece = [&](gint32 offset, guint32 boundary, int step) {
        auto ps = pieces(t, boundary);
        // At the end of the text the piece before is the last one.
        int k = offset >= count ? static_cast<int>(ps.size()) : -1;
        for (int i = 0; i < static_cast<int>(ps.size()); ++i)
            if (offset >= ps[i].first && offset < ps[i].second) k = i;
        if (k < 0) return gio.variant_new("(sii)", "", 0, 0);
        k += step;
        if (k < 0 || k >= static_cast<int>(ps.size())) return gio.variant_new("(sii)", "", 0, 0);
        return gio.variant_new("(sii)", encode(slice(t, ps[k].first, ps[k].second)).c_str(), ps[k].first,
                               ps[k].second);
    };
    // Characters share the object's width evenly: the toolkit does not say
    // where each is drawn.
    auto extents = [&](int start, int end, guint32 coords) {
        AccessBounds b = bounds(n, coords);
        const int per = count > 0 ? b.Width / count : 0;
        start = std::clamp(start, 0, count);
        end = std::clamp(end, start, count);
        return AccessBounds{b.X + per * start, b.Y, per * (end - start), b.Height};
    };
    gint32 offset = 0, end = 0;
    guint32 kind = 0, coords = 0;
    // Offsets follow slice, so an end of -1 reads to the end of the text.
    if (c.Is("GetText")) {
        gio.variant_get(c.Params, "(ii)", &offset, &end);
        a.Value = gio.variant_new("(s)", encode(slice(t, offset, end)).c_str());
    } else if (c.Is("GetTextAtOffset") || c.Is("GetTextBeforeOffset") || c.Is("GetTextAfterOffset")) {
        gio.variant_get(c.Params, "(iu)", &offset, &kind);
        // The same piece lookup serves all three methods: step 0 is the piece at the offset, -1
        // the one before, and +1 the one after.
        int step = c.Is("GetTextAtOffset") ? 0 : c.Is("GetTextBeforeOffset") ? -1 : 1;
        a.Value = piece(offset, kind, step);
    } else if (c.Is("GetStringAtOffset")) {
        gio.variant_get(c.Params, "(iu)", &offset, &kind);
        // A character maps to characters and a word to word starts; a sentence, line or paragraph
        // gives the whole text as one piece.
        a.Value = piece(offset, boundaryOfGranularity(kind), 0);
    } else if (c.Is("GetCharacterAtOffset")) {
        gio.variant_get(c.Params, "(i)", &offset);
        // The code point at the offset, or 0 when the offset falls outside the text.
        a.Value = gio.variant_new("(i)", offset >= 0 && offset < count ? static_cast<gint32>(t[offset]) : 0);
    } else if (c.Is("GetAttributeValue")) {
        a.Value = gio.variant_new("(s)", "");
    } else if (c.Is("GetAttributes") || c.Is("GetAttributeRun")) {
        // The text has no attributes, so one empty run covers all of it.
        a.Value = gio.variant_new("(@a{ss}ii)", emptyAttributes(), 0, count);
    } else if (c.Is("GetDefaultAttributes") || c.Is("GetDefaultAttributeSet")) {
        a.Value = gio.variant_new("(@a{ss})", emptyAttributes());
    } else if (c.Is("GetCharacterExtents")) {
        gio.variant_get(c.Params, "(iu)", &offset, &coords);
        AccessBounds b = extents(offset, offset + 1, coords);
        a.Value = gio.variant_new("(iiii)", b.X, b.Y, b.Width, b.Height);
    } else if (c.Is("GetRangeExtents")) {
        gio.variant_get(c.Params, "(iiu)", &offset, &end, &coords);
        AccessBounds b = extents(offset, end, coords);
        a.Value = gio.variant_new("(iiii)", b.X, b.Y, b.Width, b.Height);
    } else if (c.Is("GetOffsetAtPoint")) {
        gint32 x = 0, y = 0;
        gio.variant_get(c.Params, "(iiu)", &x, &y, &coords);
        AccessBounds b = bounds(n, coords);
        int at = -1;
        // x is read in the same coordinate type as b. The divisor is at least 1, and the result
        // stops at the last character. For a width of 100, 8 characters and x 50 pixels in, the
        // result is 50 / 12 = 4; a point outside gives -1.
        if (count > 0 && contains(b, x, y)) at = std::min(count - 1, (x - b.X) / std::max(1, b.Width / count));
        a.Value = gio.variant_new("(i)", at);
    } else if (c.Is("GetNSelections")) {
        a.Value = gio.variant_new("(i)", 0);
    } else if (c.Is("GetSelection")) {
        a.Value = gio.variant_new("(ii)", 0, 0);
    } else {
        // The caret and the selection are the toolkit's own.
        a.Value = refused();
    }
    return a;
}

// Every edit is turned into a whole-text SetText built from the Value of the tree last given. For
// "12.5", InsertText(2, "00", -1) sends "1200.5". A length that is negative, or not shorter than
// the inserted text, keeps all of it; any other length cuts the insert to that many characters.
Answer LinuxAccessBridge::editableText(const AccessNode& n, const Call& c) {
    const GioAPI& gio = gio_;
    const std::u32string t = decode(n.Value);
    const int count = static_cast<int>(t.size());
    Answer a;
    if (c.Is("SetTextContents")) {
        const gchar* s = nullptr;
        gio.variant_get(c.Params, "(&s)", &s);
        // Text is copied into the Deferred here, because s borrows from Params, which the later
        // toolkit call must not rely on.
        a.Later = {Deferred::Kind::SetText, n.Id, kAccessSetText, -1, s};
    } else if (c.Is("InsertText")) {
        gint32 at = 0, length = 0;
        const gchar* s = nullptr;
        gio.variant_get(c.Params, "(i&si)", &at, &s, &length);
        std::u32string ins = decode(s);
        if (length >= 0 && length < static_cast<int>(ins.size())) ins.resize(length);
        at = std::clamp(at, 0, count);
        a.Later = {Deferred::Kind::SetText, n.Id, kAccessSetText, -1, encode(t.substr(0, at) + ins + t.substr(at))};
    } else if (c.Is("DeleteText")) {
        gint32 start = 0, end = 0;
        gio.variant_get(c.Params, "(ii)", &start, &end);
        start = std::clamp(start, 0, count);
        end = std::clamp(end, start, count);
        // Both ends are clamped into the text with end ≥ start, so for "1200.5", DeleteText(2, 4)
        // sends "12.5" and DeleteText(4, 2) sends the text unchanged.
        a.Later = {Deferred::Kind::SetText, n.Id, kAccessSetText, -1, encode(t.substr(0, start) + t.substr(end))};
    } else if (c.Is("CopyText")) {
        // An empty tuple: CopyText has no result, and nothing is copied.
        a.Value = gio.variant_new("()");
    } else {
        // Cutting and pasting need the clipboard, which the toolkit holds.
        a.Value = refused();
    }
    return a;
}

// In GetSelectedChild, i counts among the chosen children and is mapped back to the child's index.
// In IsChildSelected and SelectChild, i is a child index.
Answer LinuxAccessBridge::selection(const AccessNode& n, const Call& c) {
    const GioAPI& gio = gio_;
    const auto picked = chosen(n);
    const int count = static_cast<int>(n.Children.size());
    Answer a;
    gint32 i = -1;
    if (c.Is("GetSelectedChild")) {
        gio.variant_get(c.Params, "(i)", &i);
        bool ok = i >= 0 && i < static_cast<int>(picked.size());
        a.Value = gio.variant_new("(@(so))", ok ? ref(n.Children[picked[i]].Id) : nullRef());
    } else if (c.Is("IsChildSelected")) {
        gio.variant_get(c.Params, "(i)", &i);
        a.Value = gio.variant_new("(b)", std::find(picked.begin(), picked.end(), i) != picked.end());
    } else if (c.Is("SelectChild")) {
        gio.variant_get(c.Params, "(i)", &i);
        if (i < 0 || i >= count) {
            a.Value = refused();
            return a;
        }
        // A child that can be chosen itself is; otherwise the select is
        // told which of its options to take.
        const AccessNode& c = n.Children[i];
        if (c.Actions & kAccessSelect)
            a.Later = {Deferred::Kind::Act, c.Id, kAccessSelect, -1, {}};
        else if (c.Actions & kAccessPress)
            a.Later = {Deferred::Kind::Act, c.Id, kAccessPress, -1, {}};
        else
            a.Later = {Deferred::Kind::Act, n.Id, kAccessSelect, i, {}};
    } else {
        // Nothing here holds more than one choice, nor none once chosen.
        a.Value = refused();
    }
    return a;
}

Answer LinuxAccessBridge::table(const AccessNode& n, const Call& c) {
    const GioAPI& gio = gio_;
    // At least one column, so the divisions and remainders below stay defined for a table with no
    // column count. With 3 columns, (row 2, column 1) has index 7, and index 7 gives back row 2
    // and column 1; a negative index gives -1.
    const int columns = std::max(1, n.ColumnCount);
    Answer a;
    gint32 row = 0, column = 0, index = 0;
    auto refOr = [this](const AccessNode* c) { return c ? ref(c->Id) : nullRef(); };
    auto textOr = [](const AccessNode* c) { return c ? textOf(*c) : std::string(); };
    if (c.Is("GetAccessibleAt")) {
        gio.variant_get(c.Params, "(ii)", &row, &column);
        a.Value = gio.variant_new("(@(so))", refOr(tableCell(n.Id, row, column, AccessRole::Cell)));
    } else if (c.Is("GetIndexAt")) {
        gio.variant_get(c.Params, "(ii)", &row, &column);
        a.Value = gio.variant_new("(i)", row * columns + column);
    } else if (c.Is("GetRowAtIndex") || c.Is("GetColumnAtIndex")) {
        gio.variant_get(c.Params, "(i)", &index);
        a.Value = gio.variant_new("(i)", index < 0 ? -1 : c.Is("GetRowAtIndex") ? index / columns : index % columns);
    } else if (c.Is("GetRowDescription")) {
        gio.variant_get(c.Params, "(i)", &row);
        // A row's description is its row header's text, and "" when the table has no header for
        // that row.
        a.Value = gio.variant_new("(s)", textOr(tableCell(n.Id, row, -1, AccessRole::RowHeader)).c_str());
    } else if (c.Is("GetColumnDescription")) {
        gio.variant_get(c.Params, "(i)", &column);
        a.Value = gio.variant_new("(s)", textOr(tableCell(n.Id, -1, column, AccessRole::ColumnHeader)).c_str());
    } else if (c.Is("GetRowExtentAt") || c.Is("GetColumnExtentAt")) {
        // No cell spans more than one row or column.
        a.Value = gio.variant_new("(i)", 1);
    } else if (c.Is("GetRowHeader")) {
        gio.variant_get(c.Params, "(i)", &row);
        a.Value = gio.variant_new("(@(so))", refOr(tableCell(n.Id, row, -1, AccessRole::RowHeader)));
    } else if (c.Is("GetColumnHeader")) {
        gio.variant_get(c.Params, "(i)", &column);
        a.Value = gio.variant_new("(@(so))", refOr(tableCell(n.Id, -1, column, AccessRole::ColumnHeader)));
    } else if (c.Is("GetSelectedRows") || c.Is("GetSelectedColumns")) {
        // Rows and columns are never chosen as a whole, so both lists are empty.
        a.Value = gio.variant_new("(@ai)", emptyArray("ai"));
    } else if (c.Is("IsSelected")) {
        gio.variant_get(c.Params, "(ii)", &row, &column);
        const AccessNode* c = tableCell(n.Id, row, column, AccessRole::Cell);
        a.Value = gio.variant_new("(b)", c && (c->States & kAccessSelected));
    } else if (c.Is("GetRowColumnExtentsAtIndex")) {
        gio.variant_get(c.Params, "(i)", &index);
        row = index / columns;
        column = index % columns;
        const AccessNode* c = tableCell(n.Id, row, column, AccessRole::Cell);
        // (found, row, column, row span, column span, selected). The row and column are computed
        // from the index even when no cell is there.
        a.Value = gio.variant_new("(biiiib)", c != nullptr, row, column, 1, 1, c && (c->States & kAccessSelected));
    } else {
        // Rows and columns are not chosen as a whole.
        a.Value = refused();
    }
    return a;
}

// The cell's table comes from its place. Headers are looked up by this cell's row or column, and a
// header never lists itself. The last branch answers GetRowColumnSpan, the only other TableCell
// method: always its position and spans of 1.
Answer LinuxAccessBridge::tableCell(const AccessNode& n, const Call& c) {
    const GioAPI& gio = gio_;
    const std::uint64_t table = tree_.Find(n.Id)->table;
    Answer a;
    auto headers = [&](AccessRole role) {
        std::vector<const AccessNode*> out;
        if (const AccessNode* h = tableCell(table, n.Row, n.Column, role); h && h != &n) out.push_back(h);
        return refs(out);
    };
    if (c.Is("GetRowHeaderCells"))
        a.Value = gio.variant_new("(@a(so))", headers(AccessRole::RowHeader));
    else if (c.Is("GetColumnHeaderCells"))
        a.Value = gio.variant_new("(@a(so))", headers(AccessRole::ColumnHeader));
    else
        a.Value = gio.variant_new("(iiii)", n.Row, n.Column, 1, 1);
    return a;
}

// A two-slot, zero-filled array, so the list is "root" followed by the terminating null. It is
// allocated with GLib's allocator because GDBus releases it.
gchar** LinuxAccessBridge::Enumerate(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
    auto* b = static_cast<LinuxAccessBridge*>(self);
    const GioAPI& gio = b->gio_;
    auto** names = static_cast<gchar**>(gio.malloc0(2 * sizeof(gchar*)));
    names[0] = gio.strdup("root");
    return names;
}

// A node that idOfPath does not know gives null, so the object does not exist for the caller. The
// array is zero-filled with one slot more than the names, which leaves it null-terminated, and
// each entry holds its own reference.
GDBusInterfaceInfo** LinuxAccessBridge::Introspect(GDBusConnection*, const gchar*, const gchar*,
                                                   const gchar* node, gpointer self) {
    auto* b = static_cast<LinuxAccessBridge*>(self);
    const GioAPI& gio = b->gio_;
    if (!node) return nullptr;
    std::vector<const char*> names;
    {
        std::lock_guard lock(b->mu_);
        // Older GLib gives the call's whole path here, newer the subtree's.
        auto id = b->idOfPath((std::string(kObjectsPath) + "/" + node).c_str());
        // A vanished or unknown node: no interfaces.
        if (!id) return nullptr;
        names = b->interfacesOf(*id);
    }
    auto** out = static_cast<GDBusInterfaceInfo**>(gio.malloc0((names.size() + 1) * sizeof(GDBusInterfaceInfo*)));
    std::size_t k = 0;
    for (const char* name : names)
        for (int i = 0; b->interfaces_->interfaces[i]; ++i)
            if (std::strcmp(b->interfaces_->interfaces[i]->name, name) == 0)
                out[k++] = gio.dbus_interface_info_ref(b->interfaces_->interfaces[i]);
    return out;
}

// The same vtable, with this bridge as user data, serves every node and every interface; OnMethod
// and the property callbacks sort out which object and interface were meant.
const GDBusInterfaceVTable* LinuxAccessBridge::Dispatch(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                                        const gchar*, gpointer* out, gpointer self) {
    *out = self;
    return &static_cast<LinuxAccessBridge*>(self)->vtable_;
}

// Picks the handler under mu_. Cache is answered before the path check because kCachePath is not a
// subtree path. An unknown object gets UnknownObject. The Application interface has only
// GetLocale. Node interfaces asked of the application find no node and reply UnknownMethod. Then
// the deferred toolkit call is made, and finally the reply is sent.
void LinuxAccessBridge::OnMethod(GDBusConnection*, const gchar*, const gchar* path, const gchar* iface,
                                 const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                                 gpointer self) {
    auto* b = static_cast<LinuxAccessBridge*>(self);
    const GioAPI& gio = b->gio_;
    Answer a;
    const Call call{method, parameters};
    {
        std::lock_guard lock(b->mu_);
        auto id = b->idOfPath(path);
        // n is null for the application, so only Accessible and Application can answer it.
        const AccessNode* n = id && *id ? b->tree_.Node(*id) : nullptr;
        auto on = [iface](const char* x) { return std::strcmp(iface, x) == 0; };
        if (on(kCache)) {
            // Nothing is pushed into the tools' caches: they ask.
            a.Value = gio.variant_new("(@a((so)(so)(so)iiassusau))",
                                      b->emptyArray("a((so)(so)(so)iiassusau)"));
        } else if (!id) {
            a.ErrorName = "org.freedesktop.DBus.Error.UnknownObject";
            a.ErrorText = "the object is gone";
        } else if (on(kAccessible)) {
            a = b->accessible(*id, call);
        } else if (on(kApplication)) {
            a.Value = gio.variant_new("(s)", b->locale().c_str());
        } else if (n && on(kComponent)) {
            a = b->component(*n, call);
        } else if (n && on(kAction)) {
            a = b->action(*n, call);
        } else if (n && on(kText)) {
            a = b->text(*n, call);
        } else if (n && on(kEditableText)) {
            a = b->editableText(*n, call);
        } else if (n && on(kSelection)) {
            a = b->selection(*n, call);
        } else if (n && on(kTable)) {
            a = b->table(*n, call);
        } else if (n && on(kTableCell)) {
            a = b->tableCell(*n, call);
        }
    }
    // The toolkit is called without the tree's lock: it may give a new tree
    // at once.
    if (a.Later.What == Deferred::Kind::Act)
        a.Value = gio.variant_new("(b)", b->actions_.Act(a.Later.Id, a.Later.Action, a.Later.Index));
    else if (a.Later.What == Deferred::Kind::SetText)
        a.Value = gio.variant_new("(b)", b->actions_.SetText(a.Later.Id, a.Later.Text));
    // Exactly one reply per invocation: the value when there is one, otherwise a named D-Bus
    // error.
    if (a.Value) {
        gio.dbus_method_invocation_return_value(invocation, a.Value);
    } else {
        const char* name = a.ErrorName ? a.ErrorName : "org.freedesktop.DBus.Error.UnknownMethod";
        std::string text = a.ErrorName ? a.ErrorText : std::string("no ") + method + " here";
        gio.dbus_method_invocation_return_dbus_error(invocation, name, text.c_str());
    }
}

// Runs under mu_ like the methods, so a property is always read from one whole tree.
GVariant* LinuxAccessBridge::OnGetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar* iface,
                                           const gchar* property, GError**, gpointer self) {
    auto* b = static_cast<LinuxAccessBridge*>(self);
    std::lock_guard lock(b->mu_);
    auto id = b->idOfPath(path);
    // GDBus answers a missing value with an error of its own.
    return id ? b->property(*id, iface, property) : nullptr;
}

// Only the application's Id may be written; every other write returns FALSE, which GDBus reports
// as an error. The value is an int32, as the XML declares it.
gboolean LinuxAccessBridge::OnSetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar* iface,
                                          const gchar* property, GVariant* value, GError**, gpointer self) {
    auto* b = static_cast<LinuxAccessBridge*>(self);
    const GioAPI& gio = b->gio_;
    std::lock_guard lock(b->mu_);
    // The registry numbers the applications it lists.
    if (std::strcmp(path, kRootPath) != 0 || std::strcmp(iface, kApplication) != 0 ||
        std::strcmp(property, "Id") != 0)
        return FALSE;
    b->appId_ = gio.variant_get_int32(value);
    return TRUE;
}

// --- Events ---

void LinuxAccessBridge::Update(AccessNode root) {
    // Takes mu_ so that tools' calls and Notify never see a tree half replaced. Works whether or
    // not the bridge is serving.
    std::lock_guard lock(mu_);
    // The application's own children are first known with the first tree.
    if (!tree_.Has()) told_.erase(0);
    tree_.Set(std::move(root));
    // Runs after Set, since keep reads the children from the new tree.
    remember();
}

// Objects new to the tools are taken as they are now; the gone are
// forgotten.
void LinuxAccessBridge::remember() {
    // Rebuilds told_ to hold exactly the objects now present, plus the application. Entries
    // already known keep what tools were last told, so differences can still be announced; new
    // objects start from their current state; gone ones are dropped.
    std::unordered_map<std::uint64_t, Told> kept;
    auto keep = [&](std::uint64_t id, const AccessNode* n) {
        // The walk starts from the application's tops, and each dialog is also a child of the root
        // node, so its second visit is skipped.
        if (kept.count(id)) return;  // a dialog is met under the application and the window
        auto it = told_.find(id);
        if (it != told_.end()) {
            kept[id] = std::move(it->second);
            return;
        }
        Told t;
        if (n) t.States = n->States, t.Value = n->Value, t.Description = n->Description;
        for (const AccessNode* c : tree_.Children(id)) t.Children.push_back(c->Id);
        kept[id] = std::move(t);
    };
    // The application has no node; its entry holds only its children, the tops.
    keep(0, nullptr);
    std::vector<const AccessNode*> stack = tree_.Children(0);
    while (!stack.empty()) {
        const AccessNode* n = stack.back();
        stack.pop_back();
        keep(n->Id, n);
        for (const auto& c : n->Children) stack.push_back(&c);
    }
    told_ = std::move(kept);
}

// The body is AT-SPI's event shape (siiva{sv}): a detail string, two integers, one value of any
// type, and an empty property map. It is sent without a destination, from the object's path.
void LinuxAccessBridge::emit(std::uint64_t id, const char* iface, const char* member, const char* detail, int d1,
                             int d2, GVariant* data) {
    const GioAPI& gio = gio_;
    GVariantBuilder* properties = gio.variant_builder_new(VariantType("a{sv}"));
    GVariant* body = gio.variant_new("(siiva{sv})", detail, d1, d2, data, properties);
    gio.variant_builder_unref(properties);
    gio.dbus_connection_emit_signal(bus_, nullptr, pathOf(id).c_str(), iface, member, body, nullptr);
}

// The state name is the detail, and the first integer is 1 when the state is on and 0 when it is
// off.
void LinuxAccessBridge::emitState(std::uint64_t id, const char* name, bool on) {
    emit(id, kObjectEvents, "StateChanged", name, on ? 1 : 0, 0, gio_.variant_new("i", 0));
}

// Each announced state that differs from what the tools were last told.
void LinuxAccessBridge::announceStates(std::uint64_t id) {
    // XOR finds the changed bits. If Checked|Focused was told and Focused is now set, only
    // "checked" 0 goes out. A change of Disabled to on sends "sensitive" 0, then "enabled" 0.
    // Nothing is sent, and no baseline changes, for an object without a node or without an entry.
    const AccessNode* n = tree_.Node(id);
    auto told = told_.find(id);
    if (!n || told == told_.end()) return;
    const std::uint32_t changed = told->second.States ^ n->States;
    for (const auto& s : kAnnouncedStates) {
        if (!(changed & s.bit)) continue;
        bool on = (n->States & s.bit) != 0;
        if (s.bit == kAccessDisabled) {
            emitState(id, "sensitive", !on);
            // Flipped so that the "enabled" event carries the same value as "sensitive".
            on = !on;
        }
        emitState(id, s.name, on);
        // A select's or a tab's state of being open or chosen is read with
        // its neighbour "collapsed" by some tools.
        if (s.bit == kAccessExpanded && (n->States & kAccessExpandable)) emitState(id, "collapsed", !on);
    }
    // The baseline takes every bit, including ones never announced (such as focused), so they do
    // not show up as changes later.
    told->second.States = n->States;
}

// The children the tools were told of against those there now: removals,
// then additions, each with its index; and window events for dialogs that
// came or went.
bool LinuxAccessBridge::announceChildren(std::uint64_t id) {
    // Removals go from the last index down, so each index still matches the list as it shrinks;
    // additions use their index in the new list. Before [A, B, C] and now [A, C, D] gives "remove"
    // B at 1, then "add" D at 2. For the application (id 0), windows also get Destroy or Create,
    // and the top one gets Activate.
    auto told = told_.find(id);
    if (told == told_.end()) return false;
    std::vector<std::uint64_t> now;
    for (const AccessNode* c : tree_.Children(id)) now.push_back(c->Id);
    auto& before = told->second.Children;
    bool dialogsChanged = false;
    for (int i = static_cast<int>(before.size()) - 1; i >= 0; --i) {
        if (std::find(now.begin(), now.end(), before[i]) != now.end()) continue;
        emit(id, kObjectEvents, "ChildrenChanged", "remove", i, 0, ref(before[i]));
        if (id == 0) {
            emit(before[i], kWindowEvents, "Deactivate", "", 0, 0, gio_.variant_new("s", ""));
            emit(before[i], kWindowEvents, "Destroy", "", 0, 0, gio_.variant_new("s", ""));
            dialogsChanged = true;
        }
    }
    for (int i = 0; i < static_cast<int>(now.size()); ++i) {
        if (std::find(before.begin(), before.end(), now[i]) != before.end()) continue;
        emit(id, kObjectEvents, "ChildrenChanged", "add", i, 0, ref(now[i]));
        if (id == 0) {
            emit(now[i], kWindowEvents, "Create", "", 0, 0, gio_.variant_new("s", ""));
            dialogsChanged = true;
        }
    }
    before = std::move(now);
    if (dialogsChanged)
        if (const AccessNode* top = tree_.Active())
            emit(top->Id, kWindowEvents, "Activate", "", 0, 0, gio_.variant_new("s", ""));
    return dialogsChanged;
}

// Called from the toolkit's thread, and nothing happens while not serving. Only Announcement works
// without a node; any other event for an Id missing from the last tree is dropped.
void LinuxAccessBridge::Notify(const AccessEvent& e) {
    std::lock_guard lock(mu_);
    if (!bus_) return;
    const GioAPI& gio = gio_;
    const AccessNode* n = tree_.Node(e.Id);
    using K = AccessEvent::Kind;
    if (e.What == K::Announcement) {
        // The live object that speaks: the one named, else the first of
        // that kind in the tree.
        const AccessNode* live = n;
        // A depth-first search from the tops for the first node with the same politeness as the
        // event. With none, the application (0) is the source.
        if (!live) {
            std::vector<const AccessNode*> stack = tree_.Children(0);
            while (!stack.empty() && !live) {
                const AccessNode* c = stack.back();
                stack.pop_back();
                if (c->Live == e.Live) live = c;
                for (const auto& k : c->Children) stack.push_back(&k);
            }
        }
        const std::uint64_t source = live ? live->Id : 0;
        // Sent as a real announcement only once the registry's list is known and a tool listens to
        // it, exactly or through a prefix such as "object".
        if (listenedKnown_ && toolListensTo("object:announcement")) {
            // AtspiLive: 1 polite, 2 assertive.
            emit(source, kObjectEvents, "Announcement", "", e.Live == AccessLive::Assertive ? 2 : 1, 0,
                 gio.variant_new("s", e.Text.c_str()));
        } else {
            // Tools that do not know announcements hear a live object's
            // name change; its attributes say it is live.
            emit(source, kObjectEvents, "PropertyChange", "accessible-name", 0, 0,
                 gio.variant_new("s", e.Text.c_str()));
        }
        return;
    }
    if (!n) return;
    switch (e.What) {
        case K::FocusChanged:
            // The object focused before is told it lost the focus, but only while it is still in
            // the tree.
            if (focused_ && focused_ != e.Id && tree_.Node(focused_)) emitState(focused_, "focused", false);
            emitState(e.Id, "focused", true);
            focused_ = e.Id;
            break;
        case K::NameChanged:
            emit(e.Id, kObjectEvents, "PropertyChange", "accessible-name", 0, 0, gio.variant_new("s", n->Name.c_str()));
            break;
        case K::ValueChanged: {
            auto told = told_.find(e.Id);
            // A text difference is sent only when the text read is Value (entries, and cells or
            // headers with a Value) and a baseline exists. From "12.5" to "12.75", head is 3
            // ("12.") and tail is 1 ("5"), so nothing is deleted and "7" is inserted at 3.
            // Limiting tail by what head left keeps the two from overlapping.
            if (hasText(*n) && &textOf(*n) == &n->Value && told != told_.end()) {
                // Text tools follow what was deleted and inserted, as
                // typing does it: the part between what stayed before and
                // after.
                const std::u32string was = decode(told->second.Value), now = decode(n->Value);
                std::size_t head = 0, tail = 0;
                while (head < was.size() && head < now.size() && was[head] == now[head]) ++head;
                while (tail < was.size() - head && tail < now.size() - head &&
                       was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
                    ++tail;
                const std::u32string gone = was.substr(head, was.size() - head - tail);
                const std::u32string added = now.substr(head, now.size() - head - tail);
                if (!gone.empty())
                    emit(e.Id, kObjectEvents, "TextChanged", "delete", static_cast<int>(head),
                         static_cast<int>(gone.size()), gio.variant_new("s", encode(gone).c_str()));
                if (!added.empty())
                    emit(e.Id, kObjectEvents, "TextChanged", "insert", static_cast<int>(head),
                         static_cast<int>(added.size()), gio.variant_new("s", encode(added).c_str()));
            }
            // The baseline moves on even when no text events were sent, so the next difference
            // starts from this value.
            if (told != told_.end()) told->second.Value = n->Value;
            emit(e.Id, kObjectEvents, "PropertyChange", "accessible-value", 0, 0, gio.variant_new("s", n->Value.c_str()));
            break;
        }
        case K::StateChanged: announceStates(e.Id); break;
        // After the container's event, each child's selected or checked change is announced on the
        // child itself.
        case K::SelectionChanged:
            emit(e.Id, kObjectEvents, "SelectionChanged", "", 0, 0, gio.variant_new("i", 0));
            for (const auto& c : n->Children) announceStates(c.Id);
            break;
        // A dialog already counted among the tops by an earlier ChildrenChanged produces no change
        // at the application level, so it is activated on its own instead.
        case K::DialogOpened:
            // Told of already with the window's children: activated again.
            if (!announceChildren(0)) emit(e.Id, kWindowEvents, "Activate", "", 0, 0, gio.variant_new("s", ""));
            break;
        // Dialogs that are the window's children in the toolkit's tree are the application's
        // children for tools, so a change under the window is checked at both levels.
        case K::ChildrenChanged:
            announceChildren(e.Id);
            if (n == tree_.Window()) announceChildren(0);
            break;
        case K::Announcement: break;
    }
    // Error lines and hints come and go with states, names and values.
    if (auto told = told_.find(e.Id); told != told_.end() && told->second.Description != n->Description) {
        told->second.Description = n->Description;
        emit(e.Id, kObjectEvents, "PropertyChange", "accessible-description", 0, 0,
             gio.variant_new("s", n->Description.c_str()));
    }
}

}  // namespace

// The native window is not used on Linux. Start returns null when GIO is missing, there is no
// session bus, the launcher does not answer, or no thread can be started. Otherwise the bridge is
// returned even with accessibility off, and it starts serving when the launcher's switches turn
// on.
std::unique_ptr<AccessBridge> AccessBridge::Start(void*, AccessActions& actions) {
    auto bridge = std::make_unique<LinuxAccessBridge>(detail::Gio(), actions);
    if (!bridge->Begin()) return nullptr;
    return bridge;
}

}  // namespace tidewell::platform
