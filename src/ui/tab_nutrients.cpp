// The nutrient calculator page: layout and handlers, the computation on every
// edit, tank change and settings change, the result cards, the explanation
// dialog, the plain-text summary and the dose recorded into the diary.
//
// Sections: layout · salt rows · backward choice · computation and results ·
// recording into the diary · explanation and summary.
#include "ui/tab_nutrients.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "domain/catalog.h"
#include "domain/parse.h"
#include "diary/stamp.h"
#include "i18n/format.h"
#include "ui/diary_record.h"
#include "ui/recommend.h"
#include "vm/input.h"

namespace tidewell::ui {

namespace {

// A widget kept at its natural height inside a taller line.
toolkit::WidgetPtr ownHeight(toolkit::WidgetPtr w) { return toolkit::NewVBox({std::move(w)}); }

// One amounts line of the summary: "Title: NO3 1.01 mg/L, K 0.638 mg/L".
std::string amountsLine(const std::string& title, const domain::Amounts& amounts, std::string_view lang) {
    // The separator depends on the title: one that already ends in ":" gets only a space, so
    // "Result:" becomes "Result: " and not "Result:: ".
    std::string line = title;
    line += title.ends_with(":") ? " " : ": ";
    bool first = true;
    // Walks the fixed nutrient order rather than the map, so every summary line lists nutrients in
    // the same order. Nutrients missing from `amounts` are skipped, and if none are present the
    // line is just the title and its separator.
    for (const auto& n : domain::NutrientOrder()) {
        auto it = amounts.find(n);
        if (it == amounts.end()) continue;
        if (!first) line += ", ";
        first = false;
        // Each value is formatted for the page language by FormatAuto and followed by the
        // nutrient's unit from UnitOf.
        line += n + " " + i18n::FormatAuto(lang, it->second).text + " " + domain::UnitOf(n);
    }
    return line;
}

}  // namespace

// The model is seeded from the settings record once, here. Later settings changes do not rebuild
// `m`; they only trigger Recompute through the listener registered in Build.
NutrientsTab::NutrientsTab(const Services& s) : m(vm::NewNutrientsVM(s.settings.Record())), s_(s) {}

// --- layout ---------------------------------------------------------------------

toolkit::WidgetPtr NutrientsTab::Build() {
    const auto& cat = s_.language.Cat();
    // Widgets of an earlier build must not receive this build's updates.
    nutrientSel.reset();
    unitTarget.reset();
    unitDelta.reset();
    results.reset();

    // The order matters: reverseBox creates nutrientSel and the unit labels, which
    // refreshNutrientChoice below needs. Until `results` exists, any Recompute started while the
    // widgets are being built returns at once.
    auto ingredients = ingredientsBox();
    auto reverse = reverseBox();

    // Error line, results and the two actions.
    errLine = ErrorLabel("");
    errLine->Hide();
    results = toolkit::NewVBox();
    auto explain = toolkit::NewButton(cat.T("action.show_calculation"), [this] { ShowExplain(); });
    auto copy = toolkit::NewButton(cat.T("nutr.copy"), [this] { s_.dialogs.CopyToClipboard(PlainText()); });

    // The tank ID the record line passes is ignored by RecordDose, which reads the volume from the
    // tank bar instead.
    auto record = RecordLine(s_, cat.T("action.record_dose"), [this](const std::string& tankID, RecordedFunc done) {
        RecordDose(tankID, std::move(done));
    }, /*dialogChooses=*/true);

    root =
        PadTab(toolkit::NewVBox({ingredients, reverse, errLine, results, toolkit::NewHBox({explain, copy}), record.Line}));

    // This fills the backward select from the current rows. It only works after reverseBox has
    // created the select, because before that the call returns at once.
    refreshNutrientChoice();
    // Both tank and settings changes recompute, since Recompute reads the tank volume and the
    // settings record.
    s_.tank.OnChanged([this] { Recompute(); });
    s_.settings.OnChanged([this] { Recompute(); });
    // The first computation fills the results before the page is returned.
    Recompute();
    return root;
}

toolkit::WidgetPtr NutrientsTab::ingredientsBox() {
    const auto& cat = s_.language.Cat();
    // rowsBox_ must exist before rebuildRows, which empties it and fills it again.
    rowsBox_ = toolkit::NewVBox();
    rebuildRows();
    auto addSalt = toolkit::NewButton(cat.T("nutr.add_salt"), [this] {
        // A new row is KNO3 with an empty mass (the entry shows the placeholder "0") and 100 %
        // purity. A new salt can supply a new nutrient, so the backward choice is refreshed before
        // recomputing.
        m.Rows.push_back({"KNO3", "", "100"});
        rebuildRows();
        refreshNutrientChoice();
        Recompute();
    });

    // The handler recognises the mode by comparing the chosen option with this translated text, so
    // the lambda captures the text.
    const std::string solutionText = cat.T("nutr.mode_solution");
    auto mode = toolkit::NewRadioGroup({solutionText, cat.T("nutr.mode_dry")}, nullptr);
    mode->SetHorizontal(true);
    mode->SetRequired(true);
    // The initial choice is set silently, and OnChanged is assigned only afterwards, so building
    // the page does not start a Recompute.
    mode->SetSelectedSilently(m.Solution ? solutionText : cat.T("nutr.mode_dry"));
    mode->SetAccessName(cat.T("a11y.mode"));

    auto finalEntry = s_.look.NumEntry(m.FinalMLText, [this](const std::string& text) {
        m.FinalMLText = text;
        Recompute();
    });
    // Where the bottle is kept goes on a line of its own under the volume,
    // so that the page still fits the smallest window in either language.
    auto finalLine = toolkit::NewVBox(
        {toolkit::NewHBox(
             {toolkit::NewLabel(cat.T("nutr.final_volume")), Sized(finalEntry, 90), toolkit::NewLabel("mL")}),
         toolkit::NewHBox({toolkit::NewLabel(cat.T("nutr.storage")), ownHeight(storageChoice())})});
    // The final volume and storage line exists only in solution mode and is shown or hidden with
    // it.
    finalLine->SetVisible(m.Solution);
    mode->OnChanged = [this, solutionText, finalLine](const std::string& chosen) {
        m.Solution = chosen == solutionText;
        finalLine->SetVisible(m.Solution);
        // Changing visibility changes the layout, so the page root is refreshed when it exists.
        if (root) root->Refresh();
        Recompute();
    };

    return s_.look.Fieldset(cat.T("nutr.ingredients"),
                            toolkit::NewVBox({recipeBar(), rowsBox_, toolkit::NewHBox({addSalt}), mode, finalLine}));
}

// Where the bottle is kept: a setting of its own, since the same bottles
// stand in the same place whatever is mixed in them.
toolkit::WidgetPtr NutrientsTab::storageChoice() {
    const auto& cat = s_.language.Cat();
    const std::string room = cat.T("nutr.storage_room");
    const std::string fridge = cat.T("nutr.storage_fridge");
    auto select = toolkit::NewSelect({room, fridge}, nullptr);
    // Any stored value other than Fridge shows as room temperature.
    select->SetSelectedSilently(s_.settings.Record().Storage == settings::StockStorage::Fridge ? fridge : room);
    select->OnChanged = [this, fridge](const std::string& chosen) {
        auto storage = chosen == fridge ? settings::StockStorage::Fridge : settings::StockStorage::Room;
        // Choosing the value that is already stored does nothing, so settings listeners are not
        // notified when nothing changed.
        if (s_.settings.Record().Storage == storage) return;
        s_.settings.Record().Storage = storage;
        // Changed notifies the settings listeners, among them this page's Recompute, so the stock
        // check follows the new storage temperature.
        s_.settings.Changed();
    };
    return select;
}

toolkit::WidgetPtr NutrientsTab::reverseBox() {
    const auto& cat = s_.language.Cat();
    auto enable = toolkit::NewCheck(cat.T("nutr.reverse_enable"), nullptr);
    enable->SetCheckedSilently(m.Reverse.Enabled);

    // The options are filled later by refreshNutrientChoice. Chosen text is mapped back to a
    // nutrient through nutrientByLabel, and text that is not in the map is ignored.
    nutrientSel = toolkit::NewSelect({}, [this](const std::string& text) {
        auto it = nutrientByLabel.find(text);
        if (it == nutrientByLabel.end()) return;
        m.Reverse.Nutrient = it->second;
        refreshReverseUnit();
        Recompute();
    });
    nutrientSel->SetMinWidth(120);

    const std::string byTargetText = cat.T("nutr.by_target");
    auto byTarget = toolkit::NewRadioGroup({byTargetText, cat.T("nutr.by_delta")}, nullptr);
    byTarget->SetHorizontal(true);
    byTarget->SetRequired(true);
    byTarget->SetSelectedSilently(m.Reverse.ByTarget ? byTargetText : cat.T("nutr.by_delta"));

    // Builds an 80-wide numeric entry that writes into the ReverseIn member named by a pointer to
    // member, for example &vm::ReverseIn::TargetText, and then recomputes.
    auto textEntry = [&](const std::string& initial, std::string vm::ReverseIn::*field) {
        return Sized(s_.look.NumEntry(initial,
                                      [this, field](const std::string& text) {
                                          m.Reverse.*field = text;
                                          Recompute();
                                      }),
                     80);
    };
    // The texts of both unit labels are set by refreshReverseUnit from the chosen nutrient.
    unitTarget = toolkit::NewLabel("");
    unitDelta = toolkit::NewLabel("");
    auto targetLine = toolkit::NewHBox({toolkit::NewLabel(cat.T("nutr.current")),
                                        textEntry(m.Reverse.CurrentText, &vm::ReverseIn::CurrentText),
                                        toolkit::NewLabel("–"), toolkit::NewLabel(cat.T("nutr.target")),
                                        textEntry(m.Reverse.TargetText, &vm::ReverseIn::TargetText), unitTarget});
    auto deltaLine = toolkit::NewHBox({toolkit::NewLabel(cat.T("nutr.delta")),
                                       textEntry(m.Reverse.DeltaText, &vm::ReverseIn::DeltaText), unitDelta});
    // Exactly one of the two lines is visible: current and target, or the change alone.
    targetLine->SetVisible(m.Reverse.ByTarget);
    deltaLine->SetVisible(!m.Reverse.ByTarget);
    byTarget->OnChanged = [this, byTargetText, targetLine, deltaLine](const std::string& chosen) {
        m.Reverse.ByTarget = chosen == byTargetText;
        targetLine->SetVisible(m.Reverse.ByTarget);
        deltaLine->SetVisible(!m.Reverse.ByTarget);
        if (root) root->Refresh();
        Recompute();
    };

    auto block = toolkit::NewVBox(
        {toolkit::NewHBox({toolkit::NewLabel(cat.T("nutr.nutrient")), ownHeight(nutrientSel), byTarget}), targetLine,
         deltaLine});
    // The whole backward block is hidden while the backward calculation is switched off.
    block->SetVisible(m.Reverse.Enabled);
    enable->OnChanged = [this, block](bool on) {
        m.Reverse.Enabled = on;
        block->SetVisible(on);
        if (root) root->Refresh();
        Recompute();
    };
    return s_.look.Fieldset(cat.T("nutr.reverse"), toolkit::NewVBox({enable, block}));
}

// --- salt rows ------------------------------------------------------------------

void NutrientsTab::rebuildRows() {
    // rowEntries_ is emptied and then refilled by rowLine with one pair per row, in row order.
    // That keeps index r in Render matched to row r.
    rowsBox_->RemoveAll();
    rowEntries_.clear();
    for (std::size_t i = 0; i < m.Rows.size(); ++i) rowsBox_->Add(rowLine(i));
    rowsBox_->Refresh();
    if (root) root->Refresh();
}

toolkit::WidgetPtr NutrientsTab::rowLine(std::size_t i) {
    const auto& cat = s_.language.Cat();
    const auto& compounds = domain::Compounds();
    std::vector<std::string> options;
    options.reserve(compounds.size());
    int chosen = -1;
    for (const auto& c : compounds) {
        // `chosen` stays -1 when the row's compound is not in the catalogue, and the select then
        // shows no choice.
        if (c.ID == m.Rows[i].CompoundID) chosen = static_cast<int>(options.size());
        options.push_back(CompoundLabel(cat.Lang(), c));
    }
    auto select = toolkit::NewSelect(std::move(options), nullptr);
    select->SetMinWidth(330);
    select->SetSelectedIndexSilently(chosen);
    const std::string row = std::to_string(i + 1);
    select->SetAccessName(cat.Tp("a11y.compound_of", {{"row", row}}));

    auto mass = s_.look.NumEntry(m.Rows[i].MassText, [this, i](const std::string& text) {
        // Handlers keep the row index they were built with, so each one checks it against the
        // current row count before writing.
        if (i >= m.Rows.size()) return;
        m.Rows[i].MassText = text;
        Recompute();
    });
    mass->SetPlaceholder("0");
    auto purity = s_.look.NumEntry(m.Rows[i].PurityPctText, [this, i](const std::string& text) {
        if (i >= m.Rows.size()) return;
        m.Rows[i].PurityPctText = text;
        Recompute();
    });
    // Nothing beside the entries says which salt they weigh: a screen reader
    // says it ("KNO3 mass"), following the salt chosen.
    auto nameEntries = [this, mass, purity](int at) {
        const auto& cat = s_.language.Cat();
        const std::string formula =
            at >= 0 ? domain::Compounds().at(static_cast<std::size_t>(at)).Formula : std::string();
        mass->SetAccessName(cat.Tp("a11y.mass_of", {{"name", formula}}));
        purity->SetAccessName(cat.Tp("a11y.purity_of", {{"name", formula}}));
    };
    nameEntries(chosen);
    rowEntries_.push_back({mass, purity});
    // The handler reaches its own select through a weak pointer. A shared pointer captured in the
    // select's own OnChanged would keep the select alive through a cycle.
    std::weak_ptr<toolkit::Select> weak = select;
    select->OnChanged = [this, i, weak, nameEntries](const std::string&) {
        auto s = weak.lock();
        int at = s ? s->SelectedIndex() : -1;
        // A change with no selection, or with a row that no longer exists, is ignored.
        if (i >= m.Rows.size() || at < 0) return;
        m.Rows[i].CompoundID = domain::Compounds().at(static_cast<std::size_t>(at)).ID;
        nameEntries(at);
        // A different compound can add or remove supplied nutrients, so the backward choice is
        // refreshed.
        refreshNutrientChoice();
        Recompute();
    };

    auto remove = toolkit::NewButtonWithIcon("", toolkit::icons::ContentRemove, [this, i] {
        // The last row cannot be removed, so at least one row always remains.
        if (i >= m.Rows.size() || m.Rows.size() <= 1) return;
        // After an erase, every row is rebuilt, because the indices captured by the handlers of
        // the later rows have shifted.
        m.Rows.erase(m.Rows.begin() + static_cast<std::ptrdiff_t>(i));
        rebuildRows();
        refreshNutrientChoice();
        Recompute();
    });
    // The button is disabled when only one row exists, which matches the guard in its handler.
    if (m.Rows.size() == 1) remove->Disable();
    remove->SetAccessName(cat.Tp("a11y.remove_row", {{"row", row}}));

    return toolkit::NewHBox({ownHeight(select), Sized(mass, 90), toolkit::NewLabel("g"),
                             toolkit::NewLabel(cat.T("nutr.purity")), Sized(purity, 70), toolkit::NewLabel("%"),
                             ownHeight(remove)});
}

// --- backward choice ------------------------------------------------------------

void NutrientsTab::refreshNutrientChoice() {
    // Does nothing before reverseBox has created the select.
    if (!nutrientSel) return;
    // The options are the nutrients the rows supply, and each label maps to itself.
    auto supplied = m.Nutrients();
    nutrientByLabel.clear();
    for (const auto& n : supplied) nutrientByLabel[n] = n;
    nutrientSel->SetOptions(supplied);
    // The current backward nutrient is kept while the rows still supply it. Otherwise the first
    // supplied one replaces it in the model. Callers recompute after this, because it does not
    // recompute itself.
    if (std::find(supplied.begin(), supplied.end(), m.Reverse.Nutrient) != supplied.end()) {
        nutrientSel->SetSelectedSilently(m.Reverse.Nutrient);
    } else if (!supplied.empty()) {
        m.Reverse.Nutrient = supplied.front();
        nutrientSel->SetSelectedSilently(supplied.front());
    } else {
        // With no supplied nutrients, the select is cleared and m.Reverse.Nutrient keeps its old
        // value.
        nutrientSel->ClearSelected();
    }
    nutrientSel->Refresh();
    refreshReverseUnit();
}

void NutrientsTab::refreshReverseUnit() {
    if (!unitTarget || !unitDelta) return;
    // Both unit labels show the same unit, that of the chosen nutrient.
    std::string unit = domain::UnitOf(m.Reverse.Nutrient);
    unitTarget->SetText(unit);
    unitDelta->SetText(unit);
}

// --- computation and results ----------------------------------------------------

void NutrientsTab::Recompute() {
    // Does nothing until Build has created the results box.
    if (!results) return;
    auto liters = s_.tank.Model().Liters();
    // With an invalid tank volume the model is not computed. The view holds only the tank's error,
    // RowErr is -1 so no row is blamed, and tankL becomes 0.
    if (liters.err) {
        tankL = 0;
        view = vm::NutrientsView{};
        view.Err = liters.err;
        view.RowErr = -1;
    } else {
        tankL = liters.value;
        // The settings record is passed on every computation, so changes such as the rounding
        // steps take effect at once.
        view = m.Compute(tankL, s_.settings.Record());
    }
    Render();
}

void NutrientsTab::Render() {
    const auto& cat = s_.language.Cat();
    // The results are rebuilt from nothing on every render.
    results->RemoveAll();

    std::string err;
    if (view.Err) {
        err = cat.ErrorText(*view.Err);
        // RowErr counts from zero, but the message counts from one: RowErr 1 is reported as row 2.
        if (view.RowErr >= 0)
            err = cat.Tp("nutr.row_error", {{"row", std::to_string(view.RowErr + 1)}}) + " " + err;
    }
    errLine->SetText(err);
    errLine->SetVisible(!err.empty());
    // The row in error has its entries described by the error line.
    for (std::size_t r = 0; r < rowEntries_.size(); ++r) {
        const bool inError = view.RowErr == static_cast<int>(r);
        rowEntries_[r].first->SetDescribedBy(inError ? errLine : nullptr);
        rowEntries_[r].second->SetDescribedBy(inError ? errLine : nullptr);
    }

    // Solution mode shows the dose per mL next to the stock concentration, which is empty when the
    // view has none. Dry mode shows a single card for the whole amount.
    if (view.PerUnit) {
        if (m.Solution) {
            auto grid = toolkit::NewUniformGrid(2);
            grid->Add(s_.look.ResultCard(cat.T("nutr.per_ml"), AmountTable(s_, *view.PerUnit, "mg/L", false)));
            grid->Add(s_.look.ResultCard(cat.T("nutr.stock_conc"),
                                         AmountTable(s_, view.StockMgML.value_or(domain::Amounts{}), "mg/mL", false)));
            results->Add(grid);
        } else {
            results->Add(s_.look.ResultCard(cat.T("nutr.whole_amount"), AmountTable(s_, *view.PerUnit, "mg/L", false)));
        }
    }
    // The backward card appears only when the computation had no error.
    if (view.Rev && !view.Err) results->Add(reverseCard());
    for (const auto& key : m.PrecipitationWarnings()) results->Add(WarningLabel(cat.T(key)));
    addStockCheck();
    if (auto card = recipeCard()) results->Add(card);
    // The label note appears when any row's compound is flagged Label in the catalogue. IDs that
    // are not found do not count.
    bool labelCompound = std::any_of(m.Rows.begin(), m.Rows.end(), [](const vm::Row& r) {
        auto [c, found] = domain::CompoundByID(r.CompoundID);
        return found && c.Label;
    });
    if (labelCompound) results->Add(Muted(cat.T("nutr.label_note")));
    if (auto card = RecCard(s_, m.Nutrients())) results->Add(card);
    if (root) root->Refresh();
}

// A warning for each salt at or above the limit at the storage temperature,
// with the note on its approximations, and a quiet line for the salts that
// have no figure to check against.
void NutrientsTab::addStockCheck() {
    const auto& cat = s_.language.Cat();
    const auto& lang = cat.Lang();
    const auto& s = s_.settings.Record();
    // With no check result, nothing is added.
    auto check = m.StockCheck(s);
    if (!check) return;
    // Formats a number in the page language and drops its trailing zeros.
    auto plain = [&](double v, int decimals) { return i18n::DropTrailingZeros(i18n::FormatNumber(v, decimals, lang)); };
    auto formulaOf = [](const std::string& id) { return vm::plainFormula(domain::CompoundByID(id).first.Formula); };
    bool warned = false;
    for (std::size_t i = 0; i < check->Salts.size(); ++i) {
        const domain::SaltCheck& c = check->Salts[i];
        if (!c.AtLimit) continue;
        warned = true;
        // The largest mass rounded down to the mass step and the volume up to
        // a whole millilitre, so that both stay on the safe side.
        const double step = s.MassStepG;
        // The tolerance of 1e-9 stops floating error from dropping an exact multiple by a whole
        // step. A MaxMassG of 12.347 with a step of 0.01 gives floor(1234.7) = 1234, so 12.34 g.
        const double maxMass = std::floor(c.MaxMassG / step + 1e-9) * step;
        // An infinite fill percentage is shown as "> 999" instead of a number.
        const std::string pct = std::isinf(c.FillPct) ? "> 999" : i18n::FormatNumber(c.FillPct, 0, lang);
        // "need" is rounded up after subtracting 1e-9, so 250.3 mL becomes 251 mL while
        // 250.0000000001 mL stays 250 mL.
        std::string text = cat.Tp("nutr.stock_full", {{"temp", plain(check->TempC, 1)},
                                                      {"pct", pct},
                                                      {"salt", formulaOf(c.CompoundID)},
                                                      {"max", i18n::FormatNumber(maxMass, domain::StepDecimals(step), lang)},
                                                      {"ml", plain(check->FinalML, 2)},
                                                      {"mass", plain(check->MassG[i], 4)},
                                                      {"need", i18n::FormatNumber(std::ceil(c.FinalMLNeeded - 1e-9), 0, lang)}});
        if (c.SharedPotassium) text += " " + cat.T("nutr.stock_potassium");
        results->Add(WarningLabel(text));
    }
    // The note on approximations is added once, after all warnings, and only when at least one
    // salt was at its limit.
    if (warned) results->Add(Muted(cat.T("nutr.stock_note")));
    if (!check->Unchecked.empty()) {
        std::string names;
        // Joins the formulas of the unchecked salts with commas.
        for (const auto& id : check->Unchecked) names += (names.empty() ? "" : ", ") + formulaOf(id);
        results->Add(Muted(cat.Tp("nutr.stock_unchecked", {{"salts", names}})));
    }
}

toolkit::WidgetPtr NutrientsTab::reverseCard() {
    const auto& cat = s_.language.Cat();
    const auto& lang = cat.Lang();
    const auto& s = s_.settings.Record();
    // Render calls this only while view.Rev is set, so the dereference depends on that.
    const vm::ReverseView& r = *view.Rev;
    auto theoretical = [&](double value, int decimals, const char* unit) {
        return cat.Tp("nutr.theoretical", {{"value", i18n::FormatNumber(value, decimals, lang) + unit}});
    };

    auto box = toolkit::NewVBox();
    // The card has three shapes: in solution mode, a volume of stock in mL rounded to the volume
    // step; in dry mode with a single salt, a mass in g; otherwise a scale factor with a scaled
    // mass for each row.
    if (m.Solution) {
        box->Add(s_.look.BigNumber(i18n::FormatNumber(r.Rounded, domain::StepDecimals(s.VolumeStepML), lang) + " mL"));
        box->Add(toolkit::NewLabel(theoretical(r.Theoretical, 3, " mL")));
    } else if (r.Single) {
        box->Add(s_.look.BigNumber(i18n::FormatNumber(r.Rounded, domain::StepDecimals(s.MassStepG), lang) + " g"));
        box->Add(toolkit::NewLabel(theoretical(r.Theoretical, 4, " g")));
    } else {
        box->Add(s_.look.BigNumber("× " + i18n::FormatNumber(r.Factor, 4, lang)));
        const auto massDecimals = domain::StepDecimals(s.MassStepG);
        // The loop is bounded by the shortest of the rows and the two mass vectors, so mismatched
        // lengths never index past an end.
        for (std::size_t i = 0; i < m.Rows.size() && i < r.RoundedMassG.size() && i < r.ScaledMassG.size(); ++i) {
            std::string formula = plainFormula(domain::CompoundByID(m.Rows[i].CompoundID).first.Formula);
            box->Add(toolkit::NewLabel(formula + ": " + i18n::FormatNumber(r.RoundedMassG[i], massDecimals, lang) +
                                       " g  (" + theoretical(r.ScaledMassG[i], 4, " g") + ")"));
        }
        box->Add(Muted(cat.T("nutr.scaled_note")));
    }
    box->Add(toolkit::NewLabel(cat.T("nutr.rounded_effect")));
    box->Add(AmountTable(s_, r.RoundedEffect, "mg/L", true));
    // The notice code is turned into text through an error with an empty detail.
    if (!r.Notice.empty()) box->Add(Muted(cat.ErrorText(domain::NewError(r.Notice, ""))));
    if (r.LargeDose) box->Add(WarningLabel(cat.T("nutr.large_dose")));
    return s_.look.ResultCard(cat.T("nutr.required"), box);
}

// --- recording into the diary ---------------------------------------------------

void NutrientsTab::RecordDose(const std::string&, RecordedFunc done) {
    const auto& cat = s_.language.Cat();
    // The amounts for the volume in the tank bar, which recording leaves as it is.
    Recompute();
    vm::DoseForm form = vm::NutrientDoseForm(m, view, s_.settings.Record(), cat.Lang(), diary::Now());
    const auto liters = s_.tank.Model().Liters();
    // The dialog gets a volume of 0 when the tank volume is invalid, along with any error of the
    // view.
    form.VolumeL = liters.err ? 0 : liters.value;
    ShowDoseDialog(s_, std::move(form), view.Err, std::move(done));
}

// --- explanation and summary ----------------------------------------------------

void NutrientsTab::ShowExplain() {
    const auto& cat = s_.language.Cat();
    // In a box, so that the text starts at the top rather than in the middle.
    auto scroll = toolkit::NewVScroll(toolkit::NewVBox({Wrapped(ExplainText())}));
    scroll->SetMinSize({620, 380});
    toolkit::ShowCustom(cat.T("action.show_calculation"), cat.T("dialog.ok"), scroll, s_.dialogs.Window());
}

std::string NutrientsTab::ExplainText() const {
    const auto& cat = s_.language.Cat();
    const auto& lang = cat.Lang();
    auto fmt = [&](double v, int decimals) { return i18n::FormatNumber(v, decimals, lang); };
    // The explanation is derived from the last view and the litres of the last computation.
    vm::Explanation e = view.Explain(m, tankL);

    std::string out = cat.T("tank.net") + " " + fmt(e.TankL, 2) + " L\n";
    if (e.Solution) out += cat.T("nutr.final_volume") + " " + fmt(e.FinalML, 1) + " mL\n";
    out += "\n";
    for (const auto& ing : e.Ingredients) {
        std::string fractions;
        for (const auto& n : domain::NutrientOrder()) {
            auto it = ing.Fractions.find(n);
            if (it == ing.Fractions.end()) continue;
            if (!fractions.empty()) fractions += ", ";
            // KH as the hardness 1 g gives in 100 L; the others as mass percentages.
            if (n == "KH")
                fractions += "KH " + fmt(it->second * 10, 3) + " dKH (1 g / 100 L)";
            else
                fractions += n + " " + fmt(it->second * 100, 3) + " %";
        }
        // The molar mass is left out when it is not positive.
        std::string molar = ing.MolarMass > 0 ? " · M = " + fmt(ing.MolarMass, 4) + " g/mol" : "";
        out += plainFormula(ing.Formula) + ": " + fmt(ing.MassG, 4) + " g × " + fmt(ing.PurityPct, 1) + " %" + molar +
               " · " + fractions + "\n";
    }
    // After the ingredients come the formula text, the constants version and one bullet for each
    // assumption.
    out += "\n" + cat.T(e.FormulaKey) + "\n\n" + cat.T("calc.constants") + " " + e.ConstantsVersion;
    for (const auto& key : e.AssumptionKeys) out += "\n• " + cat.T(key);
    return out;
}

std::string NutrientsTab::PlainText() const {
    const auto& cat = s_.language.Cat();
    const auto& lang = cat.Lang();
    const auto& s = s_.settings.Record();
    // The header uses the litres of the last computation, which are 0 when the volume was invalid.
    std::string out = "Tidewell - " + cat.T("tank.net") + " " + i18n::FormatNumber(tankL, 2, lang) + " L\n";
    for (const auto& row : m.Rows) {
        auto [c, found] = domain::CompoundByID(row.CompoundID);
        // Masses and purities are copied as typed. An unknown compound leaves the formula empty.
        out += (found ? plainFormula(c.Formula) : std::string()) + " " + row.MassText + " g (" + row.PurityPctText +
               " %)\n";
    }
    // The volume the salts were dissolved to, as typed, so the bottle can be
    // made again from the text.
    if (m.Solution && !vm::blankText(m.FinalMLText))
        out += cat.Tp("nutr.copy_final", {{"ml", m.FinalMLText}}) + "\n";
    // On an error, the summary ends after the inputs with the error text and no results.
    if (view.Err) return out + cat.ErrorText(*view.Err) + "\n";
    if (view.PerUnit)
        out += amountsLine(cat.T(m.Solution ? "nutr.per_ml" : "nutr.whole_amount"), *view.PerUnit, lang) + "\n";
    if (view.Rev) {
        const vm::ReverseView& r = *view.Rev;
        // A single amount is shown in mL or g, with the decimals of its rounding step. Several dry
        // salts are shown by their scale factor instead.
        if (m.Solution || r.Single) {
            double step = m.Solution ? s.VolumeStepML : s.MassStepG;
            out += cat.T("nutr.required") + ": " + i18n::FormatNumber(r.Rounded, domain::StepDecimals(step), lang) +
                   (m.Solution ? " mL\n" : " g\n");
        } else {
            out += cat.T("nutr.required") + ": × " + i18n::FormatNumber(r.Factor, 4, lang) + "\n";
        }
        out += amountsLine(cat.T("nutr.rounded_effect"), r.RoundedEffect, lang) + "\n";
    }
    return out;
}

}  // namespace tidewell::ui
