// What a screen reader finds on each page, in both languages: every control
// found by its role and name, none focusable without a name, the states it
// says, what it announces while the user types, and what a tool's actions
// do. The window is served to a recording bridge, as a tool would read it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diary_fixture.h"
#include "nutrients_fixture.h"
#include "toolkit/testing.h"
#include "ui/tab_co2table.h"

namespace tidewell::ui {
namespace {

using platform::AccessEvent;
using platform::AccessNode;
using platform::AccessRole;
using ::testing::HasSubstr;
using toolkit::AccessDump;
using toolkit::FindAccess;
using toolkit::RecordingAccessBridge;

// Every focusable object without a name, as "role on page".
void namelessIn(const AccessNode& n, const std::string& page, std::vector<std::string>& out) {
    // Serves the application's pages to a recording accessibility bridge and checks what a screen
    // reader would get. The AppTest and NutrientsPage fixtures start the app in a language;
    // RecordAccess then exposes the window as the bridge's Tree of AccessNodes, its recorded
    // Events and the Actions a tool can invoke. Each test switches pages or drives input, through
    // the Driver or through those Actions, runs a few frames, and then searches the tree by role
    // and name with FindAccess. namelessIn gathers every focusable node with an empty name,
    // labelled by the page it sits on.
    if ((n.States & platform::kAccessFocusable) && n.Name.empty())
        out.push_back(std::string(platform::AccessRoleName(n.Role)) + " on " + page);
    // Recursing into every child reports a nameless control however deep it sits, still tagged
    // with its page's title.
    for (const auto& c : n.Children) namelessIn(c, page, out);
}

class AccessApp : public testing::AppTest {
protected:
    // Returns the bridge by reference; callers keep it for the rest of that language's checks.
    RecordingAccessBridge& Open(const std::string& lang) {
        Start(lang);
        return driver->RecordAccess();
    }
    void Show(const std::string& titleKey) {
        SelectTab(titleKey);
        // The tree is searched only after these frames, not straight after SelectTab.
        driver->Frame(3);
    }
};

TEST_F(AccessApp, NoPageHasAFocusableControlWithoutAName) {
    for (const char* lang : {"en-GB", "hr-HR"}) {
        auto& b = Open(lang);
        std::vector<std::string> nameless;
        const auto titles = TabTitles();
        for (std::size_t i = 0; i < titles.size(); ++i) {
            // Tabs are chosen by index, so every page is visited without listing title keys;
            // titles[i] is the shown title used as the page's name.
            driver->SelectTab(*Tabs(), static_cast<int>(i));
            driver->Frame(3);
            // The page must be present under its title before its controls are scanned, so a
            // missing page fails here rather than passing with nothing to report.
            ASSERT_TRUE(FindAccess(b.Tree, AccessRole::Page, titles[i])) << AccessDump(b.Tree);
            namelessIn(b.Tree, titles[i], nameless);
        }
        // Nameless controls from all pages of a language are gathered first, so one failure lists
        // them all.
        EXPECT_THAT(nameless, ::testing::IsEmpty()) << lang;
    }
}

// page × role × name: what a screen reader user looks for on each page.
TEST_F(AccessApp, EachPagesControlsAreFoundByRoleAndName) {
    struct Case {
        const char* lang;
        const char* page;
        AccessRole role;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"en-GB", "tab.nutrients", AccessRole::Entry, "KNO3 mass"},
        {"en-GB", "tab.nutrients", AccessRole::Entry, "KNO3 purity"},
        {"en-GB", "tab.nutrients", AccessRole::ComboBox, "Salt of row 1"},
        {"en-GB", "tab.nutrients", AccessRole::Button, "Remove row 1"},
        {"en-GB", "tab.nutrients", AccessRole::Button, "+ Add salt"},
        {"en-GB", "tab.nutrients", AccessRole::Group, "Ingredients"},
        {"en-GB", "tab.nutrients", AccessRole::Image, "Open the website"},
        {"en-GB", "tab.nutrients", AccessRole::PageTab, "Nutrient calculator"},
        {"en-GB", "tab.nutrients", AccessRole::RadioGroup, "How the salts are given"},
        {"en-GB", "tab.nutrients", AccessRole::Entry, "Net volume:"},
        {"en-GB", "tab.nutrients", AccessRole::Entry, "US gallons"},
        {"en-GB", "tab.water", AccessRole::Entry, "NO3 (mg/L), In the tank now"},
        {"en-GB", "tab.settings", AccessRole::List, "My aquariums"},
        {"en-GB", "tab.co2table", AccessRole::Table, "CO2 table"},
        {"en-GB", "nav.diary", AccessRole::Page, "Diary"},
        {"hr-HR", "tab.nutrients", AccessRole::Entry, "Masa KNO3"},
        {"hr-HR", "tab.nutrients", AccessRole::Entry, "Čistoća KNO3"},
        {"hr-HR", "tab.nutrients", AccessRole::ComboBox, "Sol u retku 1"},
        {"hr-HR", "tab.nutrients", AccessRole::Button, "Ukloni redak 1"},
        {"hr-HR", "tab.nutrients", AccessRole::Image, "Otvori mrežnu stranicu"},
    };
    std::string lang;
    RecordingAccessBridge* b = nullptr;
    for (const Case& c : cases) {
        // Cases are grouped by language; Open runs only when the language changes, so consecutive
        // cases share one started app and bridge.
        if (lang != c.lang) {
            lang = c.lang;
            b = &Open(lang);
        }
        Show(c.page);
        // On failure the whole tree is dumped, showing the names the page really offers.
        EXPECT_TRUE(FindAccess(b->Tree, c.role, c.name))
            << c.lang << " " << c.page << ": no " << platform::AccessRoleName(c.role) << " \"" << c.name << "\"\n"
            << AccessDump(b->Tree);
    }
}

TEST_F(AccessApp, LabelsBesideEntriesNameThemOnEveryPage) {
    auto& b = Open("en-GB");
    struct Case {
        const char* page;
        const char* key;  // the label beside the entry
    };
    // Names come from the catalogue through Cat().T, so the check follows whatever the label key
    // reads in the current language.
    for (const Case& c : {Case{"tab.nutrients", "nutr.final_volume"}, Case{"tab.remin", "remin.volume"}}) {
        Show(c.page);
        std::string name = Cat().T(c.key);
        EXPECT_TRUE(FindAccess(b.Tree, AccessRole::Entry, name)) << c.page << " " << name << "\n" << AccessDump(b.Tree);
    }
}

TEST_F(AccessApp, StatesSayWhatTheScreenShows) {
    auto& b = Open("en-GB");
    Show("tab.nutrients");
    // The only salt row cannot be removed; the shown tab is selected.
    EXPECT_TRUE(FindAccess(b.Tree, AccessRole::Button, "Remove row 1")->States & platform::kAccessDisabled);
    const AccessNode* tab = FindAccess(b.Tree, AccessRole::PageTab, "Nutrient calculator");
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->States & platform::kAccessSelected);
    // The other tab is present in the tree but not selected.
    EXPECT_FALSE(FindAccess(b.Tree, AccessRole::PageTab, "Water change")->States & platform::kAccessSelected);
    // The backward calculation's check, off and then on.
    const std::string reverse = Cat().T("nutr.reverse_enable");
    const AccessNode* check = FindAccess(b.Tree, AccessRole::CheckBox, reverse);
    ASSERT_TRUE(check) << AccessDump(b.Tree);
    EXPECT_FALSE(check->States & platform::kAccessChecked);
    // The check is toggled through the bridge's Act, as a tool would, not through the Driver.
    ASSERT_TRUE(b.Actions.Act(check->Id, platform::kAccessToggle, -1));
    driver->Frame(3);
    // The node is looked up again after the frames instead of reading the one found earlier.
    EXPECT_TRUE(FindAccess(b.Tree, AccessRole::CheckBox, reverse)->States & platform::kAccessChecked);
    // The change must also be sent as a StateChanged event, not only shown in the tree.
    EXPECT_FALSE(b.EventsOf(AccessEvent::Kind::StateChanged).empty());
}

}  // namespace

