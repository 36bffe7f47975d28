// Windows: a UI Automation provider for the window. The window answers
// WM_GETOBJECT with the provider of its root; every object of the last tree
// is a fragment of it, with the control patterns its role needs (Invoke,
// Toggle, Selection and SelectionItem, ExpandCollapse, Value). The functions
// of uiautomationcore.dll are loaded from the system folder when the bridge
// starts: MinGW-w64 has no import library for it (and its header of those
// functions does not compile as C++, so they are declared here).
//
// Sections: The patterns' interfaces · The shared tree · The provider ·
// The window · The bridge
#include "platform/access.h"
#include "platform/access_windows.h"

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/files.h"
#include "platform/shared_library.h"

// --- The patterns' interfaces ---
//
// Declared from the UI Automation reference: the MinGW-w64 headers of this
// system carry the element interfaces but not the patterns'.

enum UiaToggleState { kToggleOff = 0, kToggleOn = 1 };
// The values are the ones the Toggle and ExpandCollapse patterns report. kLeafNode is what
// expandState gives a node that lacks the expandable state.
enum UiaExpandCollapseState { kCollapsed = 0, kExpanded = 1, kLeafNode = 3 };

// The methods of each pattern interface are declared in the order the reference lists them,
// because UI Automation calls them by their position in the vtable. Reordering them would make a
// tool reach the wrong method.
MIDL_INTERFACE("54fcb24b-e18e-47a2-b4d3-eccbe77599a2")
IInvokeProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};
// The uuid declaration ties the interface id to the type, so that the __uuidof comparisons in
// Provider::QueryInterface can recognise the interface when a tool asks for it.
__CRT_UUID_DECL(IInvokeProvider, 0x54fcb24b, 0xe18e, 0x47a2, 0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2)

MIDL_INTERFACE("56d00bd0-c4f4-433c-a836-1a52a57e0892")
IToggleProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Toggle() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ToggleState(int* state) = 0;
};
// get_ToggleState takes an int here. Provider answers it with kToggleOn or kToggleOff, according
// to the node's checked state.
__CRT_UUID_DECL(IToggleProvider, 0x56d00bd0, 0xc4f4, 0x433c, 0xa8, 0x36, 0x1a, 0x52, 0xa5, 0x7e, 0x08, 0x92)

MIDL_INTERFACE("fb8b03af-3bdf-48d4-bd36-1a65793be168")
ISelectionProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** selection) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* value) = 0;
};
// Provider offers this only for the roles that isContainerOfChoices accepts. It answers with at
// most one selected child.
__CRT_UUID_DECL(ISelectionProvider, 0xfb8b03af, 0x3bdf, 0x48d4, 0xbd, 0x36, 0x1a, 0x65, 0x79, 0x3b, 0xe1, 0x68)

MIDL_INTERFACE("2acad808-b2d4-452d-a407-91ff1ad167b2")
ISelectionItemProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** value) = 0;
};
// get_SelectionContainer answers with the direct parent recorded in the shared index.
__CRT_UUID_DECL(ISelectionItemProvider, 0x2acad808, 0xb2d4, 0x452d, 0xa4, 0x07, 0x91, 0xff, 0x1a, 0xd1, 0x67, 0xb2)

MIDL_INTERFACE("d847d3a5-cab0-4a98-8c32-ecb45c59ad24")
IExpandCollapseProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Expand() = 0;
    virtual HRESULT STDMETHODCALLTYPE Collapse() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(int* state) = 0;
};
// Expand and Collapse go to the toolkit as actions. get_ExpandCollapseState reads the node's
// expandable and expanded states.
__CRT_UUID_DECL(IExpandCollapseProvider, 0xd847d3a5, 0xcab0, 0x4a98, 0x8c, 0x32, 0xec, 0xb4, 0x5c, 0x59, 0xad, 0x24)

MIDL_INTERFACE("c7935180-6fb3-4201-b174-7df73adbf64a")
IValueProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* value) = 0;
};
// SetValue receives UTF-16 text, which Provider converts to UTF-8 before handing it to the
// toolkit.
__CRT_UUID_DECL(IValueProvider, 0xc7935180, 0x6fb3, 0x4201, 0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a)

namespace tidewell::platform {

namespace {

// Control types, events and the error of an element that is gone, from the
// UI Automation reference.
namespace uia {
// controlType returns one of these for each role. kCustom is the answer for any role outside its
// switch.
constexpr long kButton = 50000, kCheckBox = 50002, kComboBox = 50003, kEdit = 50004, kHyperlink = 50005,
               kImage = 50006, kListItem = 50007, kList = 50008, kRadioButton = 50013, kTab = 50018,
               kTabItem = 50019, kText = 50020, kCustom = 50025, kGroup = 50026, kDataItem = 50029,
               kWindow = 50032, kPane = 50033, kHeaderItem = 50035, kTable = 50036, kSeparator = 50038;
// These are the event ids that Notify passes to raiseAutomationEvent for focus, selection, opened
// dialogs and announcements.
constexpr EVENTID kStructureChanged = 20002, kFocusChanged = 20005, kElementSelected = 20012,
                  kWindowOpened = 20016, kLiveRegionChanged = 20024;
// These are the pattern ids that hasPattern tests, both for the interfaces a Provider grants and
// for the pattern properties it reports.
constexpr PATTERNID kInvoke = 10000, kSelection = 10001, kValue = 10002, kExpandCollapse = 10005,
                    kSelectionItem = 10010, kToggle = 10015;
// act returns this for a node that has the disabled state. SetValue returns it when the toolkit
// refuses the text.
constexpr HRESULT kElementNotEnabled = static_cast<HRESULT>(0x80040200);
// This is returned whenever the bridge is gone (alive is false), when the id is no longer in the
// last tree's index, or when no actions object is set.
constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);
// SetValue returns this for a node that readOnly reports as read-only.
constexpr HRESULT kNotSupported = static_cast<HRESULT>(0x80040204);
// act returns this when the toolkit's Act answers false. RemoveFromSelection always returns it.
constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);
// The object id of WM_GETOBJECT that asks for UI Automation's provider, and
// the first part of a runtime id that UI Automation completes.
constexpr long kRootObjectId = -25;
// GetRuntimeId and the ChildrenChanged event both build {kAppendRuntimeId, low 31 bits of the id,
// the bits above}. The two must agree for a tool to match a structure event with an element.
constexpr int kAppendRuntimeId = 3;
// This is the structure change kind that Notify sends for ChildrenChanged: the node's children as
// a whole are to be read again.
constexpr int kStructureChildrenInvalidated = 2;
// These are used by Announcement notifications. The kind is always kNotificationOther, and the
// processing depends on whether the event's live setting is assertive.
constexpr int kNotificationOther = 4, kNotificationImportantMostRecent = 2, kNotificationMostRecent = 3;
}  // namespace uia

