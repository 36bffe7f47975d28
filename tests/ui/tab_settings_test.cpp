/*
 * Drives the settings page of the App the way a user would, then checks the stored settings, the
 * saves the store recorded, the hook counters and what other pages show. The SettingsPage fixture
 * finds widgets by walking the page's widgets depth first, starting from a visible label. It reads
 * a field's error from the form row beneath that field's line, and it reads the tank form only
 * while that form is the dialog on top. OpenSettings must run first in a test: it zeroes the hook
 * counters and records `before`, the baseline that ExpectSavedOnly and the no-change checks
 * compare against. Tests that loop over cases call TearDown and clear store.saves after each case,
 * so every case starts from an unchanged app and an empty save record.
 */
#include "ui/tab_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "nutrients_fixture.h"
#include "ui/palette.h"
#include "ui/tab_co2table.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testing::Lines;
using toolkit::Driver;

// The App on the settings page, with the helpers a user's eye needs there:
// the entry and the error line that follow a label, the tank list and the
// open dialog.
class SettingsPage : public testing::NutrientsPage {
protected:
    // Opens the app in `lang` with the day theme, passes `adjust` on to Open, and switches to the
    // settings tab. It then attaches the two counting hooks and takes the `before` snapshot, so
    // only changes made after opening are counted or compared.
    void OpenSettings(const std::function<void(settings::Settings&)>& adjust = {}, const std::string& lang = "en-GB") {
        Open(lang, "day", adjust);
        SelectTab("tab.settings");
        // The counters are zeroed before the hooks are attached, so anything that ran while the
        // app was opening is not counted.
        tankHooks = settingsHooks = 0;
        app->Services().tank.OnChanged([this] { ++tankHooks; });
        app->Services().settings.OnChanged([this] { ++settingsHooks; });
        // The snapshot is taken after the tab is selected, so whatever opening the page did is
        // part of the baseline and not part of any change.
        before = Settings();
    }
    SettingsTab& Tab() { return PageOf<SettingsTab>(); }

    // Position in the depth-first list of the page's widgets of the nth
    // visible label with the text.
    std::size_t LabelAt(const std::string& label, int nth) {
        // Widgets are listed depth first, so an index here follows the order in which the page
        // lays them out.
        auto all = Driver::All(Page());
        for (std::size_t i = 0; i < all.size(); ++i) {
            auto l = std::dynamic_pointer_cast<toolkit::Label>(all[i]);
            // `nth` is decremented only when a visible label with the text is found, because &&
            // stops early otherwise. With nth 1, the second matching label is returned; for
            // "from", that is the one on the KH line.
            if (l && l->Visible() && l->Text() == label && nth-- == 0) return i;
        }
        // Throws instead of returning a fallback, so a missing label fails the test and names the
        // label.
        throw std::runtime_error("no label " + label);
    }
    toolkit::Entry& Field(const std::string& label, int nth = 0) {
        auto all = Driver::All(Page());
        // Scans forward from the label and returns the first entry after it in depth-first order,
        // which may belong to a later line if the label's own line has no entry.
        for (std::size_t i = LabelAt(label, nth); i < all.size(); ++i)
            if (auto e = std::dynamic_pointer_cast<toolkit::Entry>(all[i])) return *e;
        throw std::runtime_error("no entry after " + label);
    }
    // The error line of the field, "" while hidden: the errors of a line of
    // settings show in the form's row under that line, in the order of the
    // line's entries.
    std::string FieldError(const std::string& label, int nth = 0) {
        // Form objects come in pairs, a label followed by its widget. Pair i, i+1 is a settings
        // line, and the widget of the next pair (i+3) is taken as its error row. The bound i + 3 <
        // size ensures that pair exists.
        for (const auto& form : Driver::FindAll<toolkit::Form>(Page())) {
            const auto& objs = form->Objects();
            for (std::size_t i = 0; i + 3 < objs.size(); i += 2) {
                // The line is its label plus every widget under its content, in depth-first order,
                // so entries are counted in the same order in which the error row lists its texts.
                std::vector<toolkit::WidgetPtr> line{objs[i]};
                for (const auto& w : Driver::All(objs[i + 1])) line.push_back(w);
                int entries = 0, at = -1;
                bool seen = false;
                for (const auto& w : line) {
                    auto l = std::dynamic_pointer_cast<toolkit::Label>(w);
                    // `nth` is shared by every line and form, so it counts matching labels across
                    // the whole page. The `at < 0` check stops further decrements once the label
                    // is found. For "to" with nth 2, it skips the pH and KH "to" labels and lands
                    // on the good-CO2 line.
                    if (at < 0 && l && l->Visible() && l->Text() == label && nth-- == 0) seen = true;
                    if (std::dynamic_pointer_cast<toolkit::Entry>(w)) {
                        // `at` counts every entry of the line, including those before the label,
                        // so it is the index into the line's list of error texts.
                        if (seen && at < 0) at = entries;
                        ++entries;
                    }
                }
                // A line without the wanted label is skipped, and the search moves to the next
                // pair.
                if (at < 0) continue;
                std::vector<std::shared_ptr<toolkit::CanvasText>> errors;
                for (const auto& w : Driver::All(objs[i + 3]))
                    if (auto t = std::dynamic_pointer_cast<toolkit::CanvasText>(w); t && t->Color() == Pal().ErrorFg)
                        errors.push_back(t);
                // If the error texts do not match the entries one to one, a marker string is
                // returned instead of an out-of-range index, so the test fails with a readable
                // value.
                if (errors.size() != static_cast<std::size_t>(entries)) return "<no error row under " + label + ">";
                const auto& err = errors[static_cast<std::size_t>(at)];
                // An error counts as shown only if both the text and its whole row are visible;
                // otherwise this returns "".
                if (!err->Visible() || !objs[i + 3]->Visible()) return "";
                return err->Text();
            }
        }
        // Reached when no line in any form has the label, which also fails any check against an
        // error text or "".
        return "<no error line after " + label + ">";
    }
    // Returns the first select after the first visible label with this text, in depth-first order.
    toolkit::Select& SelectAfter(const std::string& label) {
        auto all = Driver::All(Page());
        for (std::size_t i = LabelAt(label, 0); i < all.size(); ++i)
            if (auto s = std::dynamic_pointer_cast<toolkit::Select>(all[i])) return *s;
        throw std::runtime_error("no select after " + label);
    }
    void TapPage(const std::string& text) {
        auto b = Driver::Find<toolkit::Button>(Page(), text);
        // A failed ASSERT inside a void helper only leaves the helper; the calling test carries on
        // and fails later.
        ASSERT_TRUE(b) << text;
        driver->Tap(*b);
    }

