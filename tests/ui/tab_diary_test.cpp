// The diary page through the headless driver: where it sits, the estimate
// now, the chart's data and readout under the mouse, the period and the
// parameter, the list newest first with a deletion undone and a time
// changed, the daily uptake, a first aquarium saved from the page, and
// Croatian dates and numbers.
#include "ui/tab_diary.h"
#include "ui/tab_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diary_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using testing::DiaryTest;
using toolkit::ChartShape;
using toolkit::Driver;

diary::Stamp at(int day, int hour) { return *diary::StampOf({2025, 9, day, hour, 0}); }

// A test of 10 mg/L NO3 on Friday morning, 5 mg/L NO3 dosed on Saturday, half
// the water changed on Sunday evening for water with 2 mg/L, and on Monday
// morning a test of 7 mg/L NO3 and 0.5 mg/L PO4: 1.5 mg/L below the 8.5 mg/L
// estimated.
std::vector<diary::Event> fourDays(const std::string& tank = "t-1") {
    using diary::Kind;
    return {{0, tank, Kind::Measurement, at(12, 8), "", 0, {{"NO3", 10}}},
            {0, tank, Kind::Dose, at(13, 9), "KNO3", 0, {{"NO3", 5}}},
            {0, tank, Kind::WaterChange, at(14, 18), "", 50, {{"NO3", 2}}},
            {0, tank, Kind::Measurement, at(15, 8), "", 0, {{"NO3", 7}, {"PO4", 0.5}}}};
}

const toolkit::ChartSeries& series(const toolkit::Chart& chart, ChartShape shape) {
    for (const auto& s : chart.Series())
        if (s.Shape == shape) return s;
    throw std::runtime_error("no such series");
}

TEST_F(DiaryTest, IsThePageAfterTheCO2TableTitledDiary) {
    OpenOn("nav.diary");
    EXPECT_EQ(app->PageIndex("nav.diary"), app->PageIndex("tab.co2table") + 1);
    EXPECT_EQ(TabTitles().at(static_cast<std::size_t>(app->PageIndex("nav.diary"))), "Diary");
    // The aquarium shown at first is the first saved one, with nothing recorded.
    EXPECT_EQ(Diary().tankSel->Selected(), "Living room");
    EXPECT_THAT(Shown(), Contains("The estimate starts with the first measurement of NO3."));
    EXPECT_THAT(Shown(), Contains(Cat().T("diary.no_events")));
}

TEST_F(DiaryTest, ShowsTheEstimateNowTheChartAndTheListNewestFirst) {
    OpenOn("nav.diary");
    Store(fourDays());
    EXPECT_THAT(Shown(), Contains("Living room · NO3 (mg/L)"));
    EXPECT_THAT(Shown(), Contains("Estimated now: 7.00 mg/L"));
    EXPECT_THAT(Rows(), ElementsAre("15/09/2025 08:00 | Measurement | NO3 7.00 mg/L, PO4 0.500 mg/L · "
                                    "NO3 -1.50 mg/L against the estimate",
                                    "14/09/2025 18:00 | Water change | 50 % of the water changed · new water: "
                                    "NO3 2.00 mg/L",
                                    "13/09/2025 09:00 | Dose | KNO3 · NO3 +5.00 mg/L",
                                    "12/09/2025 08:00 | Measurement | NO3 10.00 mg/L"));

    // Four weeks up to the end of today; the tests as dots, the dose and the
    // water change as marks, and the estimate's line through them.
    auto& chart = *Diary().chart;
    EXPECT_EQ(chart.From(), static_cast<double>(*diary::StampOf({2025, 8, 19})));
    EXPECT_EQ(chart.To(), static_cast<double>(*diary::StampOf({2025, 9, 16})));
    EXPECT_EQ(chart.Unit(), "mg/L");
    const auto& dots = series(chart, ChartShape::Dots).Points;
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].X, static_cast<double>(at(12, 8)));
    EXPECT_EQ(dots[0].Y, 10);
    EXPECT_EQ(dots[1].Y, 7);
    ASSERT_EQ(series(chart, ChartShape::MarksUp).Points.size(), 1u);
    EXPECT_EQ(series(chart, ChartShape::MarksUp).Points[0].X, static_cast<double>(at(13, 9)));
    ASSERT_EQ(series(chart, ChartShape::MarksDown).Points.size(), 1u);
    std::vector<double> line;
    for (const auto& p : series(chart, ChartShape::Line).Points)
        if (!std::isnan(p.Y)) line.push_back(p.Y);
    EXPECT_THAT(line, ElementsAre(10, 10, 15, 15, 8.5, 8.5, 7, 7));

    // The readout of what the mouse is over, as drawn.
    driver->Frame(2);
    const toolkit::ChartLayout& l = chart.DrawnLayout();
    driver->MoveMouse({l.PX(static_cast<double>(at(15, 8))) + 2, l.PY(7) + 1});
    ASSERT_GE(chart.Hovered(), 0);
    EXPECT_EQ(chart.HoverText(chart.Hovered()),
              "15/09/2025 08:00\nMeasured: 7.00 mg/L\nEstimated before: 8.50 mg/L\n"
              "NO3 -1.50 mg/L against the estimate");
    driver->MoveMouse({l.PX(static_cast<double>(at(14, 18))) - 2, l.Plot.Y + l.Plot.H + l.MarkBand / 2});
    ASSERT_GE(chart.Hovered(), 0);
    EXPECT_EQ(chart.HoverText(chart.Hovered()), "14/09/2025 18:00\nWater change 50 %: 15.00 mg/L → 8.50 mg/L");
    driver->MoveMouse({l.PX(static_cast<double>(at(1, 12))), l.Plot.Y + 5});
    EXPECT_EQ(chart.Hovered(), -1);
}

