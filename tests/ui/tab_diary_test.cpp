// The diary page through the headless driver: where it sits, the estimate
// now, the chart's data and readout under the mouse, the period and the
// parameter, the list newest first with a deletion undone, a time changed
// and a dose's amount dosed edited, the daily uptake, a first aquarium
// saved from the page, and Croatian dates and numbers.
#include "ui/tab_diary.h"
#include "ui/tab_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "diary_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using testing::DiaryTest;
using toolkit::ChartShape;
using toolkit::Driver;

using testing::at;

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

// The mark of now: the last line series, drawn over the others.
const toolkit::ChartSeries& nowMark(const toolkit::Chart& chart) {
    const auto& all = chart.Series();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->Shape == ChartShape::Line) return *it;
    throw std::runtime_error("no line");
}

// The nutrient page's recommended range lies under the chart as a band,
// for the parameters that have one.
TEST_F(DiaryTest, TheRecommendedRangeIsABandForTheParametersThatHaveOne) {
    OpenOn("nav.diary");
    Store(fourDays());
    struct Case {
        std::string option;
        std::string legend;
        std::vector<double> band;
    };
    for (const Case& c : std::vector<Case>{{"NO3 (mg/L)", "Recommended 10–20 mg/L", {10, 20}},
                                           {"PO4 (mg/L)", "Recommended 0.5–1 mg/L", {0.5, 1}},
                                           {"K (mg/L)", "Recommended 8–15 mg/L", {8, 15}},
                                           {"Fe (mg/L)", "", {}},
                                           {"KH (dKH)", "", {}}}) {
        ASSERT_TRUE(driver->Choose(*Diary().paramSel, c.option));
        const auto& band = series(*Diary().chart, ChartShape::Band);
        EXPECT_EQ(band.Legend, c.legend) << c.option;
        std::vector<double> ys;
        for (const auto& p : band.Points) ys.push_back(p.Y);
        EXPECT_EQ(ys, c.band) << c.option;
    }
    // Croatian writes the range its way.
    OpenOn("nav.diary", "hr-HR");
    Store(fourDays());
    ASSERT_TRUE(driver->Choose(*Diary().paramSel, "PO4 (mg/L)"));
    EXPECT_EQ(series(*Diary().chart, ChartShape::Band).Legend, "Preporučeno 0,5–1 mg/L");
}

TEST_F(DiaryTest, IsThePageAfterTheCO2TableTitledDiary) {
    OpenOn("nav.diary");
    EXPECT_EQ(app->PageIndex("nav.diary"), app->PageIndex("tab.co2table") + 1);
    EXPECT_EQ(TabTitles().at(static_cast<std::size_t>(app->PageIndex("nav.diary"))), "Diary");
    // The aquarium shown at first is the first saved one, with nothing recorded.
    EXPECT_EQ(Diary().tankSel->Selected(), "Living room");
    EXPECT_THAT(Shown(), Contains(Cat().T("diary.no_events")));
}

// An empty diary says how to begin once, with no chart of nothing; its
// buttons are where they stay once events are there.
TEST_F(DiaryTest, AnEmptyDiarySaysHowToBeginOnceAndItsButtonsStayInPlace) {
    OpenOn("nav.diary");
    driver->Frame();
    const auto shown = Shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Cat().T("diary.no_events")), 1);
    EXPECT_THAT(shown, Not(Contains("The estimate starts with the first measurement of NO3.")));
    EXPECT_FALSE(toolkit::DrawnBounds(*Diary().chart)) << "a chart with nothing to draw";
    EXPECT_TRUE(ButtonText("Export CSV…").Disabled());
    EXPECT_FALSE(ButtonText("Import CSV…").Disabled());
    std::vector<std::optional<toolkit::Bounds>> before;
    for (const char* b : {"Edit…", "Delete", "Export CSV…", "Import CSV…"})
        before.push_back(toolkit::DrawnBounds(ButtonText(b)));

    Store(fourDays());
    driver->Frame();
    EXPECT_THAT(Shown(), Not(Contains(Cat().T("diary.no_events"))));
    EXPECT_TRUE(toolkit::DrawnBounds(*Diary().chart));
    EXPECT_FALSE(ButtonText("Export CSV…").Disabled());
    std::size_t i = 0;
    for (const char* b : {"Edit…", "Delete", "Export CSV…", "Import CSV…"}) {
        const auto now = toolkit::DrawnBounds(ButtonText(b));
        ASSERT_TRUE(before[i] && now) << b;
        // The chart card above grows, so the line moves down as a whole;
        // its buttons keep their places along it.
        EXPECT_EQ(now->X, before[i]->X) << b;
        EXPECT_EQ(now->Y - toolkit::DrawnBounds(ButtonText("Edit…"))->Y,
                  before[i]->Y - before[0]->Y) << b;
        ++i;
    }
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