    // The rows of the tank list as they are drawn.
    std::vector<std::string> TankRows() {
        // For each index, builds a fresh cell and fills it the way the list does when it draws
        // that row, then joins the cell's texts with nothing in between. For example: "Cube - 30.0
        // L".
        auto& list = *Tab().tankList;
        std::vector<std::string> out;
        for (int i = 0; i < list.Length(); ++i) {
            auto cell = list.CreateItem();
            list.UpdateItem(i, cell);
            std::string line;
            for (const auto& part : Lines(cell)) line += part;
            out.push_back(line);
        }
        return out;
    }
    void SelectTank(int row) { driver->SelectRow(*Tab().tankList, row); }

    // --- the tank form on top of the window -------------------------------
    std::shared_ptr<toolkit::Dialog> Form() {
        // Returns the dialog on top only when it is the tank form. While the dimensions dialog
        // covers the form, this returns null, so the form helpers below must not be called then.
        auto d = driver->OpenDialog();
        return d && d->Title() == "Aquarium" ? d : nullptr;
    }
    // The name is the form's first entry and the volume its second; .at throws if the form has
    // fewer entries.
    toolkit::Entry& FormName() { return *Driver::FindAll<toolkit::Entry>(Form()->Content()).at(0); }
    toolkit::Entry& FormVolume() { return *Driver::FindAll<toolkit::Entry>(Form()->Content()).at(1); }
    // Returns the first text drawn in the error colour, or "" when the form shows none.
    std::string FormError() {
        for (const auto& t : Driver::FindAll<toolkit::CanvasText>(Form()->Content()))
            if (t->Color() == Pal().ErrorFg) return t->Text();
        return "";  // hidden while empty
    }
    void FormTap(const std::string& text) {
        auto b = Driver::Find<toolkit::Button>(Form()->Content(), text);
        ASSERT_TRUE(b) << text;
        driver->Tap(*b);
    }
    // Fills the open form and saves.
    void FillForm(const std::string& name, const std::string& volume) {
        // Both entries are retyped before Save is tapped, so the form validates the pair together.
        driver->Retype(FormName(), name);
        driver->Retype(FormVolume(), volume);
        FormTap("Save");
    }

    // The last save must be the settings before the action with `change`
    // applied, and nothing else.
    void ExpectSavedOnly(const std::function<void(settings::Settings&)>& change) {
        // Works on a copy of the baseline, so `before` stays usable for later checks in the same
        // test.
        auto expected = before;
        change(expected);
        ASSERT_FALSE(store.saves.empty());
        // Both the last save and the live settings must equal the expected value, so a change to
        // any other field fails the test.
        EXPECT_EQ(store.saves.back(), expected);
        EXPECT_EQ(Settings(), expected);
    }

    // Settings as they were when OpenSettings returned.
    settings::Settings before;
    // Calls of the tank hooks and settings hooks since OpenSettings, or since a test last reset
    // them.
    int tankHooks = 0, settingsHooks = 0;
};

// --- number rows --------------------------------------------------------------------

TEST_F(SettingsPage, StartsWithTheStoredValuesInPlainForm) {
    // Fields that `adjust` does not set show the fixture's stored values. Numbers are shown
    // without trailing zeros, for example "6" and not "6.0".
    OpenSettings([](settings::Settings& s) {
        s.SolutionML = 250.5;
        s.CO2.KH = {0.5, 12, 0.25};
    });
    EXPECT_EQ(Field("Default final solution volume (mL):").Text(), "250.5");
    EXPECT_EQ(Field("Mass rounding step (g):").Text(), "0.01");
    EXPECT_EQ(Field("Volume rounding step (mL):").Text(), "0.1");
    // pH first, then KH.
    EXPECT_EQ(Field("from", 0).Text(), "6");
    EXPECT_EQ(Field("to", 0).Text(), "7.6");
    EXPECT_EQ(Field("step", 0).Text(), "0.2");
    EXPECT_EQ(Field("from", 1).Text(), "0.5");
    EXPECT_EQ(Field("to", 1).Text(), "12");
    EXPECT_EQ(Field("step", 1).Text(), "0.25");
    EXPECT_EQ(Field("Good CO2 from").Text(), "10");
    EXPECT_EQ(Field("to", 2).Text(), "25");
    EXPECT_EQ(SelectAfter("Gallons:").Selected(), "US gallons");
    EXPECT_EQ(SelectAfter("Colours:").Selected(), "Gradient");
    EXPECT_EQ(SelectAfter("Language").Selected(), "English");
    EXPECT_EQ(SelectAfter("Theme:").Selected(), "Day");
    EXPECT_THAT(Lines(Page()), ::testing::Contains("Deleting an aquarium only removes its name and volume from this list."));
}

TEST_F(SettingsPage, CroatianShowsCommasAndItsOwnWords) {
    OpenSettings({}, "hr-HR");
    // In hr-HR, stored numbers are shown with a decimal comma: 0.01 shows as "0,01".
    EXPECT_EQ(Field("Korak zaokruživanja mase (g):").Text(), "0,01");
    EXPECT_EQ(Field("do", 0).Text(), "7,6");
    // The gallon option's text is taken from the catalogue and not from a literal.
    EXPECT_EQ(SelectAfter("Galoni:").Selected(), Cat().T("tank.gal_us"));
    EXPECT_EQ(SelectAfter("Jezik").Selected(), "Hrvatski");
    EXPECT_EQ(SelectAfter("Tema:").Selected(), "Dan");
    // A Croatian comma is read as a decimal.
    driver->Retype(Field("Korak zaokruživanja mase (g):"), "0,05");
    EXPECT_EQ(Settings().MassStepG, 0.05);
}