// uiautomationcore.dll, loaded once.
struct UiaApi {
    using ReturnRawElementProviderFn = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
    using HostProviderFromHwndFn = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    using RaiseAutomationEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
    using RaisePropertyChangedFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT);
    using RaiseStructureChangedFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int*, int);
    using RaiseNotificationFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
    using ClientsAreListeningFn = BOOL(WINAPI*)();
    // This answers WM_GETOBJECT in windowProc. unhook also calls it, with a null provider and zero
    // parameters, when the window lets go of its objects.
    ReturnRawElementProviderFn returnRawElementProvider = nullptr;
    // This is used only by the root in get_HostRawElementProvider, to obtain the window's own
    // provider.
    HostProviderFromHwndFn hostProviderFromHwnd = nullptr;
    // Notify uses this for focus, selection, dialog and live region events.
    RaiseAutomationEventFn raiseAutomationEvent = nullptr;
    // Notify uses this for every property change, always passing an empty old value.
    RaisePropertyChangedFn raisePropertyChanged = nullptr;
    // Notify checks this for null before each call. It is null when the export is missing, and
    // also on the system that the ntdll check below detects.
    RaiseStructureChangedFn raiseStructureChanged = nullptr;
    RaiseNotificationFn raiseNotification = nullptr;  // Windows 10 1709 and later
    // raiseStructureChanged and raiseNotification may be null.
    ClientsAreListeningFn clientsAreListening = nullptr;
};

// The lambda runs once, through a function-local static, so every caller gets the same cached
// result. A failed load is never retried: it stays null for the life of the program, and Start
// then makes no bridge.
const UiaApi* uiaApi() {
    static const UiaApi* api = []() -> const UiaApi* {
        SharedLibrary library = OpenSharedLibrary("uiautomationcore.dll");
        if (!library.handle) return nullptr;
        // This is static so the pointer returned here stays valid after the lambda ends.
        static UiaApi loaded;
        // BindSymbol leaves text in missing for any required export it cannot bind. Any such text
        // makes the whole load fail, even if the other four exports bound.
        std::string missing;
        BindSymbol(library, loaded.returnRawElementProvider, "UiaReturnRawElementProvider", missing);
        BindSymbol(library, loaded.hostProviderFromHwnd, "UiaHostProviderFromHwnd", missing);
        BindSymbol(library, loaded.raiseAutomationEvent, "UiaRaiseAutomationEvent", missing);
        BindSymbol(library, loaded.raisePropertyChanged, "UiaRaiseAutomationPropertyChangedEvent", missing);
        BindSymbol(library, loaded.clientsAreListening, "UiaClientsAreListening", missing);
        if (!missing.empty()) return nullptr;
        // Failures of the two optional exports are collected here and ignored. Those two members
        // stay null, and Notify skips the events that need them.
        std::string optional;
        BindSymbol(library, loaded.raiseStructureChanged, "UiaRaiseStructureChangedEvent", optional);
        BindSymbol(library, loaded.raiseNotification, "UiaRaiseNotificationEvent", optional);
        // Wine exports these two as stubs that end the program when called.
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        // If ntdll exports wine_get_version, both optional functions are cleared, so that Notify
        // never calls the stubs described above.
        if (ntdll && GetProcAddress(ntdll, "wine_get_version")) {
            loaded.raiseStructureChanged = nullptr;
            loaded.raiseNotification = nullptr;
        }
        // This is reached only when all five required exports were bound.
        return &loaded;
    }();
    return api;
}

// UTF-8 and UTF-16 through the file module's conversions.
BSTR newBstr(const std::string& text) { return SysAllocString(PathFromUTF8(text).wstring().c_str()); }

// --- The shared tree ---

// The last tree, indexed by id, shared by the bridge and every provider it
// handed out (a provider may outlive the bridge: it then answers that its
// element is gone).
struct Shared {
    // The lock guards root, places and the nodes they point to. The atomics below are read without
    // it.
    std::mutex lock;
    // The tree is held by value, and places points into it. Each replacement of root must
    // therefore clear and rebuild places under the same lock, which is what Update does.
    AccessNode root;
    // A node's position in the tree: the node itself, its parent's id, and its index among that
    // parent's children. Navigate uses it to step to siblings.
    struct Place {
        const AccessNode* node = nullptr;
        // In Navigate a target of 0 also means "no element". A node whose id is 0 therefore cannot
        // be reached as a parent or a sibling.
        std::uint64_t parent = 0;  // 0: the root
        // This is the position in the parent's Children vector. Navigate adds or subtracts one
        // from it to find the next or previous sibling.
        int index = 0;
    };
    // This maps each node id to its place. It is rebuilt from scratch by every Update.
    std::unordered_map<std::uint64_t, Place> places;
    // The window, passed to hostProviderFromHwnd for the root. It may be null, and then the root
    // has no host provider.
    HWND window = nullptr;
    // The toolkit's actions. The bridge's destructor sets this to null, so that providers which
    // outlive the bridge return kElementNotAvailable instead of calling into it.
    std::atomic<AccessActions*> actions{nullptr};
    // This becomes false in unhook or in the bridge's destructor. Every query checks it before
    // looking a node up.
    std::atomic<bool> alive{true};
    // Once true, this stays true, and Wanted then always answers yes.
    std::atomic<bool> asked{false};  // a tool asked the window for its provider

