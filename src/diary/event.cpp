// The diary's parameters and event kinds, and a dose in the diary's terms.
#include "diary/event.h"

#include <algorithm>
#include <tuple>

#include "domain/hardness.h"

namespace tidewell::diary {

const std::vector<Nutrient>& Params() {
    static const std::vector<Nutrient> params = {"NO3", "PO4", "K", "Fe", "Mg", "Ca", "GH", "KH"};
    return params;
}

std::string ParamUnit(std::string_view param) {
    if (param == "GH") return "dGH";
    if (param == "KH") return "dKH";
    return "mg/L";
}

bool IsParam(std::string_view param) {
    const auto& p = Params();
    return std::find(p.begin(), p.end(), param) != p.end();
}

std::string_view KindName(Kind k) {
    switch (k) {
        case Kind::Dose: return "dose";
        case Kind::WaterChange: return "water_change";
        case Kind::Measurement: return "measurement";
    }
    return "dose";
}

bool KindOf(std::string_view name, Kind& out) {
    for (const Kind k : {Kind::Dose, Kind::WaterChange, Kind::Measurement}) {
        if (KindName(k) == name) {
            out = k;
            return true;
        }
    }
    return false;
}

bool Earlier(const Event& a, const Event& b) {
    const Stamp ia = Instant(a), ib = Instant(b);
    return std::tie(ia, a.ID) < std::tie(ib, b.ID);
}

Values DoseValues(const domain::Amounts& amounts) {
    Values out;
    for (const auto& [nutrient, value] : amounts) {
        if (IsParam(nutrient) && nutrient != "GH" && domain::finite(value) && value != 0) out[nutrient] = value;
    }
    const auto get = [&](const char* n) {
        const auto it = amounts.find(n);
        return it == amounts.end() ? 0.0 : it->second;
    };
    const double ca = get("Ca"), mg = get("Mg");
    if (ca != 0 || mg != 0) {
        const domain::GHResult gh = domain::GH(ca, mg);
        if (!gh.err) out["GH"] = gh.dGH;
    }
    return out;
}

}  // namespace tidewell::diary
