// The dialog that records a test of the tank water: a reading for any of
// the diary's parameters, pH, temperature and conductivity among them.
#include <memory>

#include "ui/diary_record.h"
#include "ui/record_parts.h"

namespace tidewell::ui {

void ShowMeasurementDialog(const Services& s, const std::string& tankID, vm::MeasurementForm form, RecordedFunc done) {
    const auto& cat = s.language.Cat();
    auto state = std::make_shared<vm::MeasurementForm>(std::move(form));
    auto head = HeadForm(s, tankID, state->When, [state](const std::string& text) { state->When = text; });
    auto note = s.look.NewEntry([state](const std::string& text) { state->Note = text; });
    note->SetText(state->Note);
    head->Append(cat.T("diary.note"), Sized(note, 400));
    auto values = std::make_shared<vm::ParamTexts>(state->Values);
    auto grid = ParamGrid(s, values, "", [state, values] { state->Values = *values; }, /*allMeasured=*/true);
    RecordDialog(
        s, cat.T("action.add_measurement"), toolkit::NewVBox({head, BoldLabel(cat.T("diary.readings")), grid}),
        HiddenError(), [s, state, tankID] { return state->ToEvent(tankID, s.language.Cat()); }, std::move(done));
}

}  // namespace tidewell::ui
