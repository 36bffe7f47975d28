// Liquid fertiliser labels as typed: parsing the declaration, the dose's
// effect on the tank with undeclared values kept unknown, saved products.
#include "vm/liquid.h"

#include "domain/parse.h"
#include "i18n/format.h"
#include "vm/input.h"

namespace tidewell::vm {

// A new model starts on the percent w/v basis with a 1 mL dose; the name and every declaration
// text are blank, so nothing is declared until typed.
LiquidVM NewLiquidVM() {
    LiquidVM m;
    m.Basis = domain::bases::PERCENT_WV;
    m.DoseText = std::string("1");
    return m;
}

LabelResult LiquidVM::label() const {
    LabelResult out;
    out.label.Basis = Basis;
    struct Slot {
        const std::string& text;
        const char* field;
        domain::Known& dst;
    };
    domain::Label& l = out.label;
    // Each slot ties an entry text to its field name and the label member it fills; the array
    // order is the parse order, so with several bad entries the density's error is reported.
    const Slot slots[] = {
        {DensityText, "density", l.DensityGML}, {NNO3, "n_no3", l.NNO3},
        {NTotal, "n_total", l.NTotal},          {P2O5, "p2o5", l.P2O5},
        {K2O, "k2o", l.K2O},                    {Mg, "mg", l.Mg},
        {Fe, "fe", l.Fe},
    };
    for (const Slot& s : slots) {
        KnownResult k = ParseOptional(s.text, s.field);
        // The first bad text ends the walk and an empty label is returned, dropping values already
        // parsed.
        if (k.err) return {domain::Label{}, k.err};
        s.dst = k.value;
    }
    return out;
}

namespace {

LiquidView computeLiquid(const LiquidVM& m, double tankL) {
    LiquidView v;
    auto fail = [&](const Error& e) {
        v.Err = e;
        return v;
    };
    // Label, normalisation, dose and effect run in that order; any failure returns the view with
    // only Err set, so MgL stays empty.
    LabelResult l = m.label();
    if (l.err) return fail(*l.err);
    domain::KnownAmountsResult norm = domain::NormalizeLabel(l.label);
    if (norm.err) return fail(*norm.err);
    ValueResult dose = Parse(m.DoseText, "dose_ml");
    if (dose.err) return fail(*dose.err);
    domain::KnownAmountsResult mgL = domain::LiquidDose(norm.amounts, dose.value, tankL);
    if (mgL.err) return fail(*mgL.err);
    v.MgL = std::move(mgL.amounts);
    // A nutrient is unknown when the dose's amounts lack it or hold it unknown; the list keeps
    // this fixed order.
    for (const char* n : {"NO3", "PO4_eq", "K", "Mg", "Fe"}) {
        auto it = v.MgL.find(n);
        if (it == v.MgL.end() || !it->second.OK) v.Unknown.push_back(n);
    }
    v.Partial = !v.Unknown.empty();
    return v;
}

}  // namespace

LiquidView LiquidVM::Compute(double tankL) const {
    // guarded turns any exception into a view whose Err is INVALID_NUMBER with no field.
    return guarded<LiquidView>([&] { return computeLiquid(*this, tankL); });
}

std::optional<double> ptrOf(domain::Known k) {
    if (!k.OK) return std::nullopt;
    return k.V;
}

ProductResult LiquidVM::ToProduct() const {
    LabelResult l = label();
    // Only the parse can stop the save; the label is not normalised here.
    if (l.err) return {settings::LiquidProduct{}, l.err};
    settings::LiquidProduct p;
    p.Name = std::string(domain::TrimBlanks(Name));
    p.Basis = Basis;
    p.DensityGML = ptrOf(l.label.DensityGML);
    p.NNO3 = ptrOf(l.label.NNO3);
    p.NTotal = ptrOf(l.label.NTotal);
    p.P2O5 = ptrOf(l.label.P2O5);
    p.K2O = ptrOf(l.label.K2O);
    p.Mg = ptrOf(l.label.Mg);
    p.Fe = ptrOf(l.label.Fe);
    return {std::move(p), std::nullopt};
}

std::string textOf(const std::optional<double>& value, const i18n::Lang& lang) {
    if (!value) return "";
    // Six decimals, then trailing zeros dropped, with the language's separator: 0.25 is written
    // with two decimals, not six.
    return i18n::DropTrailingZeros(i18n::FormatNumber(*value, 6, lang));
}

// Every text but DoseText is overwritten; an absent value becomes blank and so reads back as
// undeclared.
void LiquidVM::Load(const settings::LiquidProduct& product, const i18n::Lang& lang) {
    Name = product.Name;
    Basis = product.Basis;
    DensityText = textOf(product.DensityGML, lang);
    NNO3 = textOf(product.NNO3, lang);
    NTotal = textOf(product.NTotal, lang);
    P2O5 = textOf(product.P2O5, lang);
    K2O = textOf(product.K2O, lang);
    Mg = textOf(product.Mg, lang);
    Fe = textOf(product.Fe, lang);
}

}  // namespace tidewell::vm
