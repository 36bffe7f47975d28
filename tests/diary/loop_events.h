// The numbered events that the diary's crash-test writer records: every
// field follows from the number, so a test can tell a whole event from a
// part of one.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "diary/event.h"

namespace tidewell::diary::testutil {

inline constexpr const char* kLoopTank = "loop-tank";

inline Event LoopEvent(long n) {
    Event e;
    e.TankID = kLoopTank;
    e.Kind = n % 3 == 0 ? Kind::Measurement : n % 3 == 1 ? Kind::Dose : Kind::WaterChange;
    e.At = 1'750'000'000 + n * 60;
    e.Note = "event " + std::to_string(n);
    e.Percent = e.Kind == Kind::WaterChange ? static_cast<double>(n % 100) : 0.0;
    e.Values = {{"NO3", static_cast<double>(n)}, {"PO4", n / 8.0}, {"K", n * 2.0}};
    return e;
}

// The number of a loop event, from its note.
inline std::optional<long> LoopNumber(const Event& e) {
    if (e.Note.rfind("event ", 0) != 0) return std::nullopt;
    return std::atol(e.Note.c_str() + 6);
}

}  // namespace tidewell::diary::testutil
