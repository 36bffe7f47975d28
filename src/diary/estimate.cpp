// The estimate of a parameter from the diary's events, and its line.
#include "diary/estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "domain/water.h"

namespace tidewell::diary {

using domain::Known;

domain::Known Step::Gap() const {
    if (Kind != Kind::Measurement || !Before.OK || !After.OK) return Known::Unknown();
    return Known::Of(After.V - Before.V);
}

double AfterUptake(double value, double uptakePerDay, Stamp seconds) {
    if (uptakePerDay <= 0 || seconds <= 0) return value;
    return std::max(0.0, value - uptakePerDay * static_cast<double>(seconds) / static_cast<double>(kDay));
}

namespace {

struct Effect {
    bool touches = false;  // the event concerns the parameter
    Known after;
    bool newWaterUnknown = false;
};

Effect apply(const Event& e, const Nutrient& param, Known c) {
    Effect out;
    const auto it = e.Values.find(param);
    const bool has = it != e.Values.end();
    switch (e.Kind) {
        case Kind::Dose:
            if (!has) return out;
            out.touches = true;
            out.after = c.OK ? Known::Of(c.V + it->second) : Known::Unknown();
            return out;
        case Kind::Measurement:
            if (!has) return out;
            out.touches = true;
            out.after = Known::Of(it->second);
            return out;
        case Kind::WaterChange: {
            out.touches = true;
            const double f = std::clamp(e.Percent / 100.0, 0.0, 1.0);
            if (!has && f > 0) {
                // Water of unknown content came in: what is in the tank is unknown too.
                out.after = Known::Unknown();
                out.newWaterUnknown = c.OK;
                return out;
            }
            const domain::KnownResult r = domain::WaterChange(c, Known::Of(has ? it->second : 0.0), f);
            out.after = r.err ? Known::Unknown() : r.value;
            return out;
        }
    }
    return out;
}

Known decay(Known c, double uptakePerDay, Stamp seconds) {
    return c.OK ? Known::Of(AfterUptake(c.V, uptakePerDay, seconds)) : c;
}

}  // namespace

Series Estimate(std::span<const Event> events, const Nutrient& param, Stamp from, Stamp to, double uptakePerDay,
                 std::optional<int> fromOffset, std::optional<int> toOffset) {
    Series s;
    s.Param = param;
    s.From = from;
    s.To = to;
    s.UptakePerDay = uptakePerDay > 0 && std::isfinite(uptakePerDay) ? uptakePerDay : 0;
    const double u = s.UptakePerDay;

    // Time runs in moments, so that a day the clocks change is 23 or 25
    // hours of uptake. A bound without its own offset takes that of the
    // event just before it (the clock the diary last saw), or of the first.
    const auto boundMoment = [&](Stamp wall, std::optional<int> offset) {
        if (offset) return wall - *offset;
        int o = events.empty() ? 0 : events.front().Offset;
        for (const Event& e : events) {
            if (e.At > wall) break;
            o = e.Offset;
        }
        return wall - o;
    };
    const Stamp fromAt = boundMoment(from, fromOffset), toAt = boundMoment(to, toOffset);

    // Everything before the first measurement is unknown, so running from the
    // start is the same as starting at the last measurement before From.
    Known c;
    Stamp t = events.empty() ? fromAt : std::min(fromAt, Instant(events.front()));
    bool started = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        const Stamp at = Instant(e);
        if (at > toAt) break;
        if (!started && at >= fromAt) {
            c = decay(c, u, fromAt - t);
            t = fromAt;
            s.Start = c;
            started = true;
        }
        const Known before = decay(c, u, at - t);
        const Effect eff = apply(e, param, before);
        c = eff.touches ? eff.after : before;
        t = at;
        if (eff.newWaterUnknown) s.UnknownSince = e.At;
        if (c.OK) s.UnknownSince.reset();
        if (!eff.touches || !started) continue;
        s.Steps.push_back(Step{i, e.At, e.Kind, before, eff.after, eff.newWaterUnknown});
    }
    if (!started) {
        c = decay(c, u, fromAt - t);
        t = fromAt;
        s.Start = c;
    }
    s.End = decay(c, u, toAt - t);
    return s;
}

std::vector<Vertex> Line(const Series& s) {
    constexpr double gap = std::numeric_limits<double>::quiet_NaN();
    std::vector<Vertex> out;
    out.reserve(2 * s.Steps.size() + 4);
    const auto value = [&](Known k) { return k.OK ? k.V : gap; };
    // From a corner to the next time under the uptake, with the corner where
    // the value reaches 0 on the way.
    const auto run = [&](Stamp t0, Known v0, Stamp t1) {
        if (!v0.OK || s.UptakePerDay <= 0 || t1 <= t0) return;
        const double empty = v0.V / s.UptakePerDay * static_cast<double>(kDay);
        if (empty < static_cast<double>(t1 - t0)) out.push_back({t0 + static_cast<Stamp>(std::llround(empty)), 0.0});
    };
    Stamp t = s.From;
    Known v = s.Start;
    out.push_back({t, value(v)});
    for (const Step& st : s.Steps) {
        run(t, v, st.At);
        out.push_back({st.At, value(st.Before)});
        out.push_back({st.At, value(st.After)});
        t = st.At;
        v = st.After;
    }
    run(t, v, s.To);
    out.push_back({s.To, value(s.End)});
    return out;
}

}  // namespace tidewell::diary