// While the page is shown, what is estimated now follows the clock: a timer
// at each new minute, none while another page is shown, and a new estimate
// as soon as the page is shown again. The line stops at now, where the
// chart marks it.
TEST_F(DiaryTest, WhileShownTheEstimateNowFollowsTheClockByTheMinute) {
    now = at(15, 8);
    OpenOn("nav.diary");
    Store(fourDays());
    driver->Retype(EntryAfterLabel("Daily uptake:"), "1440");  // 1 mg/L a minute
    EXPECT_THAT(Shown(), Contains("Estimated now: 7.00 mg/L"));

    now += diary::kMinute;
    EXPECT_EQ(driver->App().PassTime(30), 0);  // nothing before the minute is up
    EXPECT_GE(driver->App().PassTime(30), 1);
    EXPECT_THAT(Shown(), Contains("Estimated now: 6.00 mg/L"));
    now += diary::kMinute;
    driver->App().PassTime(60);
    EXPECT_THAT(Shown(), Contains("Estimated now: 5.00 mg/L"));
    const auto& line = series(*Diary().chart, ChartShape::Line).Points;
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back().X, static_cast<double>(now));
    EXPECT_EQ(line.back().Y, 5);
    const auto& mark = nowMark(*Diary().chart);
    EXPECT_EQ(mark.Legend, "Now");
    ASSERT_EQ(mark.Points.size(), 2u);
    EXPECT_EQ(mark.Points[0].X, static_cast<double>(now));
    EXPECT_EQ(mark.Points[1].X, static_cast<double>(now));

    // Another page: no timer runs; back here, the estimate is of now.
    SelectTab("tab.nutrients");
    now += 2 * diary::kMinute;
    EXPECT_EQ(driver->App().PassTime(120), 0);
    SelectTab("nav.diary");
    EXPECT_THAT(Shown(), Contains("Estimated now: 3.00 mg/L"));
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

// Beside the chart, all eight parameters now: the estimate, the last test
// and when it was.
TEST_F(DiaryTest, EveryParameterNowIsTabledBesideTheChart) {
    OpenOn("nav.diary");
    Store(fourDays());
    const auto shown = Shown();
    const auto row = [&shown](const std::string& param) {
        const auto it = std::find(shown.begin(), shown.end(), param);
        if (it == shown.end() || shown.end() - it < 4) return std::vector<std::string>{};
        return std::vector<std::string>(it, it + 4);
    };
    EXPECT_THAT(row("NO3 (mg/L)"), ElementsAre("NO3 (mg/L)", "7.00 mg/L", "7.00 mg/L", "15/09/2025 08:00"));
    EXPECT_THAT(row("PO4 (mg/L)"), ElementsAre("PO4 (mg/L)", "0.500 mg/L", "0.500 mg/L", "15/09/2025 08:00"));
    // Never tested: unknown, with no test to show.
    EXPECT_THAT(row("K (mg/L)"), ElementsAre("K (mg/L)", "Unknown", "-", ::testing::_));
    EXPECT_THAT(row("KH (dKH)"), ElementsAre("KH (dKH)", "Unknown", "-", ::testing::_));
    // The table does not follow the parameter chosen for the chart.
    ASSERT_TRUE(driver->Choose(*Diary().paramSel, "KH (dKH)"));
    EXPECT_EQ(Diary().view.NowTable.size(), 11u);  // pH, temperature and conductivity too
    EXPECT_EQ(Diary().view.NowTable[0].Estimate, "7.00 mg/L");
}

