// The dialog that records a dose into the aquarium: what it adds as typed,
// previewed four values to a line, with the note and, for a product dosed
// by the millilitre, the dose.
#include <memory>

#include "ui/diary_record.h"
#include "ui/record_parts.h"

namespace tidewell::ui {

void ShowDoseDialog(const Services& s, const std::string& tankID, vm::DoseForm form, const domain::Err& why,
                    RecordedFunc done) {
    const auto& cat = s.language.Cat();
    if (form.Adds.empty()) {
        s.dialogs.ShowInfo(cat.T("action.record_dose"), why ? cat.ErrorText(*why) : cat.T("diary.nothing_added"));
        return;
    }
    auto state = std::make_shared<vm::DoseForm>(std::move(form));
    auto adds = toolkit::NewGrid(4);
    // What the dose adds as typed, four values to a line, while it can be
    // recorded.
    auto preview = [s, state, tankID, adds] {
        const vm::Draft d = state->ToEvent(tankID, s.language.Cat());
        if (!d.Error.empty()) return;
        adds->RemoveAll();
        for (const auto& p : diary::Params()) {
            const auto it = d.Event.Values.find(p);
            if (it != d.Event.Values.end())
                adds->Add(toolkit::NewLabel(p + " " + vm::ValueText(it->second, p, s.language.Lang(), true)));
        }
        adds->Refresh();
    };
    auto head = HeadForm(s, tankID, state->When, [state, preview](const std::string& text) {
        state->When = text;
        preview();
    });
    auto note = s.look.NewEntry([state](const std::string& text) { state->Note = text; });
    note->SetText(state->Note);
    head->Append(cat.T("diary.note"), Sized(note, 400));
    if (state->PerML) {
        auto dose = s.look.NumEntry(state->DoseML, [state, preview](const std::string& text) {
            state->DoseML = text;
            preview();
        });
        head->Append(cat.T("diary.dose"), toolkit::NewHBox({Sized(dose, 90), toolkit::NewLabel("mL")}));
    }
    preview();
    RecordDialog(
        s, cat.T("action.record_dose"),
        toolkit::NewVBox({head, BoldLabel(cat.T("diary.adds")), toolkit::NewHBox({adds})}), HiddenError(),
        [s, state, tankID] { return state->ToEvent(tankID, s.language.Cat()); }, std::move(done));
}

}  // namespace tidewell::ui
