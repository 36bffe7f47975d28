// The choice of the aquarium to record into while the tank bar shows none:
// a saved aquarium, or the volume typed saved as a new one; the choice
// becomes the tank bar's.
#include <memory>

#include "domain/errors.h"
#include "domain/text.h"
#include "ui/diary_record.h"
#include "ui/record_parts.h"
#include "ui/tab_settings.h"
#include "ui/widgets.h"
#include "vm/input.h"

namespace tidewell::ui {

void WithAquarium(const Services& s, std::function<void(const std::string& tankID)> then) {
    const vm::TankVM& model = s.tank.Model();
    if (!model.SelectedID.empty()) {
        then(model.SelectedID);
        return;
    }
    const auto& cat = s.language.Cat();
    std::vector<std::string> options;
    for (const auto& t : s.settings.Record().Tanks) options.push_back(t.Name);
    const std::string newOption = cat.T("diary.new_tank");
    options.push_back(newOption);
    auto choice = toolkit::NewSelect(options, nullptr);
    choice->SetMaxWidth(kNameSelectWidth);
    choice->SetMinWidth(260);
    choice->SetSelectedIndexSilently(0);

    auto name = s.look.NewEntry(nullptr);
    name->SetMinWidth(260);
    const auto liters = model.Liters();
    auto volume = s.look.NumEntry(liters.err ? std::string() : FormatPlain(cat.Lang(), liters.value), nullptr);
    auto form = toolkit::NewForm();
    form->Append(cat.T("settings.tank_name"), name);
    form->Append(cat.T("tank.net"), toolkit::NewHBox({Sized(volume, 100), toolkit::NewLabel("L")}));
    form->SetVisible(s.settings.Record().Tanks.empty());
    choice->OnChanged = [form, newOption](const std::string& chosen) { form->SetVisible(chosen == newOption); };

    auto err = HiddenError();
    auto content = toolkit::NewVBox({Wrapped(cat.T("diary.pick_text")),
                                     toolkit::NewHBox({toolkit::NewLabel(cat.T("tank.label")), choice}), form, err});
    auto d = toolkit::NewCustomConfirm(cat.T("diary.pick_title"), cat.T("diary.continue"), cat.T("action.cancel"),
                                       content, nullptr, s.dialogs.Window());
    d->Resize({520, 0});
    std::weak_ptr<toolkit::Dialog> weak = d;
    // The dialog holds this handler, and the handler holds only a weak reference back to the
    // dialog, which KeepOpenWith uses to keep it open on a problem; a cancel returns without ever
    // calling then.
    d->OnAnswer = [s, weak, choice, name, volume, err, then](bool ok) {
        if (!ok) return;
        // Options are the saved names in record order with the new option last, so an index below
        // Tanks.size() is a saved aquarium and the last index is a new one; with two saved,
        // indices 0 and 1 pick them and 2 asks for a new one.
        const int at = choice->SelectedIndex();
        auto& tanks = s.settings.Record().Tanks;
        if (at >= 0 && at < static_cast<int>(tanks.size())) {
            // The tank is copied out of the record before Select and then run, so they work from
            // this value rather than from an element of the vector.
            const settings::Tank tank = tanks[static_cast<std::size_t>(at)];
            s.tank.Select(tank);
            then(tank.ID);
            return;
        }
        // A new aquarium: a name, and a volume above zero.
        const auto& c = s.language.Cat();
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
            KeepOpenWith(err, weak, problem);
            return;
        }
        // The new aquarium is appended, the settings are told of the change, and only then is it
        // made the tank bar's choice and handed to then.
        const settings::Tank tank{NewTankID(s.settings.Record(), NowNanos()), typed, l.value};
        tanks.push_back(tank);
        s.settings.Changed();
        s.tank.Select(tank);
        then(tank.ID);
    };
    d->Show();
}

}  // namespace tidewell::ui
