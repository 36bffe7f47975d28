// What the diary records for an aquarium: doses, water changes and test
// readings, each at a wall-clock time, and the water parameters it follows.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diary/stamp.h"
#include "domain/catalog.h"
#include "domain/known.h"

namespace tidewell::diary {

using domain::Nutrient;

// A parameter the diary keeps: its stored name, its unit, and whether it is
// estimated between tests (what doses add and water changes dilute) or only
// measured (pH, temperature, conductivity).
struct ParamInfo {
    Nutrient Name;
    std::string Unit;  // empty for pH
    bool Estimated = true;
};
// Every parameter in display order, the estimated ones first: the one list
// that the forms, the store's readers and an export take their columns from.
const std::vector<ParamInfo>& AllParams();
// The names of the estimated parameters, in display order.
const std::vector<Nutrient>& Params();
// The names of every parameter a test can read: Params(), then the
// measured-only ones ("pH", "T" in °C, "EC" in µS/cm).
const std::vector<Nutrient>& MeasuredParams();
// The parameter's unit: "dGH" for GH, "dKH" for KH, "°C", "µS/cm", none for
// pH, "mg/L" for the rest.
std::string ParamUnit(std::string_view param);
// A parameter of AllParams(); an estimated one.
bool IsParam(std::string_view param);
bool IsEstimated(std::string_view param);

enum class Kind { Dose, WaterChange, Measurement };

// The kind as stored: "dose", "water_change", "measurement".
std::string_view KindName(Kind k);
// The kind of a stored name; false for a name this version does not know.
bool KindOf(std::string_view name, Kind& out);

// The unit of an amount dosed: millilitres of a solution or a liquid
// product, grams of dry salts.
enum class DoseUnit { Millilitre, Gram };

// The unit as stored and written: "mL", "g".
std::string_view DoseUnitName(DoseUnit u);
// The unit of a stored name; false for a name this version does not know.
bool DoseUnitOf(std::string_view name, DoseUnit& out);

// How much of a product or salt mix was given: a number above 0 in its unit.
struct DoseAmount {
    double Value = 0;
    DoseUnit Unit = DoseUnit::Millilitre;

    friend bool operator==(const DoseAmount&, const DoseAmount&) = default;
};
// A value above 0 and finite.
bool ValidAmount(const DoseAmount& a);

// Parameter to value. A dose: what it adds (mg/L; dGH, dKH). A water change:
// the new water's values where known. A measurement: the values read; a
// parameter that was not measured is absent.
using Values = std::map<Nutrient, double>;

struct Event {
    int64_t ID = 0;        // given by the store; 0 before the event is stored
    std::string TankID;    // the saved aquarium's ID
    diary::Kind Kind = Kind::Dose;
    Stamp At = 0;          // the wall-clock time it was recorded at
    std::string Note;      // a dose: what was given ("KNO3 33 g in 500 mL, 5 mL")
    double Percent = 0;    // a water change: share of the water changed, 0 to 100
    diary::Values Values;
    int Offset = 0;        // the wall clock's offset from UTC at At, in seconds (east positive)
    // A dose: the amount given, where known (a diary older than the amount
    // kept the amount only in the note); never set for the other kinds.
    std::optional<DoseAmount> Amount;

    friend bool operator==(const Event&, const Event&) = default;
};

// The moment of the event: seconds since 1970-01-01 00:00 UTC. Wall-clock
// times repeat when the clocks go back and skip an hour when they go forward;
// moments do neither.
inline Stamp Instant(const Event& e) { return e.At - e.Offset; }

// The order of events: by the minute of their moment; within a minute a
// measurement first (the water is tested before it is dosed), then water
// changes, then doses; then by moment, then by ID (the order of recording).
bool Earlier(const Event& a, const Event& b);

// What a dose adds in the diary's parameters, from the calculators' amounts
// (mg/L; "KH" in dKH): the followed nutrients as they are, and the general
// hardness that the dose's calcium and magnesium add.
Values DoseValues(const domain::Amounts& amounts);

}  // namespace tidewell::diary