    // index walks the tree depth-first and records each node's place. A duplicate id overwrites
    // the earlier entry. Example: root 1 with children 2 and 3 gives 1:{root, 0, 0}, 2:{node, 1,
    // 0} and 3:{node, 1, 1}.
    void index(const AccessNode& node, std::uint64_t parent, int at) {
        places[node.Id] = Place{&node, parent, at};
        for (std::size_t i = 0; i < node.Children.size(); ++i) index(node.Children[i], node.Id, static_cast<int>(i));
    }

    // The node of the id under the lock, or null when it is gone.
    const AccessNode* find(std::uint64_t id) const {
        // The caller must hold the lock, because the returned pointer is into root and is only
        // valid until the next Update.
        auto it = places.find(id);
        return it == places.end() ? nullptr : it->second.node;
    }
};

// Window and Dialog share the window control type. Dialogs are told apart by
// UIA_IsDialogPropertyId in GetPropertyValue.
long controlType(AccessRole role) {
    switch (role) {
        case AccessRole::Window: return uia::kWindow;
        case AccessRole::Dialog: return uia::kWindow;
        case AccessRole::Group: return uia::kGroup;
        case AccessRole::TabList: return uia::kTab;
        case AccessRole::PageTab: return uia::kTabItem;
        case AccessRole::Page: return uia::kPane;
        case AccessRole::Label: return uia::kText;
        case AccessRole::Heading: return uia::kText;
        case AccessRole::Button: return uia::kButton;
        case AccessRole::CheckBox: return uia::kCheckBox;
        case AccessRole::RadioGroup: return uia::kGroup;
        case AccessRole::RadioButton: return uia::kRadioButton;
        case AccessRole::ComboBox: return uia::kComboBox;
        case AccessRole::ListItem: return uia::kListItem;
        case AccessRole::List: return uia::kList;
        case AccessRole::Entry: return uia::kEdit;
        case AccessRole::Link: return uia::kHyperlink;
        case AccessRole::Table: return uia::kTable;
        case AccessRole::ColumnHeader: return uia::kHeaderItem;
        case AccessRole::RowHeader: return uia::kHeaderItem;
        case AccessRole::Cell: return uia::kDataItem;
        case AccessRole::Image: return uia::kImage;
        case AccessRole::Chart: return uia::kImage;
        case AccessRole::ScrollArea: return uia::kPane;
        case AccessRole::Separator: return uia::kSeparator;
    }
    // This is reached for any role value that none of the cases above matches.
    return uia::kCustom;
}

// These are the roles that get the Selection pattern. Their selected child comes from chosenChild.
bool isContainerOfChoices(AccessRole role) {
    return role == AccessRole::TabList || role == AccessRole::ComboBox || role == AccessRole::RadioGroup ||
           role == AccessRole::List;
}

// These are the roles that get SelectionItem instead of Invoke. Select then falls back to a press
// when the node has no select action.
bool isChoice(AccessRole role) {
    return role == AccessRole::PageTab || role == AccessRole::ListItem || role == AccessRole::RadioButton;
}

// This is the single rule for which patterns a node offers. QueryInterface and GetPatternProvider
// use it through offers, and GetPropertyValue and Notify use it to choose which pattern properties
// to report. Example: a ListItem with the press action gets SelectionItem but not Invoke. A
// ComboBox gets Value and, if expandable, ExpandCollapse, but never Invoke.
bool hasPattern(const AccessNode& n, PATTERNID pattern) {
    switch (pattern) {
        case uia::kInvoke:
            return (n.Actions & kAccessPress) && !isChoice(n.Role) && n.Role != AccessRole::ComboBox;
        case uia::kToggle: return (n.Actions & kAccessToggle) != 0;
        case uia::kSelection: return isContainerOfChoices(n.Role);
        case uia::kSelectionItem: return isChoice(n.Role);
        // ExpandCollapse is offered for any role, as long as the node has the expandable state.
        case uia::kExpandCollapse: return (n.States & kAccessExpandable) != 0;
        // ComboBox offers Value, but readOnly always reports it as read-only, because readOnly
        // accepts only Entry.
        case uia::kValue: return n.Role == AccessRole::Entry || n.Role == AccessRole::ComboBox;
        default: return false;
    }
}

// The chosen child of a container of choices (0: none).
std::uint64_t chosenChild(const AccessNode& n) {
    // The first child that carries the selected state wins. SelectedIndex is consulted only when
    // no child is flagged.
    for (const auto& child : n.Children)
        if (child.States & kAccessSelected) return child.Id;
    // Example: with three children, none flagged, a SelectedIndex of 1 gives the second child's
    // id. A SelectedIndex of -1 or 3 gives 0.
    if (n.SelectedIndex >= 0 && n.SelectedIndex < static_cast<int>(n.Children.size()))
        return n.Children[static_cast<std::size_t>(n.SelectedIndex)].Id;
    return 0;
}

// The variant owns the new BSTR. The caller must clear it, as Notify's property lambda does, or
// hand it out as an out value.
VARIANT bstrVariant(const std::string& text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = newBstr(text);
    return v;
}

