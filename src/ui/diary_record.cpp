// Recording into the diary: the aquarium chosen or saved first when the tank
// bar has none, then a dialog per kind of event that stays open with the
// reason until the event is stored or the user cancels.
//
// Sections: aquariums · the dialogs' pieces · the dialogs.
#include "ui/diary_record.h"

#include <algorithm>
#include <memory>

#include "diary/stamp.h"
#include "diary/store.h"
#include "domain/errors.h"
#include "domain/text.h"
#include "ui/app.h"
#include "ui/tab_settings.h"
#include "vm/input.h"

namespace tidewell::ui {

// --- aquariums --------------------------------------------------------------------

namespace {

// Makes the saved aquarium the tank bar's choice: the dosing pages take its
// volume and the bar shows it.
void selectTank(App& app, const settings::Tank& tank) {
    app.Tank.Select(tank);
    app.updateTop();
    app.tankChanged();
}

}  // namespace

std::string tankName(const App& app, const std::string& id) {
    for (const auto& t : app.set.Tanks)
        if (t.ID == id) return t.Name;
    // An aquarium deleted in the settings whose diary is kept.
    for (const auto& t : app.diary->DeletedTanks())
        if (t.ID == id) return app.cat.Tp("diary.tank_deleted", {{"name", t.Name}});
    return id;
}

void withAquarium(App& app, std::function<void(const std::string& tankID)> then) {
    if (!app.Tank.SelectedID.empty()) {
        then(app.Tank.SelectedID);
        return;
    }
    const auto& cat = app.Cat();
    std::vector<std::string> options;
    for (const auto& t : app.Settings().Tanks) options.push_back(t.Name);
    const std::string newOption = cat.T("diary.new_tank");
    options.push_back(newOption);
    auto choice = toolkit::NewSelect(options, nullptr);
    choice->SetMinWidth(260);
    choice->SetSelectedIndexSilently(0);

    auto name = app.NewEntry(nullptr);
    name->SetMinWidth(260);
    const auto liters = app.Tank.Liters();
    auto volume = app.NumEntry(liters.err ? std::string() : formatPlain(cat.Lang(), liters.value), nullptr);
    auto form = toolkit::NewForm();
    form->Append(cat.T("settings.tank_name"), name);
    form->Append(cat.T("tank.net"), toolkit::NewHBox({sized(volume, 100), toolkit::NewLabel("L")}));
    form->SetVisible(app.Settings().Tanks.empty());
    choice->OnChanged = [form, newOption](const std::string& chosen) { form->SetVisible(chosen == newOption); };

    auto err = ErrorLabel("");
    err->Hide();
    auto content = toolkit::NewVBox({Wrapped(cat.T("diary.pick_text")),
                                     toolkit::NewHBox({toolkit::NewLabel(cat.T("tank.label")), choice}), form, err});
    auto d = toolkit::NewCustomConfirm(cat.T("diary.pick_title"), cat.T("diary.continue"), cat.T("action.cancel"),
                                       content, nullptr, app.Window());
    d->Resize({520, 0});
    std::weak_ptr<toolkit::Dialog> weak = d;
    d->OnAnswer = [&app, weak, choice, name, volume, err, then](bool ok) {
        if (!ok) return;
        const int at = choice->SelectedIndex();
        auto& tanks = app.Settings().Tanks;
        if (at >= 0 && at < static_cast<int>(tanks.size())) {
            const settings::Tank tank = tanks[static_cast<std::size_t>(at)];
            selectTank(app, tank);
            then(tank.ID);
            return;
        }
        // A new aquarium: a name, and a volume above zero.
        const auto& c = app.Cat();
        const std::string typed(domain::TrimBlanks(name->Text()));
        std::string problem;
        const vm::ValueResult l = vm::Parse(volume->Text(), "tank_l");
        if (typed.empty()) {
            problem = c.T("settings.name_required");
        } else if (l.err) {
            problem = c.ErrorText(*l.err);
        } else if (!(l.value > 0)) {
            problem = c.ErrorText(domain::NewError(domain::codes::INVALID_VOLUME, "tank_l"));
        }
        if (!problem.empty()) {
            err->SetText(problem);
            err->Show();
            if (auto dlg = weak.lock()) dlg->Show();
            return;
        }
        const settings::Tank tank{newTankID(app.Settings(), nowNanos()), typed, l.value};
        tanks.push_back(tank);
        app.settingsChanged();
        selectTank(app, tank);
        then(tank.ID);
    };
    d->Show();
}

// --- the dialogs' pieces ----------------------------------------------------------

namespace {

// The dialog's form: the aquarium and the time, first in each dialog.
std::shared_ptr<toolkit::Form> headForm(App& app, const std::string& tankID, const std::string& when,
                                        std::function<void(const std::string&)> onWhen) {
    const auto& cat = app.Cat();
    auto tank = toolkit::NewLabel(tankName(app, tankID));
    auto whenEntry = app.NewEntry(std::move(onWhen));
    whenEntry->SetText(when);
    auto form = toolkit::NewForm();
    form->Append(cat.T("tank.label"), tank);
    form->Append(cat.T("diary.when"), sized(whenEntry, 200));
    return form;
}

// Entries for the diary's parameters, two to a line, writing into texts.
toolkit::WidgetPtr paramGrid(App& app, std::shared_ptr<vm::ParamTexts> texts, const std::string& placeholder,
                             std::function<void()> changed) {
    auto grid = toolkit::NewGrid(4);
    const auto& params = diary::Params();
    for (std::size_t i = 0; i < params.size(); ++i) {
        auto e = app.NumEntry((*texts)[i], [texts, i, changed](const std::string& text) {
            (*texts)[i] = text;
            if (changed) changed();
        });
        e->SetPlaceholder(placeholder);
        grid->Add(toolkit::NewLabel(vm::ParamLabel(params[i])));
        grid->Add(sized(e, 100));
    }
    return toolkit::NewHBox({grid});
}

// Shows the dialog; a confirm stores the draft's event, or shows why not and
// stays open.
void recordDialog(App& app, const std::string& title, toolkit::WidgetPtr body,
                  std::shared_ptr<toolkit::Label> err, std::function<vm::Draft()> draft, RecordedFunc done) {
    const auto& cat = app.Cat();
    auto d = toolkit::NewCustomConfirm(title, cat.T("diary.record"), cat.T("action.cancel"),
                                       toolkit::NewVBox({std::move(body), err}), nullptr, app.Window());
    d->Resize({600, 0});
    std::weak_ptr<toolkit::Dialog> weak = d;
    d->OnAnswer = [&app, weak, err, draft = std::move(draft), done = std::move(done)](bool ok) {
        if (!ok) return;
        vm::Draft dr = draft();
        std::string problem = dr.Error;
        if (problem.empty()) {
            const diary::AddResult added = app.Diary().Add(dr.Event);
            if (!added.err) {
                dr.Event.ID = added.ID;
                app.diaryChanged();
                if (done) done(dr.Event);
                return;
            }
            problem = diaryWriteError(app, *added.err);
        }
        err->SetText(problem);
        err->Show();
        if (auto dlg = weak.lock()) dlg->Show();
    };
    d->Show();
}

std::shared_ptr<toolkit::Label> hiddenError() {
    auto err = ErrorLabel("");
    err->Hide();
    return err;
}

}  // namespace

// --- the dialogs ------------------------------------------------------------------

void showDoseDialog(App& app, const std::string& tankID, vm::DoseForm form, const domain::Err& why,
                    RecordedFunc done) {
    const auto& cat = app.Cat();
    if (form.Adds.empty()) {
        app.ShowInfo(cat.T("action.record_dose"), why ? cat.ErrorText(*why) : cat.T("diary.nothing_added"));
        return;
    }
    auto state = std::make_shared<vm::DoseForm>(std::move(form));
    auto addsTitle = toolkit::NewLabel(cat.T("diary.adds"));
    addsTitle->SetBold(true);
    auto adds = toolkit::NewGrid(4);
    // What the dose adds as typed, four values to a line, while it can be
    // recorded.
    auto preview = [&app, state, tankID, adds] {
        const vm::Draft d = state->ToEvent(tankID, app.Cat());
        if (!d.Error.empty()) return;
        adds->RemoveAll();
        for (const auto& p : diary::Params()) {
            const auto it = d.Event.Values.find(p);
            if (it != d.Event.Values.end())
                adds->Add(toolkit::NewLabel(p + " " + vm::ValueText(it->second, p, app.Cat().Lang(), true)));
        }
        adds->Refresh();
    };
    auto head = headForm(app, tankID, state->When, [state, preview](const std::string& text) {
        state->When = text;
        preview();
    });
    auto note = app.NewEntry([state](const std::string& text) { state->Note = text; });
    note->SetText(state->Note);
    head->Append(cat.T("diary.note"), sized(note, 400));
    if (state->PerML) {
        auto dose = app.NumEntry(state->DoseML, [state, preview](const std::string& text) {
            state->DoseML = text;
            preview();
        });
        head->Append(cat.T("diary.dose"), toolkit::NewHBox({sized(dose, 90), toolkit::NewLabel("mL")}));
    }
    preview();
    recordDialog(app, cat.T("action.record_dose"), toolkit::NewVBox({head, addsTitle, toolkit::NewHBox({adds})}),
                 hiddenError(),
                 [&app, state, tankID] { return state->ToEvent(tankID, app.Cat()); }, std::move(done));
}

void showWaterChangeDialog(App& app, const std::string& tankID, vm::WaterChangeForm form, RecordedFunc done) {
    const auto& cat = app.Cat();
    auto state = std::make_shared<vm::WaterChangeForm>(std::move(form));
    auto head = headForm(app, tankID, state->When, [state](const std::string& text) { state->When = text; });
    auto percent = app.NumEntry(state->Percent, [state](const std::string& text) { state->Percent = text; });
    head->Append(cat.T("water.percent"), toolkit::NewHBox({sized(percent, 80), toolkit::NewLabel("%")}));
    auto newWater = std::make_shared<vm::ParamTexts>(state->NewWater);
    auto grid = paramGrid(app, newWater, cat.T("liq.unknown_ph"), [state, newWater] { state->NewWater = *newWater; });
    auto title = toolkit::NewLabel(cat.T("water.new"));
    title->SetBold(true);
    recordDialog(app, cat.T("action.record_water_change"), toolkit::NewVBox({head, title, grid}), hiddenError(),
                 [&app, state, tankID] { return state->ToEvent(tankID, app.Cat()); }, std::move(done));
}

void showMeasurementDialog(App& app, const std::string& tankID, vm::MeasurementForm form, RecordedFunc done) {
    const auto& cat = app.Cat();
    auto state = std::make_shared<vm::MeasurementForm>(std::move(form));
    auto head = headForm(app, tankID, state->When, [state](const std::string& text) { state->When = text; });
    auto values = std::make_shared<vm::ParamTexts>(state->Values);
    auto grid = paramGrid(app, values, "", [state, values] { state->Values = *values; });
    auto title = toolkit::NewLabel(cat.T("diary.readings"));
    title->SetBold(true);
    recordDialog(app, cat.T("action.add_measurement"), toolkit::NewVBox({head, title, grid}), hiddenError(),
                 [&app, state, tankID] { return state->ToEvent(tankID, app.Cat()); }, std::move(done));
}

void showTimeDialog(App& app, diary::Event e, RecordedFunc done) {
    const auto& cat = app.Cat();
    auto when = std::make_shared<std::string>(vm::WhenText(e.At, cat.Lang()));
    auto head = headForm(app, e.TankID, *when, [when](const std::string& text) { *when = text; });
    auto err = hiddenError();
    auto d = toolkit::NewCustomConfirm(cat.T("diary.edit_title"), cat.T("settings.save"), cat.T("action.cancel"),
                                       toolkit::NewVBox({head, err}), nullptr, app.Window());
    d->Resize({520, 0});
    std::weak_ptr<toolkit::Dialog> weak = d;
    d->OnAnswer = [&app, weak, err, when, e, done = std::move(done)](bool ok) mutable {
        if (!ok) return;
        std::string problem;
        if (const auto t = diary::ParseDateTime(*when)) {
            // A time left as it was keeps its offset (it may lie in the hour
            // that repeats); a new one takes the zone's offset there.
            if (*t != e.At) e.Offset = diary::ZoneOffsetAt(*t);
            e.At = *t;
            if (const auto failed = app.Diary().Update(e); failed) {
                problem = diaryWriteError(app, *failed);
            } else {
                app.diaryChanged();
                if (done) done(e);
                return;
            }
        } else {
            problem = app.Cat().T("diary.invalid_when");
        }
        err->SetText(problem);
        err->Show();
        if (auto dlg = weak.lock()) dlg->Show();
    };
    d->Show();
}

std::string recordedNote(const App& app, const diary::Event& e) {
    const auto& cat = app.Cat();
    return cat.Tp("diary.recorded", {{"tank", tankName(app, e.TankID)}, {"when", vm::WhenText(e.At, cat.Lang())}});
}

toolkit::WidgetPtr recordLine(App& app, const std::string& buttonText, RecordFunc record) {
    auto note = toolkit::NewLabel("");
    note->SetImportance(toolkit::Importance::Low);
    std::weak_ptr<toolkit::Label> weakNote = note;
    auto button = toolkit::NewButton(buttonText, [&app, record = std::move(record), weakNote] {
        withAquarium(app, [&app, record, weakNote](const std::string& tankID) {
            record(tankID, [&app, weakNote](const diary::Event& e) {
                if (auto n = weakNote.lock()) n->SetText(recordedNote(app, e));
            });
        });
    });
    return toolkit::NewHBox({button, note});
}

std::string diaryWriteError(const App& app, const domain::Error& err) {
    // A diary of a newer version is only read: say so in the diary's words.
    if (err.Code == domain::codes::SCHEMA_UNSUPPORTED) return app.Cat().T("diary.load_readonly");
    return app.Cat().ErrorText(err);
}

}  // namespace tidewell::ui