// The period moves back and forth by its length, never past today, and
// stays where it was moved while the clock runs.
TEST_F(DiaryTest, ThePeriodMovesEarlierAndLaterButNotPastToday) {
    OpenOn("nav.diary");
    Store(fourDays());
    const auto day = [](int m, int d) { return static_cast<double>(*diary::StampOf({2025, m, d})); };
    EXPECT_TRUE(ButtonText("Later →").Disabled());
    Tap("← Earlier");
    EXPECT_EQ(Diary().chart->From(), day(7, 22));
    EXPECT_EQ(Diary().chart->To(), day(8, 19));
    EXPECT_TRUE(nowMark(*Diary().chart).Points.empty());  // no now in that period
    EXPECT_FALSE(ButtonText("Later →").Disabled());
    now += diary::kMinute;
    driver->App().PassTime(60);
    EXPECT_EQ(Diary().chart->To(), day(8, 19));

    // Another length keeps the end.
    auto radios = Driver::FindAll<toolkit::RadioGroup>(Page());
    ASSERT_TRUE(driver->Choose(*radios.at(0), "2 weeks"));
    EXPECT_EQ(Diary().chart->From(), day(8, 5));
    EXPECT_EQ(Diary().chart->To(), day(8, 19));
    Tap("Later →");
    EXPECT_EQ(Diary().chart->To(), day(9, 2));
    Tap("Later →");
    EXPECT_EQ(Diary().chart->To(), day(9, 16));
    EXPECT_TRUE(ButtonText("Later →").Disabled());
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
    Tap("Edit…");
    EXPECT_EQ(DialogTitle(), "Edit the event");
    EXPECT_EQ(DialogEntry("Date and time:").Text(), "13/09/2025 09:00");
    driver->Retype(DialogEntry("Date and time:"), "31/09/2025 09:00");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(DialogTitle(), "Edit the event");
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

// From the list an event's values, note and share are changed, not only
// its time; deletions are undone one by one, the last first.
TEST_F(DiaryTest, AnEventsValuesAndNoteAreEditedAndDeletionsUndoneOneByOne) {
    OpenOn("nav.diary");
    Store(fourDays());
    driver->SelectRow(*Diary().list, 0);  // the last test
    Tap("Edit…");
    EXPECT_EQ(DialogEntry("NO3 (mg/L)").Text(), "7");
    EXPECT_EQ(DialogEntry("pH").Text(), "");
    driver->Retype(DialogEntry("NO3 (mg/L)"), "9");
    driver->Type(DialogEntry("Note:"), "after the trim");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_EQ(Rows().at(0), "15/09/2025 08:00 | Measurement | NO3 9.00 mg/L, PO4 0.500 mg/L · after the trim · "
                            "NO3 +0.500 mg/L against the estimate");
    EXPECT_THAT(Shown(), Contains("Estimated now: 9.00 mg/L"));

    // A water change's share; a dose left adding nothing is refused.
    driver->SelectRow(*Diary().list, 1);
    Tap("Edit…");
    driver->Retype(DialogEntry("Changed:"), "25");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(Rows().at(1), "14/09/2025 18:00 | Water change | 25 % of the water changed · new water: NO3 2.00 mg/L");
    driver->SelectRow(*Diary().list, 2);
    Tap("Edit…");
    driver->Retype(DialogEntry("NO3 (mg/L)"), "");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_THAT(DialogLines(), Contains("This dose adds none of the values the diary follows."));
    ASSERT_TRUE(driver->Dismiss());
    const auto edited = Stored("t-1");
    EXPECT_EQ(edited[1].Values, (diary::Values{{"NO3", 5}}));

    // Two deletions, undone the last first.
    driver->SelectRow(*Diary().list, 0);
    Tap("Delete");
    driver->SelectRow(*Diary().list, 0);
    Tap("Delete");
    EXPECT_EQ(Stored("t-1").size(), 2u);
    EXPECT_THAT(Shown(), Contains("Deleted: Water change, 14/09/2025 18:00 (1 more can be undone)"));
    Tap("Undo");
    EXPECT_THAT(Shown(), Contains("Deleted: Measurement, 15/09/2025 08:00"));
    Tap("Undo");
    EXPECT_THAT(Shown(), Not(Contains(::testing::StartsWith("Deleted:"))));
    EXPECT_EQ(Stored("t-1"), edited);
}

// A dose's amount dosed is edited in a field of its own with its unit;
// blank is unknown, anything else a number above 0. Only a dose has it.
TEST_F(DiaryTest, ADosesAmountDosedIsEditedWithItsUnit) {
    OpenOn("nav.diary");
    Store(fourDays());
    driver->SelectRow(*Diary().list, 2);  // the dose, recorded without its amount
    Tap("Edit…");
    EXPECT_EQ(DialogEntry("Amount dosed:").Text(), "");
    auto unit = Driver::Find<toolkit::Select>(DialogContent());
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->Options(), (std::vector<std::string>{"mL", "g"}));
    EXPECT_EQ(unit->Selected(), "mL");
    driver->Type(DialogEntry("Amount dosed:"), "0");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(DialogTitle(), "Edit the event");
    EXPECT_THAT(DialogLines(), Contains("The amount dosed must be above 0; leave it blank when it is not known."));
    EXPECT_EQ(Stored("t-1")[1].Amount, std::nullopt);
    driver->Retype(DialogEntry("Amount dosed:"), "2.5");
    ASSERT_TRUE(driver->Choose(*unit, "g"));
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_EQ(Stored("t-1")[1].Amount, (diary::DoseAmount{2.5, diary::DoseUnit::Gram}));
    EXPECT_EQ(Rows().at(2), "13/09/2025 09:00 | Dose | 2.5 g · KNO3 · NO3 +5.00 mg/L");

    // Shown again as stored; cleared, it is unknown again.
    driver->SelectRow(*Diary().list, 2);
    Tap("Edit…");
    EXPECT_EQ(DialogEntry("Amount dosed:").Text(), "2.5");
    EXPECT_EQ(Driver::Find<toolkit::Select>(DialogContent())->Selected(), "g");
    driver->Retype(DialogEntry("Amount dosed:"), "");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_EQ(Stored("t-1")[1].Amount, std::nullopt);
    EXPECT_EQ(Rows().at(2), "13/09/2025 09:00 | Dose | KNO3 · NO3 +5.00 mg/L");

    // A test has no amount dosed to edit.
    driver->SelectRow(*Diary().list, 0);
    Tap("Edit…");
    EXPECT_THAT(DialogLines(), Not(Contains("Amount dosed:")));
    EXPECT_FALSE(Driver::Find<toolkit::Select>(DialogContent()));
    ASSERT_TRUE(driver->Dismiss());
}

