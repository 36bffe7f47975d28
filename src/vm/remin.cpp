// Remineralisation from typed texts: each element's salt mass in turn, then
// the general hardness and Ca:Mg ratio once both final values are known.
#include "vm/remin.h"

#include "domain/dose.h"
#include "domain/hardness.h"
#include "vm/input.h"

namespace tidewell::vm {

namespace codes = domain::codes;

// All concentration texts start blank. So Compute reports nothing (HasResult is false) until a
// target and its current value are typed.
ReminVM NewReminVM() {
    ReminVM m;
    m.VolumeText = "10";
    m.CaSalt = "CaCl2_2H2O";
    m.MgSalt = "MgSO4_7H2O";
    return m;
}

// The order of parsing decides which error is reported: the current value first, then the target.
// A blank target returns the current value as final with no mass. Only when a target is set must
// the current value be known.
ReminOne reminOne(const std::string& salt, const domain::Nutrient& nutrient,
                  const std::string& currentText, const std::string& targetText, double liters,
                  const std::string& prefix) {
    auto fail = [](Error e) { return ReminOne{Known::Unknown(), Known::Unknown(), "", std::move(e)}; };
    KnownResult current = ParseConcentration(currentText, prefix + "_current");
    if (current.err) return fail(*current.err);
    // Nothing is wanted of this element: the water keeps what it has.
    if (blankText(targetText)) return {Known::Unknown(), current.value, "", std::nullopt};
    ValueResult target = Parse(targetText, prefix + "_target");
    if (target.err) return fail(*target.err);
    if (!current.value.OK) {
        return fail(domain::NewError(codes::UNKNOWN_CONCENTRATION, prefix + "_current"));
    }
    domain::MassResult r =
        domain::RequiredMass(salt, nutrient, current.value.V, target.value, liters, 1);
    if (r.err) {
        // Errors that RequiredMass places on its own field names are renamed after the element, so
        // "target" becomes "mg_target". Errors on any other field are passed on unchanged.
        if (r.err->Field == "current" || r.err->Field == "target") {
            return fail(domain::NewError(r.err->Code, prefix + "_" + r.err->Field));
        }
        return fail(*r.err);
    }
    // With NO_ADDITION_NEEDED the water stays at its current value rather than being reported at
    // the target.
    Known final = r.notice == codes::NO_ADDITION_NEEDED ? current.value : Known::Of(target.value);
    return {Known::Of(r.massG), final, r.notice, std::nullopt};
}

namespace {

ReminView computeRemin(const ReminVM& m) {
    ReminView v;
    auto fail = [](const Error& e) {
        ReminView f;
        f.Err = e;
        return f;
    };
    ValueResult liters = required(m.VolumeText, "tank_l");
    if (liters.err) return fail(*liters.err);
    // The negated test also rejects NaN. Calcium is worked out before magnesium, so a calcium
    // error hides any magnesium one.
    if (!(liters.value > 0)) return fail(domain::NewError(codes::INVALID_VOLUME, "tank_l"));

    ReminOne ca = reminOne(m.CaSalt, "Ca", m.CaNow, m.CaTarget, liters.value, "ca");
    if (ca.err) return fail(*ca.err);
    ReminOne mg = reminOne(m.MgSalt, "Mg", m.MgNow, m.MgTarget, liters.value, "mg");
    if (mg.err) return fail(*mg.err);

    v.CaG = ca.massG;
    v.CaNotice = ca.notice;
    v.CaFinal = ca.final;
    v.MgG = mg.massG;
    v.MgNotice = mg.notice;
    v.MgFinal = mg.final;
    if (ca.final.OK && mg.final.OK) {
        domain::GHResult gh = domain::GH(ca.final.V, mg.final.V);
        // Values beyond what hardness can be written in leave it unknown.
        if (!gh.err) {
            v.GHAsCaCO3 = Known::Of(gh.mgLCaCO3);
            v.GH = Known::Of(gh.dGH);
        }
        // The ratio needs a magnesium value above zero. For example, 40 mg/L Ca over 10 mg/L Mg
        // gives 4.
        if (mg.final.V > 0) {
            double r = ca.final.V / mg.final.V;
            if (domain::finite(r)) v.RatioCaMg = Known::Of(r);
        }
    }
    return v;
}

}  // namespace

ReminView ReminVM::Compute() const {
    return guarded<ReminView>([&] { return computeRemin(*this); });
}

}  // namespace tidewell::vm
