// The settings page: layout, the numeric rows that store what they accept,
// the tank list with its Add, Edit and Delete, and the choice rows that
// switch the gallon kind, the table's colours, the language and the theme.
//
// Sections: number rows · layout · tank list · tank actions.
#include "ui/tab_settings.h"

#include <algorithm>
#include <chrono>

#include "i18n/format.h"
#include "ui/tankbar.h"
#include "vm/input.h"

namespace tidewell::ui {

namespace {

// The shown line of a saved tank: its name and its volume with one decimal.
std::string tankVolume(const settings::Tank& t, std::string_view lang) {
    return " - " + i18n::FormatNumber(t.NetL, 1, lang) + " L";
}

// A row of the aquarium list: the name, cut with "…" when it is long (whole
// on hover), and the volume, always whole at its end.
class TankRow : public toolkit::Border {
public:
    TankRow(std::shared_ptr<toolkit::Label> name, std::shared_ptr<toolkit::Label> volume)
        : Border(nullptr, nullptr, nullptr, volume, {name}), name_(std::move(name)), volume_(std::move(volume)) {}
    void Show(const settings::Tank& t, std::string_view lang) {
        name_->SetText(t.Name);
        volume_->SetText(tankVolume(t, lang));
    }

private:
    std::shared_ptr<toolkit::Label> name_, volume_;
};

std::shared_ptr<TankRow> newTankRow() {
    auto name = toolkit::NewLabel("Ag");
    name->SetWrapping(toolkit::Wrapping::Truncate);
    return std::make_shared<TankRow>(name, toolkit::NewLabel(""));
}

// The height of one row of the tank list: a one-line label with the
// padding the list puts around a row's cell, and the line under it.
float tankRowHeight() {
    auto* fa = toolkit::Application::Current();
    auto theme = fa ? fa->CurrentTheme() : toolkit::DefaultTheme();
    if (!theme) theme = toolkit::DefaultTheme();
    return theme->Size(toolkit::sizes::Text) + theme->Size(toolkit::sizes::InnerPadding) +
           theme->Size(toolkit::sizes::SeparatorThickness);
}

std::string base36(uint64_t v) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string out;
    do {
        out.insert(out.begin(), digits[v % 36]);
        v /= 36;
    } while (v > 0);
    return out;
}

// One line of a box: the label in the first column, shared by the box's
// lines, then the widgets side by side at their own widths.
void addLine(toolkit::Form& form, toolkit::WidgetPtr label, std::vector<toolkit::WidgetPtr> widgets) {
    form.Add(std::move(label));
    form.Add(toolkit::NewHBox(std::move(widgets)));
}

// A line of number settings and, under it, their error lines in a row of
// their own that takes no room while none has something to say: an error
// never moves the entries of its line out of line with the others.
void addNumLine(toolkit::Form& form, toolkit::WidgetPtr label, std::vector<toolkit::WidgetPtr> widgets,
                const std::vector<NumRow>& rows) {
    addLine(form, std::move(label), std::move(widgets));
    auto errors = toolkit::NewVBox();
    for (const auto& r : rows) errors->Add(r.err);
    auto none = toolkit::NewLabel("");
    none->Hide();
    errors->Hide();
    form.Add(none);
    form.Add(errors);
    std::weak_ptr<toolkit::Box> weak = errors;
    std::vector<std::weak_ptr<toolkit::CanvasText>> lines;
    for (const auto& r : rows) lines.push_back(r.err);
    for (const auto& r : rows) {
        *r.errorChanged = [weak, lines] {
            auto box = weak.lock();
            if (!box) return;
            bool any = false;
            for (const auto& l : lines)
                if (auto t = l.lock(); t && t->Visible()) any = true;
            box->SetVisible(any);
            box->Refresh();
        };
    }
}

void addNum(toolkit::Form& form, const NumRow& row) { addNumLine(form, row.label, {row.field}, {row}); }
void addChoice(toolkit::Form& form, const ChoiceRow& row) { addLine(form, row.label, {row.select}); }

// Getters and setters of the number rows over one field of the settings.
std::function<double()> valueOf(const double& field) {
    return [&field] { return field; };
}
std::function<bool(double)> storeAny(double& field) {
    return [&field](double v) {
        field = v;
        return true;
    };
}
std::function<bool(double)> storePositive(double& field) {
    return [&field](double v) {
        if (!(v > 0)) return false;
        field = v;
        return true;
    };
}

}  // namespace