// Each row stores what it accepts, says why it refuses anything else, and
// then keeps the old value and saves nothing.
TEST_F(SettingsPage, EachRowStoresWhatItAcceptsAndRefusesTheRest) {
    // One typed value for one field. An empty `change` means the value must be refused, and
    // `error` is the text expected under the field.
    struct Case {
        const char* label;
        int nth;
        const char* typed;
        const char* error;  // "" when accepted
        std::function<void(settings::Settings&)> change;
    };
    const char* kInvalid = "Invalid value";
    const char* kNumber = "Enter a valid decimal number.";
    // Empty text and letters give the number error, while values that parse but break a rule give
    // kInvalid. A comma works as the decimal mark even in en-GB ("1,5" → 1.5), but two separators
    // are refused.
    const std::vector<Case> cases = {
        {"Default final solution volume (mL):", 0, "250", "", [](auto& s) { s.SolutionML = 250; }},
        {"Default final solution volume (mL):", 0, "0", kInvalid, {}},
        {"Default final solution volume (mL):", 0, "-5", kInvalid, {}},
        {"Default final solution volume (mL):", 0, "abc", kNumber, {}},
        {"Default final solution volume (mL):", 0, "", kNumber, {}},
        {"Mass rounding step (g):", 0, "0", kInvalid, {}},
        {"Mass rounding step (g):", 0, "0.05", "", [](auto& s) { s.MassStepG = 0.05; }},
        {"Volume rounding step (mL):", 0, "1,5", "", [](auto& s) { s.VolumeStepML = 1.5; }},
        {"Volume rounding step (mL):", 0, "1.5,0", "Use one decimal separator without thousands separators.", {}},
        {"from", 0, "6.4", "", [](auto& s) { s.CO2.PH.From = 6.4; }},
        // An axis from above to is stored as typed; the table reports it.
        {"from", 0, "8", "", [](auto& s) { s.CO2.PH.From = 8; }},
        {"to", 0, "-1", "", [](auto& s) { s.CO2.PH.To = -1; }},
        {"step", 0, "0", kInvalid, {}},
        {"step", 0, "0.1", "", [](auto& s) { s.CO2.PH.Step = 0.1; }},
        {"from", 1, "2", "", [](auto& s) { s.CO2.KH.From = 2; }},
        {"to", 1, "12", "", [](auto& s) { s.CO2.KH.To = 12; }},
        {"step", 1, "-1", kInvalid, {}},
        {"step", 1, "2", "", [](auto& s) { s.CO2.KH.Step = 2; }},
        {"Good CO2 from", 0, "15", "", [](auto& s) { s.CO2.GoodMin = 15; }},
        {"Good CO2 from", 0, "25", kInvalid, {}},  // equal to the upper end
        {"Good CO2 from", 0, "0", kInvalid, {}},
        {"to", 2, "10", kInvalid, {}},  // equal to the lower end
        {"to", 2, "5", kInvalid, {}},
        {"to", 2, "30", "", [](auto& s) { s.CO2.GoodMax = 30; }},
    };
    for (const Case& c : cases) {
        // The trace names the label, its index and the typed text, so a failing case can be found
        // in the output.
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.nth) + " ← '" + c.typed + "'");
        // Each case opens a fresh app, so earlier cases do not change this case's baseline or
        // counters.
        OpenSettings();
        // As code sets it: one change of the text.
        Field(c.label, c.nth).SetText(c.typed);
        EXPECT_EQ(FieldError(c.label, c.nth), c.error);
        if (c.change) {
            // SetText is one change, so an accepted value must give exactly one save and one
            // settings hook call.
            ASSERT_EQ(store.saves.size(), 1u);
            ExpectSavedOnly(c.change);
            EXPECT_EQ(settingsHooks, 1);
        } else {
            // A refused value must leave the store, the live settings and the hooks untouched.
            EXPECT_THAT(store.saves, IsEmpty());
            EXPECT_EQ(Settings(), before);
            EXPECT_EQ(settingsHooks, 0);
        }
        TearDown();
        // The save record is cleared by hand so the next case's count starts from zero.
        store.saves.clear();
    }
}

TEST_F(SettingsPage, TypingAStepSavesOnlyTheKeystrokesThatGiveAValidValue) {
    OpenSettings();
    auto& step = Field("Mass rounding step (g):");
    // Retype enters the text one keystroke at a time, so every prefix is checked as typed.
    driver->Retype(step, "0,05");
    // "0", "0,", "0,0" are refused or unreadable; "0,05" is stored and saved.
    ASSERT_EQ(store.saves.size(), 1u);
    ExpectSavedOnly([](settings::Settings& s) { s.MassStepG = 0.05; });
    EXPECT_EQ(FieldError("Mass rounding step (g):"), "");
    // Removing the last character leaves "0,0", which reads as zero. The rule refuses it, the
    // field shows the error, and 0.05 stays stored with no new save.
    driver->Backspace(step, 1);
    EXPECT_EQ(FieldError("Mass rounding step (g):"), "Invalid value");
    EXPECT_EQ(Settings().MassStepG, 0.05);
    EXPECT_EQ(store.saves.size(), 1u);
}

// --- the tank list ------------------------------------------------------------------

TEST_F(SettingsPage, AddingTanksAppendsThemWithFreshKeysAndSavesEach) {
    // The fixture's settings start with one tank, shown as its name, " - ", and its volume in
    // litres with one decimal.
    OpenSettings();
    EXPECT_THAT(TankRows(), ElementsAre("Test aquarium - 100.0 L"));
    TapPage("Add…");
    ASSERT_TRUE(Form());
    EXPECT_EQ(FormName().Text(), "");
    EXPECT_EQ(FormVolume().Text(), "");
    // The form also reads a decimal comma: "54,5" is stored as 54.5 and listed as "54.5 L".
    FillForm("Living room", "54,5");
    EXPECT_FALSE(driver->OpenDialog());
    ASSERT_EQ(store.saves.size(), 1u);
    // The new key cannot be known in advance, so it is read back from the appended tank and then
    // used in the expected value.
    const auto first = Settings().Tanks.back();
    EXPECT_THAT(first.ID, StartsWith("t"));
    // The new tank is appended after the existing ones; nothing else in the settings may change.
    ExpectSavedOnly([&](settings::Settings& s) { s.Tanks.push_back({first.ID, "Living room", 54.5}); });

    TapPage("Add…");
    FillForm("Shrimp", "20");
    ASSERT_EQ(store.saves.size(), 2u);
    const auto second = Settings().Tanks.back();
    EXPECT_THAT(second.ID, StartsWith("t"));
    EXPECT_NE(second.ID, first.ID);
    ExpectSavedOnly([&](settings::Settings& s) {
        s.Tanks.push_back(first);
        s.Tanks.push_back({second.ID, "Shrimp", 20});
    });
    EXPECT_THAT(TankRows(), ElementsAre("Test aquarium - 100.0 L", "Living room - 54.5 L", "Shrimp - 20.0 L"));
    // One settings hook call per saved tank.
    EXPECT_EQ(settingsHooks, 2);
    // The tank bar lists them.
    SelectTab("tab.nutrients");
    // The tank bar lists "(manual entry)" first, then the tanks in list order.
    EXPECT_THAT(TankSelect()->Options(), ElementsAre("(manual entry)", "Test aquarium", "Living room", "Shrimp"));
}

TEST_F(SettingsPage, TankKeysAreBase36TimeAndNeverRepeatASavedOne) {
    settings::Settings s;
    // 36^3 ns after 1970.
    EXPECT_EQ(NewTankID(s, 46656), "t1000");
    EXPECT_EQ(NewTankID(s, 35), "tz");
    // With t1000 and t1001 already taken, the same time must give the next key that is not taken.
    s.Tanks = {{"t1000", "A", 1}, {"t1001", "B", 1}};
    // Two tanks within the clock's resolution still get different keys.
    EXPECT_EQ(NewTankID(s, 46656), "t1002");
}

