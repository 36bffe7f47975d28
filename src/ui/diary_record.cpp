// Recording into the diary: the note and button every recording page shows,
// and the pieces the recording dialogs share (one file per dialog).
#include "ui/diary_record.h"

#include <memory>

#include "diary/stamp.h"
#include "diary/store.h"
#include "ui/record_parts.h"

namespace tidewell::ui {

// Looks first among the settings' saved aquariums, then among deleted ones whose diary the store
// keeps, giving those the catalogue's deleted wording; with neither, the key itself is returned,
// so an unknown ID still shows as something.
std::string TankName(const Services& s, const std::string& id) {
    for (const auto& t : s.settings.Record().Tanks)
        if (t.ID == id) return t.Name;
    // An aquarium deleted in the settings whose diary is kept.
    for (const auto& t : s.diary.Store().DeletedTanks())
        if (t.ID == id) return s.language.Cat().Tp("diary.tank_deleted", {{"name", t.Name}});
    return id;
}

std::string RecordedNote(const Services& s, const diary::Event& e) {
    const auto& cat = s.language.Cat();
    // The aquarium is named as TankName gives it, and the time is written by vm::WhenText in the
    // catalogue's language.
    return cat.Tp("diary.recorded", {{"tank", TankName(s, e.TankID)}, {"when", vm::WhenText(e.At, cat.Lang())}});
}

RecordLineParts RecordLine(const Services& s, const std::string& buttonText, RecordFunc record,
                           bool dialogChooses) {
    // The note stays empty and low in importance until the first recording writes it.
    auto note = toolkit::NewLabel("");
    note->SetImportance(toolkit::Importance::Low);
    // The handlers hold the note only weakly, so a recording that ends after the page's widgets
    // are gone writes nothing and keeps no label alive.
    std::weak_ptr<toolkit::Label> weakNote = note;
    auto button = toolkit::NewButton(buttonText, [s, record = std::move(record), weakNote, dialogChooses] {
        auto withTank = [s, record, weakNote](const std::string& tankID) {
            record(tankID, [s, weakNote](const diary::Event& e) {
                if (auto n = weakNote.lock()) n->SetText(RecordedNote(s, e));
            });
        };
        // With dialogChooses, record gets an empty tank ID and its own dialog picks the aquarium;
        // otherwise WithAquarium settles one first.
        if (dialogChooses)
            withTank("");
        else
            WithAquarium(s, withTank);
    });
    return {toolkit::NewHBox({button, note}), button};
}

// --- the dialogs' pieces ----------------------------------------------------------

std::shared_ptr<toolkit::Form> HeadForm(const Services& s, const std::string& tankID, const std::string& when,
                                        std::function<void(const std::string&)> onWhen) {
    const auto& cat = s.language.Cat();
    // The aquarium is shown as a label and cannot be changed here; only the time is editable, and
    // each edit goes to onWhen.
    auto tank = toolkit::NewLabel(TankName(s, tankID));
    auto whenEntry = s.look.NewEntry(std::move(onWhen));
    whenEntry->SetText(when);
    auto form = toolkit::NewForm();
    form->Append(cat.T("tank.label"), tank);
    form->Append(cat.T("diary.when"), Sized(whenEntry, 200));
    return form;
}

toolkit::WidgetPtr ParamGrid(const Services& s, std::shared_ptr<vm::ParamTexts> texts, const std::string& placeholder,
                             std::function<void()> changed, bool allMeasured) {
    auto grid = toolkit::NewGrid(4);
    // allMeasured takes the measured parameters instead of all of them; entry i writes its text
    // back into (*texts)[i], so texts needs at least as many slots as the chosen list.
    const auto& params = allMeasured ? diary::MeasuredParams() : diary::Params();
    for (std::size_t i = 0; i < params.size(); ++i) {
        auto e = s.look.NumEntry((*texts)[i], [texts, i, changed](const std::string& text) {
            (*texts)[i] = text;
            if (changed) changed();
        });
        e->SetPlaceholder(placeholder);
        grid->Add(toolkit::NewLabel(vm::ParamLabel(params[i])));
        grid->Add(Sized(e, 100));
    }
    return toolkit::NewHBox({grid});
}

std::shared_ptr<toolkit::Label> HiddenError() {
    // The label is created hidden and is shown only by KeepOpenWith.
    auto err = ErrorLabel("");
    err->Hide();
    return err;
}

void KeepOpenWith(const std::shared_ptr<toolkit::Label>& err, const std::weak_ptr<toolkit::Dialog>& dialog,
                  const std::string& problem) {
    err->SetText(problem);
    err->Show();
    // Shows the dialog again, if it still exists, so the user can correct what is wrong.
    if (auto d = dialog.lock()) d->Show();
}

void RecordDialog(const Services& s, const std::string& title, toolkit::WidgetPtr body,
                  std::shared_ptr<toolkit::Label> err, std::function<vm::Draft()> draft, RecordedFunc done) {
    const auto& cat = s.language.Cat();
    auto d = toolkit::NewCustomConfirm(title, cat.T("diary.record"), cat.T("action.cancel"),
                                       toolkit::NewVBox({std::move(body), err}), nullptr, s.dialogs.Window());
    d->Resize({600, 0});
    std::weak_ptr<toolkit::Dialog> weak = d;
    // Only a confirm stores anything. A draft error or a failed write is shown in err and the
    // dialog is kept open; on success the store's ID goes into the event before the hooks and done
    // run, so done receives the event as stored.
    d->OnAnswer = [s, weak, err, draft = std::move(draft), done = std::move(done)](bool ok) {
        if (!ok) return;
        vm::Draft dr = draft();
        std::string problem = dr.Error;
        if (problem.empty()) {
            const diary::AddResult added = s.diary.Store().Add(dr.Event);
            if (!added.err) {
                dr.Event.ID = added.ID;
                s.diary.Changed();
                if (done) done(dr.Event);
                return;
            }
            problem = s.diary.WriteError(*added.err);
        }
        KeepOpenWith(err, weak, problem);
    };
    d->Show();
}

}  // namespace tidewell::ui