// pH, temperature and conductivity are read by a test and shown as points,
// with no estimate between tests.
TEST_F(DiaryTest, PhTemperatureAndConductivityAreMeasuredOnlyAndShownAsPoints) {
    OpenOn("nav.diary");
    Store(fourDays());
    Tap("Add measurement");
    driver->Type(DialogEntry("pH"), "6,8");
    driver->Type(DialogEntry("T (°C)"), "24,5");
    driver->Type(DialogEntry("EC (µS/cm)"), "350");
    driver->Type(DialogEntry("Note:"), "before the water change");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_EQ(Stored("t-1").back().Values, (diary::Values{{"EC", 350}, {"T", 24.5}, {"pH", 6.8}}));
    EXPECT_EQ(Stored("t-1").back().Note, "before the water change");
    EXPECT_THAT(Rows().at(0), ::testing::HasSubstr("pH 6.80, T 24.5 °C, EC 350 µS/cm · before the water change"));

    ASSERT_TRUE(driver->Choose(*Diary().paramSel, "pH"));
    EXPECT_THAT(Shown(), Contains("Last measured: 6.80 (15/09/2025 12:00)"));
    EXPECT_THAT(Shown(), Not(Contains("Daily uptake:")));
    const auto& dots = series(*Diary().chart, ChartShape::Dots).Points;
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].Y, 6.8);
    EXPECT_TRUE(series(*Diary().chart, ChartShape::Line).Points.empty());
    EXPECT_EQ(Diary().chart->HoverText(dots[0].ID), "15/09/2025 12:00\nMeasured: 6.80");
    ASSERT_TRUE(driver->Choose(*Diary().paramSel, "EC (µS/cm)"));
    EXPECT_EQ(Diary().chart->Unit(), "µS/cm");
    ASSERT_TRUE(driver->Choose(*Diary().paramSel, "T (°C)"));
    EXPECT_EQ(Diary().chart->EmptyText(), "T has not been measured yet.");
    EXPECT_EQ(Diary().view.NowTable.at(8).Estimate, "-");
    EXPECT_EQ(Diary().view.NowTable.at(8).Measured, "6.80");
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

