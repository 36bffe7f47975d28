// The dialog that computes a tank's net water volume from its inner
// dimensions, less what substrate and decoration displace, plus external
// volume such as a filter.
#include <array>
#include <memory>

#include "domain/volume.h"
#include "i18n/format.h"
#include "ui/services.h"
#include "ui/tankbar.h"
#include "vm/input.h"

namespace tidewell::ui {

namespace {

struct DimsField {
    const char* key;
    const char* field;  // names the input in errors
    const char* unit;
    const char* initial;
};

constexpr std::array<DimsField, 5> kDimsFields = {{
    {"dims.length", "length", "cm", ""},
    {"dims.width", "width", "cm", ""},
    {"dims.height", "height", "cm", ""},
    {"dims.displaced", "displaced", "L", "0"},
    {"dims.extra", "extra", "L", "0"},
}};

// What the dialog's handlers share; widgets are held weakly since they own
// the handlers.
struct DimsState {
    const Language* language = nullptr;
    std::array<std::weak_ptr<FieldEntry>, kDimsFields.size()> entries;
    std::weak_ptr<toolkit::Label> result;
    std::weak_ptr<toolkit::CanvasText> err;
    bool valid = false;
    double netL = 0;
    std::string problem;  // why there is no volume, while not valid

    void show(const std::string& resultText, const std::string& errText) {
        problem = errText;
        if (auto r = result.lock()) r->SetText(resultText);
        if (auto e = err.lock()) {
            e->SetText(errText);
            // An empty error line would leave a gap above the note.
            e->SetVisible(!errText.empty());
            e->Refresh();
        }
    }

    void compute() {
        const auto& cat = language->Cat();
        valid = false;
        std::array<double, kDimsFields.size()> v{};
        for (std::size_t i = 0; i < kDimsFields.size(); ++i) {
            auto e = entries[i].lock();
            auto parsed = vm::Parse(e ? e->Text() : std::string(), kDimsFields[i].field);
            if (parsed.err) {
                show("", cat.T(kDimsFields[i].key) + ": " + cat.ErrorText(*parsed.err));
                return;
            }
            v[i] = parsed.value;
        }
        auto net = domain::NetVolume(v[0], v[1], v[2], v[3], v[4]);
        if (net.err) {
            show("", cat.ErrorText(*net.err));
            return;
        }
        netL = net.netL;
        valid = true;
        show(cat.Tp("dims.result", {{"gross", i18n::FormatNumber(net.grossL, 1, cat.Lang())},
                                    {"net", i18n::FormatNumber(net.netL, 1, cat.Lang())}}),
             "");
    }
};

}  // namespace

void ShowDimsDialog(const Services& s, std::function<void(double)> apply) {
    const auto& cat = s.language.Cat();
    auto state = std::make_shared<DimsState>();
    state->language = &s.language;

    // Columns as wide as their widest cell, so that no label is cut.
    auto grid = std::make_shared<toolkit::Grid>(3, false);
    for (std::size_t i = 0; i < kDimsFields.size(); ++i) {
        auto entry = s.look.NumEntry(kDimsFields[i].initial, [state](const std::string&) { state->compute(); });
        state->entries[i] = entry;
        grid->Add(toolkit::NewLabel(cat.T(kDimsFields[i].key)));
        grid->Add(Sized(entry, 90));
        grid->Add(toolkit::NewLabel(kDimsFields[i].unit));
    }
    auto result = toolkit::NewLabel("");
    auto err = s.look.ErrorLine();
    state->result = result;
    state->err = err;
    state->compute();

    auto content = toolkit::NewVBox({grid, result, err, Muted(cat.T("dims.note"))});
    auto dialog = toolkit::NewCustomConfirm(
        cat.T("dims.title"), cat.T("dims.apply"), cat.T("action.cancel"), content,
        [state, apply = std::move(apply)](bool confirmed) {
            if (confirmed && apply) apply(state->netL);
        },
        s.dialogs.Window());
    // Without a volume the dialog stays open under the reason, the sizes
    // typed kept.
    dialog->OnConfirming = [state, dialogs = &s.dialogs, title = cat.T("dims.title")] {
        if (state->valid) return true;
        dialogs->ShowInfo(title, state->problem);
        return false;
    };
    dialog->Resize({460, 0});
    dialog->Show();
}

}  // namespace tidewell::ui
