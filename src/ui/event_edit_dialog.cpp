// The dialog that changes a stored event: its time, its note, a water
// change's share, a dose's amount dosed with its unit, and its values.
#include <memory>
#include <string>
#include <vector>

#include "ui/diary_record.h"
#include "ui/record_parts.h"

namespace tidewell::ui {

// Every entry writes its text back into one shared form built from the event in the catalogue's
// language. Nothing reaches the diary until Save is pressed; only then is the event rebuilt from
// that form and stored.
void ShowEditDialog(const Services& s, const diary::Event& e, RecordedFunc done) {
    const auto& cat = s.language.Cat();
    // The form is shared because the entry handlers and the answer handler all capture it, and
    // they run after this function has returned.
    auto form = std::make_shared<vm::EditForm>(vm::EditForm::Of(e, cat.Lang()));
    auto head = HeadForm(s, e.TankID, form->When, [form](const std::string& text) { form->When = text; });
    auto note = s.look.NewEntry([form](const std::string& text) { form->Note = text; });
    note->SetText(form->Note);
    head->Append(cat.T("diary.note"), Sized(note, 400));
    if (e.Kind == diary::Kind::WaterChange) {
        // Only water changes have a share. NumEntry never sends its initial text to the handler,
        // so the form keeps its stored percent until the user types.
        auto percent = s.look.NumEntry(form->Percent, [form](const std::string& text) { form->Percent = text; });
        head->Append(cat.T("water.percent"), toolkit::NewHBox({Sized(percent, 80), toolkit::NewLabel("%")}));
    }
    if (e.Kind == diary::Kind::Dose) {
        // Blank while not known, as in a diary older than the amount.
        auto amount = s.look.NumEntry(form->Amount, [form](const std::string& text) { form->Amount = text; });
        // The position in this list is the select's index. A stored Gram shows as index 1, and any
        // other unit shows as index 0, Millilitre.
        const std::vector<diary::DoseUnit> units = {diary::DoseUnit::Millilitre, diary::DoseUnit::Gram};
        std::vector<std::string> names;
        for (const auto u : units) names.emplace_back(diary::DoseUnitName(u));
        // The handler is set only after the index has been chosen silently, so the initial choice
        // writes nothing into the form.
        auto unit = toolkit::NewSelect(names, nullptr);
        unit->SetSelectedIndexSilently(form->Unit == diary::DoseUnit::Gram ? 1 : 0);
        unit->SetMinWidth(70);
        // The handler is stored on the select itself, so it holds the select weakly; a shared
        // pointer there would keep the select alive through its own member.
        std::weak_ptr<toolkit::Select> weakUnit = unit;
        unit->OnChanged = [form, weakUnit, units](const std::string&) {
            const auto u = weakUnit.lock();
            // A select already gone gives -1, and so does an index outside the list; either way
            // form->Unit keeps its value.
            const int i = u ? u->SelectedIndex() : -1;
            if (i >= 0 && static_cast<std::size_t>(i) < units.size()) form->Unit = units[static_cast<std::size_t>(i)];
        };
        head->Append(cat.T("diary.amount"), toolkit::NewHBox({Sized(amount, 90), unit}));
    }
    // The grid edits this copy of the values, and its change callback copies the whole set back
    // into the form.
    auto values = std::make_shared<vm::ParamTexts>(form->Values);
    const bool measurement = e.Kind == diary::Kind::Measurement;
    auto grid = ParamGrid(s, values, e.Kind == diary::Kind::WaterChange ? cat.T("liq.unknown_ph") : "",
                          [form, values] { form->Values = *values; }, measurement);
    // Measurements are titled as readings and water changes as the new water; every other kind,
    // doses included, is titled as additions.
    const char* valuesTitle = measurement                            ? "diary.readings"
                              : e.Kind == diary::Kind::WaterChange ? "water.new"
                                                                     : "diary.adds";
    auto err = HiddenError();
    auto d = toolkit::NewCustomConfirm(cat.T("diary.edit_title"), cat.T("settings.save"), cat.T("action.cancel"),
                                       toolkit::NewVBox({head, BoldLabel(cat.T(valuesTitle)), grid, err}), nullptr,
                                       s.dialogs.Window());
    d->Resize({600, 0});
    // The answer handler is stored on the dialog, so it holds the dialog weakly to avoid keeping
    // it alive.
    std::weak_ptr<toolkit::Dialog> weak = d;
    d->OnAnswer = [s, weak, err, form, done = std::move(done)](bool ok) {
        if (!ok) return;
        // A non-empty Error means the form's texts did not make an event; the store is then not
        // touched.
        const vm::Draft dr = form->ToEvent(s.language.Cat());
        std::string problem = dr.Error;
        if (problem.empty()) {
            // Update gives back a value only on failure, and WriteError turns that value into the
            // message shown.
            if (const auto failed = s.diary.Store().Update(dr.Event)) {
                problem = s.diary.WriteError(*failed);
            } else {
                // The early return skips KeepOpenWith. A form error and a write error both go to
                // the error line below instead.
                s.diary.Changed();
                if (done) done(dr.Event);
                return;
            }
        }
        KeepOpenWith(err, weak, problem);
    };
    d->Show();
}

}  // namespace tidewell::ui