// COM booleans are VARIANT_TRUE (-1) or VARIANT_FALSE (0), not 1 and 0.
VARIANT boolVariant(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// VT_I4 carries the control type, the live setting and the toggle and expand states.
VARIANT intVariant(int value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// --- The provider ---

// One object of the tree, by its id. Answers from the shared tree under its
// lock; what it does goes to the toolkit, which does it on its thread.
class Provider final : public IRawElementProviderSimple,
                       public IRawElementProviderFragment,
                       public IRawElementProviderFragmentRoot,
                       public IInvokeProvider,
                       public IToggleProvider,
                       public ISelectionProvider,
                       public ISelectionItemProvider,
                       public IExpandCollapseProvider,
                       public IValueProvider {
public:
    // The count starts at 1, so each new Provider gives its creator one reference. Every new in
    // this file either passes that reference out through an out parameter or releases it after
    // use.
    Provider(std::shared_ptr<Shared> shared, std::uint64_t id) : shared_(std::move(shared)), id_(id) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // *out is cleared first, so that every refusal below leaves null, as COM requires.
        if (!out) return E_POINTER;
        *out = nullptr;
        // IUnknown maps to the IRawElementProviderSimple base, so that every query for IUnknown
        // gives the same pointer. The fragment root interface is granted only to the root. Each
        // pattern interface is granted only while the node, as found in the current tree, offers
        // it.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple))
            *out = static_cast<IRawElementProviderSimple*>(this);
        else if (iid == __uuidof(IRawElementProviderFragment))
            *out = static_cast<IRawElementProviderFragment*>(this);
        else if (iid == __uuidof(IRawElementProviderFragmentRoot) && isRoot())
            *out = static_cast<IRawElementProviderFragmentRoot*>(this);
        else if (iid == __uuidof(IInvokeProvider) && offers(uia::kInvoke))
            *out = static_cast<IInvokeProvider*>(this);
        else if (iid == __uuidof(IToggleProvider) && offers(uia::kToggle))
            *out = static_cast<IToggleProvider*>(this);
        else if (iid == __uuidof(ISelectionProvider) && offers(uia::kSelection))
            *out = static_cast<ISelectionProvider*>(this);
        else if (iid == __uuidof(ISelectionItemProvider) && offers(uia::kSelectionItem))
            *out = static_cast<ISelectionItemProvider*>(this);
        else if (iid == __uuidof(IExpandCollapseProvider) && offers(uia::kExpandCollapse))
            *out = static_cast<IExpandCollapseProvider*>(this);
        else if (iid == __uuidof(IValueProvider) && offers(uia::kValue))
            *out = static_cast<IValueProvider*>(this);
        else
            return E_NOINTERFACE;
        // A successful query hands out a new reference, which the caller releases.
        AddRef();
        return S_OK;
    }
    // The count is atomic because a Provider can be used on COM's threads as well as the bridge's.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // Deleting the last Provider releases its share of Shared, which keeps the tree alive after
    // the bridge is gone.
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(enum ProviderOptions* options) override {
        if (!options) return E_POINTER;
        *options = static_cast<enum ProviderOptions>(ProviderOptions_ServerSideProvider |
                                                     ProviderOptions_UseComThreading);
        // ServerSideProvider marks this as the application's own provider. UseComThreading has UI
        // Automation follow COM's threading rules for it.
        return S_OK;
    }

    // The pattern object is this same Provider. An unsupported pattern is reported as S_OK with a
    // null pointer, not as an error.
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!offers(pattern)) return S_OK;
        *out = static_cast<IRawElementProviderSimple*>(this);
        AddRef();
        return S_OK;
    }

    // VariantInit runs first, so every early return and every unhandled property leaves VT_EMPTY.
    // The lock is held across the whole switch, because n points into the tree that Update
    // replaces.
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        std::lock_guard<std::mutex> hold(shared_->lock);
        // An element whose bridge is gone, or whose id is missing from the last tree, reports
        // kElementNotAvailable rather than stale values.
        const AccessNode* n = shared_->alive ? shared_->find(id_) : nullptr;
        if (!n) return uia::kElementNotAvailable;
        switch (property) {
            case UIA_NamePropertyId: *out = bstrVariant(n->Name); break;
            case UIA_ControlTypePropertyId: *out = intVariant(static_cast<int>(controlType(n->Role))); break;
            // The automation id is the node id in decimal; for example, id 42 gives "42".
            case UIA_AutomationIdPropertyId: *out = bstrVariant(std::to_string(n->Id)); break;
            case UIA_HelpTextPropertyId:
                // An empty description leaves VT_EMPTY rather than an empty string.
                if (!n->Description.empty()) *out = bstrVariant(n->Description);
                break;
            case UIA_IsEnabledPropertyId: *out = boolVariant(!(n->States & kAccessDisabled)); break;
            // The masked state bit converts to bool before boolVariant receives it.
            case UIA_IsKeyboardFocusablePropertyId: *out = boolVariant(n->States & kAccessFocusable); break;
            case UIA_HasKeyboardFocusPropertyId: *out = boolVariant(n->States & kAccessFocused); break;
            case UIA_IsOffscreenPropertyId: *out = boolVariant(n->States & kAccessOffscreen); break;
            case UIA_IsControlElementPropertyId:
            // Every node is reported as both a control element and a content element.
            case UIA_IsContentElementPropertyId: *out = boolVariant(true); break;
            case UIA_IsPasswordPropertyId: *out = boolVariant(false); break;
            case UIA_IsDialogPropertyId: *out = boolVariant(n->Role == AccessRole::Dialog); break;
            // The Live value is passed through as its raw integer, with no mapping in between.
            case UIA_LiveSettingPropertyId: *out = intVariant(static_cast<int>(n->Live)); break;
            case UIA_ValueValuePropertyId:
                // The pattern properties below are filled in only when hasPattern allows them, so
                // that they agree with what QueryInterface grants.
                if (hasPattern(*n, uia::kValue)) *out = bstrVariant(n->Value);
                break;
            case UIA_ValueIsReadOnlyPropertyId:
                if (hasPattern(*n, uia::kValue)) *out = boolVariant(readOnly(*n));
                break;
            case UIA_ToggleToggleStatePropertyId:
                if (hasPattern(*n, uia::kToggle)) *out = intVariant((n->States & kAccessChecked) ? kToggleOn : kToggleOff);
                break;
            case UIA_ExpandCollapseExpandCollapseStatePropertyId:
                if (hasPattern(*n, uia::kExpandCollapse)) *out = intVariant(expandState(*n));
                break;
            case UIA_SelectionItemIsSelectedPropertyId:
                if (hasPattern(*n, uia::kSelectionItem)) *out = boolVariant(n->States & kAccessSelected);
                break;
            default: break;  // VT_EMPTY: UI Automation uses its default
        }
        // Known properties that were left empty still succeed, with VT_EMPTY.
        return S_OK;
    }

    // Only the root, and only when the library is loaded and a window is set, gets a host
    // provider. Every other node answers S_OK with null.
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The root stands for the window, whose own provider UI Automation
        // makes (its title, place and the like).
        const UiaApi* api = uiaApi();
        // isRoot takes the lock itself, so this line runs without holding it.
        if (isRoot() && api && shared_->window) return api->hostProviderFromHwnd(shared_->window, out);
        return S_OK;
    }

    // IRawElementProviderFragment
    HRESULT STDMETHODCALLTYPE Navigate(enum NavigateDirection direction, IRawElementProviderFragment** out) override {
        // Each successful step returns a new Provider for the target id. No target gives S_OK with
        // null.
        if (!out) return E_POINTER;
        *out = nullptr;
        // A target of 0 means there is no element in that direction.
        std::uint64_t target = 0;
        {
            std::lock_guard<std::mutex> hold(shared_->lock);
            auto it = shared_->places.find(id_);
            // The index entry and the node it points to are used only while the lock is held. The
            // new Provider is made after the lock is released.
            if (!shared_->alive || it == shared_->places.end()) return uia::kElementNotAvailable;
            const auto& place = it->second;
            // The root's parent id is 0, so the root gets no parent and no siblings.
            const AccessNode* parent = place.parent ? shared_->find(place.parent) : nullptr;
            switch (direction) {
                // For the root this stays 0, so no parent provider is returned.
                case NavigateDirection_Parent: target = place.parent; break;
                case NavigateDirection_NextSibling:
                    // Example: for a node at index 1 of three children the next sibling is index
                    // 2. For the node at index 2 there is none.
                    if (parent && place.index + 1 < static_cast<int>(parent->Children.size()))
                        target = parent->Children[static_cast<std::size_t>(place.index + 1)].Id;
                    break;
                case NavigateDirection_PreviousSibling:
                    if (parent && place.index > 0)
                        target = parent->Children[static_cast<std::size_t>(place.index - 1)].Id;
                    break;
                case NavigateDirection_FirstChild:
                    // FirstChild and LastChild read the node's own Children vector. A leaf leaves
                    // the target at 0.
                    if (!place.node->Children.empty()) target = place.node->Children.front().Id;
                    break;
                case NavigateDirection_LastChild:
                    if (!place.node->Children.empty()) target = place.node->Children.back().Id;
                    break;
            }
        }
        // The target is not checked again here. The new Provider's own calls will report
        // kElementNotAvailable if it is gone.
        if (target) *out = new Provider(shared_, target);
        return S_OK;
    }

    // Example: id 0x80000005 gives the parts {kAppendRuntimeId, 5, 1}. The low 31 bits give 5, and
    // the bits above give 1.
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The root returns S_OK with a null array.
        if (isRoot()) return S_OK;  // the window's own id stands for the root
        // This is a vector of three VT_I4 values, indexed from 0.
        SAFEARRAY* ids = SafeArrayCreateVector(VT_I4, 0, 3);
        if (!ids) return E_OUTOFMEMORY;
        LONG at = 0;
        int parts[3] = {uia::kAppendRuntimeId, static_cast<int>(id_ & 0x7FFFFFFF), static_cast<int>(id_ >> 31)};
        for (int part : parts) {
            // SafeArrayPutElement copies each int into the array, at positions 0, 1 and 2 in turn.
            SafeArrayPutElement(ids, &at, &part);
            ++at;
        }
        *out = ids;
        return S_OK;
    }

    // The bounds are copied unchanged as left, top, width and height. No coordinate conversion is
    // made here.
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(struct UiaRect* out) override {
        if (!out) return E_POINTER;
        std::lock_guard<std::mutex> hold(shared_->lock);
        const AccessNode* n = shared_->alive ? shared_->find(id_) : nullptr;
        if (!n) return uia::kElementNotAvailable;
        *out = {static_cast<double>(n->Bounds.X), static_cast<double>(n->Bounds.Y),
                static_cast<double>(n->Bounds.Width), static_cast<double>(n->Bounds.Height)};
        return S_OK;
    }

    // No node hosts another fragment tree, so this always answers null.
    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return S_OK;
    }

    // This goes through act, so disabled nodes refuse focus with kElementNotEnabled.
    HRESULT STDMETHODCALLTYPE SetFocus() override { return act(kAccessFocus); }

    // This gives a new Provider for the current root id on every call. Its own calls check alive.
    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override {
        if (!out) return E_POINTER;
        std::uint64_t root = 0;
        {
            std::lock_guard<std::mutex> hold(shared_->lock);
            root = shared_->root.Id;
        }
        *out = new Provider(shared_, root);
        return S_OK;
    }

    // IRawElementProviderFragmentRoot
    HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) override {
        // The point is tested against half-open rectangles. With X 10 and Width 20, an x from 10
        // up to but not including 30 is inside. Offscreen nodes never match.
        if (!out) return E_POINTER;
        std::uint64_t found = 0;
        {
            std::lock_guard<std::mutex> hold(shared_->lock);
            found = deepest(shared_->root, [x, y](const AccessNode& n) {
                const auto& b = n.Bounds;
                return !(n.States & kAccessOffscreen) && x >= b.X && y >= b.Y && x < b.X + b.Width &&
                       y < b.Y + b.Height;
            });
        }
        *out = found ? new Provider(shared_, found) : nullptr;
        // A point outside every node answers S_OK with null.
        return S_OK;
    }

    // This finds the deepest focused node. When that node is this Provider's own, or when nothing
    // has focus, it answers null.
    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override {
        if (!out) return E_POINTER;
        std::uint64_t found = 0;
        {
            std::lock_guard<std::mutex> hold(shared_->lock);
            found = deepest(shared_->root, [](const AccessNode& n) { return (n.States & kAccessFocused) != 0; });
        }
        *out = found && found != id_ ? new Provider(shared_, found) : nullptr;
        return S_OK;
    }

    // IInvokeProvider
    HRESULT STDMETHODCALLTYPE Invoke() override { return act(kAccessPress); }

    // IToggleProvider
    HRESULT STDMETHODCALLTYPE Toggle() override { return act(kAccessToggle); }
    // This reads the checked state under the lock.
    HRESULT STDMETHODCALLTYPE get_ToggleState(int* state) override {
        return read(state, [](const AccessNode& n) { return (n.States & kAccessChecked) ? kToggleOn : kToggleOff; });
    }

    // ISelectionProvider
    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) override {
        // Only one selected child can exist, so the array has one entry or none.
        if (!out) return E_POINTER;
        *out = nullptr;
        std::uint64_t chosen = 0;
        // chosenChild runs under the lock, because it reads the node's children.
        if (HRESULT hr = read(&chosen, chosenChild); FAILED(hr)) return hr;
        // An empty VT_UNKNOWN array, rather than null, stands for "nothing selected".
        SAFEARRAY* list = SafeArrayCreateVector(VT_UNKNOWN, 0, chosen ? 1 : 0);
        if (!list) return E_OUTOFMEMORY;
        if (chosen) {
            LONG at = 0;
            // The cast goes through one base, so that the array holds the same IUnknown that
            // QueryInterface gives.
            IUnknown* item = static_cast<IRawElementProviderSimple*>(new Provider(shared_, chosen));
            SafeArrayPutElement(list, &at, item);  // the array holds its own reference
            // This drops the reference that new gave, leaving only the array's reference.
            item->Release();
        }
        *out = list;
        return S_OK;
    }
    // This always reports that only one item can be selected.
    HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* value) override {
        if (!value) return E_POINTER;
        *value = FALSE;
        return S_OK;
    }
    // This always reports that a selection is required, which is why RemoveFromSelection refuses.
    HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* value) override {
        if (!value) return E_POINTER;
        *value = TRUE;
        return S_OK;
    }

    // ISelectionItemProvider
    HRESULT STDMETHODCALLTYPE Select() override {
        // Select prefers the select action and falls back to a press. For example, a ListItem that
        // only has the press action is selected by pressing it.
        std::uint32_t actions = 0;
        if (HRESULT hr = read(&actions, [](const AccessNode& n) { return n.Actions; }); FAILED(hr)) return hr;
        return act((actions & kAccessSelect) ? kAccessSelect : kAccessPress);
    }
    // With a single selection, adding an item to it is the same as selecting it.
    HRESULT STDMETHODCALLTYPE AddToSelection() override { return Select(); }
    // This is always refused, because a selection is required.
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override { return uia::kInvalidOperation; }
    // This reads the selected state, giving TRUE or FALSE.
    HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* value) override {
        return read(value, [](const AccessNode& n) { return (n.States & kAccessSelected) ? TRUE : FALSE; });
    }
    // This reports the direct parent from the index, whatever the parent's role. The root's parent
    // is 0, so the root answers null.
    HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        std::uint64_t parent = 0;
        {
            std::lock_guard<std::mutex> hold(shared_->lock);
            auto it = shared_->places.find(id_);
            if (!shared_->alive || it == shared_->places.end()) return uia::kElementNotAvailable;
            parent = it->second.parent;
        }
        // This is a new reference to the parent, which the caller releases.
        if (parent) *out = new Provider(shared_, parent);
        return S_OK;
    }

    // IExpandCollapseProvider
    HRESULT STDMETHODCALLTYPE Expand() override { return act(kAccessExpand); }
    HRESULT STDMETHODCALLTYPE Collapse() override { return act(kAccessCollapse); }
    // This reads under the lock. A node without the expandable state reports kLeafNode.
    HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(int* state) override {
        return read(state, [](const AccessNode& n) { return expandState(n); });
    }

    // IValueProvider
    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override {
        bool refused = true;
        if (HRESULT hr = read(&refused, readOnly); FAILED(hr)) return hr;
        if (refused) return uia::kNotSupported;
        // The pointer is read once, because the bridge's destructor may clear it at any time.
        AccessActions* actions = shared_->actions;
        if (!actions) return uia::kElementNotAvailable;
        return actions->SetText(id_, UTF8FromPath(value ? value : L"")) ? S_OK : uia::kElementNotEnabled;
    }
    // The caller owns the returned BSTR and frees it.
    HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override {
        return read(value, [](const AccessNode& n) { return newBstr(n.Value); });
    }
    // This uses the same test as SetValue, so what is reported and what is refused agree.
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* value) override {
        return read(value, [](const AccessNode& n) { return readOnly(n) ? TRUE : FALSE; });
    }

