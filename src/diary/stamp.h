// Diary times: the wall-clock time the user read when the event happened,
// as seconds since 1970-01-01 00:00 of that same clock, so that an entry made
// at 09:00 stays at 09:00 after a trip or a change to summer time. Each event
// also keeps the clock's offset from UTC at that time, which gives its
// moment (see Instant in event.h) for ordering and for elapsed time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tidewell::diary {

// Seconds since 1970-01-01 00:00 of the local wall clock.
using Stamp = int64_t;

inline constexpr Stamp kMinute = 60;
inline constexpr Stamp kHour = 60 * kMinute;
inline constexpr Stamp kDay = 24 * kHour;
inline constexpr Stamp kWeek = 7 * kDay;

struct Civil {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const Civil&, const Civil&) = default;
};

// The stamp of a date and time; nothing when the date does not exist
// (30 February) or a field is out of range.
std::optional<Stamp> StampOf(const Civil& c);
Civil CivilOf(Stamp s);

// Midnight at the start of the stamp's day.
Stamp DayStart(Stamp s);
// 0 for Monday to 6 for Sunday.
int Weekday(Stamp s);

// The local wall clock now.
Stamp Now();

// The local clock's offset from UTC (seconds, east positive) at a wall-clock
// time. A time within a minute of now takes now's offset, so that the
// forms' default time is right in the hour that repeats when the clocks go
// back; other times in that hour take the earlier offset (summer time). A
// time the clocks skip takes the offset from before the change.
int ZoneOffsetAt(Stamp wall);

// Reads a date and a time as a user types them: day, month and year in that
// order (separated by '.', '/', '-' or blanks; "14.12.2026.", "14/12/2026")
// or an ISO date ("2026-12-14"), then optionally hours and minutes
// ("15:45", "15.45"). A missing time is midnight; a year of two digits is
// taken in this century.
std::optional<Stamp> ParseDateTime(std::string_view text);

}  // namespace tidewell::diary
