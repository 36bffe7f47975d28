// Ten years of one aquarium's diary for the diary's benchmarks: a dose every
// morning, a 40 % water change every Sunday, a test on the first of every
// month; about 4,300 events.
#pragma once

#include <string>
#include <vector>

#include "diary/event.h"
#include "diary/stamp.h"

namespace tidewell::bench {

constexpr int kDiaryYears = 10;

inline std::vector<diary::Event> TenYears(const std::string& tankID = "t") {
    using namespace tidewell::diary;
    std::vector<Event> events;
    const Stamp start = *StampOf({2016, 1, 1});
    const Stamp end = *StampOf({2016 + kDiaryYears, 1, 1});
    int64_t id = 0;
    for (Stamp day = start; day < end; day += kDay) {
        if (CivilOf(day).day == 1) {
            events.push_back({++id, tankID, Kind::Measurement, day + 8 * kHour, "", 0, {{"NO3", 12}, {"PO4", 1}}});
        }
        events.push_back({++id, tankID, Kind::Dose, day + 9 * kHour, "KNO3, KH2PO4", 0,
                          {{"NO3", 2.1}, {"PO4", 0.2}, {"K", 1.1}}});
        if (Weekday(day) == 6) {
            events.push_back({++id, tankID, Kind::WaterChange, day + 18 * kHour, "", 40, {{"NO3", 2}}});
        }
    }
    return events;
}

}  // namespace tidewell::bench