int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string NewTankID(const settings::Settings& s, int64_t now) {
    // Two tanks added within the clock's resolution would otherwise share a
    // key, and the tank bar would take one for the other.
    auto taken = [&s](const std::string& id) {
        return std::any_of(s.Tanks.begin(), s.Tanks.end(), [&id](const settings::Tank& t) { return t.ID == id; });
    };
    auto n = static_cast<uint64_t>(std::max<int64_t>(now, 0));
    std::string id = "t" + base36(n);
    while (taken(id)) id = "t" + base36(++n);
    return id;
}

toolkit::Size ListSize(std::size_t tanks, float rowHeight) {
    auto rows = static_cast<float>(std::clamp<std::size_t>(tanks, 1, 4));
    return {420, rows * rowHeight};
}

// --- number rows ------------------------------------------------------------------

NumRow NumSetting(const Services& s, const std::string& label, std::function<double()> get,
                  std::function<bool(double)> set) {
    NumRow row;
    row.label = toolkit::NewLabel(label);
    row.err = s.look.ErrorLine();
    row.err->Hide();
    std::weak_ptr<toolkit::CanvasText> err = row.err;
    row.entry = s.look.NumEntry(
        FormatPlain(s.language.Lang(), get()),
        [s, err, hook = row.errorChanged, set = std::move(set)](const std::string& text) {
            auto line = err.lock();
            auto show = [&line, &hook](const std::string& message) {
                if (!line) return;
                line->SetText(message);
                line->SetVisible(!message.empty());
                line->Refresh();
                if (*hook) (*hook)();
            };
            auto parsed = vm::Parse(text, "");
            if (parsed.err) {
                show(s.language.Cat().ErrorText(*parsed.err));
            } else if (set(parsed.value)) {
                show("");
                s.settings.Changed();
            } else {
                show(s.language.Cat().T("settings.invalid"));
            }
        });
    row.field = Sized(row.entry, 80);
    // The error line under the entry describes it to a screen reader.
    row.entry->SetDescribedBy(row.err);
    return row;
}

// --- layout -----------------------------------------------------------------------

toolkit::WidgetPtr SettingsTab::Build() {
    selected = -1;
    tankList.reset();
    root = PadTab(toolkit::NewVBox({tanksBox(), nutrientsBox(), co2Box(), lookBox()}));
    return root;
}

toolkit::WidgetPtr SettingsTab::tanksBox() {
    const auto& cat = s_.language.Cat();
    tankList = toolkit::NewList([this] { return static_cast<int>(s_.settings.Record().Tanks.size()); },
                                [] { return newTankRow(); },
                                [this](int row, const toolkit::WidgetPtr& cell) {
                                    const auto& tanks = s_.settings.Record().Tanks;
                                    auto line = std::dynamic_pointer_cast<TankRow>(cell);
                                    if (!line || row < 0 || row >= static_cast<int>(tanks.size())) return;
                                    line->Show(tanks[static_cast<std::size_t>(row)], s_.language.Lang());
                                });
    tankList->SetAccessName(cat.T("settings.tanks"));
    // Edit and Delete act on the selected aquarium: offered only while one is.
    auto edit = toolkit::NewButton(cat.T("settings.tank_edit"), [this] { EditTank(); });
    auto remove = toolkit::NewButton(cat.T("settings.tank_delete"), [this] { DeleteTank(); });
    edit->Disable();
    remove->Disable();
    std::weak_ptr<toolkit::Button> weakEdit = edit, weakRemove = remove;
    auto offer = [weakEdit, weakRemove](bool on) {
        for (const auto& w : {weakEdit, weakRemove})
            if (auto b = w.lock()) on ? b->Enable() : b->Disable();
    };
    tankList->OnSelected = [this, offer](int row) {
        selected = row;
        offer(true);
    };
    tankList->OnUnselected = [this, offer](int) {
        selected = -1;
        offer(false);
    };
    // Rows of a fixed height, so that the area holds whole rows; as many as
    // there are aquariums (up to four), also when another page adds one
    // back (the diary restores a deleted aquarium).
    tankList->SetRowHeight(tankRowHeight());
    fitTankList();
    s_.settings.OnChanged([this] { fitTankList(); });

    auto buttons =
        toolkit::NewHBox({toolkit::NewButton(cat.T("settings.tank_add"), [this] { AddTank(); }), edit, remove});
    // In a row of its own, so that the list keeps its width.
    return s_.look.Fieldset(cat.T("settings.tanks"), toolkit::NewVBox({toolkit::NewHBox({tankList}), buttons,
                                                                       Muted(cat.T("settings.tanks_note"))}));
}