private:
    // The node counts as read-only if it is not an Entry (so every ComboBox is), if it is an Entry
    // that is read-only or disabled, or if it is an Entry without the set-text action.
    static bool readOnly(const AccessNode& n) {
        return n.Role != AccessRole::Entry || (n.States & (kAccessReadOnly | kAccessDisabled)) ||
               !(n.Actions & kAccessSetText);
    }
    // A node without the expandable state is a leaf. Otherwise the expanded state decides between
    // expanded and collapsed.
    static int expandState(const AccessNode& n) {
        if (!(n.States & kAccessExpandable)) return kLeafNode;
        return (n.States & kAccessExpanded) ? kExpanded : kCollapsed;
    }

    // value runs while the lock is held. The mutex is not recursive, so value must not call
    // anything that takes the lock again, such as offers or isRoot. Its result is converted to T
    // with static_cast.
    template <class T, class F>
    HRESULT read(T* out, F value) {
        if (!out) return E_POINTER;
        std::lock_guard<std::mutex> hold(shared_->lock);
        const AccessNode* n = shared_->alive ? shared_->find(id_) : nullptr;
        if (!n) return uia::kElementNotAvailable;
        *out = static_cast<T>(value(*n));
        return S_OK;
    }

    // The search is depth-first and tries the last child first, then the node itself. It returns
    // the first match, or 0 when nothing matches. A child can match even when its parent does not.
    // Example: if siblings 2 and 3 both contain a point, node 3 or its deepest matching descendant
    // is returned.
    template <class Test>
    static std::uint64_t deepest(const AccessNode& node, Test test) {
        for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it)
            if (std::uint64_t found = deepest(*it, test)) return found;
        return test(node) ? node.Id : 0;
    }

    // This takes the lock itself, so callers must not already hold it.
    bool isRoot() {
        std::lock_guard<std::mutex> hold(shared_->lock);
        return id_ == shared_->root.Id;
    }

    // This is called from QueryInterface and GetPatternProvider with no lock held. A node that is
    // gone offers no pattern.
    bool offers(PATTERNID pattern) {
        std::lock_guard<std::mutex> hold(shared_->lock);
        const AccessNode* n = shared_->alive ? shared_->find(id_) : nullptr;
        return n && hasPattern(*n, pattern);
    }

    // The disabled check runs under the lock, and Act runs without it. The toolkit's false answer
    // becomes kInvalidOperation.
    HRESULT act(AccessAction action) {
        bool disabled = true;
        if (HRESULT hr = read(&disabled, [](const AccessNode& n) { return (n.States & kAccessDisabled) != 0; });
            FAILED(hr))
            return hr;
        if (disabled) return uia::kElementNotEnabled;
        AccessActions* actions = shared_->actions;
        if (!actions) return uia::kElementNotAvailable;
        return actions->Act(id_, action, -1) ? S_OK : uia::kInvalidOperation;
    }

    // This keeps the tree, the flags and the actions pointer alive for as long as any Provider
    // exists.
    std::shared_ptr<Shared> shared_;
    // Only the id is kept, never a node pointer. The node is looked up again on each call, so a
    // Provider follows its node across updates for as long as the id stays in the tree.
    std::uint64_t id_;
    // Starts at 1 for the creator's reference.
    std::atomic<ULONG> refs_{1};
};