namespace testing {
namespace {

using ui::testing::NutrientsPage;

// Adds the bridge and a lookup of the KNO3 mass entry to the nutrients page fixture.
class AccessNutrients : public NutrientsPage {
protected:
    RecordingAccessBridge& Serve() { return driver->RecordAccess(); }
    const AccessNode& massEntry(const RecordingAccessBridge& b) {
        const AccessNode* n = FindAccess(b.Tree, AccessRole::Entry, "KNO3 mass");
        // Throwing with a tree dump lets tests use the reference directly while a missing entry
        // still fails with the tree shown.
        if (!n) throw std::runtime_error("no KNO3 mass in\n" + AccessDump(b.Tree));
        return *n;
    }
};

TEST_F(AccessNutrients, AWrongMassMakesItsEntryInvalidAndTheErrorIsSaidAtOnce) {
    Open();
    SetTankLiters("40");
    auto& b = Serve();
    driver->Type(Mass(0), "3x");
    driver->Frame(3);
    const std::string error = ErrorLine();
    ASSERT_FALSE(error.empty());
    const AccessNode& entry = massEntry(b);
    EXPECT_TRUE(entry.States & platform::kAccessInvalid);
    // The error text becomes the entry's description, while the value stays exactly as typed.
    EXPECT_EQ(entry.Description, error);
    EXPECT_EQ(entry.Value, "3x");
    // Its row's purity is described by the same line.
    EXPECT_TRUE(FindAccess(b.Tree, AccessRole::Entry, "KNO3 purity")->States & platform::kAccessInvalid);
    std::vector<std::string> assertive;
    for (const auto& e : b.EventsOf(AccessEvent::Kind::Announcement))
        if (e.Live == platform::AccessLive::Assertive) assertive.push_back(e.Text);
    // Exactly one assertive announcement, and it is the error line, so the error is said once.
    EXPECT_EQ(assertive, std::vector<std::string>{error});
}

TEST_F(AccessNutrients, AValidMassChangesTheResultCardWhichIsSaidPolitely) {
    Open();
    SetTankLiters("40");
    auto& b = Serve();
    // Events from opening the page and setting the volume are dropped, so only what typing causes
    // is counted.
    b.Events.clear();
    driver->Type(Mass(0), "33");
    driver->Frame(3);
    EXPECT_FALSE(massEntry(b).States & platform::kAccessInvalid);
    std::vector<std::string> polite;
    for (const auto& e : b.EventsOf(AccessEvent::Kind::Announcement))
        if (e.Live == platform::AccessLive::Polite) polite.push_back(e.Text);
    // The card's last words: what each mL of the stock now adds.
    EXPECT_THAT(polite, ::testing::Contains(HasSubstr("Each mL of this solution adds")));
    // The same figure the result card shows must reach a polite announcement.
    EXPECT_THAT(polite, ::testing::Contains(HasSubstr("1.01 mg/L")));
}

TEST_F(AccessNutrients, SetTextOnTheMassRecomputesAsTypingDoes) {
    Open();
    SetTankLiters("40");
    auto& b = Serve();
    // SetText through the bridge replaces the entry's text; the card must then read as it does
    // after typing the same value.
    ASSERT_TRUE(b.Actions.SetText(massEntry(b).Id, "33"));
    driver->Frame(3);
    EXPECT_EQ(Mass(0).Text(), "33");
    EXPECT_THAT(CardOf("Each mL of this solution adds"), ::testing::Contains("NO3 1.01 mg/L"));
    EXPECT_EQ(massEntry(b).Value, "33");
}

TEST_F(AccessNutrients, SetTextOnTheMassBeingEditedKeepsTheNewText) {
    Open();
    SetTankLiters("40");
    auto& b = Serve();
    // The user is editing the mass when the tool puts its text in.
    driver->Win()->Focus(std::static_pointer_cast<toolkit::Widget>(Mass(0).shared_from_this()), true);
    driver->Frame(3);
    ASSERT_TRUE(massEntry(b).States & platform::kAccessFocused);
    ASSERT_TRUE(b.Actions.SetText(massEntry(b).Id, "33"));
    driver->Frame(5);
    EXPECT_EQ(Mass(0).Text(), "33");
    // The tool's text must stay in the focused entry and be reported back as its value.
    EXPECT_EQ(massEntry(b).Value, "33");
    EXPECT_THAT(CardOf("Each mL of this solution adds"), ::testing::Contains("NO3 1.01 mg/L"));
}

TEST_F(AccessNutrients, ChoosingAnotherSaltRenamesItsEntries) {
    Open();
    auto& b = Serve();
    const AccessNode* salt = FindAccess(b.Tree, AccessRole::ComboBox, "Salt of row 1");
    ASSERT_TRUE(salt);
    const std::uint64_t id = salt->Id;
    int k2so4 = -1;
    for (std::size_t i = 0; i < salt->Children.size(); ++i)
        if (salt->Children[i].Name.rfind("K2SO4", 0) == 0) k2so4 = static_cast<int>(i);
    ASSERT_GE(k2so4, 0);
    // The box is expanded first, and its Expanded state is checked before an option is pressed.
    ASSERT_TRUE(b.Actions.Act(id, platform::kAccessExpand, -1));
    driver->Frame(3);
    ASSERT_TRUE(FindAccess(b.Tree, AccessRole::ComboBox, "Salt of row 1")->States & platform::kAccessExpanded);
    // Option ids follow the combo box's id in child order, so child i has id + 1 + i; with K2SO4
    // as child 2 the pressed id is id + 3.
    ASSERT_TRUE(b.Actions.Act(id + 1 + static_cast<std::uint64_t>(k2so4), platform::kAccessPress, -1));
    driver->Frame(3);
    EXPECT_THAT(CompoundSelect(0).Selected(), HasSubstr("K2SO4"));
    // The row's mass entry is renamed after the newly chosen salt.
    EXPECT_TRUE(FindAccess(b.Tree, AccessRole::Entry, "K2SO4 mass")) << AccessDump(b.Tree);
    // Pressing an option closes the list again.
    EXPECT_FALSE(FindAccess(b.Tree, AccessRole::ComboBox, "Salt of row 1")->States & platform::kAccessExpanded);
}

TEST_F(AccessNutrients, TheFocusMovedByTheTabKeyIsToldWithTheControlsName) {
    Open();
    auto& b = Serve();
    driver->Win()->Focus(Selects().at(1), true);
    driver->Frame(2);
    // Events from the initial Focus call are cleared, so only what the Tab key causes is counted.
    b.Events.clear();
    // From the salt of the row to its mass, as Tab moves it.
    driver->SendKey(toolkit::Key::Tab);
    auto focus = b.EventsOf(AccessEvent::Kind::FocusChanged);
    // Exactly one FocusChanged: the move must announce no control in between.
    ASSERT_EQ(focus.size(), 1u) << AccessDump(b.Tree);
    EXPECT_EQ(focus[0].Text, "KNO3 mass");
    // The event's id matches the mass entry's node, so a tool can locate the announced control.
    EXPECT_EQ(focus[0].Id, massEntry(b).Id);
    EXPECT_TRUE(massEntry(b).States & platform::kAccessFocused);
}

}  // namespace
}  // namespace testing