toolkit::WidgetPtr SettingsTab::nutrientsBox() {
    const auto& cat = s_.language.Cat();
    auto& s = s_.settings.Record();
    using settings::GallonKind;
    auto gallon = ChoiceSetting<GallonKind>(
        cat.T("settings.gallon"),
        {{GallonKind::US, cat.T("tank.gal_us")}, {GallonKind::Imperial, cat.T("tank.gal_imp")}},
        [this] { return s_.settings.Record().Gallon; }, [this](GallonKind kind) { s_.tank.SetGallonKind(kind); });

    auto form = toolkit::NewForm();
    addNum(*form, NumSetting(s_, cat.T("settings.solution_ml"), valueOf(s.SolutionML), storePositive(s.SolutionML)));
    addChoice(*form, gallon);
    addNum(*form, NumSetting(s_, cat.T("settings.mass_step"), valueOf(s.MassStepG), storePositive(s.MassStepG)));
    addNum(*form,
           NumSetting(s_, cat.T("settings.volume_step"), valueOf(s.VolumeStepML), storePositive(s.VolumeStepML)));
    return s_.look.Fieldset(cat.T("settings.nutrients"), form);
}

toolkit::WidgetPtr SettingsTab::co2Box() {
    const auto& cat = s_.language.Cat();
    auto& co2 = s_.settings.Record().CO2;

    // One line per axis: its name, then from, to and step, each with its
    // label, entry and error line; the lines below share the first column.
    auto form = toolkit::NewForm();
    auto axis = [&](const std::string& name, domain::Range& range) {
        std::vector<toolkit::WidgetPtr> line;
        std::vector<NumRow> rows;
        for (auto [key, field, accepts] : {std::tuple{"settings.from", &range.From, false},
                                           std::tuple{"settings.to", &range.To, false},
                                           std::tuple{"settings.step", &range.Step, true}}) {
            auto r = NumSetting(s_, cat.T(key), valueOf(*field), accepts ? storePositive(*field) : storeAny(*field));
            // "pH from": the axis as well as the label beside the entry.
            r.entry->SetAccessName(name + " " + cat.T(key));
            line.insert(line.end(), {r.label, r.field});
            rows.push_back(r);
        }
        addNumLine(*form, toolkit::NewLabel(name), std::move(line), rows);
    };
    axis("pH", co2.PH);
    axis("KH (dKH)", co2.KH);

    // The good band stays a band: its lower end above zero and below the
    // upper one.
    auto low = NumSetting(s_, cat.T("settings.good_min"), valueOf(co2.GoodMin), [&co2](double v) {
        if (!(v > 0) || !(v < co2.GoodMax)) return false;
        co2.GoodMin = v;
        return true;
    });
    auto high = NumSetting(s_, cat.T("settings.good_max"), valueOf(co2.GoodMax), [&co2](double v) {
        if (!(v > co2.GoodMin)) return false;
        co2.GoodMax = v;
        return true;
    });
    addNumLine(*form, low.label, {low.field, high.label, high.field, toolkit::NewLabel("mg/L")}, {low, high});

    using settings::TableColors;
    addChoice(*form, ChoiceSetting<TableColors>(
                         cat.T("settings.colors"),
                         {{TableColors::Gradient, cat.T("settings.colors_gradient")},
                          {TableColors::Three, cat.T("settings.colors_three")}},
                         [this] { return s_.settings.Record().CO2.Colors; },
                         [this](TableColors colors) {
                             s_.settings.Record().CO2.Colors = colors;
                             s_.settings.Changed();
                         }));
    return s_.look.Fieldset(cat.T("settings.co2table"), toolkit::NewVBox({form, Muted(cat.T("settings.co2_note"))}));
}