// The name is checked before the volume: an empty name with "-5" reports the name. Text that
// cannot be read as a number gives the number error, and a number that is zero or negative gives
// the volume error.
TEST_F(SettingsPage, TheFormRefusesWhatItCannotSaveAndStaysOpen) {
    struct Case {
        const char* name;
        const char* volume;
        const char* error;
    };
    for (const Case& c : {Case{"", "-5", "Enter a name."}, Case{"", "", "Enter a name."},
                          Case{"Cube", "-5", "Enter a positive finite volume."},
                          Case{"Cube", "0", "Enter a positive finite volume."},
                          Case{"Cube", "abc", "Enter a valid decimal number."},
                          Case{"Cube", "", "Enter a valid decimal number."}}) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.volume);
        OpenSettings();
        TapPage("Add…");
        FillForm(c.name, c.volume);
        // A refused form stays open and keeps both texts as typed.
        ASSERT_TRUE(Form());
        EXPECT_EQ(FormError(), c.error);
        EXPECT_EQ(FormName().Text(), c.name);
        EXPECT_EQ(FormVolume().Text(), c.volume);
        EXPECT_THAT(store.saves, IsEmpty());
        // Put right, the same form saves.
        FillForm("Cube", "30");
        EXPECT_FALSE(driver->OpenDialog());
        EXPECT_EQ(Settings().Tanks.back().NetL, 30);
        TearDown();
        // The save record is cleared so the next case's empty-saves check starts clean.
        store.saves.clear();
    }
}

// The name is checked only for being empty, so three blanks pass and are saved without trimming.
TEST_F(SettingsPage, ANameOfBlanksIsStoredAsTyped) {
    OpenSettings();
    TapPage("Add…");
    FillForm("   ", "12");
    EXPECT_FALSE(driver->OpenDialog());
    EXPECT_EQ(Settings().Tanks.back().Name, "   ");
    EXPECT_EQ(store.saves.back().Tanks.back().Name, "   ");
}

TEST_F(SettingsPage, CancelAndEscapeChangeNothingAndEnterSaves) {
    OpenSettings();
    TapPage("Add…");
    driver->Type(FormName(), "Nano");
    FormTap("Cancel");
    EXPECT_FALSE(driver->OpenDialog());
    TapPage("Add…");
    driver->Type(FormName(), "Nano");
    // Escape is sent with the name entry as its target, while text is still in the field.
    driver->PressKey(toolkit::Key::Escape, &FormName());
    EXPECT_FALSE(driver->OpenDialog());
    EXPECT_THAT(store.saves, IsEmpty());
    EXPECT_EQ(Settings(), before);

    TapPage("Add…");
    driver->Type(FormName(), "Nano");
    driver->Type(FormVolume(), "12");
    // Enter in the volume entry, through the keyboard.
    driver->Win()->Focus(Driver::FindAll<toolkit::Entry>(Form()->Content()).at(1));
    driver->Frame(2);
    driver->SendKey(toolkit::Key::Enter);
    EXPECT_FALSE(driver->OpenDialog());
    EXPECT_EQ(Settings().Tanks.back().Name, "Nano");
}

// The dimensions dialog opens over the form; the form keeps what was typed
// and receives the net volume.
TEST_F(SettingsPage, TheDimensionsDialogOverTheFormWritesItsVolumeBack) {
    // The form's name is typed before the dimensions dialog opens, to show the form keeps it while
    // covered.
    OpenSettings();
    TapPage("Add…");
    auto form = Form();
    ASSERT_TRUE(form);
    driver->Type(FormName(), "Cube");
    FormTap("Calculate from dimensions…");
    auto dims = driver->OpenDialog();
    ASSERT_TRUE(dims);
    EXPECT_EQ(dims->Title(), "Net volume from dimensions");
    // Both dialogs are open, with the form first, so the dimensions dialog stacks on top and the
    // form is not closed.
    ASSERT_EQ(driver->Win()->Dialogs().size(), 2u);
    EXPECT_EQ(driver->Win()->Dialogs().front(), form);
    auto fields = Driver::FindAll<toolkit::Entry>(dims->Content());
    ASSERT_EQ(fields.size(), 5u);
    // 60 × 30 × 35 gives 63000 cm³, that is 63 L. With the fourth value, 3, taken off, this leaves
    // 60 L.
    for (auto [i, text] : {std::pair{0, "60"}, {1, "30"}, {2, "35"}, {3, "3"}, {4, "0"}})
        driver->Retype(*fields[static_cast<std::size_t>(i)], text);
    ASSERT_TRUE(driver->Confirm());
    // Back on the form: gross 63 L less 3 L displaced.
    ASSERT_EQ(driver->OpenDialog(), form);
    EXPECT_EQ(FormName().Text(), "Cube");
    EXPECT_EQ(FormVolume().Text(), "60");
    EXPECT_THAT(store.saves, IsEmpty());
    FormTap("Save");
    EXPECT_FALSE(driver->OpenDialog());
    EXPECT_EQ(Settings().Tanks.back().Name, "Cube");
    EXPECT_EQ(Settings().Tanks.back().NetL, 60);

    // Cancelled, or confirmed with an error, the form's volume stays.
    SelectTank(1);
    TapPage("Edit…");
    FormTap("Calculate from dimensions…");
    // Dismissing the dimensions dialog leaves the form's volume as it was.
    ASSERT_TRUE(driver->Dismiss());
    ASSERT_EQ(driver->OpenDialog()->Title(), "Aquarium");
    EXPECT_EQ(FormVolume().Text(), "60");
    FormTap("Calculate from dimensions…");
    ASSERT_TRUE(driver->Confirm());  // empty dimensions: refused over the dialog
    ASSERT_TRUE(driver->Dismiss());  // the reason
    // After the reason is dismissed, the dimensions dialog is still open, so the refused confirm
    // did not close it.
    ASSERT_EQ(driver->OpenDialog()->Title(), "Net volume from dimensions");
    ASSERT_TRUE(driver->Dismiss());
    EXPECT_EQ(FormVolume().Text(), "60");
    FormTap("Cancel");
    EXPECT_FALSE(driver->OpenDialog());
}

