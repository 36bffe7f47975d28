#include "ui/tankbar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "nutrients_fixture.h"
#include "ui/app.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using testing::NutrientsPage;
using toolkit::Driver;

class TankBar : public NutrientsPage {
protected:
    void WithTanks(const std::string& gallon = "US") {
        Open("en-GB", "day", [gallon](settings::Settings& s) {
            s.Gallon = settings::testutil::GallonRead(gallon);
            s.Tanks = {{"t-1", "Living room", 54.5}, {"t-2", "Shrimp", 20}};
        });
        app->Services().tank.OnChanged([this] { ++tankHooks; });
    }
    std::string Bar() {
        std::string out = TankSelect()->Selected() + " | " + Liters().Text() + " L | " + Gallons().Text() + " " +
                          LabelAfter("L");
        if (!TankError().empty()) out += " | " + TankError();
        return out;
    }
    // The text of the bar's label that follows the one with `text`.
    std::string LabelAfter(const std::string& text) {
        auto labels = Driver::FindAll<toolkit::Label>(Top());
        for (std::size_t i = 0; i + 1 < labels.size(); ++i)
            if (labels[i]->Text() == text) return labels[i + 1]->Text();
        return "<no label after " + text + ">";
    }
    int tankHooks = 0;
};

TEST_F(TankBar, StartsWithTheDefaultHundredLitresInBothUnits) {
    struct Case {
        std::string gallon, shown;
    };
    for (const auto& c : {Case{"US", "(manual entry) | 100 L | 26.42 US gallons"},
                          Case{"Imperial", "(manual entry) | 100 L | 22.00 imperial gallons"}}) {
        SCOPED_TRACE(c.gallon);
        WithTanks(c.gallon);
        EXPECT_EQ(Bar(), c.shown);
        EXPECT_THAT(TankSelect()->Options(), ElementsAre("(manual entry)", "Living room", "Shrimp"));
        EXPECT_EQ(LabelAfter("Aquarium:"), "Net volume:");
        EXPECT_TRUE(Driver::Find<toolkit::Button>(Top(), "Calculate from dimensions…"));
        TearDown();
    }
}

TEST_F(TankBar, TheBarIsPartOfTheNutrientPageOnly) {
    Open();
    EXPECT_TRUE(TankSelect());
    EXPECT_EQ(Driver::FindAll<toolkit::Entry>(Top()).size(), 2u);  // litres and gallons
    SelectTab("tab.about");
    EXPECT_FALSE(TankSelect());
    SelectTab("tab.nutrients");
    EXPECT_TRUE(TankSelect());
}

TEST_F(TankBar, ChoosingASavedTankFillsBothEntriesAndTellsThePagesOnce) {
    WithTanks();
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Living room"));
    EXPECT_EQ(Bar(), "Living room | 54.5 L | 14.40 US gallons");
    EXPECT_EQ(tankHooks, 1);
    EXPECT_EQ(Tank().SelectedID, "t-1");
    EXPECT_EQ(CardOf("Each mL of this solution adds"), (std::vector<std::string>{"Nutrient Value", "NO3 0 mg/L",
                                                                                   "K 0 mg/L"}));
    driver->Type(Mass(0), "33");
    EXPECT_THAT(Copied(), ::testing::StartsWith("Tidewell - Net volume: 54.50 L\n"));

    // Back to manual entry: only the link to the saved tank goes.
    ASSERT_TRUE(driver->Choose(*TankSelect(), "(manual entry)"));
    EXPECT_EQ(tankHooks, 1);
    EXPECT_EQ(Tank().SelectedID, "");
    EXPECT_EQ(Liters().Text(), "54.5");
    EXPECT_EQ(Gallons().Text(), "14.40");

    // A rebuild shows the saved tank still chosen while it is selected.
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Shrimp"));
    app->Services().language.Set("hr-HR");
    EXPECT_EQ(TankSelect()->Selected(), "Shrimp");
    EXPECT_EQ(TankSelect()->Options().front(), "(ručni unos)");
    EXPECT_EQ(Gallons().Text(), "5,28");
}

TEST_F(TankBar, TypedGallonsStayAsTypedAndFillTheLitres) {
    WithTanks();
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Shrimp"));
    tankHooks = 0;
    driver->Retype(Gallons(), "20");
    EXPECT_EQ(Bar(), "(manual entry) | 75.7082 L | 20 US gallons");
    EXPECT_EQ(tankHooks, 2);  // one per character typed
    EXPECT_EQ(Tank().Source, "US_gal");
    // The gallons the user typed are read back as typed, not rewritten.
    driver->Type(Gallons(), ",");
    EXPECT_EQ(Gallons().Text(), "20,");
    EXPECT_EQ(Bar(), "(manual entry) | 75.7082 L | 20, US gallons");
}

TEST_F(TankBar, TypedLitresStayAsTypedEvenWithAComma) {
    WithTanks();
    driver->Retype(Liters(), "10,5");
    EXPECT_EQ(Bar(), "(manual entry) | 10,5 L | 2.77 US gallons");
    EXPECT_EQ(tankHooks, 4);
}

