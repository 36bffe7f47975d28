// What the diary records for an aquarium: doses, water changes and test
// readings, each at a wall-clock time, and the water parameters it follows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
// parameter that was not measured is absent. An event holds a handful at
// most: they are kept in a small array sorted by name (iterated in the same
// order as a map, copied with one allocation, searched without a tree), so
// that a history of thousands of events is copied and read quickly.
class Values {
public:
    using value_type = std::pair<Nutrient, double>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    Values() = default;
    // The first value of a name counts, as in a map.
    Values(std::initializer_list<value_type> init) {
        for (const auto& [name, v] : init) emplace(name, v);
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }

    // A scan: with a handful of short names, comparing lengths first beats
    // a binary search's ordered comparisons.
    iterator find(std::string_view name) {
        return std::find_if(items_.begin(), items_.end(), [name](const value_type& item) { return item.first == name; });
    }
    const_iterator find(std::string_view name) const {
        return std::find_if(items_.begin(), items_.end(), [name](const value_type& item) { return item.first == name; });
    }
    bool contains(std::string_view name) const { return find(name) != end(); }
    std::size_t count(std::string_view name) const { return contains(name) ? 1 : 0; }
    // Throws std::out_of_range for a name that is absent, as a map does.
    double& at(std::string_view name);
    const double& at(std::string_view name) const;
    double& operator[](std::string_view name) { return emplace(name, 0).first->second; }

    // Adds a value unless the name has one; says where and whether it was added.
    std::pair<iterator, bool> emplace(std::string_view name, double v) {
        const auto it = lowerBound(name);
        if (it != items_.end() && it->first == name) return {it, false};
        return {items_.insert(it, value_type{Nutrient(name), v}), true};
    }
    std::pair<iterator, bool> insert(const value_type& item) { return emplace(item.first, item.second); }
    std::pair<iterator, bool> insert_or_assign(std::string_view name, double v) {
        auto r = emplace(name, v);
        r.first->second = v;
        return r;
    }
    std::size_t erase(std::string_view name) {
        const auto it = find(name);
        if (it == items_.end()) return 0;
        items_.erase(it);
        return 1;
    }
    iterator erase(const_iterator it) { return items_.erase(it); }

    friend bool operator==(const Values&, const Values&) = default;

private:
    std::vector<value_type> items_;  // sorted by name, one value per name

    iterator lowerBound(std::string_view name) {
        return std::lower_bound(items_.begin(), items_.end(), name,
                                [](const value_type& item, std::string_view n) { return item.first < n; });
    }
    const_iterator lowerBound(std::string_view name) const {
        return std::lower_bound(items_.begin(), items_.end(), name,
                                [](const value_type& item, std::string_view n) { return item.first < n; });
    }
};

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