// Starting with no row selected, both buttons are disabled.
TEST_F(SettingsPage, EditAndDeleteAreOfferedOnlyWhileARowIsSelected) {
    OpenSettings([](settings::Settings& s) { s.Tanks = {{"a", "Cube", 30}, {"b", "Shrimp", 20}}; });
    auto edit = Driver::Find<toolkit::Button>(Page(), "Edit…");
    auto remove = Driver::Find<toolkit::Button>(Page(), "Delete");
    auto add = Driver::Find<toolkit::Button>(Page(), "Add…");
    ASSERT_TRUE(edit && remove);
    EXPECT_TRUE(edit->Disabled());
    EXPECT_TRUE(remove->Disabled());
    // Add is checked only if it is found.
    if (add) EXPECT_FALSE(add->Disabled());
    SelectTank(1);
    EXPECT_FALSE(edit->Disabled());
    EXPECT_FALSE(remove->Disabled());
    // Clearing the selection through the list disables both buttons again.
    Tab().tankList->UnselectAll();
    EXPECT_TRUE(edit->Disabled());
    EXPECT_TRUE(remove->Disabled());
    // After an edit the selection is cleared, and the buttons with it.
    SelectTank(0);
    TapPage("Edit…");
    FillForm("Cube", "31");
    // The buttons are looked up again after the save, so the check is on the ones the page
    // currently holds.
    edit = Driver::Find<toolkit::Button>(Page(), "Edit…");
    remove = Driver::Find<toolkit::Button>(Page(), "Delete");
    EXPECT_TRUE(edit->Disabled());
    EXPECT_TRUE(remove->Disabled());
}

// An error shows in a row under its line: the entries of the pH and KH
// lines stay one above the other.
TEST_F(SettingsPage, AnErrorLeavesTheEntriesOfItsLineInPlace) {
    // Two frames are drawn before positions are read, so the entries have drawn bounds.
    OpenSettings();
    driver->Frame(2);
    // Returns the x of the from, to and step entries: the pH line first, then KH. An entry that
    // was not drawn gives -1.
    auto place = [&] {
        std::vector<float> xs;
        for (int row : {0, 1})
            for (const char* label : {"from", "to", "step"}) {
                auto b = toolkit::DrawnBounds(Field(label, row));
                xs.push_back(b ? b->X : -1);
            }
        return xs;
    };
    const auto before = place();
    // The y of KH "from" while no errors show, used as the reference for the later moves.
    const float belowKH = toolkit::DrawnBounds(Field("from", 1))->Y;
    driver->Retype(Field("from", 0), "x");
    driver->Retype(Field("to", 0), "y");
    driver->Frame(2);
    EXPECT_EQ(FieldError("from", 0), "Enter a valid decimal number.");
    EXPECT_EQ(FieldError("to", 0), "Enter a valid decimal number.");
    const auto after = place();
    EXPECT_EQ(after, before);
    // Each pH entry shares its x with the KH entry below it: index i against i + 3.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(after[i], after[i + 3]) << i;
    // The errors take room under the pH line, which moves the KH line down.
    EXPECT_GT(toolkit::DrawnBounds(Field("from", 1))->Y, belowKH);
    driver->Retype(Field("from", 0), "6");
    driver->Retype(Field("to", 0), "7.6");
    driver->Frame(2);
    EXPECT_EQ(FieldError("from", 0), "");
    // Once both pH values are valid again, the errors are gone and the KH line returns to its
    // first height.
    EXPECT_FLOAT_EQ(toolkit::DrawnBounds(Field("from", 1))->Y, belowKH);
}

// With nothing selected, Edit and Delete open no dialog and save nothing.
TEST_F(SettingsPage, EditAndDeleteDoNothingWithoutASelectedRow) {
    OpenSettings();
    TapPage("Edit…");
    EXPECT_FALSE(driver->OpenDialog());
    TapPage("Delete");
    EXPECT_FALSE(driver->OpenDialog());
    // Clearing the selection counts as none.
    SelectTank(0);
    Tab().tankList->UnselectAll();
    // Clearing the selection through the list also resets the tab's own record of the selected row
    // to -1.
    EXPECT_EQ(Tab().selected, -1);
    TapPage("Edit…");
    EXPECT_FALSE(driver->OpenDialog());
    EXPECT_THAT(store.saves, IsEmpty());
}

TEST_F(SettingsPage, EditingReplacesNameAndVolumeAndKeepsTheKey) {
    OpenSettings([](settings::Settings& s) { s.Tanks = {{"a", "Cube", 30}, {"b", "Shrimp", 20}}; });
    SelectTank(1);
    EXPECT_EQ(Tab().selected, 1);
    TapPage("Edit…");
    ASSERT_TRUE(Form());
    EXPECT_EQ(FormName().Text(), "Shrimp");
    EXPECT_EQ(FormVolume().Text(), "20");
    FillForm("Shrimp tank", "25,5");
    // The key "b" is kept; only the name and volume of row 1 change.
    ExpectSavedOnly([](settings::Settings& s) { s.Tanks[1] = {"b", "Shrimp tank", 25.5}; });
    EXPECT_THAT(TankRows(), ElementsAre("Cube - 30.0 L", "Shrimp tank - 25.5 L"));
    // The list's selection is cleared after a save.
    EXPECT_EQ(Tab().selected, -1);
    EXPECT_EQ(Tab().tankList->Selected(), -1);
    // Not the tank bar's tank: its volume and hooks are left alone.
    EXPECT_EQ(tankHooks, 0);
    // The tank bar still holds the fixture's volume, because the edited tank is not the one chosen
    // there.
    EXPECT_EQ(Tank().Raw, "100");
}

TEST_F(SettingsPage, EditingTheTankBarsTankMovesItsVolumeAndRunsTheTankHooksOnce) {
    OpenSettings([](settings::Settings& s) { s.Tanks = {{"a", "Cube", 30}, {"b", "Shrimp", 20}}; });
    SelectTab("tab.nutrients");
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Shrimp"));
    // The counter is reset after choosing, so only the edit's effect on the bar is counted.
    tankHooks = 0;
    SelectTab("tab.settings");
    SelectTank(1);
    TapPage("Edit…");
    FillForm("Shrimp", "22");
    // The edit of the chosen tank runs the tank hooks once and moves the bar's volume to the new
    // value, "22".
    EXPECT_EQ(tankHooks, 1);
    EXPECT_EQ(Tank().SelectedID, "b");
    EXPECT_EQ(Tank().Raw, "22");
    SelectTab("tab.nutrients");
    EXPECT_EQ(TankSelect()->Selected(), "Shrimp");
    EXPECT_EQ(Liters().Text(), "22");
}

