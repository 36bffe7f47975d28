// Water change and mixing from typed texts, with the first error placed on
// its field and, for the water change, its parameter row.
#include "vm/water.h"

#include "domain/water.h"
#include "vm/input.h"

namespace tidewell::vm {

namespace {

WaterView computeWater(const WaterVM& m) {
    WaterView v;
    auto fail = [&](const Error& e, int64_t row) {
        WaterView f;
        f.Err = e;
        f.ErrRow = row;
        return f;
    };
    ValueResult pct = Parse(m.PercentText, "fraction");
    if (pct.err) return fail(*pct.err, -1);
    // The range of the share is checked with the first row, so that a typing
    // error in that row is reported first.
    for (size_t i = 0; i < WaterSlots; ++i) {
        KnownResult now = ParseConcentration(m.Now[i], "current");
        if (now.err) return fail(*now.err, static_cast<int64_t>(i));
        KnownResult fresh = ParseConcentration(m.New[i], "target");
        if (fresh.err) return fail(*fresh.err, static_cast<int64_t>(i));
        domain::KnownResult after = domain::WaterChange(now.value, fresh.value, pct.value / 100);
        if (after.err) return fail(*after.err, -1);
        v.After[i] = after.value;
    }
    return v;
}

MixView computeMix(const MixVM& m) {
    auto fail = [](const Error& e) {
        MixView f;
        f.Err = e;
        return f;
    };
    ValueResult a = required(m.AText, "volume_a");
    if (a.err) return fail(*a.err);
    ValueResult b = required(m.BText, "volume_b");
    if (b.err) return fail(*b.err);
    ValueResult target = required(m.TargetText, "target");
    if (target.err) return fail(*target.err);
    double total = 1;
    bool wantVolumes = !blankText(m.TotalText);
    if (wantVolumes) {
        ValueResult t = Parse(m.TotalText, "total_l");
        if (t.err) return fail(*t.err);
        total = t.value;
    }
    domain::MixResult r = domain::MixTarget(a.value, b.value, target.value, total);
    if (r.err) return fail(*r.err);
    MixView v;
    v.FractionA = r.fractionA;
    if (wantVolumes) {
        v.VolumeAL = r.litersA;
        v.VolumeBL = r.litersB;
        v.HasVolumes = true;
    }
    return v;
}

}  // namespace

WaterView WaterVM::Compute() const {
    return guarded<WaterView>([&] { return computeWater(*this); });
}

MixView MixVM::Compute() const {
    return guarded<MixView>([&] { return computeMix(*this); });
}

}  // namespace tidewell::vm