TEST_F(DiaryTest, ThePeriodAndTheParameterChangeTheChart) {
    OpenOn("nav.diary");
    Store(fourDays());
    auto radios = Driver::FindAll<toolkit::RadioGroup>(Page());
    ASSERT_EQ(radios.size(), 1u);
    EXPECT_EQ(radios[0]->Options(), (std::vector<std::string>{"2 weeks", "4 weeks", "12 weeks", "1 year"}));
    ASSERT_TRUE(driver->Choose(*radios[0], "2 weeks"));
    EXPECT_EQ(Diary().chart->From(), static_cast<double>(*diary::StampOf({2025, 9, 2})));
    ASSERT_TRUE(driver->Choose(*radios[0], "1 year"));
    EXPECT_EQ(Diary().chart->From(), static_cast<double>(*diary::StampOf({2024, 9, 16})));

    // PO4 was tested once, on Monday; KH never.
    ASSERT_TRUE(driver->Choose(*Diary().paramSel, "PO4 (mg/L)"));
    EXPECT_THAT(Shown(), Contains("Estimated now: 0.500 mg/L"));
    ASSERT_TRUE(driver->Choose(*Diary().paramSel, "KH (dKH)"));
    EXPECT_EQ(Diary().chart->Unit(), "dKH");
    EXPECT_THAT(Shown(), Contains("The estimate starts with the first measurement of KH."));
    EXPECT_EQ(Diary().chart->EmptyText(), "The estimate starts with the first measurement of KH.");
}

TEST_F(DiaryTest, ADeletionIsUndoneRightAfter) {
    OpenOn("nav.diary");
    Store(fourDays());
    const auto before = Stored("t-1");
    EXPECT_TRUE(ButtonText("Delete").Disabled());
    driver->SelectRow(*Diary().list, 0);
    ASSERT_FALSE(ButtonText("Delete").Disabled());
    Tap("Delete");
    // The last test is gone: the estimate is the one before it.
    EXPECT_EQ(Stored("t-1").size(), 3u);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_THAT(Shown(), Contains("Estimated now: 8.50 mg/L"));
    EXPECT_THAT(Shown(), Contains("Deleted: Measurement, 15/09/2025 08:00"));
    Tap("Undo");
    EXPECT_EQ(Stored("t-1"), before);
    EXPECT_THAT(Shown(), Contains("Estimated now: 7.00 mg/L"));
    EXPECT_THAT(Shown(), Not(Contains("Deleted: Measurement, 15/09/2025 08:00")));
    EXPECT_EQ(Diary().list->Selected(), -1);
}

