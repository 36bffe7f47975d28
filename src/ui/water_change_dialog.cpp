// The dialog that records a water change into the aquarium: the share of
// water changed and what is known of the new water, with the aquarium's
// source water where the form had nothing.
#include <memory>

#include "ui/diary_record.h"
#include "ui/record_parts.h"

namespace tidewell::ui {

void ShowWaterChangeDialog(const Services& s, const std::string& tankID, vm::WaterChangeForm form, RecordedFunc done) {
    const auto& cat = s.language.Cat();
    // What the form leaves blank, the aquarium's source water fills in.
    form.FillBlanks(s.diary.Store().SourceWater(tankID), cat.Lang());
    auto state = std::make_shared<vm::WaterChangeForm>(std::move(form));
    auto head = HeadForm(s, tankID, state->When, [state](const std::string& text) { state->When = text; });
    auto percent = s.look.NumEntry(state->Percent, [state](const std::string& text) { state->Percent = text; });
    head->Append(cat.T("water.percent"), toolkit::NewHBox({Sized(percent, 80), toolkit::NewLabel("%")}));
    auto note = s.look.NewEntry([state](const std::string& text) { state->Note = text; });
    note->SetText(state->Note);
    head->Append(cat.T("diary.note"), Sized(note, 400));
    auto newWater = std::make_shared<vm::ParamTexts>(state->NewWater);
    auto grid = ParamGrid(s, newWater, cat.T("liq.unknown_ph"), [state, newWater] { state->NewWater = *newWater; });
    RecordDialog(
        s, cat.T("action.record_water_change"), toolkit::NewVBox({head, BoldLabel(cat.T("water.new")), grid}),
        HiddenError(), [s, state, tankID] { return state->ToEvent(tankID, s.language.Cat()); }, std::move(done));
}

}  // namespace tidewell::ui