TEST_F(SettingsPage, DeletingAsksFirstAndKeepsTheOthersInOrder) {
    OpenSettings([](settings::Settings& s) {
        s.Tanks = {{"a", "Cube", 30}, {"b", "Shrimp", 20}, {"c", "Nano", 12}};
    });
    SelectTank(1);
    TapPage("Delete");
    auto question = driver->OpenDialog();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->Title(), "Delete");
    EXPECT_EQ(question->Message(), "Delete aquarium \"Shrimp\"?");
    EXPECT_EQ(question->ConfirmText(), "Delete");
    EXPECT_EQ(question->DismissText(), "Cancel");
    // Cancel in the question saves nothing and keeps all three tanks; the row stays selected for
    // the next Delete.
    ASSERT_TRUE(driver->Dismiss());
    EXPECT_THAT(store.saves, IsEmpty());
    EXPECT_EQ(Settings().Tanks.size(), 3u);

    TapPage("Delete");
    ASSERT_TRUE(driver->Confirm());
    // Removing index 1 leaves the others in their order; the selection is then cleared.
    ExpectSavedOnly([](settings::Settings& s) { s.Tanks.erase(s.Tanks.begin() + 1); });
    EXPECT_THAT(TankRows(), ElementsAre("Cube - 30.0 L", "Nano - 12.0 L"));
    EXPECT_EQ(Tab().selected, -1);
}

TEST_F(SettingsPage, DeletingTheTankBarsTankLeavesItsVolumeAsAManualEntry) {
    OpenSettings([](settings::Settings& s) { s.Tanks = {{"a", "Cube", 30}, {"b", "Shrimp", 54.5}}; });
    SelectTab("tab.nutrients");
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Shrimp"));
    tankHooks = 0;
    SelectTab("tab.settings");
    SelectTank(1);
    TapPage("Delete");
    ASSERT_TRUE(driver->Confirm());
    // The bar drops the deleted tank's key but keeps its volume as typed text, so the volume
    // itself is unchanged.
    EXPECT_EQ(Tank().SelectedID, "");
    EXPECT_EQ(Tank().Raw, "54.5");
    EXPECT_EQ(tankHooks, 0);  // the volume did not change
    SelectTab("tab.nutrients");
    // The deleted tank is gone from the bar's options, and the bar falls back to "(manual entry)".
    EXPECT_THAT(TankSelect()->Options(), ElementsAre("(manual entry)", "Cube"));
    EXPECT_EQ(TankSelect()->Selected(), "(manual entry)");
    EXPECT_EQ(Liters().Text(), "54.5");
}

TEST_F(SettingsPage, TheListAreaShowsOneToFourWholeRowsAndScrollsBeyond) {
    OpenSettings([](settings::Settings& s) { s.Tanks.clear(); });
    auto& list = *Tab().tankList;
    const float row = list.RowHeight();
    // A one-line label with the row's padding, and the separator under it.
    EXPECT_EQ(row, 14 + 7 + 1);
    EXPECT_EQ(list.MinSize().Height, row);  // one row while empty
    EXPECT_EQ(list.MinSize().Width, 420);
    for (int n = 1; n <= 7; ++n) {
        TapPage("Add…");
        FillForm("Tank " + std::to_string(n), "10");
        EXPECT_EQ(list.Length(), n);
        // The minimum height is rows × 22 up to four rows and stays at 88 from the fifth tank on;
        // the width stays 420.
        EXPECT_FLOAT_EQ(list.MinSize().Height, row * static_cast<float>(std::min(n, 4))) << n;
        EXPECT_EQ(list.MinSize().Width, 420);
    }
    // ListSize counts an empty list as one row and caps at four: 0 rows gives 21, and 7 rows gives
    // 4 × 21 = 84.
    EXPECT_EQ(ListSize(0, 21).Height, 21);
    EXPECT_EQ(ListSize(7, 21).Height, 84);
    // Drawn at four rows, the seventh tank is reached by scrolling.
    driver->Frame(2);
    // The list is scrolled and drawn again, so row 6 is in view before it is selected.
    list.ScrollTo(6);
    driver->Frame(2);
    SelectTank(6);
    EXPECT_EQ(Tab().selected, 6);
}

// --- selects ------------------------------------------------------------------------

TEST_F(SettingsPage, TheGallonKindSwitchesTheTankBarAndKeepsAVolumeTypedInGallons) {
    OpenSettings();
    SelectTab("tab.nutrients");
    // The volume is entered as 10 in the gallon field of the tank bar, in the US gallons set in
    // the fixture.
    driver->Retype(Gallons(), "10");
    SelectTab("tab.settings");
    ASSERT_TRUE(driver->Choose(SelectAfter("Gallons:"), "imperial gallons"));
    ExpectSavedOnly([](settings::Settings& s) { s.Gallon = settings::GallonKind::Imperial; });
    EXPECT_EQ(settingsHooks, 1);
    // 10 US gallons, now written in litres; the bar shows imperial gallons.
    EXPECT_EQ(Tank().Source, domain::units::L);
    EXPECT_EQ(Tank().Raw, "37.8541");
    SelectTab("tab.nutrients");
    EXPECT_EQ(Liters().Text(), "37.8541");
    EXPECT_EQ(Gallons().Text(), "8.33");
    EXPECT_TRUE(Driver::Find<toolkit::Label>(Top(), "imperial gallons"));
    // Choosing the kind already stored changes nothing.
    SelectTab("tab.settings");
    ASSERT_TRUE(driver->Choose(SelectAfter("Gallons:"), "imperial gallons"));
    // Choosing the stored kind again adds no save.
    EXPECT_EQ(store.saves.size(), 1u);
}

TEST_F(SettingsPage, TheColourModeIsSavedAndAnnounced) {
    OpenSettings();
    ASSERT_TRUE(driver->Choose(SelectAfter("Colours:"), "Basic"));
    // The "Basic" option is stored as TableColors::Three.
    ExpectSavedOnly([](settings::Settings& s) { s.CO2.Colors = settings::TableColors::Three; });
    EXPECT_EQ(settingsHooks, 1);
    ASSERT_TRUE(driver->Choose(SelectAfter("Colours:"), "Gradient"));
    EXPECT_EQ(store.saves.back().CO2.Colors, settings::TableColors::Gradient);
    EXPECT_EQ(settingsHooks, 2);
}

TEST_F(SettingsPage, LanguageAndThemeRebuildAfterTheEventAndKeepThePage) {
    OpenSettings();
    const int settingsPage = app->PageIndex("tab.settings");
    ASSERT_TRUE(driver->Choose(SelectAfter("Language"), "Croatian"));
    // Nothing yet: the rebuild runs once this event is over.
    EXPECT_EQ(Cat().Lang(), "en-GB");
    Drain();
    EXPECT_EQ(Cat().Lang(), "hr-HR");
    EXPECT_EQ(SelectedPage(), settingsPage);
    ASSERT_EQ(store.saves.size(), 1u);
    ExpectSavedOnly([](settings::Settings& s) { s.Language = "hr-HR"; });
    // The labels are now Croatian, so the language select is found by "Jezik".
    EXPECT_EQ(SelectAfter("Jezik").Selected(), "Hrvatski");

    ASSERT_TRUE(driver->Choose(SelectAfter("Tema:"), "Noć"));
    Drain();
    // After the theme is chosen and the queue drained, the look is built from the night palette.
    EXPECT_EQ(app->Services().look.Built(), NightPalette());
    EXPECT_EQ(SelectedPage(), settingsPage);
    ASSERT_EQ(store.saves.size(), 2u);
    ExpectSavedOnly([](settings::Settings& s) {
        s.Language = "hr-HR";
        s.Theme = settings::ThemeMode::Night;
    });
    // The option already stored does not rebuild.
    auto tabs = Tabs();
    ASSERT_TRUE(driver->Choose(SelectAfter("Tema:"), "Noć"));
    Drain();
    EXPECT_EQ(Tabs(), tabs);
    EXPECT_EQ(store.saves.size(), 2u);
}