namespace {

class AccessCO2Table : public testing::AppTest {};

TEST_F(AccessCO2Table, CellsCarryTheirHeadersValuesAndDescriptions) {
    Start("en-GB");
    auto& b = driver->RecordAccess();
    SelectTab("tab.co2table");
    driver->Frame(3);
    const AccessNode* table = FindAccess(b.Tree, AccessRole::Table);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->RowCount, 10);  // KH 1 to 10, under the row of pH
    EXPECT_EQ(table->ColumnCount, 9);  // pH 6 to 7.6, right of the KH column
    // Cells are found by Row and Column; headers use -1 for the axis they label, as the cases
    // below show.
    auto cell = [&](int row, int col) -> const AccessNode& {
        for (const auto& c : table->Children)
            if (c.Row == row && c.Column == col) return c;
        throw std::runtime_error("no cell");
    };
    struct Case {
        int row, col;
        AccessRole role;
        std::string name;
        std::string description;
    };
    for (const Case& c : std::vector<Case>{
             {-1, 5, AccessRole::ColumnHeader, "7", ""},
             {3, -1, AccessRole::RowHeader, "4", ""},
             {3, 5, AccessRole::Cell, "12.0", "pH 7 · KH 4 dKH · 12.00 mg/L · Within the selected range"},
             {9, 0, AccessRole::Cell, "300.0", "pH 6 · KH 10 dKH · 300.00 mg/L · Above the selected range"},
         }) {
        const AccessNode& n = cell(c.row, c.col);
        EXPECT_EQ(n.Role, c.role) << c.row << "," << c.col;
        EXPECT_EQ(n.Name, c.name) << c.row << "," << c.col;
        EXPECT_EQ(n.Description, c.description) << c.row << "," << c.col;
    }
    // Selecting a cell as a tool does writes its description on the page.
    ASSERT_TRUE(b.Actions.Act(cell(9, 0).Id, platform::kAccessSelect, -1));
    driver->Frame(3);
    EXPECT_TRUE(FindAccess(b.Tree, AccessRole::Label, "pH 6 · KH 10 dKH · 300.00 mg/L · Above the selected range"));
}

}  // namespace

