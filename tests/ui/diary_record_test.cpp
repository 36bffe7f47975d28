// Recording into the diary from the pages through the headless driver: the
// nutrient page's dose, the liquid fertiliser's and the water page's change,
// each into the tank bar's aquarium, or one chosen or saved first while the
// bar shows manual entry; and a diary that cannot be written.
#include "ui/diary_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "diary_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::ElementsAre;
using ::testing::Not;
using testing::DiaryTest;
using toolkit::Driver;

using testing::at;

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
    EXPECT_EQ(Driver::Find<toolkit::Select>(DialogContent())->Selected(), "Living room");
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
    EXPECT_EQ(stored[0].Amount, (diary::DoseAmount{5, diary::DoseUnit::Millilitre}));
    EXPECT_THAT(Shown(), Contains("Recorded for Living room: 15/09/2025 09:00"));
    EXPECT_THAT(Rows(), ElementsAre("15/09/2025 09:00 | Dose | 5 mL · KNO3 33 g / 500 mL, 5 mL · NO3 +2.02 mg/L, "
                                    "K +1.28 mg/L"));
}

// Every page's dose is stored with its amount dosed and the unit: the
// stock solution's millilitres typed in the dialog, the dry salts' grams,
// the liquid fertiliser's millilitres. The dialog shows the amount that
// is not typed in it, and the list leads the dose's details with it.
TEST_F(Recording, EachPagesDoseIsStoredWithItsAmountDosedAndItsUnit) {
    struct Case {
        std::string name, page;
        std::function<void()> fill;  // the page's figures; then the dialog is opened
        std::string dialogDose;      // the dose typed in the dialog, if it asks for one
        std::string dialogAmount;    // else the amount it shows
        diary::DoseAmount want;
        std::string detail;  // how the list's row starts
    };
    const std::vector<Case> cases = {
        {"stock solution", "tab.nutrients", [this] { driver->Type(Mass(), "33"); }, "2.5", "",
         {2.5, diary::DoseUnit::Millilitre}, "2.5 mL · KNO3 33 g / 500 mL, 2.5 mL · NO3 +"},
        {"dry salt", "tab.nutrients",
         [this] {
             ASSERT_TRUE(driver->Choose(*Driver::Find<toolkit::RadioGroup>(Page(), "Prepare a solution"),
                                        "Dry salt straight into the aquarium"));
             driver->Type(Mass(), "1.25");
         },
         "", "1.25 g", {1.25, diary::DoseUnit::Gram}, "1.25 g · KNO3 1.25 g · NO3 +"},
        {"liquid fertiliser", "tab.liquid",
         [this] {
             driver->Retype(EntryAfterLabel(Cat().T("liq.n_no3")), "1");
             driver->Retype(EntryAfterLabel("Dose into the selected aquarium:"), "7");
             driver->Retype(*Driver::Find<toolkit::Entry>(Page()), "Green N");
         },
         "", "7 mL", {7, diary::DoseUnit::Millilitre}, "7 mL · Green N, 7 mL · NO3 +"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOn(c.page);
        ASSERT_TRUE(driver->Choose(*TankSelect(), "Living room"));
        c.fill();
        Tap("Record dose");
        ASSERT_EQ(DialogTitle(), "Record dose");
        const auto lines = DialogLines();
        const auto label = std::find(lines.begin(), lines.end(), "Amount dosed:");
        if (c.dialogDose.empty()) {
            ASSERT_NE(label, lines.end());
            ASSERT_NE(label + 1, lines.end());
            EXPECT_EQ(*(label + 1), c.dialogAmount);
        } else {
            EXPECT_EQ(label, lines.end());  // the dose typed is the amount
            driver->Retype(DialogEntry("Dose:"), c.dialogDose);
        }
        ASSERT_TRUE(driver->Confirm());
        EXPECT_EQ(driver->OpenDialog(), nullptr);
        const auto stored = Stored("t-1");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].Amount, c.want);
        ASSERT_EQ(Rows().size(), 1u);
        EXPECT_THAT(Rows()[0], HasSubstr(" | Dose | " + c.detail));
        TearDown();
    }
}

