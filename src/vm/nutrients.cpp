// The nutrient calculator's computation: rows to ingredients, the forward
// amounts, the backward dose rounded to the configured steps, and the lists
// of supplied nutrients and precipitation warnings.
#include "vm/nutrients.h"

#include <algorithm>
#include <set>
#include <utility>

#include "domain/dose.h"
#include "domain/known.h"
#include "domain/parse.h"
#include "vm/input.h"

namespace tidewell::vm {

namespace codes = domain::codes;
using domain::Ingredient;

namespace {

struct IngredientsResult {
    std::vector<Ingredient> list;
    // The index of the failing row, or -1 while every row is good; list is emptied on failure.
    int64_t row = -1;
    Err err;
};

// Rows to ingredients; the first row with any fault ends the walk. Within a
// row: mass text, purity text, then the compound, mass and purity values.
IngredientsResult ingredients(const std::vector<Row>& rows) {
    IngredientsResult out;
    out.list.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        auto fail = [&](Error e) {
            return IngredientsResult{{}, static_cast<int64_t>(i), std::move(e)};
        };
        double mass = 0;
        // A blank mass counts as 0 g and a blank purity as 100 %, not as errors.
        if (!blankText(r.MassText)) {
            ValueResult m = Parse(r.MassText, "mass_g");
            if (m.err) return fail(*m.err);
            mass = m.value;
        }
        double purity = 100;
        if (!blankText(r.PurityPctText)) {
            ValueResult p = Parse(r.PurityPctText, "purity");
            if (p.err) return fail(*p.err);
            purity = p.value;
        }
        // Purity is typed in percent but held as a fraction: 98 becomes 0.98.
        Ingredient in{r.CompoundID, mass, purity / 100};
        // The dosing rules decide what a valid ingredient is; one litre is
        // only a carrier for that check.
        domain::AmountsResult check = domain::DryDose({in}, 1);
        // The check's amounts are discarded; only its error matters, tagged with this row's index.
        if (check.err) return fail(*check.err);
        out.list.push_back(std::move(in));
    }
    return out;
}

struct DeltaIn {
    // Empty except when no addition is needed, where it holds NO_ADDITION_NEEDED.
    domain::Code notice;
    double delta = 0;
    Err err;
};

DeltaIn failDelta(const char* field) {
    // A missing or negative backward input is reported as a missing concentration on the named
    // field.
    return {"", 0, domain::NewError(codes::UNKNOWN_CONCENTRATION, field)};
}

// The desired addition from the backward inputs.
DeltaIn delta(const ReverseIn& r) {
    // By amount: the typed addition is used as it stands; blank or negative fails on target, while
    // 0 is accepted.
    if (!r.ByTarget) {
        if (blankText(r.DeltaText)) return failDelta("target");
        ValueResult d = Parse(r.DeltaText, "target");
        if (d.err) return {"", 0, d.err};
        if (d.value < 0) return failDelta("target");
        return {"", d.value, std::nullopt};
    }
    // Blanks are checked before parsing, current before target, so an empty current is reported
    // even when target is malformed.
    if (blankText(r.CurrentText)) return failDelta("current");
    if (blankText(r.TargetText)) return failDelta("target");
    ValueResult cur = Parse(r.CurrentText, "current");
    if (cur.err) return {"", 0, cur.err};
    ValueResult tgt = Parse(r.TargetText, "target");
    if (tgt.err) return {"", 0, tgt.err};
    if (cur.value < 0) return failDelta("current");
    if (tgt.value < 0) return failDelta("target");
    // Being at or above target is not a failure: current 15 and target 10 give a delta of 0 with
    // NO_ADDITION_NEEDED, and the dose is still computed for 0.
    if (cur.value >= tgt.value) return {codes::NO_ADDITION_NEEDED, 0, std::nullopt};
    // Current 5 and target 20 give a delta of 15.
    return {"", tgt.value - cur.value, std::nullopt};
}

// Nutrients named by the rows' compounds (unknown compounds add nothing).
std::set<Nutrient> suppliedSet(const std::vector<Row>& rows) {
    std::set<Nutrient> out;
    for (const Row& r : rows) {
        // A compound not in the catalogue is skipped; a nutrient supplied by several rows is
        // counted once.
        auto [c, found] = domain::CompoundByID(r.CompoundID);
        if (!found) continue;
        for (const auto& entry : c.Fractions) out.insert(entry.first);
    }
    return out;
}

// Ingredients first, then the forward amounts, then, only when the backward section is enabled,
// the delta and the dose; each failure returns the view built so far with Err set, so forward
// results survive a backward error.
NutrientsView compute(const NutrientsVM& m, double tankL, const settings::Settings& s) {
    NutrientsView v;
    IngredientsResult ing = ingredients(m.Rows);
    if (ing.err) {
        v.Err = ing.err;
        // Only row faults set RowErr; later failures leave it as it was.
        v.RowErr = ing.row;
        return v;
    }

    Amounts stock;
    if (m.Solution) {
        ValueResult finalML = Parse(m.FinalMLText, "final_ml");
        if (finalML.err) {
            v.Err = finalML.err;
            return v;
        }
        domain::AmountsResult st = domain::Stock(ing.list, finalML.value);
        if (st.err) {
            v.Err = st.err;
            return v;
        }
        // The effect of 1 mL of stock in tankL litres is the per-unit result the page shows.
        domain::AmountsResult per = domain::Apply(st.amounts, 1, tankL);
        if (per.err) {
            v.Err = per.err;
            return v;
        }
        // stock keeps the concentrations for the backward dose below; in dry mode it stays empty.
        stock = std::move(st.amounts);
        v.StockMgML = stock;
        v.PerUnit = std::move(per.amounts);
    } else {
        domain::AmountsResult per = domain::DryDose(ing.list, tankL);
        if (per.err) {
            v.Err = per.err;
            return v;
        }
        v.PerUnit = std::move(per.amounts);
    }

    // Without the backward section the forward view is complete here.
    if (!m.Reverse.Enabled) return v;
    DeltaIn d = delta(m.Reverse);
    if (d.err) {
        v.Err = d.err;
        return v;
    }

    ReverseView rev;
    rev.Notice = d.notice;
    const Nutrient& n = m.Reverse.Nutrient;
    if (m.Solution) {
        // Stock: the dose in mL for the delta is rounded to the volume step, and the effect is
        // recomputed from the rounded mL so the page shows what that dose adds.
        domain::DoseResult dose = domain::RequiredDoseML(stock, n, d.delta, tankL);
        if (dose.err) {
            v.Err = dose.err;
            return v;
        }
        rev.Theoretical = dose.doseML;
        rev.Rounded = domain::RoundToStep(dose.doseML, s.VolumeStepML);
        domain::AmountsResult eff = domain::Apply(stock, rev.Rounded, tankL);
        if (eff.err) {
            v.Err = eff.err;
            return v;
        }
        rev.RoundedEffect = std::move(eff.amounts);
        // The large-dose flag follows the rounded dose, not the theoretical one.
        rev.LargeDose = domain::LargeDose(rev.Rounded, tankL);
    } else if (ing.list.size() == 1) {
        const Ingredient& one = ing.list.front();
        rev.Single = true;
        // Its own notice is not used: the backward inputs decide the notice.
        domain::MassResult mass =
            domain::RequiredMass(one.CompoundID, n, 0, d.delta, tankL, one.Purity);
        if (mass.err) {
            v.Err = mass.err;
            return v;
        }
        rev.Theoretical = mass.massG;
        rev.Rounded = domain::RoundToStep(mass.massG, s.MassStepG);
        domain::AmountsResult eff =
            domain::DryDose({{one.CompoundID, rev.Rounded, one.Purity}}, tankL);
        if (eff.err) {
            v.Err = eff.err;
            return v;
        }
        rev.RoundedEffect = std::move(eff.amounts);
    } else {
        // ScaleDry gives one factor for all the salts; each scaled mass is then rounded to the
        // mass step on its own, so the effect is recomputed from the rounded list.
        domain::ScaleResult sc = domain::ScaleDry(ing.list, n, d.delta, tankL);
        if (sc.err) {
            v.Err = sc.err;
            return v;
        }
        rev.Factor = sc.factor;
        std::vector<Ingredient> rounded;
        rounded.reserve(sc.ingredients.size());
        for (const Ingredient& in : sc.ingredients) {
            // ScaledMassG and RoundedMassG run parallel to sc.ingredients.
            rev.ScaledMassG.push_back(in.MassG);
            double r = domain::RoundToStep(in.MassG, s.MassStepG);
            rev.RoundedMassG.push_back(r);
            rounded.push_back({in.CompoundID, r, in.Purity});
        }
        domain::AmountsResult eff = domain::DryDose(rounded, tankL);
        if (eff.err) {
            v.Err = eff.err;
            return v;
        }
        rev.RoundedEffect = std::move(eff.amounts);
    }
    // Rev is set only when every backward step succeeded.
    v.Rev = std::move(rev);
    return v;
}

}  // namespace