// --- The window ---

constexpr const wchar_t* kBridgeProperty = L"TidewellAccessBridge";

// The hook is stored as a window property, so that windowProc can find it. It holds one share of
// Shared until unhook deletes it.
struct Hook {
    std::shared_ptr<Shared> shared;
    // The procedure that windowProc replaced. Each message is passed on to it, and unhook puts it
    // back.
    WNDPROC previous = nullptr;
};

// This is declared ahead of unhook because unhook compares the window's current procedure against
// it.
LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the window back its own procedure: tools let go of its objects, and
// the bridge's hook goes. The objects handed out answer that they are gone.
void unhook(HWND hwnd, Hook* hook) {
    // alive is cleared first, so any Provider call made during the release below already sees its
    // element as gone.
    hook->shared->alive = false;
    // The null provider with zero wParam and lParam is the release form of this call.
    if (const UiaApi* api = uiaApi()) api->returnRawElementProvider(hwnd, 0, 0, nullptr);
    // The old procedure is restored only if windowProc is still the current one. If another
    // procedure was installed since, it is left in place.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == &windowProc)
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->previous));
    // Without the property, a later call into windowProc finds no hook and goes straight to
    // DefWindowProcW.
    RemovePropW(hwnd, kBridgeProperty);
    // Deleting the hook releases its share of Shared. Providers that are still held keep the tree
    // alive.
    delete hook;
}

