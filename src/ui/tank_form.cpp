// The form of one saved aquarium: its name and net volume (typed, or taken
// from the dimensions dialog), checked on Save; the form stays open while a
// check fails.
#include <memory>

#include "ui/tab_settings.h"
#include "ui/tankbar.h"
#include "vm/input.h"

namespace tidewell::ui {

namespace {

// What the form's handlers share; widgets are held weakly since they own
// the handlers.
struct TankFormState {
    explicit TankFormState(const Services& s) : s(s) {}

    Services s;
    std::string id;
    TankSaveFunc onSave;
    std::weak_ptr<FieldEntry> name, volume;
    std::weak_ptr<toolkit::CanvasText> err;
    std::weak_ptr<toolkit::Dialog> dialog;

    void showError(const std::string& text) {
        if (auto e = err.lock()) {
            e->SetText(text);
            e->SetVisible(!text.empty());
            e->Refresh();
        }
    }

    void save() {
        const auto& cat = s.language.Cat();
        auto n = name.lock();
        auto v = volume.lock();
        if (!n || !v) return;
        // Blanks are a name the user gave; only an empty entry is refused.
        if (n->Text().empty()) {
            showError(cat.T("settings.name_required"));
            return;
        }
        auto parsed = vm::Parse(v->Text(), "tank_l");
        if (parsed.err) {
            showError(cat.ErrorText(*parsed.err));
            return;
        }
        if (!(parsed.value > 0)) {
            showError(cat.ErrorText(domain::NewError(domain::codes::INVALID_VOLUME, "tank_l")));
            return;
        }
        auto save = onSave;  // the dialog, and this state with it, may go when it closes
        std::string saveID = id, saveName = n->Text();
        if (auto d = dialog.lock()) d->Hide();
        if (save) save(saveID, saveName, parsed.value);
    }

    void cancel() {
        if (auto d = dialog.lock()) d->Hide();
    }
};

}  // namespace

std::shared_ptr<toolkit::Dialog> TankForm(const Services& s, const std::string& id, const std::string& name,
                                          double liters, TankSaveFunc onSave) {
    const auto& cat = s.language.Cat();
    auto state = std::make_shared<TankFormState>(s);
    state->id = id;
    state->onSave = std::move(onSave);

    auto nameEntry = s.look.NewEntry(nullptr);
    nameEntry->SetText(name);
    auto volume = s.look.NumEntry(liters > 0 ? FormatPlain(cat.Lang(), liters) : "", nullptr);
    auto err = s.look.ErrorLine();
    err->Hide();
    state->name = nameEntry;
    state->volume = volume;
    state->err = err;

    // Enter in either entry saves, as a dialog's confirm button would
    // (Escape closes the dialog like Cancel).
    for (const auto& e : {nameEntry, volume}) e->OnSubmitted = [state](const std::string&) { state->save(); };

    auto fromDims = toolkit::NewButton(cat.T("tank.from_dims"), [state] {
        ShowDimsDialog(state->s, [state](double netL) {
            if (auto v = state->volume.lock()) v->SetText(FormatPlain(state->s.language.Lang(), netL));
        });
    });
    auto save = toolkit::NewButton(cat.T("settings.save"), [state] { state->save(); });
    save->SetImportance(toolkit::Importance::High);
    auto cancel = toolkit::NewButton(cat.T("action.cancel"), [state] { state->cancel(); });

    auto content = toolkit::NewVBox({
        toolkit::NewLabel(cat.T("settings.tank_name")),
        nameEntry,
        toolkit::NewLabel(cat.T("tank.net")),
        toolkit::NewHBox({Sized(volume, 100), toolkit::NewLabel("L"), fromDims}),
        err,
        toolkit::NewHBox({save, cancel}),
    });
    auto dialog = toolkit::NewCustomWithoutButtons(cat.T("settings.tank_form"), content, s.dialogs.Window());
    dialog->Resize({420, 0});
    state->dialog = dialog;
    dialog->Show();
    s.dialogs.Window()->Focus(nameEntry, false);
    return dialog;
}

}  // namespace tidewell::ui
