// Diary times: calendar arithmetic on wall-clock seconds, and reading typed dates.
#include "diary/stamp.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tidewell::diary {

namespace chr = std::chrono;

namespace {

// Floor division, so that times before 1970 fall on the right day.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// Hours, minutes and seconds are checked here and month and day below as plain ints, before
// ymd.ok(), because the conversion to unsigned could turn an out-of-range value into one the
// calendar check accepts. The result is days since 1970 in seconds plus the time: 1970-01-02 12:00
// gives 86400 + 43200 = 129600.
std::optional<Stamp> StampOf(const Civil& c) {
    if (c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59) {
        return std::nullopt;
    }
    const chr::year_month_day ymd{chr::year{c.year}, chr::month{static_cast<unsigned>(c.month)},
                                  chr::day{static_cast<unsigned>(c.day)}};
    if (c.month < 1 || c.month > 12 || c.day < 1 || !ymd.ok()) return std::nullopt;
    const int64_t days = chr::sys_days{ymd}.time_since_epoch().count();
    return days * kDay + c.hour * kHour + c.minute * kMinute + c.second;
}

// Floor division keeps the remainder within 0 to 86399 for times before 1970: s = -1 gives days =
// -1 and rest = 86399, which is 1969-12-31 23:59:59.
Civil CivilOf(Stamp s) {
    const int64_t days = floorDiv(s, kDay);
    const int64_t rest = s - days * kDay;
    const chr::year_month_day ymd{chr::sys_days{chr::days{days}}};
    return Civil{static_cast<int>(ymd.year()),
                 static_cast<int>(static_cast<unsigned>(ymd.month())),
                 static_cast<int>(static_cast<unsigned>(ymd.day())),
                 static_cast<int>(rest / kHour),
                 static_cast<int>(rest % kHour / kMinute),
                 static_cast<int>(rest % kMinute)};
}

// Floors as well, so -1 gives -86400 rather than 0.
Stamp DayStart(Stamp s) { return floorDiv(s, kDay) * kDay; }

int Weekday(Stamp s) {
    // 1970-01-01 was a Thursday (3 counting from Monday).
    const int64_t days = floorDiv(s, kDay);
    // The second modulo keeps a negative day count in range: days = -1 gives (2 % 7 + 7) % 7 = 2,
    // a Wednesday.
    return static_cast<int>(((days + 3) % 7 + 7) % 7);
}

Stamp Now() {
    const std::time_t t = std::time(nullptr);
    const platform::LocalTime lt = platform::LocalTimeAt(t);
    // The local offset added to UTC seconds turns the moment into wall-clock seconds.
    return static_cast<Stamp>(t) + lt.offsetSeconds;
}

int ZoneOffsetAt(Stamp wall) {
    const std::time_t now = std::time(nullptr);
    const int nowOffset = platform::LocalTimeAt(now).offsetSeconds;
    const Stamp nowWall = static_cast<Stamp>(now) + nowOffset;
    if (wall > nowWall - kMinute && wall < nowWall + kMinute) return nowOffset;
    const auto offsetAt = [](Stamp instant) {
        return platform::LocalTimeAt(static_cast<std::time_t>(instant)).offsetSeconds;
    };
    // The offsets a day either side bound every change near the time; the
    // wall time read back under each tells which of them hold there.
    const int before = offsetAt(wall - kDay), after = offsetAt(wall + kDay);
    // wall - before is the moment if the earlier offset applies; it holds only if the offset read
    // at that moment is the same.
    const bool beforeHolds = offsetAt(wall - before) == before;
    const bool afterHolds = offsetAt(wall - after) == after;
    if (beforeHolds && afterHolds) return std::max(before, after);  // the repeated hour: the earlier moment
    if (beforeHolds) return before;
    if (afterHolds) return after;
    // Neither offset reads back consistently, so the wall time falls in the hour the clocks skip.
    return before;  // skipped by the change
}

std::optional<Stamp> ParseDateTime(std::string_view text) {
    std::vector<std::string> numbers;
    std::string current;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            current += c;
            continue;
        }
        // Any character other than a digit or one of these separators rejects the whole text.
        // Repeated or trailing separators add no empty numbers.
        if (c != '.' && c != '/' && c != '-' && c != ':' && c != ',' && c != ' ' && c != '\t') return std::nullopt;
        if (!current.empty()) numbers.push_back(current);
        current.clear();
    }
    if (!current.empty()) numbers.push_back(current);
    // Only a date, or a date with hours and minutes; seconds are never accepted.
    if (numbers.size() != 3 && numbers.size() != 5) return std::nullopt;
    for (const auto& n : numbers) {
        if (n.size() > 4) return std::nullopt;
    }
    Civil c;
    const auto num = [&](size_t i) { return std::stoi(numbers[i]); };
    std::string yearText;
    if (numbers[0].size() == 4) {  // ISO: year first
        yearText = numbers[0];
        c.month = num(1);
        c.day = num(2);
    } else {
        c.day = num(0);
        c.month = num(1);
        yearText = numbers[2];
    }
    // A year of one or three digits is rejected.
    if (yearText.size() == 4) {
        c.year = std::stoi(yearText);
    } else if (yearText.size() == 2) {
        c.year = 2000 + std::stoi(yearText);
    } else {
        return std::nullopt;
    }
    if (numbers.size() == 5) {
        // Hours may have one digit; minutes need exactly two. Their ranges are left to StampOf.
        if (numbers[3].size() > 2 || numbers[4].size() != 2) return std::nullopt;
        c.hour = num(3);
        c.minute = num(4);
    }
    return StampOf(c);
}

}  // namespace tidewell::diary