TEST_F(TankBar, AnUnreadableVolumeShowsItsErrorAndEmptiesTheOtherEntry) {
    WithTanks();
    driver->Retype(Liters(), "12a");
    EXPECT_EQ(Bar(), "(manual entry) | 12a L |  US gallons | Enter a valid decimal number.");
    EXPECT_EQ(ErrorLine(), "Enter a valid decimal number.");  // the page reads the volume too
    driver->Retype(Liters(), "-3");
    EXPECT_EQ(Bar(), "(manual entry) | -3 L |  US gallons | Enter a positive finite volume.");
    driver->Retype(Liters(), "60");
    EXPECT_EQ(Bar(), "(manual entry) | 60 L | 15.85 US gallons");
    EXPECT_EQ(ErrorLine(), "");
}

// A long aquarium name is cut in the bar's select rather than widening it:
// the volume entries stay where a short name leaves them, and the whole
// name shows while the pointer rests on the select.
TEST_F(TankBar, ALongNameIsCutAndLeavesTheVolumeEntriesInPlace) {
    const auto placeWith = [this](const std::string& name) {
        Open("en-GB", "day", [name](settings::Settings& s) { s.Tanks = {{"t-1", name, 54.5}}; });
        ASSERT_TRUE(driver->Choose(*TankSelect(), name));
        driver->Frame();
    };
    placeWith("Living room");
    const auto shortSelect = toolkit::DrawnBounds(*TankSelect());
    const auto shortLitres = toolkit::DrawnBounds(Liters());
    ASSERT_TRUE(shortSelect && shortLitres);

    const std::string longName = "The big planted show tank in the living room by the window (south side)";
    placeWith(longName);
    const auto longSelect = toolkit::DrawnBounds(*TankSelect());
    const auto longLitres = toolkit::DrawnBounds(Liters());
    ASSERT_TRUE(longSelect && longLitres);
    EXPECT_LE(longSelect->Width, kNameSelectWidth);  // the test window draws at scale 1
    EXPECT_GT(longSelect->Width, shortSelect->Width - 1);
    EXPECT_LE(longLitres->X, longSelect->X + kNameSelectWidth + 100);
    EXPECT_EQ(TankSelect()->Selected(), longName);

    // Resting on it shows the whole name in a layer of its own.
    driver->MoveMouse({longSelect->X + longSelect->Width / 3, longSelect->Y + longSelect->Height / 2});
    driver->Frame(2);
    const int hovered = toolkit::DrawnLayers();
    driver->MoveMouse({longSelect->X + longSelect->Width / 3, longSelect->Y + 200});
    driver->Frame(2);
    EXPECT_EQ(toolkit::DrawnLayers(), hovered - 1);
}

// In a narrow window the bar goes on in a second line instead of being cut:
// every widget of it lies inside the window, and the dimensions button is
// below the select; in a wide one the bar is one line.
TEST_F(TankBar, ANarrowWindowWrapsTheBarInsteadOfCuttingIt) {
    struct Case {
        std::string lang;
        float width;
        bool wraps;
    };
    const float smallest = kSmallestWindow.Width;
    for (const auto& c : {Case{"en-GB", 1220, false}, Case{"en-GB", 800, true}, Case{"hr-HR", 800, true},
                          Case{"en-GB", smallest, true}, Case{"hr-HR", smallest, true}}) {
        SCOPED_TRACE(c.lang + " " + std::to_string(c.width));
        Open(c.lang);
        driver->Win()->Resize({c.width, 600});
        driver->Frame(2);
        ASSERT_EQ(driver->Win()->CanvasSize().Width, c.width);
        auto flow = Driver::Find<toolkit::Flow>(Top());
        ASSERT_TRUE(flow);
        int checked = 0;
        for (const auto& w : Driver::All(flow)) {
            if (!w->Visible() || !w->Children().empty()) continue;
            auto b = toolkit::DrawnBounds(*w);
            ASSERT_TRUE(b) << Driver::Dump(w);
            EXPECT_GE(b->X, 0) << Driver::Dump(w);
            EXPECT_LE(b->X + b->Width, c.width + 0.5f) << Driver::Dump(w);
            ++checked;
        }
        // Two labels, the select, two labels, two entries each with the strut
        // that gives its width, the gallons label, the button.
        EXPECT_EQ(checked, 10);
        auto dims = Driver::Find<toolkit::Button>(Top(), Cat().T("tank.from_dims"));
        ASSERT_TRUE(dims);
        auto button = toolkit::DrawnBounds(*dims);
        auto select = toolkit::DrawnBounds(*TankSelect());
        ASSERT_TRUE(button && select);
        if (c.wraps)
            EXPECT_GE(button->Y, select->Y + select->Height);
        else
            EXPECT_LT(std::abs(button->Y - select->Y), 1.0f);
        // What wrapped still works: the button opens its dialog.
        ASSERT_TRUE(driver->Click(dims));
        EXPECT_TRUE(driver->OpenDialog());
        TearDown();
    }
}

}  // namespace
}  // namespace tidewell::ui
