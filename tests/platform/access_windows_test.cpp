// The UI Automation provider, walked in process through the provider
// interfaces as UI Automation walks it for a client: a window's tree of a
// tab row, an entry, a button, a select and a check box, given to the bridge
// as the toolkit gives it, with actions that record what they are asked.
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/access.h"
#include "platform/access_windows.h"

#include "platform/uia_patterns_windows.h"

namespace tidewell::platform {
namespace {


// UI Automation control type identifiers that the provider is expected to report for each role.
// typeOf reads them back as a VT_I4 value, so a role mapped to another type shows up as a mismatch
// in the tree test.
constexpr long kButtonType = 50000, kCheckBoxType = 50002, kComboBoxType = 50003, kEditType = 50004,
               kTabType = 50018, kTabItemType = 50019, kWindowType = 50032, kPaneType = 50033;
// Pattern identifiers passed to GetPatternProvider. A pattern the element lacks comes back as S_OK
// with a null pointer, which is how the toggle on a button and the invoke on an entry are checked.
constexpr PATTERNID kInvokePattern = 10000, kValuePattern = 10002, kTogglePattern = 10015;
// The provider returns kNotEnabled from Invoke on a disabled element, and kNotAvailable from a
// property read on an element no longer in the tree.
constexpr HRESULT kNotEnabled = static_cast<HRESULT>(0x80040200), kNotAvailable = static_cast<HRESULT>(0x80040201);
constexpr long kRootObjectId = -25;  // WM_GETOBJECT's request for UI Automation's provider

// Stands in for the program's side of the bridge. Every Act and SetText call is appended with the
// target node id and reports success, so a test can check exactly which requests reached the
// program and in what order.
struct RecordedActions final : AccessActions {
    std::vector<std::pair<std::uint64_t, AccessAction>> acts;
    std::vector<std::pair<std::uint64_t, std::string>> texts;
    bool Act(std::uint64_t id, AccessAction action, int) override {
        acts.emplace_back(id, action);
        return true;
    }
    bool SetText(std::uint64_t id, const std::string& text) override {
        texts.emplace_back(id, text);
        return true;
    }
};

// Builds one node. The bounds are derived from the id, so each node gets distinct bounds: id 11
// gives x 110, y 20, 100 wide and 24 high. Children are moved in, so a subtree is built from its
// leaves up.
AccessNode node(std::uint64_t id, AccessRole role, std::string name, std::uint32_t states = 0,
                std::uint32_t actions = 0, std::vector<AccessNode> children = {}) {
    AccessNode n;
    n.Id = id;
    n.Role = role;
    n.Name = std::move(name);
    n.States = states;
    n.Actions = actions;
    n.Bounds = {static_cast<int>(id) * 10, 20, 100, 24};
    n.Children = std::move(children);
    return n;
}

// The tree given to the bridge before every test. The recorded actions are checked against the
// ids: 10 for the entry, 11 for the enabled button and 16 for the disabled one. The entry holds
// the focus, the first tab and the first list item are selected, and the check box is checked.
AccessNode nutrientPage() {
    AccessNode mass = node(10, AccessRole::Entry, "KNO3 mass (g)", kAccessFocusable | kAccessFocused,
                           kAccessSetText | kAccessFocus);
    mass.Value = "20,38";
    // The combo box's value is the text of its selected item. Its two list items are its children,
    // so the walk reports them one level deeper, at depth 3.
    AccessNode recipe = node(12, AccessRole::ComboBox, "Recipe:", kAccessFocusable | kAccessExpandable,
                             kAccessExpand | kAccessCollapse | kAccessFocus,
                             {node(13, AccessRole::ListItem, "Own entry", kAccessSelected, kAccessPress),
                              node(14, AccessRole::ListItem, "PPS Pro macro", 0, kAccessPress)});
    recipe.Value = "Own entry";
    // The order of children here is the order the walk reports, which the expected list in the
    // tree test mirrors one to one: the window, the tab list with two tabs, then the page with its
    // five controls.
    return node(1, AccessRole::Window, "Tidewell", 0, 0,
                {node(2, AccessRole::TabList, "", 0, 0,
                      {node(3, AccessRole::PageTab, "Nutrient calculator", kAccessSelected | kAccessFocusable,
                            kAccessSelect),
                       node(4, AccessRole::PageTab, "CO2 table", kAccessFocusable, kAccessSelect)}),
                 node(5, AccessRole::Page, "Nutrient calculator", 0, 0,
                      {mass, node(11, AccessRole::Button, "Save mix", kAccessFocusable, kAccessPress | kAccessFocus),
                       recipe,
                       node(15, AccessRole::CheckBox, "Calculate backwards", kAccessFocusable | kAccessChecked,
                            kAccessToggle | kAccessFocus),
                       node(16, AccessRole::Button, "Record dose", kAccessDisabled, kAccessPress)})});
}

// Converts in two passes. The first pass asks for the length including the terminating null
// (source length -1). The second pass writes into a string sized one shorter, so the null lands in
// the string's own terminator slot. A null BSTR, or a conversion that returns 0, gives an empty
// string.
std::string bstr(BSTR b) {
    std::string out;
    if (!b) return out;
    int n = WideCharToMultiByte(CP_UTF8, 0, b, -1, nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n > 0 ? n - 1 : 0));
    WideCharToMultiByte(CP_UTF8, 0, b, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// A value that is not a BSTR, such as an empty VARIANT, reads as an empty name. The VARIANT is
// cleared so that the BSTR is freed.
std::string nameOf(IRawElementProviderSimple* p) {
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(p->GetPropertyValue(UIA_NamePropertyId, &v), S_OK);
    std::string name = v.vt == VT_BSTR ? bstr(v.bstrVal) : "";
    VariantClear(&v);
    return name;
}

// -1 stands for a value that is not a 4-byte integer; it never equals any expected control type.
long typeOf(IRawElementProviderSimple* p) {
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(p->GetPropertyValue(UIA_ControlTypePropertyId, &v), S_OK);
    long type = v.vt == VT_I4 ? v.lVal : -1;
    VariantClear(&v);
    return type;
}

// Only a VT_BOOL holding VARIANT_TRUE reads as true. A missing or differently typed value reads as
// false, so EXPECT_FALSE on this cannot tell false from absent.
bool boolProperty(IRawElementProviderSimple* p, PROPERTYID id) {
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(p->GetPropertyValue(id, &v), S_OK);
    bool value = v.vt == VT_BOOL && v.boolVal == VARIANT_TRUE;
    VariantClear(&v);
    return value;
}

// Every element under the provider, depth first, as (depth, control type, name).
struct Seen {
    // The root has depth 0 and its children depth 1.
    int depth;
    long type;
    std::string name;
    IRawElementProviderSimple* element;  // one reference, released by the test
};

// A pre-order walk through Navigate: each node is recorded first, then its children in sibling
// order, and each child's subtree is finished before its next sibling is fetched. A child fragment
// is released only after its next sibling has been fetched from it. The simple interface queried
// for each node is the one reference kept in Seen.
void walk(IRawElementProviderFragment* fragment, int depth, std::vector<Seen>& out) {
    IRawElementProviderSimple* simple = nullptr;
    ASSERT_EQ(fragment->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&simple)), S_OK);
    out.push_back({depth, typeOf(simple), nameOf(simple), simple});
    IRawElementProviderFragment* child = nullptr;
    // A null child with S_OK ends the loop, so a leaf records itself and returns.
    ASSERT_EQ(fragment->Navigate(NavigateDirection_FirstChild, &child), S_OK);
    while (child) {
        walk(child, depth + 1, out);
        IRawElementProviderFragment* next = nullptr;
        ASSERT_EQ(child->Navigate(NavigateDirection_NextSibling, &next), S_OK);
        child->Release();
        child = next;
    }
}

class AccessWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // COM is initialized as a single-threaded apartment for the provider's objects. TearDown
        // balances it with CoUninitialize once the bridge is gone.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TidewellAccessTest";
        // The result is not checked: a class already registered by an earlier test in this process
        // stays registered, and CreateWindowExW still finds it.
        RegisterClassW(&wc);
        // A message-only window: it takes WM_GETOBJECT as any window does,
        // and needs no display.
        window_ = CreateWindowExW(0, L"TidewellAccessTest", L"Tidewell", 0, 0, 0, 400, 300, HWND_MESSAGE, nullptr,
                                  wc.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        // actions_ is a fixture member and lives for the whole test. A null bridge means the UI
        // Automation library could not be loaded.
        bridge_ = AccessBridge::Start(window_, actions_);
        ASSERT_NE(bridge_, nullptr) << "uiautomationcore.dll could not be loaded";
        // Every test starts with this tree already given to the bridge.
        bridge_->Update(nutrientPage());
    }
    void TearDown() override {
        // The bridge is destroyed before the window and before CoUninitialize, so it outlives
        // neither.
        bridge_.reset();
        if (window_) DestroyWindow(window_);
        CoUninitialize();
    }

