// The diary's parameters and event kinds, and a dose in the diary's terms.
#include "diary/event.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include "domain/hardness.h"

namespace tidewell::diary {

const std::vector<ParamInfo>& AllParams() {
    // Each entry is a name, a unit and whether the parameter is estimated. The order here sets the
    // order of the CSV's parameter columns.
    static const std::vector<ParamInfo> params = {
        {"NO3", "mg/L", true}, {"PO4", "mg/L", true}, {"K", "mg/L", true},  {"Fe", "mg/L", true},
        {"Mg", "mg/L", true},  {"Ca", "mg/L", true},  {"GH", "dGH", true},  {"KH", "dKH", true},
        {"pH", "", false},     {"T", "°C", false},     {"EC", "µS/cm", false},
    };
    return params;
}

namespace {

// With estimatedOnly set, only the parameters marked true are kept; otherwise all of them are.
std::vector<Nutrient> names(bool estimatedOnly) {
    std::vector<Nutrient> out;
    for (const auto& p : AllParams())
        if (p.Estimated || !estimatedOnly) out.push_back(p.Name);
    return out;
}

// A linear search. The pointer it returns refers into AllParams' static vector.
const ParamInfo* infoOf(std::string_view param) {
    for (const auto& p : AllParams())
        if (p.Name == param) return &p;
    return nullptr;
}

}  // namespace

const std::vector<Nutrient>& Params() {
    // The eight parameters marked true, NO3 through KH; pH, T and EC are left out. The list is
    // built once, on the first call.
    static const std::vector<Nutrient> params = names(true);
    return params;
}

const std::vector<Nutrient>& MeasuredParams() {
    // All eleven parameters, including those that are not estimated. The CSV writes a column for
    // each of them.
    static const std::vector<Nutrient> params = names(false);
    return params;
}

std::string ParamUnit(std::string_view param) {
    const ParamInfo* p = infoOf(param);
    // A name that is not a parameter still gets "mg/L".
    return p ? p->Unit : "mg/L";
}

bool IsParam(std::string_view param) { return infoOf(param) != nullptr; }

bool IsEstimated(std::string_view param) {
    const ParamInfo* p = infoOf(param);
    return p && p->Estimated;
}

// These strings are the CSV's kind column. A Kind value outside the enum's three cases falls back
// to "dose".
std::string_view KindName(Kind k) {
    switch (k) {
        case Kind::Dose: return "dose";
        case Kind::WaterChange: return "water_change";
        case Kind::Measurement: return "measurement";
    }
    return "dose";
}

// The inverse of KindName, matching exactly, so "Dose" is refused. out is left untouched when
// nothing matches.
bool KindOf(std::string_view name, Kind& out) {
    for (const Kind k : {Kind::Dose, Kind::WaterChange, Kind::Measurement}) {
        if (KindName(k) == name) {
            out = k;
            return true;
        }
    }
    return false;
}

// Any unit other than Gram is written as "mL".
std::string_view DoseUnitName(DoseUnit u) { return u == DoseUnit::Gram ? "g" : "mL"; }

bool DoseUnitOf(std::string_view name, DoseUnit& out) {
    for (const DoseUnit u : {DoseUnit::Millilitre, DoseUnit::Gram}) {
        if (DoseUnitName(u) == name) {
            out = u;
            return true;
        }
    }
    return false;
}

// Refuses NaN, infinities, zero and negative amounts.
bool ValidAmount(const DoseAmount& a) { return std::isfinite(a.Value) && a.Value > 0; }

namespace {

// The minute a moment lies in, also before 1970.
Stamp minuteOf(Stamp moment) { return moment >= 0 ? moment / kMinute : -((-moment + kMinute - 1) / kMinute); }

// Within the same minute, a measurement sorts before a water change, and a water change before a
// dose.
int rank(Kind k) {
    switch (k) {
        case Kind::Measurement: return 0;
        case Kind::WaterChange: return 1;
        case Kind::Dose: return 2;
    }
    return 2;
}

}  // namespace

bool Earlier(const Event& a, const Event& b) {
    const Stamp ia = Instant(a), ib = Instant(b);
    const Stamp ma = minuteOf(ia), mb = minuteOf(ib);
    const int ra = rank(a.Kind), rb = rank(b.Kind);
    // Events are ordered by minute, then kind, then exact moment, then ID. So a dose at :30
    // seconds sorts after a measurement at :50 of the same minute. Using Instant compares moments
    // even when the offsets differ.
    return std::tie(ma, ra, ia, a.ID) < std::tie(mb, rb, ib, b.ID);
}

double& Values::at(std::string_view name) {
    const auto it = find(name);
    // Unlike operator[], this throws std::out_of_range, naming the missing parameter.
    if (it == items_.end()) throw std::out_of_range("no value of " + std::string(name));
    return it->second;
}

const double& Values::at(std::string_view name) const {
    const auto it = find(name);
    if (it == items_.end()) throw std::out_of_range("no value of " + std::string(name));
    return it->second;
}

Values DoseValues(const domain::Amounts& amounts) {
    Values out;
    for (const auto& [nutrient, value] : amounts) {
        // Only estimated nutrients other than GH that are finite and nonzero are kept. GH given in
        // amounts is ignored in favour of the value computed below.
        if (IsEstimated(nutrient) && nutrient != "GH" && domain::finite(value) && value != 0) out[nutrient] = value;
    }
    const auto get = [&](const char* n) {
        const auto it = amounts.find(n);
        return it == amounts.end() ? 0.0 : it->second;
    };
    const double ca = get("Ca"), mg = get("Mg");
    // Ca or Mg missing from amounts counts as 0. GH is set only when at least one of them is
    // nonzero and domain::GH reports no error.
    if (ca != 0 || mg != 0) {
        const domain::GHResult gh = domain::GH(ca, mg);
        if (!gh.err) out["GH"] = gh.dGH;
    }
    return out;
}

}  // namespace tidewell::diary
