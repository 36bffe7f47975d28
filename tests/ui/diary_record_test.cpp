// Recording into the diary from the pages through the headless driver: the
// nutrient page's dose, the liquid fertiliser's and the water page's change,
// each into the tank bar's aquarium, or one chosen or saved first while the
// bar shows manual entry; and a diary that cannot be written.
#include "ui/diary_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "diary_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing::DiaryTest;
using toolkit::Driver;

diary::Stamp at(int day, int hour) { return *diary::StampOf({2025, 9, day, hour, 0}); }

// What 1 mL of 33 g KNO3 in 500 mL adds to a litre of tank water, mg/L
// (nitrate 62.0049 and potassium 39.0983 of 101.1032 g/mol).
constexpr double kNO3PerMLLitre = 33000.0 * 62.0049 / 101.1032 / 500;
constexpr double kKPerMLLitre = 33000.0 * 39.0983 / 101.1032 / 500;

class Recording : public DiaryTest {
protected:
    toolkit::Entry& Mass() { return *Driver::FindAll<toolkit::Entry>(Page()).at(0); }
};

TEST_F(Recording, ADoseFromTheNutrientPageGoesIntoTheTankBarsAquarium) {
    OpenOn("tab.nutrients");
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Living room"));
    driver->Type(Mass(), "33");
    Tap("Record dose");
    EXPECT_EQ(DialogTitle(), "Record dose");
    EXPECT_THAT(DialogLines(), Contains("Living room"));
    EXPECT_EQ(DialogEntry("Note:").Text(), "KNO3 33 g / 500 mL");
    // A stock solution: what 1 mL adds, until the dose is typed.
    EXPECT_EQ(DialogEntry("Dose:").Text(), "1");
    EXPECT_THAT(DialogLines(), Contains("NO3 +0.405 mg/L"));
    driver->Retype(DialogEntry("Dose:"), "5");
    EXPECT_THAT(DialogLines(), Contains("NO3 +2.02 mg/L"));
    EXPECT_THAT(DialogLines(), Contains("K +1.28 mg/L"));
    driver->Retype(DialogEntry("Date and time:"), "15/09/2025 9:00");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);

    const auto stored = Stored("t-1");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Kind, diary::Kind::Dose);
    EXPECT_EQ(stored[0].At, at(15, 9));
    EXPECT_EQ(stored[0].Note, "KNO3 33 g / 500 mL, 5 mL");
    EXPECT_NEAR(stored[0].Values.at("NO3"), 5 * kNO3PerMLLitre / 100, 5e-4);
    EXPECT_NEAR(stored[0].Values.at("K"), 5 * kKPerMLLitre / 100, 5e-4);
    EXPECT_THAT(Shown(), Contains("Recorded for Living room: 15/09/2025 09:00"));
    EXPECT_THAT(Rows(), ElementsAre("15/09/2025 09:00 | Dose | KNO3 33 g / 500 mL, 5 mL · NO3 +2.02 mg/L, "
                                    "K +1.28 mg/L"));
}

TEST_F(Recording, WithManualEntryASavedAquariumIsChosenFirstWithItsVolume) {
    OpenOn("tab.nutrients");
    driver->Type(Mass(), "33");
    Tap("Record dose");
    EXPECT_EQ(DialogTitle(), "Aquarium for the diary");
    auto choice = Driver::Find<toolkit::Select>(DialogContent());
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Options(), (std::vector<std::string>{"Living room", "Shrimp cube", "+ New aquarium"}));
    ASSERT_TRUE(driver->Choose(*choice, "Shrimp cube"));
    ASSERT_TRUE(driver->Confirm());

    // The tank bar now shows the aquarium, and the dose is what it adds to 30 L.
    EXPECT_EQ(TankSelect()->Selected(), "Shrimp cube");
    EXPECT_EQ(Liters().Text(), "30");
    EXPECT_EQ(DialogTitle(), "Record dose");
    EXPECT_THAT(DialogLines(), Contains("NO3 +1.35 mg/L"));
    ASSERT_TRUE(driver->Confirm());
    ASSERT_EQ(Stored("t-2").size(), 1u);
    EXPECT_NEAR(Stored("t-2")[0].Values.at("NO3"), kNO3PerMLLitre / 30, 5e-4);
    EXPECT_TRUE(Stored("t-1").empty());
}

