// The remineralisation page: layout and handlers, and the result card redrawn
// on every edit and on every settings change (the mass rounding step).
//
// Sections: layout · computation and results.
#include "ui/tab_remin.h"

#include "domain/catalog.h"
#include "domain/parse.h"
#include "i18n/format.h"
#include "ui/recommend.h"

namespace tidewell::ui {

// --- layout ---------------------------------------------------------------------

toolkit::WidgetPtr ReminTab::Build() {
    const auto& cat = s_.language.Cat();
    // Widgets of an earlier build must not receive this build's updates.
    root.reset();
    results.reset();

    auto volume = s_.look.NumEntry(m.VolumeText, [this](const std::string& text) {
        m.VolumeText = text;
        Recompute();
    });
    auto water = s_.look.Fieldset(cat.T("remin.water"),
                                  toolkit::NewVBox({toolkit::NewHBox({toolkit::NewLabel(cat.T("remin.volume")),
                                                                      Sized(volume, 90), toolkit::NewLabel("L")}),
                                                    Muted(cat.T("remin.current_note"))}));
    // Each salt form edits its own three model strings in place: the salt, the current value and
    // the target.
    auto calcium = s_.look.Fieldset(cat.T("remin.ca"), saltForm(m.CaSalt, m.CaNow, m.CaTarget, kCalciumSalts));
    auto magnesium = s_.look.Fieldset(cat.T("remin.mg"), saltForm(m.MgSalt, m.MgNow, m.MgTarget, kMagnesiumSalts));
    results = toolkit::NewVBox();
    root = PadTab(toolkit::NewVBox({water, calcium, magnesium, results}));

    // The big numbers follow the mass rounding step of the settings page.
    s_.settings.OnChanged([this] { Recompute(); });
    Recompute();
    return root;
}

// The handlers capture `salt`, `current` and `target` by reference, so these must outlive the
// widgets. They are members of `m`, which lives as long as the page.
toolkit::WidgetPtr ReminTab::saltForm(std::string& salt, std::string& current, std::string& target,
                                      std::span<const std::string_view> salts) {
    const auto& cat = s_.language.Cat();
    std::vector<std::string> options;
    int chosen = -1;
    for (std::string_view id : salts) {
        // `chosen` stays -1 when the stored salt is not in the offered list.
        if (id == salt) chosen = static_cast<int>(options.size());
        options.push_back(CompoundLabel(cat.Lang(), domain::CompoundByID(id).first));
    }
    auto select = toolkit::NewSelect(std::move(options), nullptr);
    select->SetMinWidth(380);
    select->SetSelectedIndexSilently(chosen);
    std::weak_ptr<toolkit::Select> weak = select;
    select->OnChanged = [this, &salt, salts, weak](const std::string&) {
        auto s = weak.lock();
        int at = s ? s->SelectedIndex() : -1;
        // The index is checked against the offered list before it picks the new salt ID.
        if (at < 0 || at >= static_cast<int>(salts.size())) return;
        salt = std::string(salts[static_cast<std::size_t>(at)]);
        Recompute();
    };

    // Each entry captures its own string by reference, so typing writes straight into the model
    // before recomputing.
    auto valueLine = [&](std::string& text) {
        auto e = s_.look.NumEntry(text, [this, &text](const std::string& typed) {
            text = typed;
            Recompute();
        });
        return toolkit::NewHBox({Sized(e, 90), toolkit::NewLabel("mg/L")});
    };

    auto form = toolkit::NewForm();
    // In boxes, so the select keeps its own width and height in the wider line.
    form->Append(cat.T("remin.salt"), toolkit::NewHBox({toolkit::NewVBox({select})}));
    form->Append(cat.T("nutr.current"), valueLine(current));
    form->Append(cat.T("nutr.target"), valueLine(target));
    return form;
}

// --- computation and results ----------------------------------------------------

void ReminTab::Recompute() {
    if (!results) return;
    const auto& cat = s_.language.Cat();
    const auto& lang = cat.Lang();
    // The computation reads only the page's own model, not the tank bar.
    view = m.Compute();
    results->RemoveAll();

    // There are three outcomes: an error line, a prompt while nothing has been typed, or the
    // result card.
    if (view.Err) {
        results->Add(ErrorLabel(cat.ErrorText(*view.Err)));
    } else if (!view.HasResult()) {
        // Nothing typed yet: say what to type rather than a line of dashes.
        results->Add(Muted(cat.T("remin.empty")));
    } else {
        auto box = toolkit::NewVBox();
        // A salt's lines appear only when its grams were computed.
        if (view.CaG.OK) addSaltLines(*box, m.CaSalt, view.CaG.V, view.CaNotice);
        if (view.MgG.OK) addSaltLines(*box, m.MgSalt, view.MgG.V, view.MgNotice);
        box->Add(toolkit::NewLabel(cat.Tp(
            "remin.final", {{"ca", KnownText(view.CaFinal, 2, lang)}, {"mg", KnownText(view.MgFinal, 2, lang)}})));
        // Without a known GH, a muted note takes the place of the GH line and its CaCO3
        // equivalent.
        if (view.GH.OK) {
            box->Add(toolkit::NewLabel(cat.Tp("remin.gh", {{"gh", i18n::FormatNumber(view.GH.V, 2, lang)},
                                                           {"caco3", i18n::FormatNumber(view.GHAsCaCO3.V, 1, lang)}})));
        } else {
            box->Add(Muted(cat.T("remin.gh_unknown")));
        }
        if (view.RatioCaMg.OK)
            box->Add(toolkit::NewLabel(cat.Tp("remin.ratio", {{"r", i18n::FormatNumber(view.RatioCaMg.V, 2, lang)}})));
        results->Add(s_.look.ResultCard(cat.T("remin.result"), box));
    }
    if (root) root->Refresh();
}

void ReminTab::addSaltLines(toolkit::Box& box, const std::string& saltID, double grams, const domain::Code& notice) {
    const auto& cat = s_.language.Cat();
    const auto& lang = cat.Lang();
    // The step is read at draw time, so a settings change shows on the next Recompute.
    const double step = s_.settings.Record().MassStepG;
    // An identifier outside the catalogue has no formula to show.
    std::string formula = plainFormula(domain::CompoundByID(saltID).first.Formula);
    // The big number is the mass rounded to the settings step, with that step's decimals. The line
    // below gives the unrounded mass to four decimals.
    box.Add(s_.look.BigNumber(formula + ": " +
                              i18n::FormatNumber(domain::RoundToStep(grams, step), domain::StepDecimals(step), lang) +
                              " g"));
    box.Add(toolkit::NewLabel(cat.Tp("nutr.theoretical", {{"value", i18n::FormatNumber(grams, 4, lang) + " g"}})));
    // A notice is shown under the masses, as the text of an error with an empty detail.
    if (!notice.empty()) box.Add(Muted(cat.ErrorText(domain::NewError(notice, ""))));
}

}  // namespace tidewell::ui