TEST(DoseTank, IsTheTankBarsElseTheFirstOfThePagesVolumeElseANewOne) {
    const std::vector<settings::Tank> tanks = {{"t-1", "Living room", 100}, {"t-2", "Shrimp cube", 30},
                                               {"t-3", "Hospital", 30}};
    struct Case {
        std::string bar;
        double volume;
        std::string want;
    };
    for (const Case& c : std::vector<Case>{{"t-2", 100, "t-2"},
                                           {"", 30, "t-2"},
                                           {"", 100, "t-1"},
                                           {"", 120, ""},
                                           {"gone", 100, "t-1"},
                                           {"", 0, ""}}) {
        EXPECT_EQ(DoseTank(tanks, c.bar, c.volume), c.want) << c.bar << " " << c.volume;
    }
}

// With a volume typed by hand, the dose dialog offers the saved aquariums
// and a new one of that volume; what is recorded is the amount dosed and
// what it adds to the chosen aquarium's volume. The page keeps its volume.
TEST_F(Recording, ADoseIsRecordedIntoTheChosenAquariumsVolumeAndThePageKeepsItsOwn) {
    OpenOn("tab.nutrients");
    driver->Retype(Liters(), "120");
    driver->Type(Mass(), "33");
    Tap("Record dose");
    EXPECT_EQ(DialogTitle(), "Record dose");
    auto choice = Driver::Find<toolkit::Select>(DialogContent());
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Options(),
              (std::vector<std::string>{"Living room", "Shrimp cube", "+ New aquarium (120 L)"}));
    EXPECT_EQ(choice->Selected(), "+ New aquarium (120 L)");
    EXPECT_THAT(DialogLines(), Contains("This dose adds to 120 L:"));
    EXPECT_THAT(DialogLines(), Contains("NO3 +0.337 mg/L"));
    ASSERT_TRUE(driver->Choose(*choice, "Shrimp cube"));
    EXPECT_THAT(DialogLines(), Contains("This dose adds to 30 L:"));
    EXPECT_THAT(DialogLines(), Contains("NO3 +1.35 mg/L"));
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    ASSERT_EQ(Stored("t-2").size(), 1u);
    EXPECT_EQ(Stored("t-2")[0].Note, "KNO3 33 g / 500 mL, 1 mL");
    EXPECT_NEAR(Stored("t-2")[0].Values.at("NO3"), kNO3PerMLLitre / 30, 5e-4);
    EXPECT_TRUE(Stored("t-1").empty());
    EXPECT_EQ(TankSelect()->Selected(), "(manual entry)");
    EXPECT_EQ(Liters().Text(), "120");

    // A new aquarium of the page's volume is named in the dialog.
    Tap("Record dose");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_THAT(DialogLines(), Contains("Enter a name."));
    EXPECT_EQ(Settings().Tanks.size(), 2u);
    driver->Type(DialogEntry("Name:"), "Quarantine");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    ASSERT_EQ(Settings().Tanks.size(), 3u);
    const settings::Tank added = Settings().Tanks.back();
    EXPECT_EQ(added.Name, "Quarantine");
    EXPECT_EQ(added.NetL, 120);
    ASSERT_EQ(Stored(added.ID).size(), 1u);
    EXPECT_NEAR(Stored(added.ID)[0].Values.at("NO3"), kNO3PerMLLitre / 120, 5e-4);
    EXPECT_EQ(TankSelect()->Selected(), "(manual entry)");
    EXPECT_EQ(Liters().Text(), "120");
    // Now it has the page's volume: chosen at first, and no new one offered.
    Tap("Record dose");
    choice = Driver::Find<toolkit::Select>(DialogContent());
    EXPECT_EQ(choice->Selected(), "Quarantine");
    EXPECT_EQ(choice->Options().size(), 3u);
    ASSERT_TRUE(driver->Dismiss());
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