// Deleting an aquarium in the settings says what its diary holds, keeps the
// diary reachable on this page under the aquarium's name, and restores it.
TEST_F(DiaryTest, ADeletedAquariumsDiaryStaysReachableAndTheAquariumCanBeRestored) {
    OpenOn("nav.diary");
    Store(fourDays());
    const auto before = Stored("t-1");
    SelectTab("tab.settings");
    auto& settingsPage = PageOf<SettingsTab>();
    driver->SelectRow(*settingsPage.tankList, 0);
    Tap("Delete");
    auto question = driver->OpenDialog();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->Message(),
              "Delete aquarium \"Living room\"?\n\nEntries in its diary: 4. They are kept: the diary page lists the "
              "aquarium as deleted and can restore it.");
    ASSERT_TRUE(driver->Confirm());
    ASSERT_EQ(Settings().Tanks.size(), 1u);

    // The same name and volume added again is a new aquarium with an empty
    // diary; the deleted one is still listed with its entries.
    Settings().Tanks.push_back({"t-3", "Living room", 100});
    app->Services().settings.Changed();
    SelectTab("nav.diary");
    EXPECT_THAT(Diary().tankSel->Options(), ElementsAre("Shrimp cube", "Living room", "Living room (deleted)"));
    ASSERT_TRUE(driver->Choose(*Diary().tankSel, "Living room (deleted)"));
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_THAT(Shown(), Contains("This aquarium was deleted in the settings; its diary is kept."));
    EXPECT_THAT(Shown(), Contains("Living room (deleted) · NO3 (mg/L)"));
    EXPECT_EQ(Stored("t-1"), before);

    Tap("Restore aquarium");
    ASSERT_EQ(Settings().Tanks.size(), 3u);
    EXPECT_EQ(Settings().Tanks.back(), (settings::Tank{"t-1", "Living room", 100}));
    EXPECT_TRUE(DiaryStore().DeletedTanks().empty());
    EXPECT_THAT(Diary().tankSel->Options(), ElementsAre("Shrimp cube", "Living room", "Living room"));
    EXPECT_EQ(Diary().tankSel->SelectedIndex(), 2);
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_THAT(Shown(), Not(Contains("This aquarium was deleted in the settings; its diary is kept.")));

    // The settings page shows it again among the aquariums: its list grows
    // to hold the third row, as when an aquarium is added there.
    SelectTab("tab.settings");
    driver->Frame(2);
    const auto listArea = toolkit::DrawnBounds(*settingsPage.tankList);
    ASSERT_TRUE(listArea);
    EXPECT_GE(listArea->Height, 3 * settingsPage.tankList->RowHeight() - 1);  // the test window draws at scale 1
}

// An aquarium with no diary entries is asked about as before.
TEST_F(DiaryTest, DeletingAnAquariumWithoutEntriesAsksAsBefore) {
    OpenOn("tab.settings");
    auto& settingsPage = PageOf<SettingsTab>();
    driver->SelectRow(*settingsPage.tankList, 1);
    Tap("Delete");
    auto question = driver->OpenDialog();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->Message(), "Delete aquarium \"Shrimp cube\"?");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_TRUE(DiaryStore().DeletedTanks().empty());
}

TEST_F(DiaryTest, AnEventsTimeIsChangedAndABadTimeExplained) {
    OpenOn("nav.diary");
    Store(fourDays());
    driver->SelectRow(*Diary().list, 2);  // the dose
    Tap("Change time…");
    EXPECT_EQ(DialogTitle(), "Time of the event");
    EXPECT_EQ(DialogEntry("Date and time:").Text(), "13/09/2025 09:00");
    driver->Retype(DialogEntry("Date and time:"), "31/09/2025 09:00");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(DialogTitle(), "Time of the event");
    EXPECT_THAT(DialogLines(), Contains(Cat().T("diary.invalid_when")));

    // After the water change: the test found 4 mg/L less than estimated.
    driver->Retype(DialogEntry("Date and time:"), "14/09/2025 19:00");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_THAT(Rows(), ElementsAre("15/09/2025 08:00 | Measurement | NO3 7.00 mg/L, PO4 0.500 mg/L · "
                                    "NO3 -4.00 mg/L against the estimate",
                                    "14/09/2025 19:00 | Dose | KNO3 · NO3 +5.00 mg/L",
                                    "14/09/2025 18:00 | Water change | 50 % of the water changed · new water: "
                                    "NO3 2.00 mg/L",
                                    "12/09/2025 08:00 | Measurement | NO3 10.00 mg/L"));
}

TEST_F(DiaryTest, TheDailyUptakeIsSubtractedAndKeptPerParameter) {
    OpenOn("nav.diary");
    Store(fourDays());
    auto& uptake = EntryAfterLabel("Daily uptake:");
    driver->Retype(uptake, "-1");
    EXPECT_THAT(Shown(), Contains(Cat().ErrorText(domain::NewError(domain::codes::NEGATIVE_CONCENTRATION, "uptake"))));
    EXPECT_TRUE(DiaryStore().Uptake("t-1").empty());

    // 0.5 mg/L a day: 25 hours to the dose, 33 to the change, 14 to the test,
    // 4 to now.
    driver->Retype(uptake, "0.5");
    EXPECT_EQ(DiaryStore().Uptake("t-1").at("NO3"), 0.5);
    EXPECT_THAT(Shown(), Contains("Estimated now: 6.92 mg/L"));
    EXPECT_THAT(Shown(), Contains("Daily uptake subtracted: 0.500 mg/L per day."));
    EXPECT_THAT(Rows().front(), ::testing::EndsWith("NO3 -0.604 mg/L against the estimate"));
    // Another parameter has its own, none yet.
    ASSERT_TRUE(driver->Choose(*Diary().paramSel, "PO4 (mg/L)"));
    EXPECT_EQ(EntryAfterLabel("Daily uptake:").Text(), "");
    ASSERT_TRUE(driver->Choose(*Diary().paramSel, "NO3 (mg/L)"));
    EXPECT_EQ(EntryAfterLabel("Daily uptake:").Text(), "0.5");
}