    // Every element under the bridge's root, walked from the root.
    void walkAll(std::vector<Seen>& seen) {
        // The root arrives with a reference of its own, which is released at the end of this
        // function.
        IRawElementProviderSimple* root = detail::AccessRootProvider(*bridge_);
        ASSERT_NE(root, nullptr);
        IRawElementProviderFragment* fragment = nullptr;
        ASSERT_EQ(root->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(&fragment)),
                  S_OK);
        // walk takes no ownership of fragment. Both fragment and root are released here, while
        // each Seen element keeps its own reference.
        walk(fragment, 0, seen);
        fragment->Release();
        root->Release();
    }

    HWND window_ = nullptr;
    RecordedActions actions_;
    std::unique_ptr<AccessBridge> bridge_;
};

TEST_F(AccessWindows, TheTreeReadsWithRolesAndNames) {
    std::vector<Seen> seen;
    ASSERT_NO_FATAL_FAILURE(walkAll(seen));

    // The pre-order walk of nutrientPage. The tab list's empty name stays empty, the Page node
    // reads as a pane, and 50007 is the type expected for both list items.
    const std::vector<std::tuple<int, long, std::string>> expected = {
        {0, kWindowType, "Tidewell"},      {1, kTabType, ""},
        {2, kTabItemType, "Nutrient calculator"}, {2, kTabItemType, "CO2 table"},
        {1, kPaneType, "Nutrient calculator"},    {2, kEditType, "KNO3 mass (g)"},
        {2, kButtonType, "Save mix"},      {2, kComboBoxType, "Recipe:"},
        {3, 50007, "Own entry"},           {3, 50007, "PPS Pro macro"},
        {2, kCheckBoxType, "Calculate backwards"}, {2, kButtonType, "Record dose"}};
    // ASSERT rather than EXPECT, so the indexed reads below, up to index 11, never run past the
    // end of seen.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].depth, std::get<0>(expected[i])) << i;
        EXPECT_EQ(seen[i].type, std::get<1>(expected[i])) << seen[i].name;
        EXPECT_EQ(seen[i].name, std::get<2>(expected[i]));
    }

    // States and patterns as a client reads them.
    IRawElementProviderSimple* mass = seen[5].element;
    EXPECT_TRUE(boolProperty(mass, UIA_HasKeyboardFocusPropertyId));
    EXPECT_TRUE(boolProperty(seen[2].element, UIA_SelectionItemIsSelectedPropertyId));
    EXPECT_FALSE(boolProperty(seen[11].element, UIA_IsEnabledPropertyId));
    IUnknown* pattern = nullptr;
    // The pattern is fetched by id and then queried for its interface. The IUnknown and the
    // ValuePattern each hold a reference and are released separately.
    ASSERT_EQ(mass->GetPatternProvider(kValuePattern, &pattern), S_OK);
    ASSERT_NE(pattern, nullptr);
    ValuePattern* value = nullptr;
    ASSERT_EQ(pattern->QueryInterface(kValueIID, reinterpret_cast<void**>(&value)), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(value->get_Value(&text), S_OK);
    // The entry's Value from nutrientPage comes back through get_Value as UTF-16 and is converted
    // back for the comparison.
    EXPECT_EQ(bstr(text), "20,38");
    SysFreeString(text);
    // SetValue reaches the program as one SetText call, recorded with the entry's id 10 and the
    // text in UTF-8.
    EXPECT_EQ(value->SetValue(L"15,74"), S_OK);
    value->Release();
    pattern->Release();
    ASSERT_EQ(actions_.texts.size(), 1u);
    EXPECT_EQ(actions_.texts[0], (std::pair<std::uint64_t, std::string>{10, "15,74"}));

    // A check box toggles, a button has no toggle and an entry no invoke.
    pattern = nullptr;
    // Index 10 is the check box and index 6 the enabled button.
    EXPECT_EQ(seen[10].element->GetPatternProvider(kTogglePattern, &pattern), S_OK);
    EXPECT_NE(pattern, nullptr);
    if (pattern) pattern->Release();
    pattern = nullptr;
    EXPECT_EQ(seen[6].element->GetPatternProvider(kTogglePattern, &pattern), S_OK);
    EXPECT_EQ(pattern, nullptr);
    EXPECT_EQ(mass->GetPatternProvider(kInvokePattern, &pattern), S_OK);
    EXPECT_EQ(pattern, nullptr);

    for (auto& s : seen) s.element->Release();
}