// Events of one minute are listed as they happened: the test before the
// water change before the dose, whatever the order they were recorded in.
TEST_F(DiaryTest, EventsOfOneMinuteAreListedTestChangeDose) {
    using diary::Kind;
    OpenOn("nav.diary");
    Store({{0, "t-1", Kind::Dose, at(15, 9), "KNO3", 0, {{"NO3", 5}}},
           {0, "t-1", Kind::WaterChange, at(15, 9), "", 50, {{"NO3", 2}}},
           {0, "t-1", Kind::Measurement, at(15, 9), "", 0, {{"NO3", 10}}}});
    // 10 measured, half changed for 2: 6, and 5 dosed: 11.
    EXPECT_THAT(Shown(), Contains("Estimated now: 11.00 mg/L"));
    EXPECT_THAT(Rows(), ElementsAre("15/09/2025 09:00 | Dose | KNO3 · NO3 +5.00 mg/L",
                                    "15/09/2025 09:00 | Water change | 50 % of the water changed · new water: "
                                    "NO3 2.00 mg/L",
                                    "15/09/2025 09:00 | Measurement | NO3 10.00 mg/L"));
}

// After a restart the diary shows the aquarium it showed last, unless the
// tank bar has one.
TEST_F(DiaryTest, AfterARestartTheDiaryShowsTheAquariumShownLast) {
    OpenOn("nav.diary");
    ASSERT_TRUE(driver->Choose(*Diary().tankSel, "Shrimp cube"));
    ASSERT_FALSE(store.saves.empty());
    EXPECT_EQ(store.saves.back().DiaryTank, "t-2");
    const settings::Settings saved = store.saves.back();
    OpenOn("nav.diary", "en-GB", [saved](settings::Settings& s) { s = saved; });
    EXPECT_EQ(Diary().tankSel->Selected(), "Shrimp cube");
    EXPECT_THAT(Shown(), Contains("Shrimp cube · NO3 (mg/L)"));

    // The tank bar's aquarium comes first, and is remembered in turn.
    SelectTab("tab.nutrients");
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Living room"));
    SelectTab("nav.diary");
    EXPECT_EQ(Diary().tankSel->Selected(), "Living room");
    EXPECT_EQ(store.saves.back().DiaryTank, "t-1");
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

// In a large window the forms keep lines short enough to read, while the
// diary's chart takes the window's width.
TEST_F(DiaryTest, InALargeWindowFormsKeepAReadableWidthAndTheChartGrows) {
    OpenOn("nav.diary");
    Store(fourDays());
    driver->Win()->Resize({1920, 1050});
    driver->Frame(3);
    const auto chart = toolkit::DrawnBounds(*Diary().chart);
    ASSERT_TRUE(chart);
    const auto events = toolkit::DrawnBounds(*testing::Card(Page(), "Events"));
    ASSERT_TRUE(events);
    EXPECT_GT(events->Width, 1800);
    EXPECT_GT(chart->Width, kReadableWidth);

    SelectTab("tab.nutrients");
    driver->Frame(3);
    const auto ingredients = toolkit::DrawnBounds(*testing::Card(Page(), "Ingredients"));
    ASSERT_TRUE(ingredients);
    EXPECT_LE(ingredients->Width, kReadableWidth);
    EXPECT_GT(ingredients->Width, kReadableWidth - 40);
}

}  // namespace
}  // namespace tidewell::ui
