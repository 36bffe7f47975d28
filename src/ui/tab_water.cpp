// The water page: the water-change grid with its error line, and the mixing
// form with its ratio card; each half recomputes and redraws on its own. The
// water change can be recorded into the diary.
//
// Sections: layout · water change · mixing.
#include "ui/tab_water.h"

#include "diary/stamp.h"
#include "domain/errors.h"
#include "i18n/format.h"
#include "ui/diary_record.h"

namespace tidewell::ui {

namespace {

// A widget at its natural width and height at the start of a wider line.
toolkit::WidgetPtr natural(toolkit::WidgetPtr w) { return toolkit::NewHBox({toolkit::NewVBox({std::move(w)})}); }

}  // namespace

std::string MixUnit(const std::string& param) { return param == "KH" ? "dKH" : "dGH"; }

// --- layout ---------------------------------------------------------------------

toolkit::WidgetPtr WaterTab::Build() {
    // Widgets of an earlier build must not receive this build's updates.
    root.reset();
    changeErr.reset();
    mixResult.reset();
    after = {};
    mixUnits = {};

    auto change = changeFieldset();
    auto mixing = mixFieldset();
    root = PadTab(toolkit::NewVBox({change, mixing}));
    return root;
}

void WaterTab::refreshRoot() {
    if (root) root->Refresh();
}

// --- water change ---------------------------------------------------------------

toolkit::WidgetPtr WaterTab::changeFieldset() {
    const auto& cat = s_.language.Cat();

    auto percent = s_.look.NumEntry(w.PercentText, [this](const std::string& text) {
        w.PercentText = text;
        RecomputeChange();
    });
    auto percentLine =
        toolkit::NewHBox({toolkit::NewLabel(cat.T("water.percent")), Sized(percent, 80), toolkit::NewLabel("%")});

    // Columns as wide as their widest cell, every cell under the heading of
    // its column.
    auto grid = toolkit::NewGrid(4, {BoldLabel(cat.T("water.param")), BoldLabel(cat.T("water.now")),
                                     BoldLabel(cat.T("water.new")), BoldLabel(cat.T("water.after"))});
    const std::string unknown = cat.T("liq.unknown_ph");
    for (std::size_t i = 0; i < vm::WaterSlots; ++i) {
        const std::string rowName = std::string(kWaterRows[i].name) + " (" + kWaterRows[i].unit + ")";
        // Named for a screen reader by its row and its column: "NO3 (mg/L), New water".
        auto entry = [&](std::string& text, const char* column) {
            auto e = s_.look.NumEntry(text, [this, &text](const std::string& typed) {
                text = typed;
                RecomputeChange();
            });
            e->SetPlaceholder(unknown);
            e->SetAccessName(rowName + ", " + cat.T(column));
            return natural(Sized(e, 110));
        };
        after[i] = toolkit::NewLabel("-");
        grid->Add(toolkit::NewLabel(rowName));
        grid->Add(entry(w.Now[i], "water.now"));
        grid->Add(entry(w.New[i], "water.new"));
        grid->Add(after[i]);
    }

    changeErr = toolkit::NewLabel("");
    changeErr->SetImportance(toolkit::Importance::Danger);
    changeErr->Hide();

    // The change as typed, recorded into an aquarium's diary.
    auto record =
        RecordLine(s_, cat.T("action.record_water_change"), [this](const std::string& tankID, RecordedFunc done) {
            ShowWaterChangeDialog(s_, tankID, vm::WaterPageChange(w, s_.language.Lang(), diary::Now()),
                                  std::move(done));
        });

    RecomputeChange();
    return s_.look.Fieldset(cat.T("water.change"), toolkit::NewVBox({percentLine, toolkit::NewHBox({grid}), changeErr,
                                                                     Muted(cat.T("water.assumption")), record.Line}));
}

void WaterTab::RecomputeChange() {
    if (!changeErr) return;
    const auto& cat = s_.language.Cat();
    changeView = w.Compute();
    for (std::size_t i = 0; i < vm::WaterSlots; ++i) after[i]->SetText(KnownText(changeView.After[i], 2, cat.Lang()));

    std::string err;
    if (changeView.Err) {
        err = cat.ErrorText(*changeView.Err);
        if (changeView.ErrRow >= 0 && changeView.ErrRow < static_cast<int64_t>(vm::WaterSlots))
            err = std::string(kWaterRows[static_cast<std::size_t>(changeView.ErrRow)].name) + ": " + err;
    }
    changeErr->SetText(err);
    // An empty error line takes no room above the note.
    changeErr->SetVisible(!err.empty());
    refreshRoot();
}

// --- mixing ---------------------------------------------------------------------

toolkit::WidgetPtr WaterTab::mixFieldset() {
    const auto& cat = s_.language.Cat();

    auto param = toolkit::NewSelect({"GH", "KH"}, [this](const std::string& chosen) {
        mix.Param = chosen;
        RecomputeMix();
    });
    param->SetMinWidth(100);
    param->SetSelectedSilently(mix.Param);

    auto valueLine = [&](std::string vm::MixVM::*field, std::shared_ptr<toolkit::Label> unit) {
        auto e = s_.look.NumEntry(mix.*field, [this, field](const std::string& text) {
            mix.*field = text;
            RecomputeMix();
        });
        return toolkit::NewHBox({Sized(e, 90), std::move(unit)});
    };
    for (auto& u : mixUnits) u = toolkit::NewLabel(MixUnit(mix.Param));

    auto form = toolkit::NewForm();
    form->Append(cat.T("water.param"), natural(param));
    form->Append(cat.T("water.source_a"), valueLine(&vm::MixVM::AText, mixUnits[0]));
    form->Append(cat.T("water.source_b"), valueLine(&vm::MixVM::BText, mixUnits[1]));
    form->Append(cat.T("water.mix_target"), valueLine(&vm::MixVM::TargetText, mixUnits[2]));
    form->Append(cat.T("water.total"), valueLine(&vm::MixVM::TotalText, toolkit::NewLabel("L")));

    mixResult = toolkit::NewVBox();
    RecomputeMix();
    return s_.look.Fieldset(cat.T("water.mix"), toolkit::NewVBox({form, mixResult, Muted(cat.T("water.ph_note"))}));
}

void WaterTab::RecomputeMix() {
    if (!mixResult) return;
    const auto& cat = s_.language.Cat();
    const auto& lang = cat.Lang();
    mixView = mix.Compute();
    mixResult->RemoveAll();
    if (mixView.Err) {
        // Equal sources at the target are not a fault of the input: say why
        // no ratio is given.
        bool anyRatio = mixView.Err->Code == domain::codes::NO_UNIQUE_SOLUTION;
        mixResult->Add(ErrorLabel(anyRatio ? cat.T("water.no_unique") : cat.ErrorText(*mixView.Err)));
    } else {
        double f = mixView.FractionA;
        auto box = toolkit::NewVBox(
            {s_.look.BigNumber(cat.Tp("water.share", {{"a", i18n::FormatNumber(100 * f, 1, lang)},
                                                      {"b", i18n::FormatNumber(100 * (1 - f), 1, lang)}}))});
        if (mixView.HasVolumes) {
            box->Add(toolkit::NewLabel(cat.Tp("water.litres", {{"a", i18n::FormatNumber(mixView.VolumeAL, 2, lang)},
                                                               {"b", i18n::FormatNumber(mixView.VolumeBL, 2, lang)}})));
        }
        mixResult->Add(s_.look.ResultCard(cat.T("water.mix_result"), box));
    }
    for (auto& u : mixUnits)
        if (u) u->SetText(MixUnit(mix.Param));
    refreshRoot();
}

}  // namespace tidewell::ui
