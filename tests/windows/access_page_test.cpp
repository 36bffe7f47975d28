// The nutrient page read and used through UI Automation in process, as a
// client's requests reach the program: the toolkit serves the page to the
// Windows bridge, the test walks the provider tree by control type and
// name, types a mass through the entry's Value pattern, hears the result
// announced and opens a dialog through a button's Invoke pattern.
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/access.h"
#include "platform/access_windows.h"
#include "ui/ui_fixture.h"

#include "platform/uia_patterns_windows.h"

namespace tidewell::ui {
namespace {

constexpr long kButton = 50000, kEdit = 50004, kWindow = 50032;
constexpr PATTERNID kInvokePatternId = 10000, kValuePatternId = 10002;

// The Windows bridge, answering that a tool listens (no client of UI
// Automation runs here to make it so), with the announcements it was given.
class ServedBridge final : public platform::AccessBridge {
public:
    explicit ServedBridge(platform::AccessActions& actions) : inner(platform::AccessBridge::Start(nullptr, actions)) {}
    bool Wanted() const override { return true; }
    void Update(platform::AccessNode root) override { inner->Update(std::move(root)); }
    void Notify(const platform::AccessEvent& event) override {
        if (event.What == platform::AccessEvent::Kind::Announcement) announced.push_back(event.Text);
        inner->Notify(event);
    }
    std::unique_ptr<platform::AccessBridge> inner;
    std::vector<std::string> announced;
};

std::string utf8(BSTR b) {
    if (!b) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, b, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, b, -1, out.data(), n, nullptr, nullptr);
    return out;
}

struct Element {
    long type = 0;
    std::string name;
    bool dialog = false;
    IRawElementProviderSimple* provider = nullptr;  // one reference
};

// Every element of the tree, depth first, read through the provider
// interfaces as UI Automation reads them.
void collect(IRawElementProviderFragment* fragment, std::vector<Element>& out) {
    IRawElementProviderSimple* simple = nullptr;
    ASSERT_EQ(fragment->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&simple)), S_OK);
    Element e;
    e.provider = simple;
    VARIANT v;
    VariantInit(&v);
    ASSERT_EQ(simple->GetPropertyValue(UIA_ControlTypePropertyId, &v), S_OK);
    e.type = v.lVal;
    ASSERT_EQ(simple->GetPropertyValue(UIA_NamePropertyId, &v), S_OK);
    e.name = v.vt == VT_BSTR ? utf8(v.bstrVal) : "";
    VariantClear(&v);
    ASSERT_EQ(simple->GetPropertyValue(UIA_IsDialogPropertyId, &v), S_OK);
    e.dialog = v.vt == VT_BOOL && v.boolVal == VARIANT_TRUE;
    out.push_back(e);
    IRawElementProviderFragment* child = nullptr;
    ASSERT_EQ(fragment->Navigate(NavigateDirection_FirstChild, &child), S_OK);
    while (child) {
        collect(child, out);
        IRawElementProviderFragment* next = nullptr;
        ASSERT_EQ(child->Navigate(NavigateDirection_NextSibling, &next), S_OK);
        child->Release();
        child = next;
    }
}

class AccessPageWindows : public testing::AppTest {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override {
        release();
        CoUninitialize();
    }

    // The tree as the provider gives it now.
    const std::vector<Element>& walk() {
        release();
        IRawElementProviderSimple* root = platform::detail::AccessRootProvider(*bridge->inner);
        EXPECT_NE(root, nullptr);
        if (!root) return elements;
        IRawElementProviderFragment* fragment = nullptr;
        EXPECT_EQ(root->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(&fragment)),
                  S_OK);
        root->Release();
        if (fragment) {
            collect(fragment, elements);
            fragment->Release();
        }
        return elements;
    }
    IRawElementProviderSimple* find(long type, const std::string& name) {
        for (const auto& e : walk())
            if (e.type == type && e.name == name) return e.provider;
        return nullptr;
    }
    template <class Pattern>
    Pattern* pattern(IRawElementProviderSimple* element, PATTERNID id, const IID& iid) {
        IUnknown* unknown = nullptr;
        EXPECT_EQ(element->GetPatternProvider(id, &unknown), S_OK);
        if (!unknown) return nullptr;
        Pattern* p = nullptr;
        EXPECT_EQ(unknown->QueryInterface(iid, reinterpret_cast<void**>(&p)), S_OK);
        unknown->Release();
        return p;
    }
    void release() {
        for (auto& e : elements) e.provider->Release();
        elements.clear();
    }

    ServedBridge* bridge = nullptr;
    std::vector<Element> elements;
};

TEST_F(AccessPageWindows, TheNutrientPageIsReadAndUsedThroughUiAutomation) {
    Start("en-GB");
    SelectTab("tab.nutrients");
    driver->App().UseAccessBridge([this](void*, platform::AccessActions& actions) {
        auto served = std::make_unique<ServedBridge>(actions);
        bridge = served.get();
        return served;
    });
    driver->Frame(3);
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(bridge->inner, nullptr) << "uiautomationcore.dll could not be loaded";

    // The page's controls by control type and name.
    ASSERT_NE(find(kButton, "Show calculation"), nullptr) << [this] {
        std::string all;
        for (const auto& e : elements) all += std::to_string(e.type) + " " + e.name + "\n";
        return all;
    }();
    IRawElementProviderSimple* mass = find(kEdit, "KNO3 mass");
    ASSERT_NE(mass, nullptr);

    // A mass typed through the Value pattern recomputes, and the result
    // card's change is announced.
    auto* value = pattern<ValuePattern>(mass, kValuePatternId, kValueIID);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->SetValue(L"33"), S_OK);
    value->Release();
    driver->Frame(3);
    mass = find(kEdit, "KNO3 mass");
    ASSERT_NE(mass, nullptr);
    value = pattern<ValuePattern>(mass, kValuePatternId, kValueIID);
    ASSERT_NE(value, nullptr);
    BSTR text = nullptr;
    ASSERT_EQ(value->get_Value(&text), S_OK);
    EXPECT_EQ(utf8(text), "33");
    SysFreeString(text);
    value->Release();
    bool resultSaid = false;
    for (const auto& said : bridge->announced)
        resultSaid = resultSaid || said.find("Each mL of this solution adds") != std::string::npos;
    EXPECT_TRUE(resultSaid);

    // A button pressed through its Invoke pattern opens its dialog, which
    // tools find as a dialog window.
    auto* invoke = pattern<InvokePattern>(find(kButton, "Show calculation"), kInvokePatternId, kInvokeIID);
    ASSERT_NE(invoke, nullptr);
    EXPECT_EQ(invoke->Invoke(), S_OK);
    invoke->Release();
    driver->Frame(3);
    bool dialog = false;
    for (const auto& e : walk()) dialog = dialog || (e.type == kWindow && e.dialog);
    EXPECT_TRUE(dialog);
}

}  // namespace
}  // namespace tidewell::ui