// Only the root request of WM_GETOBJECT and WM_DESTROY are handled here. Every other message goes
// to the previous procedure.
LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* hook = static_cast<Hook*>(GetPropW(hwnd, kBridgeProperty));
    if (!hook) return DefWindowProcW(hwnd, message, wParam, lParam);
    // previous is copied before anything else, because on WM_DESTROY unhook deletes the hook
    // before the message is passed on.
    WNDPROC previous = hook->previous;
    // Other object ids of WM_GETOBJECT are left to the previous procedure.
    if (message == WM_GETOBJECT && static_cast<long>(lParam) == uia::kRootObjectId) {
        const UiaApi* api = uiaApi();
        if (api) {
            // asked is set even when no tree exists yet, so that Wanted makes the toolkit start
            // describing its tree.
            hook->shared->asked = true;
            std::uint64_t root = 0;
            {
                std::lock_guard<std::mutex> hold(hook->shared->lock);
                root = hook->shared->root.Id;
            }
            // A root id of 0 means no tree has been given yet.
            if (root) {
                auto* provider = new Provider(hook->shared, root);
                // The reference that new gave is dropped after the call.
                LRESULT result = api->returnRawElementProvider(hwnd, wParam, lParam, provider);
                provider->Release();
                return result;
            }
            // Nothing drawn was described yet: the tool asks again once the
            // toolkit has given the tree.
            if (AccessActions* actions = hook->shared->actions) actions->ListeningStarted();
        }
    } else if (message == WM_DESTROY) {
        // unhook clears the property and restores the procedure, but the message still reaches
        // previous through the copy saved above.
        unhook(hwnd, hook);  // before the window goes
    }
    // This is reached for every message except a root request that was answered above.
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

// --- The bridge ---

