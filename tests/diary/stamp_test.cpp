// Diary times: calendar arithmetic and the dates users type.
#include "diary/stamp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tidewell::diary {
namespace {

// Each case is checked in both directions, so StampOf and CivilOf must undo each other; Weekday
// counts from Monday as 0, which makes 1970-01-01, a Thursday, come out as 3.
TEST(Stamp, CalendarDatesAndBack) {
    struct Case {
        Civil civil;
        Stamp stamp;
        int weekday;  // Monday 0
    };
    // The last case lies one hour before the epoch, at -3600, so times before zero must still map
    // back to 31 December, with its own weekday and day start.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0, 3},
        {{2025, 9, 1, 0, 0, 0}, 1'756'684'800, 0},
        {{2024, 2, 29, 13, 5, 0}, 1'709'211'900, 3},
        {{1969, 12, 31, 23, 0, 0}, -3600, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StampOf(c.civil), c.stamp) << c.stamp;
        EXPECT_EQ(CivilOf(c.stamp), c.civil) << c.stamp;
        EXPECT_EQ(Weekday(c.stamp), c.weekday) << c.stamp;
        // DayStart drops the hours and minutes, so 2024-02-29 13:05 goes to the midnight that
        // StampOf gives when hour and minute are left out.
        EXPECT_EQ(DayStart(c.stamp), *StampOf({c.civil.year, c.civil.month, c.civil.day})) << c.stamp;
    }
}

// Every date here has a plausible form but no place on the calendar: 2025 has no 29 February,
// April has 30 days, hours stop at 23 and minutes at 59.
TEST(Stamp, DatesThatDoNotExistHaveNoStamp) {
    for (const Civil c : {Civil{2025, 2, 29}, Civil{2025, 13, 1}, Civil{2025, 0, 10}, Civil{2025, 4, 31},
                          Civil{2025, 1, 1, 24, 0}, Civil{2025, 1, 1, 10, 60}}) {
        EXPECT_FALSE(StampOf(c)) << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
}

// Day comes before month; dots, slashes and ISO order are all accepted, as are a closing dot and
// spaces around the parts; a two-digit year is read here as 2026; minutes need two digits, and a
// date without a year is refused.
TEST(Stamp, ReadsTypedDates) {
    const Stamp dec14 = *StampOf({2026, 12, 14});
    struct Case {
        std::string text;
        std::optional<Stamp> want;
    };
    const Case cases[] = {
        {"14.12.2026. 15:45", dec14 + 15 * kHour + 45 * kMinute},
        {"14.12.2026.", dec14},
        {" 14. 12. 2026. 7.05 ", dec14 + 7 * kHour + 5 * kMinute},
        {"14/12/2026 15:45", dec14 + 15 * kHour + 45 * kMinute},
        {"2026-12-14 15:45", dec14 + 15 * kHour + 45 * kMinute},
        {"14.12.26", dec14},
        {"29.2.2025.", std::nullopt},
        {"14.12.", std::nullopt},
        {"14.12.2026. 25:00", std::nullopt},
        {"14.12.2026. 15:4", std::nullopt},
        {"14 Dec 2026", std::nullopt},
        {"14.12.202", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDateTime(c.text), c.want) << "'" << c.text << "'";
}

}  // namespace
}  // namespace tidewell::diary
