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

std::shared_ptr<toolkit::Label> boldLabel(const std::string& text) {
    auto l = toolkit::NewLabel(text);
    l->SetBold(true);
    return l;
}

// A widget at its natural width and height at the start of a wider line.
toolkit::WidgetPtr natural(toolkit::WidgetPtr w) { return toolkit::NewHBox({toolkit::NewVBox({std::move(w)})}); }

}  // namespace

std::string mixUnit(const std::string& param) { return param == "KH" ? "dKH" : "dGH"; }

std::unique_ptr<waterTab> newWaterTab() { return std::make_unique<waterTab>(); }

// --- layout ---------------------------------------------------------------------

toolkit::WidgetPtr waterTab::Build(App& app) {
    app_ = &app;
    // Widgets of an earlier build must not receive this build's updates.
    root.reset();
    changeErr.reset();
    mixResult.reset();
    after = {};
    mixUnits = {};

    auto change = changeFieldset();
    auto mixing = mixFieldset();
    root = padTab(toolkit::NewVBox({change, mixing}));
    return root;
}

void waterTab::refreshRoot() {
    if (root) root->Refresh();
}

// --- water change ---------------------------------------------------------------

toolkit::WidgetPtr waterTab::changeFieldset() {
    App& app = *app_;
    const auto& cat = app.Cat();

    auto percent = app.NumEntry(w.PercentText, [this](const std::string& text) {
        w.PercentText = text;
        recomputeChange();
    });
    auto percentLine =
        toolkit::NewHBox({toolkit::NewLabel(cat.T("water.percent")), sized(percent, 80), toolkit::NewLabel("%")});

    // Columns as wide as their widest cell, every cell under the heading of
    // its column.
    auto grid = toolkit::NewGrid(4, {boldLabel(cat.T("water.param")), boldLabel(cat.T("water.now")),
                                     boldLabel(cat.T("water.new")), boldLabel(cat.T("water.after"))});
    const std::string unknown = cat.T("liq.unknown_ph");
    for (std::size_t i = 0; i < vm::WaterSlots; ++i) {
        auto entry = [&](std::string& text) {
            auto e = app.NumEntry(text, [this, &text](const std::string& typed) {
                text = typed;
                recomputeChange();
            });
            e->SetPlaceholder(unknown);
            return natural(sized(e, 110));
        };
        after[i] = toolkit::NewLabel("-");
        grid->Add(toolkit::NewLabel(std::string(kWaterRows[i].name) + " (" + kWaterRows[i].unit + ")"));
        grid->Add(entry(w.Now[i]));
        grid->Add(entry(w.New[i]));
        grid->Add(after[i]);
    }

    changeErr = toolkit::NewLabel("");
    changeErr->SetImportance(toolkit::Importance::Danger);
    changeErr->Hide();

    // The change as typed, recorded into an aquarium's diary.
    auto record = recordLine(app, cat.T("action.record_water_change"),
                             [this](const std::string& tankID, RecordedFunc done) {
                                 showWaterChangeDialog(*app_, tankID,
                                                       vm::WaterPageChange(w, app_->Cat().Lang(), diary::Now()),
                                                       std::move(done));
                             });

    recomputeChange();
    return app.Fieldset(cat.T("water.change"), toolkit::NewVBox({percentLine, toolkit::NewHBox({grid}), changeErr,
                                                                 Muted(cat.T("water.assumption")), record}));
}

void waterTab::recomputeChange() {
    if (!changeErr || !app_) return;
    const auto& cat = app_->Cat();
    changeView = w.Compute();
    for (std::size_t i = 0; i < vm::WaterSlots; ++i) after[i]->SetText(knownText(changeView.After[i], 2, cat.Lang()));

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

toolkit::WidgetPtr waterTab::mixFieldset() {
    App& app = *app_;
    const auto& cat = app.Cat();

    auto param = toolkit::NewSelect({"GH", "KH"}, [this](const std::string& chosen) {
        mix.Param = chosen;
        recomputeMix();
    });
    param->SetMinWidth(100);
    param->SetSelectedSilently(mix.Param);

    auto valueLine = [&](std::string vm::MixVM::*field, std::shared_ptr<toolkit::Label> unit) {
        auto e = app.NumEntry(mix.*field, [this, field](const std::string& text) {
            mix.*field = text;
            recomputeMix();
        });
        return toolkit::NewHBox({sized(e, 90), std::move(unit)});
    };
    for (auto& u : mixUnits) u = toolkit::NewLabel(mixUnit(mix.Param));

    auto form = toolkit::NewForm();
    form->Append(cat.T("water.param"), natural(param));
    form->Append(cat.T("water.source_a"), valueLine(&vm::MixVM::AText, mixUnits[0]));
    form->Append(cat.T("water.source_b"), valueLine(&vm::MixVM::BText, mixUnits[1]));
    form->Append(cat.T("water.mix_target"), valueLine(&vm::MixVM::TargetText, mixUnits[2]));
    form->Append(cat.T("water.total"), valueLine(&vm::MixVM::TotalText, toolkit::NewLabel("L")));

    mixResult = toolkit::NewVBox();
    recomputeMix();
    return app.Fieldset(cat.T("water.mix"), toolkit::NewVBox({form, mixResult, Muted(cat.T("water.ph_note"))}));
}

void waterTab::recomputeMix() {
    if (!mixResult || !app_) return;
    App& app = *app_;
    const auto& cat = app.Cat();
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
        auto box = toolkit::NewVBox({app.BigNumber(cat.Tp("water.share", {{"a", i18n::FormatNumber(100 * f, 1, lang)},
                                                                          {"b", i18n::FormatNumber(100 * (1 - f), 1, lang)}}))});
        if (mixView.HasVolumes) {
            box->Add(toolkit::NewLabel(cat.Tp("water.litres", {{"a", i18n::FormatNumber(mixView.VolumeAL, 2, lang)},
                                                               {"b", i18n::FormatNumber(mixView.VolumeBL, 2, lang)}})));
        }
        mixResult->Add(app.ResultCard(cat.T("water.mix_result"), box));
    }
    for (auto& u : mixUnits)
        if (u) u->SetText(mixUnit(mix.Param));
    refreshRoot();
}

}  // namespace tidewell::ui