class UiaBridge final : public AccessBridge {
public:
    // The property is set before the window procedure is swapped, so windowProc finds the hook
    // from its first message. previous is filled in from what SetWindowLongPtrW returns.
    UiaBridge(HWND window, AccessActions& actions) : shared_(std::make_shared<Shared>()) {
        shared_->window = window;
        shared_->actions = &actions;
        // With no window, nothing is hooked, but the bridge still keeps the tree and can hand out
        // the root through AccessRootProvider.
        if (window) {
            auto* hook = new Hook{shared_, nullptr};
            SetPropW(window, kBridgeProperty, hook);
            hook->previous = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProc)));
        }
    }

    // alive and actions are cleared first, so that providers still held by tools stop reaching the
    // toolkit. If WM_DESTROY already ran unhook, the property is gone and nothing is unhooked
    // twice.
    ~UiaBridge() override {
        shared_->alive = false;
        shared_->actions = nullptr;
        HWND window = shared_->window;
        if (!window || !IsWindow(window)) return;
        if (auto* hook = static_cast<Hook*>(GetPropW(window, kBridgeProperty))) unhook(window, hook);
    }

    // Once a tool has asked the window, this is true from then on. Before that, it asks UI
    // Automation whether any client is listening.
    bool Wanted() const override {
        if (shared_->asked) return true;
        const UiaApi* api = uiaApi();
        return api && api->clientsAreListening();
    }

    // The new tree is moved in, and the index is cleared before it is rebuilt, because the old
    // entries point into the replaced tree. Providers keep only ids, so they survive the update.
    void Update(AccessNode root) override {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->root = std::move(root);
        shared_->places.clear();
        shared_->index(shared_->root, 0, 0);
    }

    // Events whose id is not in the last tree are dropped without a sound.
    void Notify(const AccessEvent& event) override {
        const UiaApi* api = uiaApi();
        if (!api) return;
        // What the events tell, taken under the lock and raised without it:
        // a tool may ask the provider again while an event is raised.
        AccessNode node;  // the object without its children
        // This is computed under the lock from the full node, because the copy carries no
        // children.
        std::uint64_t chosen = 0;
        {
            std::lock_guard<std::mutex> hold(shared_->lock);
            const AccessNode* n = shared_->find(event.Id);
            // An event for an unknown id raises nothing.
            if (!n) return;
            node.Id = n->Id;
            node.Role = n->Role;
            node.Name = n->Name;
            node.Value = n->Value;
            node.States = n->States;
            node.Actions = n->Actions;
            // The copy carries the Role, States and Actions fields, which are what hasPattern
            // reads, so the pattern tests below give the same answers as on the full node.
            chosen = chosenChild(*n);
        }
        // This is the event's source. Its reference is released at the end of the switch.
        auto* provider = new Provider(shared_, node.Id);
        IRawElementProviderSimple* simple = provider;
        // Every property change is raised with this empty value as its old value.
        VARIANT empty;
        VariantInit(&empty);
        // The new value is cleared after it is raised, which frees any BSTR it holds.
        auto property = [&](PROPERTYID id, VARIANT now) {
            api->raisePropertyChanged(simple, id, empty, now);
            VariantClear(&now);
        };
        switch (event.What) {
            // The focus event is raised on the node that the event names.
            case AccessEvent::Kind::FocusChanged: api->raiseAutomationEvent(simple, uia::kFocusChanged); break;
            case AccessEvent::Kind::NameChanged: property(UIA_NamePropertyId, bstrVariant(node.Name)); break;
            case AccessEvent::Kind::ValueChanged:
                property(UIA_ValueValuePropertyId, bstrVariant(node.Value));
                break;
            case AccessEvent::Kind::StateChanged:
                // IsEnabled is raised on every state change. The pattern states are raised only
                // for the patterns the node offers.
                property(UIA_IsEnabledPropertyId, boolVariant(!(node.States & kAccessDisabled)));
                if (hasPattern(node, uia::kToggle))
                    property(UIA_ToggleToggleStatePropertyId,
                             intVariant((node.States & kAccessChecked) ? kToggleOn : kToggleOff));
                if (hasPattern(node, uia::kExpandCollapse))
                    property(UIA_ExpandCollapseExpandCollapseStatePropertyId,
                             intVariant((node.States & kAccessExpanded) ? kExpanded : kCollapsed));
                if (hasPattern(node, uia::kSelectionItem))
                    property(UIA_SelectionItemIsSelectedPropertyId, boolVariant(node.States & kAccessSelected));
                break;
            case AccessEvent::Kind::SelectionChanged:
                // The selection event is raised on the selected child, not on the container. With
                // no selected child, nothing is raised.
                if (chosen) {
                    auto* item = new Provider(shared_, chosen);
                    api->raiseAutomationEvent(item, uia::kElementSelected);
                    item->Release();
                }
                break;
            case AccessEvent::Kind::DialogOpened: api->raiseAutomationEvent(simple, uia::kWindowOpened); break;
            case AccessEvent::Kind::ChildrenChanged: {
                // This is built the same way as in GetRuntimeId. For example, id 7 gives
                // {kAppendRuntimeId, 7, 0}.
                int runtime[3] = {uia::kAppendRuntimeId, static_cast<int>(node.Id & 0x7FFFFFFF),
                                  static_cast<int>(node.Id >> 31)};
                // This is null when the export is missing or was cleared at load, and then no
                // structure event is sent.
                if (api->raiseStructureChanged)
                    api->raiseStructureChanged(simple, uia::kStructureChildrenInvalidated, runtime, 3);
                break;
            }
            case AccessEvent::Kind::Announcement:
                // The live region event is always raised. The notification, which carries
                // event.Text, is raised only when its export is available.
                api->raiseAutomationEvent(simple, uia::kLiveRegionChanged);
                if (api->raiseNotification) {
                    BSTR text = newBstr(event.Text);
                    // This is the activity id that the notification carries.
                    BSTR activity = SysAllocString(L"Tidewell");
                    api->raiseNotification(simple, uia::kNotificationOther,
                                           event.Live == AccessLive::Assertive ? uia::kNotificationImportantMostRecent
                                                                               : uia::kNotificationMostRecent,
                                           text, activity);
                    // Both strings are freed after the call.
                    SysFreeString(text);
                    SysFreeString(activity);
                }
                break;
        }
        // This releases the creation reference of the source provider.
        provider->Release();
    }

    // The caller owns the returned reference. With no tree yet (root id 0), it returns null.
    IRawElementProviderSimple* root() {
        std::uint64_t id = 0;
        {
            std::lock_guard<std::mutex> hold(shared_->lock);
            id = shared_->root.Id;
        }
        return id ? new Provider(shared_, id) : nullptr;
    }

private:
    // The Hook on the window shares this, so the tree stays alive until both the bridge and the
    // hook are gone.
    std::shared_ptr<Shared> shared_;
};

}  // namespace

// No bridge is made unless uiautomationcore.dll loaded with all five required exports.
std::unique_ptr<AccessBridge> AccessBridge::Start(void* nativeWindow, AccessActions& actions) {
    if (!uiaApi()) return nullptr;
    // nativeWindow must be an HWND or null. A null window gives a bridge without a hook.
    return std::make_unique<UiaBridge>(static_cast<HWND>(nativeWindow), actions);
}

namespace detail {

// bridge must be one that Start returned, since the cast is unchecked. The caller owns the
// returned reference, which is null when there is no tree yet.
IRawElementProviderSimple* AccessRootProvider(AccessBridge& bridge) {
    return static_cast<UiaBridge&>(bridge).root();
}

}  // namespace detail

}  // namespace tidewell::platform
