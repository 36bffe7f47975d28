// The carbonate-buffer CO2 model: CO2 = coefficient × KH × 10^(7 − pH) inside the
// model's pH and KH domain, its inverse, its spread and the table over ranges.
#include "domain/co2.h"

#include <cmath>

#include "domain/catalog.h"

namespace tidewell::domain {

namespace {

Err checkKH(double kh) {
    if (!(finite(kh) && kh > 0)) return NewError(codes::INVALID_KH, "kh");
    if (kh > Consts().CO2.KHMax) return NewError(codes::MODEL_OUT_OF_RANGE, "kh");
    return std::nullopt;
}

Err checkPH(double ph) {
    const CO2Model& m = Consts().CO2;
    if (!(finite(ph) && ph >= m.PHMin && ph <= m.PHMax)) return NewError(codes::MODEL_OUT_OF_RANGE, "ph");
    return std::nullopt;
}

double acidFactor(double ph) { return std::pow(10.0, 7 - ph); }

double co2Raw(double kh, double ph) { return acidFactor(ph) * (kh * Consts().CO2.Coefficient); }

// Value i of an axis, cleaned to nine decimals so that 3 × 0.2 + 6 gives the
// double nearest to 6.6.
double axisValue(int64_t i, const Range& r) {
    double v = static_cast<double>(i) * r.Step + r.From;
    double scaled = std::round(v * 1e9);
    // Beyond 1e299 the cleaning would overflow; such values have no nine decimals.
    if (!finite(scaled)) return v;
    return scaled / 1e9;
}

}  // namespace

ValueResult CO2(double kh, double ph) {
    if (auto err = checkKH(kh)) return {0, err};
    if (auto err = checkPH(ph)) return {0, err};
    return {co2Raw(kh, ph), std::nullopt};
}

ValueResult TargetPH(double kh, double co2) {
    if (auto err = checkKH(kh)) return {0, err};
    if (!(finite(co2) && co2 > 0)) return {0, NewError(codes::INVALID_CO2, "co2")};
    double ph = 7 - 0.4342944819032518 * std::log(co2 / (kh * Consts().CO2.Coefficient));
    if (checkPH(ph)) return {0, NewError(codes::MODEL_OUT_OF_RANGE, "co2")};
    return {ph, std::nullopt};
}

CO2IntervalResult CO2Interval(double khLo, double khHi, double phLo, double phHi) {
    if (khLo > khHi || phLo > phHi) return {0, 0, NewError(codes::INVALID_INTERVAL, "interval")};
    for (double kh : {khLo, khHi}) {
        if (auto err = checkKH(kh)) return {0, 0, err};
    }
    for (double ph : {phLo, phHi}) {
        if (auto err = checkPH(ph)) return {0, 0, err};
    }
    return {co2Raw(khLo, phHi), co2Raw(khHi, phLo), std::nullopt};
}

ValuesResult Values(const Range& r) {
    if (!(finite(r.From) && finite(r.To) && finite(r.Step) && r.Step > 0 && r.From <= r.To)) {
        return {{}, NewError(codes::INVALID_INTERVAL, "interval")};
    }
    // The tolerance keeps To in the list when the division falls a hair short.
    double n = std::floor((r.To - r.From) / r.Step + 1e-9);
    if (!(n + 1 <= static_cast<double>(MaxCO2Cells))) return {{}, NewError(codes::TOO_MANY_CELLS, "interval")};
    auto count = static_cast<int64_t>(n) + 1;
    ValuesResult out;
    out.values.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) out.values.push_back(axisValue(i, r));
    return out;
}

CO2GridResult BuildCO2Grid(const Range& ph, const Range& kh) {
    ValuesResult phs = Values(ph);
    if (phs.err) return {{}, phs.err};
    ValuesResult khs = Values(kh);
    if (khs.err) return {{}, khs.err};
    if (phs.values.size() * khs.values.size() > static_cast<size_t>(MaxCO2Cells)) {
        return {{}, NewError(codes::TOO_MANY_CELLS, "interval")};
    }
    // The lists ascend: their ends bound every value.
    for (double v : {phs.values.front(), phs.values.back()}) {
        if (auto err = checkPH(v)) return {{}, err};
    }
    for (double v : {khs.values.front(), khs.values.back()}) {
        if (auto err = checkKH(v)) return {{}, err};
    }
    // The pH factor depends on the column only; each cell is the same product co2Raw forms.
    std::vector<double> acid;
    acid.reserve(phs.values.size());
    for (double p : phs.values) acid.push_back(acidFactor(p));
    const double coefficient = Consts().CO2.Coefficient;
    CO2Grid grid;
    grid.Cells.reserve(khs.values.size());
    for (double k : khs.values) {
        std::vector<double> row;
        row.reserve(acid.size());
        for (double a : acid) row.push_back(a * (k * coefficient));
        grid.Cells.push_back(std::move(row));
    }
    grid.PH = std::move(phs.values);
    grid.KH = std::move(khs.values);
    return {std::move(grid), std::nullopt};
}

int64_t ClassifyCO2(double co2, double lo, double hi) {
    if (co2 < lo) return 0;
    if (co2 > hi) return 2;
    return 1;
}

}  // namespace tidewell::domain
