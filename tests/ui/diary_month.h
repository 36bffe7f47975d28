// Four weeks of a planted tank's diary, for the diary page's tests and
// pictures: a test at the start, a dose of NO3, PO4 and K (10 mL of a
// stock solution) every Monday, Wednesday and Friday morning, a 40 % water change every Sunday evening
// with tap water of known NO3, GH and KH (its PO4 and K not known), and two
// more tests, the last three days before the end.
#pragma once

#include <string>
#include <vector>

#include "diary/event.h"
#include "diary/stamp.h"

namespace tidewell::ui::testing {

using diary::Kind;
using diary::kDay;
using diary::kHour;

// What appends an event of the aquarium to out.
inline auto Adder(std::vector<diary::Event>& out, const std::string& tankID) {
    return [&out, tankID](diary::Kind kind, diary::Stamp at, std::string note, double percent, diary::Values v) {
        out.push_back({0, tankID, kind, at, std::move(note), percent, std::move(v)});
    };
}

// The events of the 28 days before `end`'s day, in the order they happened.
inline std::vector<diary::Event> DiaryMonth(const std::string& tankID, diary::Stamp end) {
    const diary::Stamp first = diary::DayStart(end) - 27 * kDay;
    std::vector<diary::Event> out;
    const auto add = Adder(out, tankID);
    add(Kind::Measurement, first + 8 * kHour, "", 0, {{"NO3", 12}, {"PO4", 0.8}, {"K", 10}, {"GH", 6}, {"KH", 4}});
    for (int d = 0; d < 28; ++d) {
        const diary::Stamp day = first + d * kDay;
        const int weekday = diary::Weekday(day);
        if (weekday == 0 || weekday == 2 || weekday == 4) {
            add(Kind::Dose, day + 9 * kHour, "KNO3 33 g, KH2PO4 3 g, K2SO4 10 g / 500 mL, 10 mL", 0,
                {{"NO3", 5}, {"PO4", 0.5}, {"K", 4}});
            out.back().Amount = diary::DoseAmount{10, diary::DoseUnit::Millilitre};
        }
        if (weekday == 6) add(Kind::WaterChange, day + 18 * kHour, "", 40, {{"NO3", 2}, {"GH", 8}, {"KH", 5}});
        if (d == 13) add(Kind::Measurement, day + 20 * kHour, "", 0, {{"NO3", 18}, {"PO4", 1.2}, {"K", 14}});
        if (d == 24) add(Kind::Measurement, day + 20 * kHour, "", 0, {{"NO3", 16}, {"PO4", 1}, {"KH", 4.5}});
    }
    return out;
}

// A year of a planted tank's diary before `end`'s day: a dose of NO3, PO4,
// K and Fe every Monday, Wednesday and Friday morning, Mg and Ca on
// Saturdays, a 40 % water change every Sunday evening with the new water's
// values known, a test of everything on the first of each month (pH,
// temperature and conductivity too) and of NO3 mid-month.
inline std::vector<diary::Event> DiaryYear(const std::string& tankID, diary::Stamp end) {
    const diary::Stamp first = diary::DayStart(end) - 364 * kDay;
    std::vector<diary::Event> out;
    const auto add = Adder(out, tankID);
    for (int d = 0; d < 365; ++d) {
        const diary::Stamp day = first + d * kDay;
        const int weekday = diary::Weekday(day);
        const int date = diary::CivilOf(day).day;
        // The readings wander a little with the season.
        const double season = (d % 91) / 91.0;
        if (date == 1 || d == 0) {
            add(Kind::Measurement, day + 8 * kHour, "", 0,
                {{"NO3", 12 + 6 * season}, {"PO4", 0.6 + 0.4 * season}, {"K", 10 + 4 * season}, {"Fe", 0.1},
                 {"Mg", 6}, {"Ca", 20}, {"GH", 5}, {"KH", 3}, {"pH", 6.8 + 0.2 * season}, {"T", 24 + season},
                 {"EC", 320 + 40 * season}});
        }
        if (date == 15) add(Kind::Measurement, day + 8 * kHour, "", 0, {{"NO3", 14 + 4 * season}});
        if (weekday == 0 || weekday == 2 || weekday == 4) {
            add(Kind::Dose, day + 9 * kHour, "KNO3 33 g, KH2PO4 3 g, K2SO4 10 g / 500 mL, 10 mL", 0,
                {{"NO3", 3}, {"PO4", 0.3}, {"K", 2.5}, {"Fe", 0.03}});
        }
        if (weekday == 5) add(Kind::Dose, day + 9 * kHour, "MgSO4, CaCl2", 0, {{"Mg", 1}, {"Ca", 3}, {"GH", 0.6}});
        if (weekday == 6) {
            add(Kind::WaterChange, day + 18 * kHour, "", 40,
                {{"NO3", 2}, {"PO4", 0}, {"K", 1}, {"Fe", 0}, {"Mg", 4}, {"Ca", 18}, {"GH", 4}, {"KH", 3}});
        }
    }
    return out;
}

}  // namespace tidewell::ui::testing