NutrientsVM NewNutrientsVM(const settings::Settings& s) {
    NutrientsVM m;
    m.Rows = {Row{"KNO3", "", "100"}};
    m.Solution = true;
    // The settings' solution volume as entry text: 500 is written 500, with no decimals.
    m.FinalMLText = trimFloat(s.SolutionML);
    m.Reverse = ReverseIn{false, "NO3", true, "", "", ""};
    return m;
}

NutrientsView NutrientsVM::Compute(double tankL, const settings::Settings& s) const {
    return guarded<NutrientsView>([&] { return compute(*this, tankL, s); });
}

std::vector<Nutrient> NutrientsVM::Nutrients() const {
    // Supplied nutrients come out in domain::NutrientOrder's order, each once, whatever the rows'
    // order.
    std::set<Nutrient> have = suppliedSet(Rows);
    std::vector<Nutrient> out;
    for (const Nutrient& n : domain::NutrientOrder()) {
        if (have.count(n)) out.push_back(n);
    }
    return out;
}

std::vector<std::string> NutrientsVM::PrecipitationWarnings() const {
    std::vector<std::string> out;
    // Precipitation in the bottle only concerns stock solutions; dry doses give no warnings.
    if (!Solution) return out;
    std::set<Nutrient> have = suppliedSet(Rows);
    auto has = [&](const char* n) { return have.count(n) > 0; };
    // Each rule needs both partners in the bottle; phosphate with any of Ca, Fe or Mn gives one
    // warning however many are present.
    if (has("PO4") && (has("Ca") || has("Fe") || has("Mn"))) out.push_back("nutr.precip_po4");
    if (has("Ca") && has("SO4")) out.push_back("nutr.precip_caso4");
    if (has("Ca") && has("KH")) out.push_back("nutr.precip_caco3");
    return out;
}

