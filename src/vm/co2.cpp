// CO2 estimate, uncertainty range and target pH from typed texts; a fault in
// one group never hides the results of another.
#include "vm/co2.h"

#include <exception>

#include "domain/co2.h"
#include "domain/hardness.h"
#include "vm/input.h"

namespace tidewell::vm {

namespace codes = domain::codes;

// Parses Raw under field "kh" and converts from mg/L only when Source is exactly "mgl"; any other
// Source, including the default "dkh", returns the parsed number unchanged as dKH.
ValueResult KHField::DKH() const {
    ValueResult v = Parse(Raw, "kh");
    if (v.err || Source != "mgl") return v;
    return domain::MgLToDKH(v.value);
}

// Goes through DKH first, so an mg/L text is converted to dKH and back, and a parse error keeps
// field "kh".
ValueResult KHField::MgL() const {
    ValueResult d = DKH();
    if (d.err) return d;
    return domain::DKHToMgL(d.value);
}

bool KHField::blank() const { return blankText(Raw); }

CO2VM NewCO2VM() { return CO2VM{}; }

// pH is checked before KH, so with both fields wrong only the pH error shows. The uncertainty
// range runs only after the estimate succeeds, and its error goes to IntervalErr rather than
// failing the estimate.
Err CO2VM::co2(CO2View& v) const {
    if (blankText(PHText)) return domain::NewError(codes::INVALID_NUMBER, "ph");
    ValueResult ph = Parse(PHText, "ph");
    if (ph.err) return ph.err;
    if (KH.blank()) return domain::NewError(codes::INVALID_KH, "kh");
    ValueResult kh = KH.DKH();
    if (kh.err) return kh.err;
    ValueResult c = domain::CO2(kh.value, ph.value);
    if (c.err) return c.err;
    v.CO2 = Known::Of(c.value);
    v.IntervalErr = interval(v, kh.value, ph.value);
    return std::nullopt;
}

// A blank uncertainty counts as 0, so typing only KHPlus gives a range over KH alone: kh 4 with
// KHPlus 0.5 spans KH 3.5 to 4.5 at the fixed pH. Domain errors are reported under field
// "interval" with their own code.
Err CO2VM::interval(CO2View& v, double kh, double ph) const {
    bool noPH = blankText(PHPlus);
    bool noKH = blankText(KHPlus);
    if (noPH && noKH) return std::nullopt;
    double dPH = 0;
    double dKH = 0;
    if (!noPH) {
        ValueResult p = Parse(PHPlus, "interval");
        if (p.err) return p.err;
        dPH = p.value;
    }
    if (!noKH) {
        ValueResult k = Parse(KHPlus, "interval");
        if (k.err) return k.err;
        dKH = k.value;
    }
    if (dPH < 0 || dKH < 0) return domain::NewError(codes::INVALID_INTERVAL, "interval");
    domain::CO2IntervalResult r = domain::CO2Interval(kh - dKH, kh + dKH, ph - dPH, ph + dPH);
    if (r.err) return domain::NewError(r.err->Code, "interval");
    v.Min = Known::Of(r.lo);
    v.Max = Known::Of(r.hi);
    return std::nullopt;
}

Err CO2VM::target(CO2View& v) const {
    ValueResult co2 = required(TargetCO2, "co2");
    if (co2.err) return co2.err;
    if (TargetKH.blank()) return domain::NewError(codes::INVALID_KH, "kh");
    ValueResult kh = TargetKH.DKH();
    if (kh.err) return kh.err;
    ValueResult ph = domain::TargetPH(kh.value, co2.value);
    if (ph.err) return ph.err;
    v.TargetPH = Known::Of(ph.value);
    return std::nullopt;
}

CO2View CO2VM::Compute() const {
    CO2View v;
    try {
        // A group runs only when at least one of its inputs is typed, so an untouched group
        // reports no error.
        if (!blankText(PHText) || !KH.blank()) v.Err = co2(v);
    } catch (...) {
        v.Err = asErr(std::current_exception());
    }
    // A failed measurement leaves no estimate behind.
    if (v.Err) {
        // An exception thrown inside interval can leave Min or Max set, so these and the
        // uncertainty error are cleared together with the estimate.
        v.CO2 = v.Min = v.Max = Known::Unknown();
        v.IntervalErr.reset();
    }
    try {
        // The target group runs even when the measurement group failed, since it reads none of its
        // fields.
        if (!blankText(TargetCO2) || !TargetKH.blank()) v.TargetErr = target(v);
    } catch (...) {
        v.TargetErr = asErr(std::current_exception());
    }
    return v;
}

}  // namespace tidewell::vm