TEST_F(Recording, CancellingTheChoiceRecordsNothing) {
    OpenOn("tab.nutrients");
    driver->Type(Mass(), "33");
    Tap("Record dose");
    ASSERT_TRUE(driver->Dismiss());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_EQ(TankSelect()->Selected(), "(manual entry)");
    EXPECT_TRUE(Stored("t-1").empty());
    EXPECT_TRUE(Stored("t-2").empty());
}

TEST_F(Recording, ADoseThatAddsNothingIsNotOffered) {
    OpenOn("tab.nutrients");
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Living room"));
    Tap("Record dose");
    EXPECT_EQ(DialogTitle(), "Record dose");
    EXPECT_EQ(driver->OpenDialog()->Message(), "This dose adds none of the values the diary follows.");
    ASSERT_TRUE(driver->Dismiss());
    EXPECT_TRUE(Stored("t-1").empty());
}

TEST_F(Recording, ALiquidFertilisersDoseIsNotedWithTheProduct) {
    OpenOn("tab.liquid");
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Living room"));
    driver->Retype(EntryAfterLabel(Cat().T("liq.n_no3")), "1");
    driver->Retype(EntryAfterLabel("Dose into the selected aquarium:"), "5");
    driver->Retype(*Driver::Find<toolkit::Entry>(Page()), "Green N");
    Tap("Record dose");
    EXPECT_EQ(DialogEntry("Note:").Text(), "Green N, 5 mL");
    EXPECT_THAT(DialogLines(), Contains("NO3 +2.21 mg/L"));
    ASSERT_TRUE(driver->Confirm());
    const auto stored = Stored("t-1");
    ASSERT_EQ(stored.size(), 1u);
    // 1 % nitrate nitrogen: 10 mg/mL of N, as NO3 (62.0049 / 14.0067), 5 mL in 100 L.
    EXPECT_NEAR(stored[0].Values.at("NO3"), 10 * 62.0049 / 14.0067 * 5 / 100, 5e-4);
    EXPECT_EQ(stored[0].Values.size(), 1u);
}

TEST_F(Recording, AWaterChangeFromTheWaterPageWithItsNewWater) {
    OpenOn("tab.water");
    auto entries = Driver::FindAll<toolkit::Entry>(Page());
    driver->Retype(*entries.at(0), "30");  // changed
    driver->Type(*entries.at(2), "2");     // NO3 of the new water
    driver->Type(*entries.at(8), "8");     // GH of the new water
    Tap("Record water change");
    // The water page has no tank bar: the aquarium is asked for.
    EXPECT_EQ(DialogTitle(), "Aquarium for the diary");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(Tank().SelectedID, "t-1");
    EXPECT_EQ(DialogTitle(), "Record water change");
    EXPECT_EQ(DialogEntry("Changed:").Text(), "30");
    EXPECT_EQ(DialogEntry("NO3 (mg/L)").Text(), "2");
    EXPECT_EQ(DialogEntry("GH (dGH)").Text(), "8");
    EXPECT_EQ(DialogEntry("PO4 (mg/L)").Text(), "");
    driver->Retype(DialogEntry("Changed:"), "0");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_THAT(DialogLines(), Contains("The fraction must be between 0 and 100 percent."));
    driver->Retype(DialogEntry("Changed:"), "30");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    const auto stored = Stored("t-1");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Kind, diary::Kind::WaterChange);
    EXPECT_EQ(stored[0].Percent, 30);
    EXPECT_EQ(stored[0].Values, (diary::Values{{"NO3", 2}, {"GH", 8}}));
    // Once chosen, the aquarium is not asked for again.
    Tap("Record water change");
    EXPECT_EQ(DialogTitle(), "Record water change");
}

TEST_F(Recording, ADiaryThatCannotBeWrittenSaysSoAndKeepsTheDialog) {
    testing::TempFolder dir("tidewell-diary-record-");
    std::filesystem::create_directories(dir.File("diary.db"));
    OpenOn("tab.water");
    diary::Opened opened = diary::Store::Open(dir.File("diary.db"));
    ASSERT_TRUE(opened.err);
    app->Services().diary.Open(std::move(opened));
    Tank().SelectedID = "t-1";
    Tap("Record water change");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(DialogTitle(), "Record water change");
    EXPECT_THAT(DialogLines(), Contains("Data cannot be saved. Check the location and available space."));
}

}  // namespace
}  // namespace tidewell::ui