double StorageTempC(settings::StockStorage storage) {
    // The fridge is taken as 4 °C; any other storage as 20 °C.
    return storage == settings::StockStorage::Fridge ? 4 : 20;
}

std::optional<StockCheckView> NutrientsVM::StockCheck(const settings::Settings& s) const {
    if (!Solution) return std::nullopt;
    try {
        IngredientsResult ing = ingredients(Rows);
        if (ing.err) return std::nullopt;
        ValueResult finalML = Parse(FinalMLText, "final_ml");
        // Bad rows or an unparsable, zero, negative, NaN or infinite volume give no check rather
        // than an error; the !(x > 0) form also rejects NaN.
        if (finalML.err || !(finalML.value > 0) || !domain::finite(finalML.value)) return std::nullopt;
        StockCheckView out;
        out.TempC = StorageTempC(s.Storage);
        out.FinalML = finalML.value;
        out.Salts = domain::CheckBottle(ing.list, finalML.value, out.TempC);
        // out.Salts[i] is paired with ing.list[i], so MassG follows the ingredient order.
        for (std::size_t i = 0; i < out.Salts.size(); ++i) {
            const auto& c = out.Salts[i];
            out.MassG.push_back(ing.list[i].MassG);
            // A salt with no mass is never listed as unchecked, and a compound filling several
            // rows is listed once.
            if (c.Checked || !(ing.list[i].MassG > 0)) continue;
            if (std::find(out.Unchecked.begin(), out.Unchecked.end(), c.CompoundID) == out.Unchecked.end())
                out.Unchecked.push_back(c.CompoundID);
        }
        return out;
    } catch (...) {
        // Like the other computations of the page, nothing escapes it; a
        // bottle that cannot be read is not checked.
        return std::nullopt;
    }
}

// Each middle dot is replaced by '+', so "MgSO4·7H2O" gives "MgSO4+7H2O"; every other byte is
// copied as it is.
std::string plainFormula(std::string_view formula) {
    static constexpr std::string_view dot = "·";
    std::string out;
    out.reserve(formula.size());
    for (std::size_t i = 0; i < formula.size();) {
        // The dot is two bytes in UTF-8, so it is matched as a byte substring; near the end substr
        // just yields a shorter piece that does not match.
        if (formula.substr(i, dot.size()) == dot) {
            out += '+';
            i += dot.size();
        } else {
            out += formula[i++];
        }
    }
    return out;
}

}  // namespace tidewell::vm