toolkit::WidgetPtr SettingsTab::lookBox() {
    const auto& cat = s_.language.Cat();
    // Both take effect after this event: the rebuild replaces the select
    // that is running the handler.
    auto form = toolkit::NewForm();
    addChoice(*form,
              ChoiceSetting<std::string>(
                  cat.T("field.language"), {{"hr-HR", cat.T("locale.hr-HR")}, {"en-GB", cat.T("locale.en-GB")}},
                  [this] { return s_.settings.Record().Language; },
                  [this](std::string tag) { s_.shell.Later([&language = s_.language, tag] { language.Set(tag); }); }));
    using settings::ThemeMode;
    addChoice(*form, ChoiceSetting<ThemeMode>(
                         cat.T("settings.theme"),
                         {{ThemeMode::Day, cat.T("settings.theme_day")},
                          {ThemeMode::Night, cat.T("settings.theme_night")},
                          {ThemeMode::System, cat.T("settings.theme_system")}},
                         [this] { return s_.settings.Record().Theme; },
                         [this](ThemeMode mode) { s_.shell.Later([&look = s_.look, mode] { look.SetMode(mode); }); }));
    return s_.look.Fieldset(cat.T("settings.look"), form);
}

// --- tank actions -----------------------------------------------------------------

void SettingsTab::AddTank() {
    TankForm(s_, "", "", 0, [this](const std::string&, const std::string& name, double liters) {
        auto& s = s_.settings.Record();
        s.Tanks.push_back({NewTankID(s, NowNanos()), name, liters});
        tanksChanged();
    });
}

void SettingsTab::EditTank() {
    const auto& tanks = s_.settings.Record().Tanks;
    if (selected < 0 || selected >= static_cast<int64_t>(tanks.size())) return;
    auto at = static_cast<std::size_t>(selected);
    const settings::Tank t = tanks[at];
    TankForm(s_, t.ID, t.Name, t.NetL, [this, at](const std::string& id, const std::string& name, double liters) {
        auto& tanks = s_.settings.Record().Tanks;
        if (at >= tanks.size() || tanks[at].ID != id) return;
        tanks[at].Name = name;
        tanks[at].NetL = liters;
        // The tank bar's volume follows an edited tank that it shows.
        if (s_.tank.Model().SelectedID == id) {
            s_.tank.Model().Select(tanks[at]);
            s_.tank.Changed();
        }
        tanksChanged();
    });
}

void SettingsTab::DeleteTank() {
    const auto& cat = s_.language.Cat();
    const auto& tanks = s_.settings.Record().Tanks;
    if (selected < 0 || selected >= static_cast<int64_t>(tanks.size())) return;
    auto at = static_cast<std::size_t>(selected);
    const settings::Tank t = tanks[at];
    // The question says what the diary holds of the aquarium; its entries
    // are kept, and the diary page lists the aquarium until it is restored.
    std::string question = cat.Tp("settings.tank_delete_q", {{"name", t.Name}});
    const std::optional<int64_t> entries = s_.diary.Store().EventCount(t.ID);
    if (entries && *entries > 0)
        question += "\n\n" + cat.Tp("settings.tank_delete_diary", {{"count", std::to_string(*entries)}});
    s_.dialogs.ShowConfirm(cat.T("settings.tank_delete"), question, cat.T("settings.tank_delete"),
                           [this, at, t](bool yes) {
                               auto& tanks = s_.settings.Record().Tanks;
                               const std::string& id = t.ID;
                               if (!yes || at >= tanks.size() || tanks[at].ID != id) return;
                               // Without its name kept the entries could not be reached: a
                               // diary that cannot keep it keeps the aquarium too.
                               const auto count = s_.diary.Store().EventCount(id);
                               if (!count || *count > 0) {
                                   if (const auto err = s_.diary.Store().KeepDeletedTank({t.ID, t.Name, t.NetL})) {
                                       s_.dialogs.ShowError(s_.diary.WriteError(*err));
                                       return;
                                   }
                               }
                               // The tank bar keeps the volume as a typed one.
                               if (s_.tank.Model().SelectedID == id) s_.tank.Model().SelectedID.clear();
                               tanks.erase(tanks.begin() + static_cast<std::ptrdiff_t>(at));
                               tanksChanged();
                           });
}

void SettingsTab::fitTankList() {
    if (!tankList) return;
    tankList->SetMinSize(ListSize(s_.settings.Record().Tanks.size(), tankList->RowHeight()));
    tankList->Refresh();
    if (root) root->Refresh();
}

void SettingsTab::tanksChanged() {
    selected = -1;
    if (tankList) tankList->UnselectAll();
    // Saving runs the hooks, this page's fitting of the list among them.
    s_.settings.Changed();
    s_.tank.RefreshBar();
}

}  // namespace tidewell::ui