TEST_F(SettingsPage, RebuildsFromThePageLeaveEveryHookRegisteredOnce) {
    OpenSettings();
    // Without this test's own counters, which belong to the first build.
    app->Rebuild();
    // These counts, taken after one rebuild, are the baseline. Every later rebuild must leave them
    // equal, so no rebuild adds hooks.
    const auto tankHookCount = app->Services().tank.HookCount(),
               settingsHookCount = app->Services().settings.HookCount();
    EXPECT_GT(settingsHookCount, 0u);
    // "Engleski" is the English option's name while the page is in Croatian. The language label is
    // taken from the catalogue because its text changes with each switch.
    for (const char* lang : {"Croatian", "Engleski"}) {
        ASSERT_TRUE(driver->Choose(SelectAfter(Cat().T("field.language")), lang));
        Drain();
        EXPECT_EQ(app->Services().tank.HookCount(), tankHookCount);
        EXPECT_EQ(app->Services().settings.HookCount(), settingsHookCount);
    }
    ASSERT_TRUE(driver->Choose(SelectAfter("Theme:"), "Follow system"));
    Drain();
    EXPECT_EQ(app->Services().tank.HookCount(), tankHookCount);
    EXPECT_EQ(app->Services().settings.HookCount(), settingsHookCount);
    EXPECT_EQ(SelectedPage(), app->PageIndex("tab.settings"));
}

// --- the other pages follow ---------------------------------------------------------

TEST_F(SettingsPage, TheNutrientPageRoundsToAStepTypedHere) {
    OpenSettings();
    SelectTab("tab.nutrients");
    // With a 40 stock and the desired addition mode, adding 10 gives a dose shown as 9.9 mL at the
    // volume step in force before the change.
    KNO3Stock("40");
    driver->Toggle(*Driver::Find<toolkit::Check>(Page()));
    ASSERT_TRUE(driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "current – target"), "desired addition"));
    driver->Type(EntryAfterLabel("Addition:"), "10");
    EXPECT_EQ(CardOf("Required dose").at(0), "9.9 mL");
    SelectTab("tab.settings");
    // After a volume step of 1 is typed here, the nutrient page shows the same dose as "10 mL".
    driver->Retype(Field("Volume rounding step (mL):"), "1");
    SelectTab("tab.nutrients");
    EXPECT_EQ(CardOf("Required dose").at(0), "10 mL");
}

// What the CO2 table page shows in one cell: its text, background and
// whether it is bold, as the table fills it when it comes into view.
struct TableCell {
    std::string text;
    Color background;
    bool bold = false;
};

TEST_F(SettingsPage, TheCO2TableFollowsTheBandColoursAndRangesTypedHere) {
    OpenSettings();
    auto& table = PageOf<CO2TableTab>();
    // Builds a fresh cell and fills it as the table does. The stack's first object is the
    // background rectangle and its second the text.
    auto cell = [&table](int row, int col) {
        auto w = table.table->CreateCell();
        table.table->UpdateCell({row, col}, w);
        auto stack = std::dynamic_pointer_cast<toolkit::Stack>(w);
        auto bg = std::dynamic_pointer_cast<toolkit::Rectangle>(stack->Objects().at(0));
        auto text = std::dynamic_pointer_cast<toolkit::CanvasText>(stack->Objects().at(1));
        return TableCell{text->Text(), bg->FillColor(), text->Style().Bold};
    };
    // pH 7 and KH 4 give 12.0 mg/L: within the default band of 10 to 25.
    SelectTab("tab.co2table");
    // A cell is selected so the test can later check that the settings changes cleared the
    // selection.
    driver->SelectCell(*table.table, {4, 6});
    EXPECT_EQ(cell(4, 6).text, "12.0");
    EXPECT_TRUE(cell(4, 6).bold);
    // The in-band colour is kept so the later background can be shown to differ from it.
    const Color inBand = cell(4, 6).background;

    SelectTab("tab.settings");
    ASSERT_TRUE(driver->Choose(SelectAfter("Colours:"), "Basic"));
    // The band becomes 15–30 mg/L, so 12.0 now falls below it.
    Field("to", 2).SetText("30");
    Field("Good CO2 from").SetText("15");
    SelectTab("tab.co2table");
    // Now below the band, in the basic colour for too little CO2.
    EXPECT_EQ(cell(4, 6).text, "12.0");
    EXPECT_FALSE(cell(4, 6).bold);
    EXPECT_EQ(cell(4, 6).background, Hex("#0080ff"));
    EXPECT_NE(cell(4, 6).background, inBand);
    EXPECT_FALSE(table.table->HasSelection());
    // With the selection cleared, the description falls back to its prompt, and the legend shows
    // the new band.
    EXPECT_EQ(table.desc->Text(), "Select a cell for a description.");
    EXPECT_THAT(Lines(table.legendRow), ElementsAre("too little CO2", "in range 15–30 mg/L", "too much CO2"));

    // A narrower pH axis: fewer columns, new headers.
    SelectTab("tab.settings");
    Field("from", 0).SetText("6.5");
    Field("to", 0).SetText("7");
    Field("step", 0).SetText("0.25");
    // An axis from 6.5 to 7 in steps of 0.25 has three pH values: 6.5, 6.75 and 7. With one more
    // column, there are 4. Column 2 of row 0 holds the second value, 6.75.
    EXPECT_EQ(table.table->Length().Cols, 4);
    EXPECT_EQ(cell(0, 2).text, "6.75");
    // From above to is kept as typed; the table says why it has no cells.
    Field("from", 0).SetText("8");
    // 8 is above the pH "to", 7, yet it is stored as typed. The table has no rows and shows why in
    // its error label.
    EXPECT_EQ(Settings().CO2.PH.From, 8);
    EXPECT_EQ(table.table->Length().Rows, 0);
    EXPECT_TRUE(table.errLabel->Visible());
    EXPECT_EQ(table.errLabel->Text(),
              "The lower limit must not exceed the upper limit. Change the table range in Settings.");
}

// --- stores -------------------------------------------------------------------------

