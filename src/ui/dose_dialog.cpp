// The dialog that records a dose into an aquarium of the user's choice: the
// aquarium (the one whose volume the page computed for, chosen at first),
// the time, the note with the amount dosed and, for a product dosed by the
// millilitre, the dose (else the amount dosed as the page has it); then
// what the dose adds to the chosen aquarium's volume, four values to a
// line. Recording never changes the tank bar.
#include <algorithm>
#include <memory>

#include "domain/errors.h"
#include "domain/text.h"
#include "ui/diary_record.h"
#include "ui/record_parts.h"
#include "ui/tab_settings.h"
#include "ui/widgets.h"

namespace tidewell::ui {

std::string DoseTank(const std::vector<settings::Tank>& tanks, const std::string& barID, double volumeL) {
    const auto has = [&tanks](const std::string& id) {
        return std::any_of(tanks.begin(), tanks.end(), [&id](const settings::Tank& t) { return t.ID == id; });
    };
    if (!barID.empty() && has(barID)) return barID;
    for (const auto& t : tanks)
        if (volumeL > 0 && t.NetL == volumeL) return t.ID;
    return {};
}

namespace {

// The dialog's state: the form, and the aquarium chosen (empty for a new
// one of the page's volume).
struct DoseState {
    vm::DoseForm form;
    std::string tankID;
    std::string newName;
};

double volumeOf(const Services& s, const std::string& tankID) {
    for (const auto& t : s.settings.Record().Tanks)
        if (t.ID == tankID) return t.NetL;
    return 0;
}

}  // namespace

void ShowDoseDialog(const Services& s, vm::DoseForm form, const domain::Err& why, RecordedFunc done) {
    const auto& cat = s.language.Cat();
    if (form.Adds.empty()) {
        s.dialogs.ShowInfo(cat.T("action.record_dose"), why ? cat.ErrorText(*why) : cat.T("diary.nothing_added"));
        return;
    }
    auto state = std::make_shared<DoseState>();
    state->form = std::move(form);
    const auto& tanks = s.settings.Record().Tanks;
    state->tankID = DoseTank(tanks, s.tank.Model().SelectedID, state->form.VolumeL);

    // The saved aquariums, and a new one of the page's volume while none has it.
    std::vector<std::string> ids;
    std::vector<std::string> options;
    for (const auto& t : tanks) {
        ids.push_back(t.ID);
        options.push_back(t.Name);
    }
    const bool offerNew = state->tankID.empty() && state->form.VolumeL > 0;
    if (offerNew) {
        ids.emplace_back();
        options.push_back(cat.Tp("diary.new_tank_volume", {{"volume", FormatPlain(cat.Lang(), state->form.VolumeL)}}));
    }
    if (state->tankID.empty() && !offerNew && !ids.empty()) state->tankID = ids.front();
    auto choice = toolkit::NewSelect(options, nullptr);
    choice->SetMaxWidth(kNameSelectWidth);
    choice->SetMinWidth(260);
    const auto at = std::find(ids.begin(), ids.end(), state->tankID) - ids.begin();
    choice->SetSelectedIndexSilently(static_cast<int>(at));

    auto name = s.look.NewEntry([state](const std::string& text) { state->newName = text; });
    name->SetMinWidth(260);

    auto addsTitle = BoldLabel("");
    auto adds = toolkit::NewGrid(4);
    // What the dose adds to the chosen aquarium, while it can be recorded.
    auto preview = [s, state, adds, addsTitle] {
        const double tankL = state->tankID.empty() ? state->form.VolumeL : volumeOf(s, state->tankID);
        const auto& c = s.language.Cat();
        addsTitle->SetText(tankL > 0 ? c.Tp("diary.adds_into", {{"volume", FormatPlain(c.Lang(), tankL)}})
                                     : c.T("diary.adds"));
        const vm::Draft d = state->form.ToEvent(state->tankID, c, tankL);
        if (!d.Error.empty()) return;
        adds->RemoveAll();
        for (const auto& p : diary::Params()) {
            const auto it = d.Event.Values.find(p);
            if (it != d.Event.Values.end())
                adds->Add(toolkit::NewLabel(p + " " + vm::ValueText(it->second, p, c.Lang(), true)));
        }
        adds->Refresh();
    };
    auto head = toolkit::NewForm();
    head->Append(cat.T("tank.label"), choice);
    // The new aquarium's name, in a line of the same form that shows only
    // while "+ New aquarium" is chosen, so its entry lines up with the rest.
    head->Append(cat.T("settings.tank_name"), name);
    const toolkit::WidgetPtr nameLabel = head->Objects()[2];
    auto showName = [name, nameLabel](bool shown) {
        name->SetVisible(shown);
        nameLabel->SetVisible(shown);
    };
    showName(state->tankID.empty());
    choice->OnChanged = [state, ids, choice, showName, preview](const std::string&) {
        const int i = choice->SelectedIndex();
        if (i < 0 || static_cast<std::size_t>(i) >= ids.size()) return;
        state->tankID = ids[static_cast<std::size_t>(i)];
        showName(state->tankID.empty());
        preview();
    };

    auto whenEntry = s.look.NewEntry([state, preview](const std::string& text) {
        state->form.When = text;
        preview();
    });
    whenEntry->SetText(state->form.When);
    head->Append(cat.T("diary.when"), Sized(whenEntry, 200));
    auto note = s.look.NewEntry([state](const std::string& text) { state->form.Note = text; });
    note->SetText(state->form.Note);
    head->Append(cat.T("diary.note"), Sized(note, 400));
    if (state->form.PerML) {
        auto dose = s.look.NumEntry(state->form.DoseML, [state, preview](const std::string& text) {
            state->form.DoseML = text;
            preview();
        });
        head->Append(cat.T("diary.dose"), toolkit::NewHBox({Sized(dose, 90), toolkit::NewLabel("mL")}));
    } else if (state->form.Amount) {
        // What the page dosed: recorded as the amount dosed.
        head->Append(cat.T("diary.amount"), toolkit::NewLabel(vm::AmountText(*state->form.Amount, cat.Lang())));
    }
    preview();

    // The draft for the chosen aquarium; a new one is saved once the dose
    // can be recorded, and stays chosen should storing it fail.
    auto draft = [s, state]() {
        const auto& c = s.language.Cat();
        if (!state->tankID.empty()) return state->form.ToEvent(state->tankID, c, volumeOf(s, state->tankID));
        const std::string typed(domain::TrimBlanks(state->newName));
        vm::Draft d = state->form.ToEvent("new", c, state->form.VolumeL);
        if (d.Error.empty() && typed.empty()) d.Error = c.T("settings.name_required");
        if (!d.Error.empty()) return d;
        const settings::Tank tank{NewTankID(s.settings.Record(), NowNanos()), typed, state->form.VolumeL};
        s.settings.Record().Tanks.push_back(tank);
        s.settings.Changed();
        state->tankID = tank.ID;
        d.Event.TankID = tank.ID;
        return d;
    };
    RecordDialog(s, cat.T("action.record_dose"),
                 toolkit::NewVBox({head, addsTitle, toolkit::NewHBox({adds})}), HiddenError(),
                 std::move(draft), std::move(done));
}

}  // namespace tidewell::ui
