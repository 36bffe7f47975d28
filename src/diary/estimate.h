// What is in the water between tests: the estimate of one parameter from the
// diary's events. Pure functions of the events given.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "diary/event.h"
#include "domain/known.h"

namespace tidewell::diary {

// How one event changed the estimate.
struct Step {
    std::size_t Event = 0;      // index into the events given
    Stamp At = 0;               // the event's wall-clock time
    diary::Kind Kind = Kind::Dose;
    domain::Known Before;       // the estimate just before the event
    domain::Known After;        // just after: with the dose, after the change, or what was measured
    bool NewWaterUnknown = false;  // a water change whose new water's value was not recorded made a known estimate unknown

    // A measurement: what the test found minus what was estimated, when both
    // are known; what the plants took up beyond the uptake already subtracted
    // shows here as a negative gap.
    domain::Known Gap() const;
};

struct Series {
    Nutrient Param;
    Stamp From = 0;
    Stamp To = 0;
    double UptakePerDay = 0;     // subtracted every day, never below 0
    domain::Known Start;         // the estimate at From
    std::vector<Step> Steps;     // events from From to To that touch the parameter, in time order
    domain::Known End;           // the estimate at To
    // The wall-clock time of the water change since which the estimate has
    // been unknown at To, its new water's value not recorded (before From too).
    std::optional<Stamp> UnknownSince;
};

// The estimate of param from From to To. The events must be in the order of
// Earlier. It is unknown until the first measurement of param; a measurement
// sets it to what was measured; a dose adds its value; a water change of
// fraction f with new water at n gives c · (1 − f) + f · n, and makes it
// unknown when n was not recorded (until the next measurement); between
// events the daily uptake is subtracted over the time
// that passed (events' moments, so days of 23 and 25 hours count as such).
// From and To are wall-clock times; their offsets from UTC, when not given,
// are those of the event just before each (or of the first event).
Series Estimate(std::span<const Event> events, const Nutrient& param, Stamp from, Stamp to,
                double uptakePerDay = 0, std::optional<int> fromOffset = std::nullopt,
                std::optional<int> toOffset = std::nullopt);

// A known value `seconds` later under the daily uptake, never below 0.
double AfterUptake(double value, double uptakePerDay, Stamp seconds);

// One corner of the estimate's line. A NaN value is a gap: the estimate is
// unknown up to the next corner.
struct Vertex {
    Stamp At = 0;
    double V = 0;
};

// The line of a series from From to To: flat or falling with the uptake
// between events (with the corner where it reaches 0), upright at each event.
std::vector<Vertex> Line(const Series& s);

}  // namespace tidewell::diary