// New water of unknown content makes the estimate unknown, and the chart
// says since when; the aquarium's source water, typed once on the diary
// page, fills in what the water page leaves blank.
TEST_F(Recording, BlankNewWaterIsUnknownUnlessTheAquariumsSourceWaterFillsIt) {
    using diary::Kind;
    OpenOn("nav.diary");
    Store({{0, "t-1", Kind::Measurement, at(12, 8), "", 0, {{"Ca", 40}}},
           {0, "t-1", Kind::WaterChange, at(12, 18), "", 50, {{"NO3", 2}}},
           {0, "t-1", Kind::WaterChange, at(13, 18), "", 50, {{"NO3", 2}}},
           {0, "t-1", Kind::WaterChange, at(14, 18), "", 50, {{"NO3", 2}}},
           {0, "t-1", Kind::WaterChange, at(15, 8), "", 50, {{"NO3", 2}}}});
    ASSERT_TRUE(driver->Choose(*Diary().paramSel, "Ca (mg/L)"));
    const std::string why =
        "The estimate of Ca is unknown since the water change of 12/09/2025 18:00: the new water's Ca was not "
        "recorded. A measurement of Ca starts it again.";
    EXPECT_THAT(Shown(), Contains(why));
    EXPECT_THAT(Shown(), Not(Contains("Estimated now: 2.50 mg/L")));
    EXPECT_EQ(Diary().chart->EmptyText(), why);
    // The line is 40 up to the change and breaks off there.
    for (const auto& p : Diary().chart->Series().at(0).Points) {
        if (p.X > static_cast<double>(at(12, 18))) EXPECT_TRUE(std::isnan(p.Y)) << p.X;
        if (p.X < static_cast<double>(at(12, 18)) && p.X > static_cast<double>(at(12, 8))) EXPECT_EQ(p.Y, 40);
    }

    // The source water, kept as it is typed; a value that does not read is refused.
    auto source = [this](const std::string& param) -> toolkit::Entry& {
        auto box = testing::Card(Page(), "Source water");
        if (!box) throw std::runtime_error("no source water");
        const auto& params = diary::Params();
        const auto at = std::find(params.begin(), params.end(), param) - params.begin();
        return *Driver::FindAll<toolkit::Entry>(box).at(static_cast<std::size_t>(at));
    };
    driver->Type(source("Ca"), "32");
    EXPECT_EQ(DiaryStore().SourceWater("t-1"), (diary::Values{{"Ca", 32}}));
    driver->Type(source("KH"), "x");
    EXPECT_EQ(DiaryStore().SourceWater("t-1"), (diary::Values{{"Ca", 32}}));
    EXPECT_THAT(Shown(), Contains(::testing::StartsWith("KH: ")));
    driver->Retype(source("KH"), "");

    // A test, then half the water changed from the water page, which knows
    // no Ca: the source water's 32 mg/L is filled in and recorded.
    Store({{0, "t-1", Kind::Measurement, at(15, 9), "", 0, {{"Ca", 40}}}});
    SelectTab("tab.water");
    driver->Retype(*Driver::FindAll<toolkit::Entry>(Page()).at(0), "50");
    Tap("Record water change");
    ASSERT_TRUE(driver->Confirm());  // the aquarium: Living room
    EXPECT_EQ(DialogTitle(), "Record water change");
    EXPECT_EQ(DialogEntry("Ca (mg/L)").Text(), "32");
    EXPECT_EQ(DialogEntry("Mg (mg/L)").Text(), "");
    driver->Retype(DialogEntry("Date and time:"), "15/09/2025 10:00");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_EQ(Stored("t-1").back().Values.at("Ca"), 32);
    SelectTab("nav.diary");
    EXPECT_THAT(Shown(), Contains("Estimated now: 36.00 mg/L"));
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
