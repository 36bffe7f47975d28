// The estimate of what is in the water, to the digit.
#include "diary/estimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "diary/scripted_month.h"

namespace tidewell::diary {
namespace {

using domain::Known;
using testutil::At2025;
using testutil::Dose;
using testutil::Measurement;
using testutil::Number;
using testutil::WaterChange;

Stamp at(int month, int day, int hour) { return At2025(month, day, hour); }

TEST(Estimate, ScriptedMonth) {
    const auto events = testutil::ScriptedMonth();
    const Series s = Estimate(events, "NO3", at(9, 1, 0), at(9, 30, 0) + kDay);
    EXPECT_EQ(s.Start, Known::Of(10));
    ASSERT_EQ(s.Steps.size(), 18u);  // 13 doses, 4 water changes, 1 test

    std::vector<double> after;
    for (const Step& st : s.Steps) after.push_back(st.After.V);
    const std::vector<double> want = {15,   20,   25,   13.5, 18.5, 23.5, 28.5, 15.25, 12,
                                      17,   22,   27,   14.5, 19.5, 24.5, 29.5, 15.75, 20.75};
    EXPECT_EQ(after, want);

    // The test on the 15th: 15.25 estimated, 12 found; the plants took 3.25 mg/L more.
    const Step& test = s.Steps[8];
    EXPECT_EQ(test.Kind, Kind::Measurement);
    EXPECT_EQ(test.At, at(9, 15, 8));
    EXPECT_EQ(test.Before, Known::Of(15.25));
    EXPECT_EQ(test.Gap(), Known::Of(-3.25));
    EXPECT_EQ(s.Steps[3].Before, Known::Of(25));  // the first Sunday's change starts from 25
    EXPECT_EQ(s.End, Known::Of(20.75));
    EXPECT_FALSE(s.UnknownSince);
}

// New water whose value was not recorded is of unknown content: the
// estimate is unknown from that change until the next test, and the series
// says since when.
TEST(Estimate, UnknownNewWaterMakesTheEstimateUnknownUntilTheNextTest) {
    const auto events = testutil::ScriptedMonth();
    const Series s = Estimate(events, "PO4", at(9, 1, 0), at(9, 30, 0) + kDay);
    // No dose or test touches PO4 in September; the first Sunday's change loses it.
    ASSERT_EQ(s.Steps.size(), 4u);
    EXPECT_EQ(s.Start, Known::Of(1));
    EXPECT_TRUE(s.Steps[0].NewWaterUnknown);
    EXPECT_FALSE(s.Steps[0].After.OK);
    EXPECT_FALSE(s.Steps[1].NewWaterUnknown);  // already unknown: nothing more is lost
    EXPECT_FALSE(s.End.OK);
    EXPECT_EQ(s.UnknownSince, at(9, 7, 18));
    EXPECT_FALSE(Estimate(events, "NO3", at(9, 1, 0), at(9, 30, 0)).UnknownSince);

    struct Case {
        const char* name;
        std::vector<Event> events;
        Known end;
    };
    const std::vector<Case> cases = {
        {"Ca 40, then four 50 % changes without Ca",
         {Measurement(at(9, 1, 8), {{"Ca", 40}}), WaterChange(at(9, 2, 8), 50, {{"NO3", 2}}),
          WaterChange(at(9, 3, 8), 50, {{"NO3", 2}}), WaterChange(at(9, 4, 8), 50, {}),
          WaterChange(at(9, 5, 8), 50, {{"KH", 4}})},
         Known::Unknown()},
        {"a full change with blank values", {Measurement(at(9, 1, 8), {{"Ca", 40}}), WaterChange(at(9, 2, 8), 100, {})},
         Known::Unknown()},
        {"a full change with the new water's Ca", {WaterChange(at(9, 2, 8), 100, {{"Ca", 20}})}, Known::Of(20)},
        {"a test after the change", {Measurement(at(9, 1, 8), {{"Ca", 40}}), WaterChange(at(9, 2, 8), 50, {}),
                                     Measurement(at(9, 3, 8), {{"Ca", 30}}), WaterChange(at(9, 4, 8), 50, {{"Ca", 10}})},
         Known::Of(20)},
    };
    for (const Case& c : cases) {
        std::vector<Event> events = c.events;
        Number(events);
        const Series ca = Estimate(events, "Ca", at(9, 1, 0), at(9, 6, 0));
        EXPECT_EQ(ca.End, c.end) << c.name;
        EXPECT_EQ(ca.UnknownSince.has_value(), !c.end.OK && c.events.size() > 1) << c.name;
    }
}

TEST(Estimate, IsUnknownUntilTheFirstTest) {
    std::vector<Event> events{Dose(at(9, 1, 9), {{"K", 3}}), WaterChange(at(9, 2, 9), 30, {{"K", 1}}),
                              Measurement(at(9, 3, 9), {{"K", 8}}), Dose(at(9, 4, 9), {{"K", 3}})};
    Number(events);
    const Series s = Estimate(events, "K", at(9, 1, 0), at(9, 5, 0));
    EXPECT_FALSE(s.Start.OK);
    ASSERT_EQ(s.Steps.size(), 4u);
    EXPECT_FALSE(s.Steps[0].After.OK);
    EXPECT_FALSE(s.Steps[1].After.OK);
    EXPECT_FALSE(s.Steps[1].NewWaterUnknown);  // nothing known was lost
    EXPECT_EQ(s.Steps[2].After, Known::Of(8));
    EXPECT_FALSE(s.Steps[2].Gap().OK);  // nothing estimated to compare with
    EXPECT_EQ(s.End, Known::Of(11));

    // A test that did not read K leaves the estimate alone.
    events.push_back(Measurement(at(9, 4, 12), {{"NO3", 20}}));
    Number(events);
    EXPECT_EQ(Estimate(events, "K", at(9, 1, 0), at(9, 5, 0)).Steps.size(), 4u);

    // A full water change makes the estimate the new water's value.
    const std::vector<Event> full{WaterChange(at(9, 1, 9), 100, {{"K", 1.5}})};
    EXPECT_EQ(Estimate(full, "K", at(9, 1, 0), at(9, 2, 0)).End, Known::Of(1.5));
}

TEST(Estimate, StartsFromTheLastTestBeforeThePeriod) {
    std::vector<Event> events{Measurement(at(6, 1, 9), {{"Fe", 0.5}}), Measurement(at(8, 1, 9), {{"Fe", 0.1}}),
                              Dose(at(8, 20, 9), {{"Fe", 0.05}}), Dose(at(9, 2, 9), {{"Fe", 0.05}}),
                              Dose(at(10, 2, 9), {{"Fe", 0.05}})};
    Number(events);
    const Series s = Estimate(events, "Fe", at(9, 1, 0), at(9, 30, 0));
    EXPECT_DOUBLE_EQ(s.Start.V, 0.15);
    ASSERT_EQ(s.Steps.size(), 1u);  // the October dose lies after the period
    EXPECT_EQ(s.Steps[0].Event, 3u);
    EXPECT_DOUBLE_EQ(s.End.V, 0.2);
}

TEST(Estimate, DailyUptakeFallsToZeroAndTheLineBendsThere) {
    // 3 mg/L measured at midnight, 1 mg/L taken up a day, 2 mg/L dosed a day later.
    std::vector<Event> events{Measurement(at(9, 1, 0), {{"NO3", 3}}), Dose(at(9, 2, 0), {{"NO3", 2}})};
    Number(events);
    const Series s = Estimate(events, "NO3", at(9, 1, 0), at(9, 8, 0), 1);
    ASSERT_EQ(s.Steps.size(), 2u);
    EXPECT_EQ(s.Steps[1].Before, Known::Of(2));
    EXPECT_EQ(s.Steps[1].After, Known::Of(4));
    EXPECT_EQ(s.End, Known::Of(0));  // empty on the 6th, and it stays at 0

    const std::vector<Vertex> line = Line(s);
    const std::vector<std::pair<Stamp, double>> want = {
        {at(9, 1, 0), std::nan("")}, {at(9, 1, 0), std::nan("")}, {at(9, 1, 0), 3}, {at(9, 2, 0), 2},
        {at(9, 2, 0), 4},           {at(9, 6, 0), 0},           {at(9, 8, 0), 0}};
    ASSERT_EQ(line.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(line[i].At, want[i].first) << i;
        if (std::isnan(want[i].second)) {
            EXPECT_TRUE(std::isnan(line[i].V)) << i;
        } else {
            EXPECT_EQ(line[i].V, want[i].second) << i;
        }
    }
    EXPECT_DOUBLE_EQ(AfterUptake(3, 1, 12 * kHour), 2.5);
}

// Within a minute a test comes first, then a water change, then a dose,
// whatever the order they were recorded in; the seconds within the minute
// and the order of recording decide only between events of one kind.
TEST(Estimate, EventsOfOneMinuteGoTestChangeDose) {
    struct Case {
        const char* name;
        std::vector<Event> recorded;  // in the order of recording
        double end;                   // NO3 after the minute
    };
    const Stamp nine = at(9, 1, 9);
    const std::vector<Case> cases = {
        {"dose recorded before the test", {Dose(nine, {{"NO3", 5}}), Measurement(nine, {{"NO3", 10}})}, 15},
        {"test recorded before the dose", {Measurement(nine, {{"NO3", 10}}), Dose(nine, {{"NO3", 5}})}, 15},
        {"dose, change, test", {Dose(nine, {{"NO3", 5}}), WaterChange(nine, 50, {{"NO3", 2}}),
                                Measurement(nine, {{"NO3", 10}})}, 11},
        {"dose seconds before the test", {Dose(nine + 10, {{"NO3", 5}}), Measurement(nine + 50, {{"NO3", 10}})}, 15},
        {"two doses", {Measurement(nine, {{"NO3", 10}}), Dose(nine, {{"NO3", 5}}), Dose(nine, {{"NO3", 1}})}, 16},
        {"a test in the next minute still last",
         {Measurement(nine + kMinute, {{"NO3", 10}}), Dose(nine, {{"NO3", 5}})}, 10},
    };
    for (const Case& c : cases) {
        std::vector<Event> events = c.recorded;
        Number(events);
        EXPECT_EQ(Estimate(events, "NO3", at(9, 1, 0), at(9, 2, 0)).End, Known::Of(c.end)) << c.name;
    }
}

}  // namespace
}  // namespace tidewell::diary