// A settings file in a fresh folder.
struct ScratchFile {
    // Each ScratchFile has its own fresh temporary folder, so tests never share a settings file.
    testing::TempFolder folder{"tidewell-settings-page-"};
    std::string path() const { return folder.File("settings.json"); }
    std::string read() const {
        std::ifstream in(path(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Writes the bytes as given, in binary mode, so they reach the file unchanged.
    void write(const std::string& bytes) const { std::ofstream(path(), std::ios::binary) << bytes; }
    // Everything in the folder: the settings file, and whatever else a save left.
    std::size_t files() const {
        auto dir = std::filesystem::path(path()).parent_path();
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
    }
};

TEST_F(SettingsPage, TheSettingsFileHoldsEachAcceptedChangeAtOnce) {
    ScratchFile file;
    auto disk = settings::NewJSONStore(file.path(), "en-GB");
    auto loaded = disk->Load();
    // The app is opened with the file store itself, so every save goes to disk.
    OpenWith(*disk, loaded.settings);
    SelectTab("tab.settings");
    auto expected = loaded.settings;

    driver->Retype(Field("Mass rounding step (g):"), "0,05");
    expected.MassStepG = 0.05;
    // A new store on the same path reads the file again, which shows the change was written at
    // once and not only kept in memory.
    EXPECT_EQ(settings::NewJSONStore(file.path(), "en-GB")->Load().settings, expected);

    TapPage("Add…");
    FillForm("Cube", "30");
    // The tanks are copied from memory because the new tank's key cannot be known in advance.
    expected.Tanks = Settings().Tanks;
    ASSERT_EQ(expected.Tanks.size(), 2u);
    EXPECT_EQ(settings::NewJSONStore(file.path(), "en-GB")->Load().settings, expected);

    ASSERT_TRUE(driver->Choose(SelectAfter("Colours:"), "Basic"));
    expected.CO2.Colors = settings::TableColors::Three;
    EXPECT_EQ(settings::NewJSONStore(file.path(), "en-GB")->Load().settings, expected);

    // A refused value leaves the file as it was.
    const auto bytes = file.read();
    // 40 is not below the band's upper end, so it is refused, and the file's bytes must stay the
    // same.
    Field("Good CO2 from").SetText("40");
    EXPECT_EQ(FieldError("Good CO2 from"), "Invalid value");
    EXPECT_EQ(file.read(), bytes);
}

TEST_F(SettingsPage, AReadOnlySettingsFileIsNeverWritten) {
    ScratchFile file;
    // A file from a newer version of the program.
    file.write(R"({"schema_version": 2, "language": "en-GB", "mass_step_g": 0.5})");
    const auto bytes = file.read();
    auto disk = settings::NewJSONStore(file.path(), "en-GB");
    auto loaded = disk->Load();
    ASSERT_TRUE(loaded.report.ReadOnly);
    // The app is built by hand instead of through OpenSettings, so it runs on the read-only file
    // store with the loaded settings.
    toolkit::Metadata meta;
    meta.ID = "example.tidewell.test";
    meta.Name = "Tidewell";
    meta.Version = "1.0.0";
    toolkit::SetMetadata(meta);
    driver = std::make_unique<toolkit::Driver>();
    app = NewApp(driver->App(), *disk, "", true, loaded.settings);
    Update().SetFetch(feed.func());
    app->Rebuild();
    SelectTab("tab.settings");

    // Every kind of change is tried: a number row, adding and deleting a tank, a select, and a
    // language switch that rebuilds.
    driver->Retype(Field("Mass rounding step (g):"), "0,05");
    TapPage("Add…");
    FillForm("Cube", "30");
    SelectTank(0);
    TapPage("Delete");
    ASSERT_TRUE(driver->Confirm());
    ASSERT_TRUE(driver->Choose(SelectAfter("Gallons:"), "imperial gallons"));
    ASSERT_TRUE(driver->Choose(SelectAfter("Language"), "Croatian"));
    Drain();
    EXPECT_EQ(file.read(), bytes);
    // Only the settings file is in the folder, so no save left another file beside it.
    EXPECT_EQ(file.files(), 1u);
    // The program goes on with the changes in memory, and says nothing more.
    EXPECT_EQ(Settings().MassStepG, 0.05);
    EXPECT_EQ(Settings().Gallon, settings::GallonKind::Imperial);
    EXPECT_EQ(Settings().Language, "hr-HR");
    // No dialog is left open after the saves that were not written.
    EXPECT_EQ(driver->OpenDialog(), nullptr);
}

TEST_F(SettingsPage, ARecordingStoreMarkedReadOnlyReceivesNoSave) {
    // The fixture's recording store is marked read-only, so even changes that are accepted must
    // reach no save.
    Make("en-GB", "day", /*readOnly=*/true);
    app->Rebuild();
    SelectTab("tab.settings");
    driver->Retype(Field("Volume rounding step (mL):"), "1");
    TapPage("Add…");
    FillForm("Cube", "30");
    ASSERT_TRUE(driver->Choose(SelectAfter("Colours:"), "Basic"));
    ASSERT_TRUE(driver->Choose(SelectAfter("Theme:"), "Night"));
    Drain();
    EXPECT_THAT(store.saves, IsEmpty());
    // The changes still apply in memory, including the theme after Drain.
    EXPECT_EQ(Settings().VolumeStepML, 1);
    EXPECT_EQ(Settings().Theme, settings::ThemeMode::Night);
}

// A long name is cut with "…" in the list (its volume is a text of its own
// at the row's end), and the whole name shows while the pointer rests on
// it; a short name is drawn whole and shows nothing more.
TEST_F(SettingsPage, ALongTankNameIsCutAndKeepsItsVolumeInView) {
    const std::string longName = "The big planted show tank in the living room by the window, south side";
    OpenSettings([&](settings::Settings& s) { s.Tanks = {{"a", "Cube", 30}, {"b", longName, 240}}; });
    driver->Frame();
    // The list's rows, as drawn, still hold the whole name; the cut happens only when the row is
    // drawn.
    EXPECT_THAT(TankRows(), ElementsAre("Cube - 30.0 L", longName + " - 240.0 L"));
    const auto area = toolkit::DrawnBounds(*Tab().tankList);
    ASSERT_TRUE(area);
    const float rowH = Tab().tankList->RowHeight();
    const auto layersOver = [&](int row) {
        // The pointer rests 40 units into the list, at the middle of the row: the row index plus
        // 0.5, times the row height.
        driver->MoveMouse({area->X + 40, area->Y + rowH * (static_cast<float>(row) + 0.5f)});
        driver->Frame(2);
        return toolkit::DrawnLayers();
    };
    const int overShort = layersOver(0);
    // Resting on the long name draws one more layer than resting on the short one.
    EXPECT_EQ(layersOver(1), overShort + 1);
}

}  // namespace
}  // namespace tidewell::ui
