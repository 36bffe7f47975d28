// The month of the estimate's tests: September 2025 (the 1st is a Monday),
// 5 mg/L NO3 dosed on Monday, Wednesday and Friday at 09:00, a 50 % water
// change with new water at 2 mg/L NO3 each Sunday at 18:00, a test of
// 10 mg/L NO3 and 1 mg/L PO4 the evening before and of 12 mg/L NO3 on the
// 15th at 08:00. The new water's PO4 is not known.
#pragma once

#include <algorithm>
#include <vector>

#include "diary/event.h"

namespace tidewell::diary::testutil {

inline Stamp At2025(int month, int day, int hour, int minute = 0) {
    return *StampOf({2025, month, day, hour, minute});
}

inline Event Dose(Stamp t, Values v, std::string note = "KNO3") {
    return Event{0, "t", Kind::Dose, t, std::move(note), 0, std::move(v)};
}
inline Event WaterChange(Stamp t, double percent, Values fresh) {
    return Event{0, "t", Kind::WaterChange, t, "", percent, std::move(fresh)};
}
inline Event Measurement(Stamp t, Values v) { return Event{0, "t", Kind::Measurement, t, "", 0, std::move(v)}; }

// Numbers the events in the order given, as the store would, and sorts them by time.
inline void Number(std::vector<Event>& events) {
    for (size_t i = 0; i < events.size(); ++i) events[i].ID = static_cast<int64_t>(i + 1);
    std::sort(events.begin(), events.end(), Earlier);
}

inline std::vector<Event> ScriptedMonth() {
    std::vector<Event> events{Measurement(At2025(8, 31, 20), {{"NO3", 10}, {"PO4", 1}})};
    for (int day = 1; day <= 30; ++day) {
        const int weekday = Weekday(At2025(9, day, 0));
        if (weekday == 0 || weekday == 2 || weekday == 4) events.push_back(Dose(At2025(9, day, 9), {{"NO3", 5}}));
        if (weekday == 6) events.push_back(WaterChange(At2025(9, day, 18), 50, {{"NO3", 2}}));
    }
    events.push_back(Measurement(At2025(9, 15, 8), {{"NO3", 12}}));
    Number(events);
    return events;
}

}  // namespace tidewell::diary::testutil
