// The tank bar: a saved tank or a volume typed in litres or gallons, written
// into the tank service's one model and announced through its hooks.
#include "ui/tankbar.h"
#include "ui/widgets.h"

#include <algorithm>
#include <memory>

#include "i18n/format.h"

namespace tidewell::ui {

namespace {

// Which entry a change came from: that one keeps the text being typed.
enum class Cause { None, Liters, Gallons };

// Shared by the bar's handlers. It refers to its widgets weakly, so that the
// widgets (which own the handlers) are freed with the bar.
struct TankBarState {
    explicit TankBarState(const Services& s) : s(s) {}

    Services s;
    std::weak_ptr<toolkit::Select> select;
    std::weak_ptr<FieldEntry> liters, gallons;
    std::weak_ptr<toolkit::CanvasText> err;

    // Fills both entries and the error line from the tank model; the entry
    // the user is typing in is left alone.
    void refresh(Cause from) {
        const auto& cat = s.language.Cat();
        const vm::TankVM& tank = s.tank.Model();
        auto l = tank.Liters();
        if (auto e = err.lock()) {
            e->SetText(l.err ? cat.ErrorText(*l.err) : std::string());
            // Hidden while empty, so that the bar takes one line.
            e->SetVisible(l.err.has_value());
            e->Refresh();
        }
        if (auto e = liters.lock(); e && from != Cause::Liters) {
            std::string text;
            if (tank.Source == domain::units::L && (tank.SelectedID.empty() || l.err))
                text = tank.Raw;
            else if (!l.err)
                text = FormatPlain(cat.Lang(), l.value);
            e->SetTextSilently(text);
        }
        if (auto e = gallons.lock(); e && from != Cause::Gallons) {
            std::string text;
            if (tank.Source != domain::units::L) {
                text = tank.Raw;
            } else if (auto g = tank.Gallons(); !g.err) {
                text = i18n::FormatNumber(g.value, 2, cat.Lang());
            }
            e->SetTextSilently(text);
        }
    }

    void switchToManual() {
        if (auto sel = select.lock()) sel->SetSelectedIndexSilently(0);
    }
};

}  // namespace

toolkit::WidgetPtr BuildTankBar(const Services& s) {
    const auto& cat = s.language.Cat();
    vm::TankVM& tank = s.tank.Model();
    auto state = std::make_shared<TankBarState>(s);

    auto errLine = s.look.ErrorLine();
    auto liters = s.look.NumEntry("", nullptr);
    auto gallons = s.look.NumEntry("", nullptr);

    std::vector<std::string> options{cat.T("tank.manual")};
    int chosen = 0;
    for (const auto& t : s.settings.Record().Tanks) {
        if (!tank.SelectedID.empty() && t.ID == tank.SelectedID && chosen == 0)
            chosen = static_cast<int>(options.size());
        options.push_back(t.Name);
    }
    auto select = toolkit::NewSelect(std::move(options), nullptr);
    select->SetMinWidth(200);
    // A long name is cut rather than pushing the volume entries aside.
    select->SetMaxWidth(kNameSelectWidth);
    select->SetSelectedIndexSilently(chosen);

    state->select = select;
    state->liters = liters;
    state->gallons = gallons;
    state->err = errLine;

    select->OnChanged = [state](const std::string& text) {
        auto sel = state->select.lock();
        if (!sel) return;
        const auto& opts = sel->Options();
        auto at = std::find(opts.begin(), opts.end(), text) - opts.begin();
        const auto& tanks = state->s.settings.Record().Tanks;
        if (at <= 0 || at >= static_cast<std::ptrdiff_t>(opts.size()) ||
            at - 1 >= static_cast<std::ptrdiff_t>(tanks.size())) {
            // Manual entry keeps the volume as it is; only the link to the
            // saved tank goes.
            state->s.tank.Model().SelectedID.clear();
            return;
        }
        state->s.tank.Model().Select(tanks[static_cast<std::size_t>(at - 1)]);
        state->refresh(Cause::None);
        state->s.tank.Changed();
    };
    // A volume typed in either entry: that entry keeps its text, the other
    // follows, and the choice falls back to manual entry.
    auto typed = [state](void (vm::TankVM::*set)(const std::string&), Cause from) {
        return [state, set, from](const std::string& text) {
            (state->s.tank.Model().*set)(text);
            state->switchToManual();
            state->refresh(from);
            state->s.tank.Changed();
        };
    };
    liters->OnChanged = typed(&vm::TankVM::SetLiters, Cause::Liters);
    gallons->OnChanged = typed(&vm::TankVM::SetGallons, Cause::Gallons);
    auto fromDims = toolkit::NewButton(cat.T("tank.from_dims"), [state] {
        ShowDimsDialog(state->s, [state](double netL) {
            state->s.tank.Model().SetLiters(FormatPlain(state->s.language.Lang(), netL));
            state->switchToManual();
            state->refresh(Cause::None);
            state->s.tank.Changed();
        });
    });

    // Three groups that stay whole: in a narrow window the volume and then
    // the dimensions button go on in a line below instead of being cut.
    // The gallons are named by their unit after them, the litres by the
    // label before them; the error line describes both.
    auto gallonUnit = toolkit::NewLabel(s.tank.GallonLabel());
    gallons->SetLabelledBy(gallonUnit);
    liters->SetDescribedBy(errLine);
    gallons->SetDescribedBy(errLine);
    auto row = toolkit::NewFlow({toolkit::NewHBox({toolkit::NewLabel(cat.T("tank.label")), select}),
                                 toolkit::NewHBox({toolkit::NewLabel(cat.T("tank.net")), Sized(liters, 90),
                                                   toolkit::NewLabel("L"), Sized(gallons, 90), gallonUnit}),
                                 fromDims});
    state->refresh(Cause::None);
    return toolkit::NewPadded(toolkit::NewVBox({row, errLine}));
}

}  // namespace tidewell::ui
