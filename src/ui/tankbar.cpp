// The tank bar: a saved tank or a volume typed in litres or gallons, written
// into the App's one tank model and announced through the tank hooks.
#include "ui/tankbar.h"

#include <algorithm>
#include <memory>

#include "i18n/format.h"
#include "ui/app.h"

namespace tidewell::ui {

namespace {

enum class cause { none, liters, gallons };

// Shared by the bar's handlers. It refers to its widgets weakly, so that the
// widgets (which own the handlers) are freed with the bar.
struct tankBarState {
    App* app = nullptr;
    std::weak_ptr<toolkit::Select> select;
    std::weak_ptr<Entry> liters, gallons;
    std::weak_ptr<toolkit::CanvasText> err;

    // Fills both entries and the error line from the tank model; the entry
    // the user is typing in is left alone.
    void refresh(cause from) {
        const auto& cat = app->Cat();
        const vm::TankVM& tank = app->Tank;
        auto l = tank.Liters();
        if (auto e = err.lock()) {
            e->SetText(l.err ? cat.ErrorText(*l.err) : std::string());
            // Hidden while empty, so that the bar takes one line.
            e->SetVisible(l.err.has_value());
            e->Refresh();
        }
        if (auto e = liters.lock(); e && from != cause::liters) {
            std::string text;
            if (tank.Source == domain::units::L && (tank.SelectedID.empty() || l.err))
                text = tank.Raw;
            else if (!l.err)
                text = formatPlain(cat.Lang(), l.value);
            e->SetTextSilently(text);
        }
        if (auto e = gallons.lock(); e && from != cause::gallons) {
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
        if (auto s = select.lock()) s->SetSelectedIndexSilently(0);
    }
};

}  // namespace

std::string gallonLabel(const App& app) {
    return app.Cat().T(app.Tank.Unit == domain::units::IMPERIAL_GAL ? "tank.gal_imp" : "tank.gal_us");
}

toolkit::WidgetPtr buildTankBar(App& app) {
    const auto& cat = app.Cat();
    auto state = std::make_shared<tankBarState>();
    state->app = &app;

    auto errLine = app.ErrorLine();
    auto liters = app.NumEntry("", nullptr);
    auto gallons = app.NumEntry("", nullptr);
    app.tankEntries = {liters, gallons};

    std::vector<std::string> options{cat.T("tank.manual")};
    int chosen = 0;
    for (const auto& t : app.Settings().Tanks) {
        if (!app.Tank.SelectedID.empty() && t.ID == app.Tank.SelectedID && chosen == 0)
            chosen = static_cast<int>(options.size());
        options.push_back(t.Name);
    }
    auto select = toolkit::NewSelect(std::move(options), nullptr);
    select->SetMinWidth(200);
    select->SetSelectedIndexSilently(chosen);

    state->select = select;
    state->liters = liters;
    state->gallons = gallons;
    state->err = errLine;

    select->OnChanged = [state](const std::string& text) {
        App& a = *state->app;
        auto s = state->select.lock();
        if (!s) return;
        const auto& opts = s->Options();
        auto at = std::find(opts.begin(), opts.end(), text) - opts.begin();
        const auto& tanks = a.Settings().Tanks;
        if (at <= 0 || at >= static_cast<std::ptrdiff_t>(opts.size()) ||
            at - 1 >= static_cast<std::ptrdiff_t>(tanks.size())) {
            // Manual entry keeps the volume as it is; only the link to the
            // saved tank goes.
            a.Tank.SelectedID.clear();
            return;
        }
        a.Tank.Select(tanks[static_cast<std::size_t>(at - 1)]);
        state->refresh(cause::none);
        a.tankChanged();
    };
    // A volume typed in either entry: that entry keeps its text, the other
    // follows, and the choice falls back to manual entry.
    auto typed = [state](void (vm::TankVM::*set)(const std::string&), cause from) {
        return [state, set, from](const std::string& text) {
            (state->app->Tank.*set)(text);
            state->switchToManual();
            state->refresh(from);
            state->app->tankChanged();
        };
    };
    liters->OnChanged = typed(&vm::TankVM::SetLiters, cause::liters);
    gallons->OnChanged = typed(&vm::TankVM::SetGallons, cause::gallons);
    auto fromDims = toolkit::NewButton(cat.T("tank.from_dims"), [state] {
        App& a = *state->app;
        showDimsDialog(a, [state](double netL) {
            App& b = *state->app;
            b.Tank.SetLiters(formatPlain(b.Cat().Lang(), netL));
            state->switchToManual();
            state->refresh(cause::none);
            b.tankChanged();
        });
    });

    auto row = toolkit::NewHBox({toolkit::NewLabel(cat.T("tank.label")), select, toolkit::NewLabel(cat.T("tank.net")),
                                 sized(liters, 90), toolkit::NewLabel("L"), sized(gallons, 90),
                                 toolkit::NewLabel(gallonLabel(app)), fromDims});
    state->refresh(cause::none);
    return toolkit::NewPadded(toolkit::NewVBox({row, errLine}));
}

}  // namespace tidewell::ui
