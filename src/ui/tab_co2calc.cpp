// The CO2 calculator page: layout, the linked KH pairs, and the two result
// boxes (measurement and target) that fail independently; the estimate is
// judged against the good CO2 range of the settings, as the CO2 table judges it.
//
// Sections: KH pair · layout · computation and results.
#include "ui/tab_co2calc.h"

#include <utility>

#include "domain/catalog.h"
#include "i18n/format.h"
#include "ui/co2color.h"
#include "ui/palette.h"

namespace tidewell::ui {

namespace {

namespace codes = domain::codes;

// --- KH pair ----------------------------------------------------------------------

// Shared by the pair's two handlers. It refers to its entries weakly, so that
// the entries (which own the handlers) are freed with the page's widgets.
struct KHPairState {
    vm::KHField* field = nullptr;
    std::function<void()> onChange;
    std::string lang;
    std::weak_ptr<FieldEntry> dkh, mgl;

    // Shows the field in both entries but `skip` (the one being typed in):
    // the typed unit's entry the text as typed, the other the converted value.
    void refresh(const FieldEntry* skip) {
        const auto value = field->DKH();
        const bool typedMgL = field->Source == "mgl";
        auto show = [&](const std::shared_ptr<FieldEntry>& e, bool isMgL) {
            if (!e || e.get() == skip) return;
            if (typedMgL == isMgL)
                e->SetTextSilently(field->Raw);
            else if (value.err)
                e->SetComputed("");
            else
                e->SetComputed(
                    FormatPlain(lang, isMgL ? value.value * domain::Consts().MgCaCO3PerDH : value.value));
        };
        show(dkh.lock(), false);
        show(mgl.lock(), true);
    }
};

}  // namespace

toolkit::WidgetPtr KHPair(const Services& s, vm::KHField& field, std::function<void()> onChange) {
    auto state = std::make_shared<KHPairState>();
    state->field = &field;
    state->onChange = std::move(onChange);
    state->lang = s.language.Lang();
    auto dkh = s.look.NumEntry("", nullptr);
    auto mgl = s.look.NumEntry("", nullptr);
    state->dkh = dkh;
    state->mgl = mgl;
    // The entry typed in becomes the field's unit and keeps its text; the
    // handlers own the state, which sees the entries weakly.
    auto typed = [state](const char* source, std::weak_ptr<FieldEntry> self) {
        return [state, source, self = std::move(self)](const std::string& text) {
            state->field->Source = source;
            state->field->Raw = text;
            state->refresh(self.lock().get());
            if (state->onChange) state->onChange();
        };
    };
    dkh->OnChanged = typed("dkh", dkh);
    mgl->OnChanged = typed("mgl", mgl);
    state->refresh(nullptr);
    return toolkit::NewHBox(
        {Sized(dkh, 80), toolkit::NewLabel("dKH  ="), Sized(mgl, 90), toolkit::NewLabel("mg/L CaCO3")});
}

// --- layout -----------------------------------------------------------------------

toolkit::WidgetPtr CO2CalcTab::Build() {
    const auto& cat = s_.language.Cat();
    root.reset();

    // An entry that stores its text in a field of the model and recomputes.
    auto entry = [&](std::string vm::CO2VM::*field, float width) {
        return Sized(s_.look.NumEntry(m.*field,
                                      [this, field](const std::string& text) {
                                          m.*field = text;
                                          Compute();
                                      }),
                     width);
    };

    auto measureForm = toolkit::NewForm();
    measureForm->Append(cat.T("co2.ph"), toolkit::NewHBox({entry(&vm::CO2VM::PHText, 80)}));
    measureForm->Append(cat.T("co2.kh"), KHPair(s_, m.KH, [this] { Compute(); }));
    auto uncertainty = toolkit::NewHBox({toolkit::NewLabel("pH ±"), entry(&vm::CO2VM::PHPlus, 70),
                                         toolkit::NewLabel("KH ±"), entry(&vm::CO2VM::KHPlus, 70),
                                         toolkit::NewLabel("dKH")});
    measureBox = toolkit::NewVBox();
    auto measurement =
        s_.look.Fieldset(cat.T("co2.calc"), toolkit::NewVBox({measureForm, toolkit::NewLabel(cat.T("co2.interval")),
                                                              uncertainty, measureBox, Muted(cat.T("co2.note"))}));

    auto targetForm = toolkit::NewForm();
    targetForm->Append(cat.T("co2.desired"),
                       toolkit::NewHBox({entry(&vm::CO2VM::TargetCO2, 80), toolkit::NewLabel("mg/L")}));
    targetForm->Append(cat.T("co2.kh"), KHPair(s_, m.TargetKH, [this] { Compute(); }));
    targetBox = toolkit::NewVBox();
    auto target = s_.look.Fieldset(cat.T("co2.target"), toolkit::NewVBox({targetForm, targetBox}));

    root = PadTab(toolkit::NewVBox({measurement, target}));
    // The estimate's verdict follows the good range and colours of the settings.
    s_.settings.OnChanged([this] { Compute(); });
    Compute();
    return root;
}

// --- computation and results -----------------------------------------------------

void CO2CalcTab::Compute() {
    view = m.Compute();
    if (!measureBox || !targetBox) return;
    measureBox->RemoveAll();
    targetBox->RemoveAll();
    renderMeasurement();
    renderTarget();
    measureBox->Refresh();
    targetBox->Refresh();
    if (root) root->Refresh();
}

std::shared_ptr<toolkit::Label> CO2CalcTab::errorLabel(const domain::Error& err) const {
    const auto& cat = s_.language.Cat();
    std::string label;
    if (err.Field == "ph")
        label = cat.T("co2.ph");
    else if (err.Field == "kh")
        label = cat.T("co2.kh");
    else if (err.Field == "co2")
        label = cat.T("co2.desired");
    else if (err.Field == "interval")
        label = cat.T("co2.interval");
    std::string text = cat.ErrorText(err);
    return ErrorLabel(label.empty() ? text : label + " " + text);
}

void CO2CalcTab::renderMeasurement() {
    const auto& cat = s_.language.Cat();
    const auto& lang = cat.Lang();
    if (view.Err) {
        measureBox->Add(errorLabel(*view.Err));
        return;
    }
    if (!view.CO2.OK) return;  // nothing typed
    auto card = toolkit::NewVBox({s_.look.BigNumber(i18n::FormatNumber(view.CO2.V, 1, lang) + " mg/L")});
    card->Add(rangeVerdict(view.CO2.V));
    if (view.Min.OK) {
        card->Add(toolkit::NewLabel(cat.Tp("co2.interval_result", {{"min", i18n::FormatNumber(view.Min.V, 1, lang)},
                                                                   {"max", i18n::FormatNumber(view.Max.V, 1, lang)}})));
    }
    if (const auto& e = view.IntervalErr) {
        // A fault in the typed uncertainty is named; readings widened out of
        // the model are explained, and the estimate above still stands.
        const bool typedFault =
            e->Code == codes::INVALID_INTERVAL || e->Code == codes::INVALID_NUMBER || e->Code == codes::AMBIGUOUS_NUMBER;
        card->Add(typedFault ? errorLabel(*e) : ErrorLabel(cat.T("co2.interval_out")));
    }
    measureBox->Add(s_.look.ResultCard(cat.T("co2.model_estimate"), card));
}

namespace {

// The verdict text of a class against the good range of the settings.
const char* verdictKey(int64_t band) {
    switch (band) {
        case 0: return "co2.verdict_below";
        case 1: return "co2.verdict_within";
        default: return "co2.verdict_above";
    }
}

}  // namespace

toolkit::WidgetPtr CO2CalcTab::rangeVerdict(double co2) const {
    const auto& cat = s_.language.Cat();
    const auto& range = s_.settings.Record().CO2;
    // Drawn as the CO2 table draws a cell of this value.
    const CO2Look look = LookOfCO2(range, s_.look.Pal() == NightPalette(), co2);
    auto text = toolkit::NewText(cat.Tp(verdictKey(look.band), {{"lo", FormatPlain(cat.Lang(), range.GoodMin)},
                                                               {"hi", FormatPlain(cat.Lang(), range.GoodMax)}}),
                                 look.text);
    text->SetTextSize(ThemeTextSize());
    if (look.bold) text->SetStyle({.Bold = true});
    auto chip = toolkit::NewStack({toolkit::NewRectangle(look.fill), toolkit::NewPadded(text)});
    // In a line of its own, so the chip is as wide as its text.
    return toolkit::NewHBox({chip});
}

void CO2CalcTab::renderTarget() {
    const auto& cat = s_.language.Cat();
    if (view.TargetErr) {
        targetBox->Add(errorLabel(*view.TargetErr));
        return;
    }
    if (!view.TargetPH.OK) return;
    targetBox->Add(s_.look.ResultCard(cat.T("co2.model_ph"),
                                      s_.look.BigNumber("pH " + i18n::FormatNumber(view.TargetPH.V, 2, cat.Lang()))));
}

}  // namespace tidewell::ui