TEST_F(AccessWindows, AButtonIsPressedThroughItsInvokePattern) {
    std::vector<Seen> seen;
    ASSERT_NO_FATAL_FAILURE(walkAll(seen));
    // Returns the element without adding a reference; its reference still belongs to seen and is
    // released with the rest.
    auto find = [&](const std::string& name) -> IRawElementProviderSimple* {
        for (auto& s : seen)
            if (s.name == name && s.type == kButtonType) return s.element;
        return nullptr;
    };
    IRawElementProviderSimple* save = find("Save mix");
    ASSERT_NE(save, nullptr);
    IUnknown* pattern = nullptr;
    ASSERT_EQ(save->GetPatternProvider(kInvokePattern, &pattern), S_OK);
    ASSERT_NE(pattern, nullptr);
    InvokePattern* invoke = nullptr;
    ASSERT_EQ(pattern->QueryInterface(kInvokeIID, reinterpret_cast<void**>(&invoke)), S_OK);
    // Invoke on the enabled button becomes exactly one Act, carrying id 11 and kAccessPress.
    EXPECT_EQ(invoke->Invoke(), S_OK);
    invoke->Release();
    pattern->Release();
    ASSERT_EQ(actions_.acts.size(), 1u);
    EXPECT_EQ(actions_.acts[0].first, 11u);
    EXPECT_EQ(actions_.acts[0].second, kAccessPress);

    // A disabled button refuses, and nothing reaches the program.
    IRawElementProviderSimple* record = find("Record dose");
    ASSERT_NE(record, nullptr);
    pattern = nullptr;
    // A disabled button still offers the invoke pattern. The refusal comes from Invoke itself, as
    // kNotEnabled, and no Act is recorded, so the count stays at 1.
    ASSERT_EQ(record->GetPatternProvider(kInvokePattern, &pattern), S_OK);
    ASSERT_NE(pattern, nullptr);
    ASSERT_EQ(pattern->QueryInterface(kInvokeIID, reinterpret_cast<void**>(&invoke)), S_OK);
    EXPECT_EQ(invoke->Invoke(), kNotEnabled);
    invoke->Release();
    pattern->Release();
    EXPECT_EQ(actions_.acts.size(), 1u);

    // An element that left the tree says so instead of answering stale data.
    bridge_->Update(node(1, AccessRole::Window, "Tidewell"));
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(save->GetPropertyValue(UIA_NamePropertyId, &v), kNotAvailable);
    for (auto& s : seen) s.element->Release();
}

TEST_F(AccessWindows, TheWindowAnswersUiAutomationWithItsProvider) {
    // What a client's request reaches first: the window's WM_GETOBJECT.
    LRESULT answer = SendMessageW(window_, WM_GETOBJECT, 0, static_cast<LPARAM>(kRootObjectId));
    EXPECT_NE(answer, 0);
    // Wanted reports that a client has asked; the request just sent is expected to have set it.
    EXPECT_TRUE(bridge_->Wanted());
}

}  // namespace
}  // namespace tidewell::platform