TEST_F(DiaryTest, EachAquariumHasItsOwnDiary) {
    OpenOn("nav.diary");
    Store(fourDays("t-2"));
    EXPECT_TRUE(Rows().empty());
    ASSERT_TRUE(driver->Choose(*Diary().tankSel, "Shrimp cube"));
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_THAT(Shown(), Contains("Shrimp cube · NO3 (mg/L)"));
    // A saved aquarium chosen in the tank bar is shown here too.
    SelectTab("tab.nutrients");
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Living room"));
    EXPECT_EQ(Diary().tankSel->Selected(), "Living room");
    EXPECT_TRUE(Rows().empty());
}

TEST_F(DiaryTest, AFirstMeasurementSavesAFirstAquarium) {
    // The defaults' sample aquarium removed: no aquarium saved.
    OpenOn("nav.diary", "en-GB", [](settings::Settings& s) { s.Tanks.clear(); });
    EXPECT_THAT(Shown(), Contains(Cat().T("diary.no_tanks")));
    Tap("Add measurement");
    EXPECT_EQ(DialogTitle(), "Aquarium for the diary");
    // A name is needed; the volume is the tank bar's.
    EXPECT_EQ(DialogEntry("Net volume:").Text(), "100");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_THAT(DialogLines(), Contains("Enter a name."));
    driver->Type(DialogEntry("Name:"), "  Nano ");
    driver->Retype(DialogEntry("Net volume:"), "20");
    ASSERT_TRUE(driver->Confirm());
    ASSERT_EQ(Settings().Tanks.size(), 1u);
    const settings::Tank tank = Settings().Tanks[0];
    EXPECT_EQ(tank.Name, "Nano");
    EXPECT_EQ(tank.NetL, 20);
    EXPECT_EQ(tank.ID.substr(0, 1), "t");
    EXPECT_EQ(store.saves.back().Tanks, Settings().Tanks);
    EXPECT_EQ(Tank().SelectedID, tank.ID);

    // The test itself: blank means not measured, at least one is needed.
    EXPECT_EQ(DialogTitle(), "Add measurement");
    EXPECT_EQ(DialogEntry("Date and time:").Text(), "15/09/2025 12:00");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_THAT(DialogLines(), Contains("Enter at least one measured value."));
    driver->Type(DialogEntry("NO3 (mg/L)"), "12,5");
    driver->Type(DialogEntry("KH (dKH)"), "4");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    ASSERT_EQ(Stored(tank.ID).size(), 1u);
    EXPECT_EQ(Stored(tank.ID)[0].Values, (diary::Values{{"NO3", 12.5}, {"KH", 4}}));
    EXPECT_THAT(Shown(), Contains("Nano · NO3 (mg/L)"));
    EXPECT_THAT(Shown(), Contains("Estimated now: 12.50 mg/L"));
    EXPECT_THAT(Rows(), ElementsAre("15/09/2025 12:00 | Measurement | NO3 12.50 mg/L, KH 4.00 dKH"));
}

TEST_F(DiaryTest, CroatianWritesDatesAndNumbersItsWay) {
    OpenOn("nav.diary", "hr-HR");
    Store(fourDays());
    EXPECT_EQ(TabTitles().at(static_cast<std::size_t>(app->PageIndex("nav.diary"))), "Dnevnik");
    EXPECT_THAT(Shown(), Contains("Procjena sada: 7,00 mg/L"));
    EXPECT_EQ(Rows().at(1), "14.09.2025. 18:00 | Podmjena vode | zamijenjeno 50 % vode · nova voda: NO3 2,00 mg/L");
    EXPECT_EQ(Diary().chart->TimeLabel(static_cast<double>(*diary::StampOf({2025, 9, 8})), toolkit::TimeUnit::Day),
              "8.9.");
    EXPECT_EQ(Diary().chart->TimeLabel(static_cast<double>(*diary::StampOf({2026, 1, 1})), toolkit::TimeUnit::Month),
              "sij 2026.");
    EXPECT_EQ(Diary().chart->ValueLabel(2.5, 1), "2,5");
    EXPECT_EQ(Diary().chart->Series().at(0).Legend, "Procijenjeno");
}

}  // namespace
}  // namespace tidewell::ui