namespace testing {
namespace {

// Both languages use the same stored entries; only the date and decimal formats and the words
// differ between the expected strings.
TEST_F(DiaryTest, TheChartIsSummedUpInTheLanguageWithItsEventsListed) {
    struct Case {
        const char* lang;
        std::string summary;
        std::string firstPoint;
    };
    for (const Case& c : std::vector<Case>{
             {"en-GB", "NO3, last 4 weeks: estimated now 7.25 mg/L, last measured 7.25 mg/L on 15/09/2025 08:00",
              "12/09/2025 08:00, Measured: 10.00 mg/L, Estimated before: Unknown"},
             {"hr-HR",
              "NO3, zadnjih 4 tjedna: procjena sada 7,25 mg/L, zadnje izmjereno 7,25 mg/L (15.09.2025. 08:00)",
              "12.09.2025. 08:00, Izmjereno: 10,00 mg/L, Procjena prije: Nepoznato"},
         }) {
        OpenOn("nav.diary", c.lang);
        // Two NO3 measurements, 10 on day 12 and 7.25 on day 15, with a dose between them; the
        // expected summary gives 7.25 both as now and as last measured.
        Store({{0, "t-1", diary::Kind::Measurement, at(12, 8), "", 0, {{"NO3", 10}}},
               {0, "t-1", diary::Kind::Dose, at(13, 9), "KNO3", 0, {{"NO3", 5}}},
               {0, "t-1", diary::Kind::Measurement, at(15, 8), "", 0, {{"NO3", 7.25}}}});
        // The bridge is served after the entries are stored, so the chart it exposes already holds
        // all three.
        auto& b = driver->RecordAccess();
        const AccessNode* chart = FindAccess(b.Tree, AccessRole::Chart);
        ASSERT_TRUE(chart) << AccessDump(b.Tree);
        EXPECT_EQ(chart->Name, "NO3 (mg/L)");
        EXPECT_EQ(chart->Description, c.summary);
        // One list item per stored entry, the dose included; the first is the earliest
        // measurement, with no estimate before it.
        ASSERT_EQ(chart->Children.size(), 3u);
        EXPECT_EQ(chart->Children[0].Role, AccessRole::ListItem);
        EXPECT_EQ(chart->Children[0].Name, c.firstPoint);
    }
}

}  // namespace
}  // namespace testing
}  // namespace tidewell::ui
