// The diary page: the choice of aquarium, parameter and period, the card
// with the estimate now and its chart, the daily uptake, and the virtual list
// of events with their time changed, deleted and undone.
//
// Sections: layout · the list of events · computation and drawing · actions.
#include "ui/tab_diary.h"

#include <algorithm>
#include <cmath>

#include "i18n/format.h"
#include "ui/diary_record.h"
#include "vm/input.h"

namespace tidewell::ui {

namespace {

using diary::Kind;

// The colour of a kind of event, as the chart's theme colours map it: tests
// like the chart's dots, doses like its upward marks, water changes like
// its downward ones.
Color kindColor(const Palette& p, Kind k) {
    switch (k) {
        case Kind::Measurement: return p.ErrorFg;
        case Kind::Dose: return p.WarningFg;
        case Kind::WaterChange: return p.Muted;
    }
    return p.Fg;
}

// One row of the list: a stripe in the kind's colour, the time and kind on
// the first line, what it added, changed or read on the second.
class eventRow : public toolkit::Border {
public:
    struct Parts {
        std::shared_ptr<toolkit::Rectangle> stripe = toolkit::NewRectangle({});
        std::shared_ptr<toolkit::Label> when = toolkit::NewLabel("");
        std::shared_ptr<toolkit::Label> kind = toolkit::NewLabel("");
        std::shared_ptr<toolkit::Label> detail = toolkit::NewLabel("");
    };
    explicit eventRow(Parts p)
        : Border(nullptr, nullptr, toolkit::NewPadded(p.stripe),  // the stripe clear of the row's edges
                 nullptr,
                 {toolkit::NewVBox({toolkit::NewHBox({p.when, p.kind}), p.detail})}),
          parts(std::move(p)) {}
    Parts parts;
};

std::shared_ptr<eventRow> newEventRow() {
    eventRow::Parts p;
    p.stripe->SetMinSize({5, 0});
    p.when->SetBold(true);
    p.detail->SetImportance(toolkit::Importance::Low);
    return std::make_shared<eventRow>(std::move(p));
}

// Rows of the list in view at most; more scroll.
constexpr int kRowsShown = 8;
constexpr float kRowHeight = 50;

}  // namespace

std::unique_ptr<diaryTab> newDiaryTab() { return std::make_unique<diaryTab>(); }

// --- layout ---------------------------------------------------------------------

toolkit::WidgetPtr diaryTab::Build(App& app) {
    app_ = &app;
    const auto& cat = app.Cat();
    // Widgets of an earlier build must not receive this build's updates.
    root.reset();
    list.reset();

    tankSel = toolkit::NewSelect({}, [this](const std::string&) {
        const int at = tankSel ? tankSel->SelectedIndex() : -1;
        const auto& tanks = app_->Settings().Tanks;
        if (at < 0) return;
        // The saved aquariums, then the deleted ones whose diary is kept.
        const auto i = static_cast<std::size_t>(at);
        std::string id;
        if (i < tanks.size()) id = tanks[i].ID;
        else if (i - tanks.size() < deleted_.size()) id = deleted_[i - tanks.size()].ID;
        if (id.empty() || id == m.TankID) return;
        m.TankID = id;
        removed.reset();
        reload();
    });
    tankSel->SetMinWidth(200);

    std::vector<std::string> params;
    for (const auto& p : diary::Params()) params.push_back(vm::ParamLabel(p));
    paramSel = toolkit::NewSelect(params, nullptr);
    paramSel->SetMinWidth(130);
    paramSel->SetSelectedSilently(vm::ParamLabel(m.Param));
    paramSel->OnChanged = [this](const std::string&) {
        const int at = paramSel->SelectedIndex();
        if (at < 0) return;
        m.Param = diary::Params().at(static_cast<std::size_t>(at));
        refreshUptake();
        recompute();
    };

    std::vector<std::string> periods;
    for (const auto& p : vm::Periods()) periods.push_back(cat.T(p.Key));
    periodSel_ = toolkit::NewRadioGroup(periods, nullptr);
    periodSel_->SetHorizontal(true);
    periodSel_->SetRequired(true);
    periodSel_->SetSelectedSilently(periods.at(std::min(m.PeriodIndex, periods.size() - 1)));
    periodSel_->OnChanged = [this, periods](const std::string& chosen) {
        const auto at = std::find(periods.begin(), periods.end(), chosen) - periods.begin();
        if (at >= static_cast<std::ptrdiff_t>(periods.size())) return;
        m.PeriodIndex = static_cast<std::size_t>(at);
        recompute();
    };

    auto choices = toolkit::NewVBox(
        {toolkit::NewHBox({toolkit::NewLabel(cat.T("tank.label")), tankSel, toolkit::NewLabel(cat.T("diary.param")),
                           paramSel}),
         toolkit::NewHBox({toolkit::NewLabel(cat.T("diary.period")), periodSel_})});

    noTanks_ = Muted(cat.T("diary.no_tanks"));
    restoreBar_ = toolkit::NewHBox({Muted(cat.T("diary.deleted_note")),
                                    toolkit::NewButton(cat.T("diary.restore_tank"), [this] { restoreTank(); })});
    restoreBar_->Hide();
    errLine_ = ErrorLabel("");
    errLine_->Hide();

    // The card: what is estimated now, the chart and the notes under it.
    nowLine_ = toolkit::NewLabel("");
    nowLine_->SetBold(true);
    chart = toolkit::NewChart();
    chart->SetMinSize({0, 340});
    chart->TimeLabel = [this](double t, toolkit::TimeUnit unit) {
        const auto stamp = static_cast<diary::Stamp>(t);
        return unit == toolkit::TimeUnit::Day ? vm::DayTick(app_->Cat(), stamp) : vm::MonthTick(app_->Cat(), stamp);
    };
    chart->ValueLabel = [this](double v, int decimals) { return i18n::FormatNumber(v, decimals, app_->Cat().Lang()); };
    chart->HoverText = [this](int step) {
        if (step < 0 || static_cast<std::size_t>(step) >= view.Series.Steps.size()) return std::string();
        return m.StepText(view, static_cast<std::size_t>(step), app_->Cat());
    };
    notes_ = toolkit::NewVBox();
    body_ = toolkit::NewVBox();

    // Below the card: a new test, and the uptake subtracted every day.
    auto add = toolkit::NewButton(cat.T("action.add_measurement"), [this] { addMeasurement(); });
    add->SetImportance(toolkit::Importance::High);
    uptake_ = app.NumEntry("", [this](const std::string& text) { setUptake(text); });
    uptake_->SetPlaceholder("0");
    uptakeUnit_ = toolkit::NewLabel("");
    uptakeErr_ = ErrorLabel("");
    uptakeErr_->Hide();
    uptakeLine_ = toolkit::NewHBox(
        {toolkit::NewLabel(cat.T("diary.uptake")), sized(uptake_, 80), uptakeUnit_, uptakeErr_});
    auto actions = toolkit::NewHBox({add, toolkit::NewSpacer(), uptakeLine_});

    // The list with its actions and the undo of the last deletion.
    undoText_ = toolkit::NewLabel("");
    undoBar_ = toolkit::NewHBox(
        {undoText_, toolkit::NewButton(cat.T("diary.undo"), [this] { undo(); })});
    undoBar_->Hide();
    noEvents_ = Muted(cat.T("diary.no_events"));
    events_ = app.Fieldset(cat.T("diary.events"), toolkit::NewVBox({eventList(), noEvents_, undoBar_}));

    root = padTab(toolkit::NewVBox({choices, noTanks_, restoreBar_, errLine_, body_, actions, events_}));

    refreshTankChoice();
    refreshUptake();
    app.OnTankChanged([this] {
        // A saved aquarium chosen in the tank bar is shown here too.
        const std::string& id = app_->Tank.SelectedID;
        if (id.empty() || id == m.TankID) return;
        m.TankID = id;
        removed.reset();
        refreshTankChoice();
        reload();
    });
    app.OnSettingsChanged([this] {
        // Only another aquarium needs its events read; a renamed one is
        // drawn again from what is loaded.
        const std::string before = m.TankID;
        refreshTankChoice();
        if (m.TankID == before) return recompute();
        removed.reset();
        reload();
    });
    app.OnDiaryChanged([this] { reload(); });
    reload();
    return root;
}

void diaryTab::pickTank() {
    const auto& tanks = app_->Settings().Tanks;
    auto saved = [&tanks](const std::string& id) {
        return !id.empty() &&
               std::any_of(tanks.begin(), tanks.end(), [&id](const settings::Tank& t) { return t.ID == id; });
    };
    const bool keptDeleted = std::any_of(deleted_.begin(), deleted_.end(),
                                         [this](const diary::DeletedTank& t) { return t.ID == m.TankID; });
    if (saved(m.TankID) || (!m.TankID.empty() && keptDeleted)) return;
    if (saved(app_->Tank.SelectedID)) {
        m.TankID = app_->Tank.SelectedID;
    } else {
        m.TankID = tanks.empty() ? std::string() : tanks.front().ID;
    }
}

void diaryTab::refreshTankChoice() {
    if (!tankSel) return;
    // A deleted aquarium put back in the settings is listed once, as saved.
    const auto& tanks = app_->Settings().Tanks;
    deleted_.clear();
    for (auto& t : app_->Diary().DeletedTanks()) {
        if (std::none_of(tanks.begin(), tanks.end(), [&t](const settings::Tank& s) { return s.ID == t.ID; }))
            deleted_.push_back(std::move(t));
    }
    pickTank();
    std::vector<std::string> names;
    int chosen = -1;
    for (const auto& t : tanks) {
        if (t.ID == m.TankID) chosen = static_cast<int>(names.size());
        names.push_back(t.Name);
    }
    bool showsDeleted = false;
    for (const auto& t : deleted_) {
        if (t.ID == m.TankID) chosen = static_cast<int>(names.size()), showsDeleted = true;
        names.push_back(app_->Cat().Tp("diary.tank_deleted", {{"name", t.Name}}));
    }
    tankSel->SetOptions(std::move(names));
    tankSel->SetSelectedIndexSilently(chosen);
    tankSel->Refresh();
    if (restoreBar_) restoreBar_->SetVisible(showsDeleted);
}

void diaryTab::restoreTank() {
    const auto it = std::find_if(deleted_.begin(), deleted_.end(),
                                 [this](const diary::DeletedTank& t) { return t.ID == m.TankID; });
    if (it == deleted_.end()) return;
    app_->Settings().Tanks.push_back(settings::Tank{it->ID, it->Name, it->NetL});
    // Forgotten only once it is among the saved aquariums again; a diary
    // that cannot be written keeps listing it, which does no harm.
    app_->Diary().ForgetDeletedTank(it->ID);
    app_->settingsChanged();
}

// --- the list of events ---------------------------------------------------------

toolkit::WidgetPtr diaryTab::eventList() {
    const auto& cat = app_->Cat();
    list = toolkit::NewList([this] { return static_cast<int>(m.RowCount()); },
                            [] { return newEventRow(); },
                            [this](int i, const toolkit::WidgetPtr& cell) {
                                if (i < 0 || static_cast<std::size_t>(i) >= m.RowCount()) return;
                                auto& parts = static_cast<eventRow&>(*cell).parts;
                                const vm::DiaryRow row = m.Row(view, static_cast<std::size_t>(i), app_->Cat());
                                parts.stripe->SetFillColor(kindColor(app_->Pal(), row.Kind));
                                parts.when->SetText(row.When);
                                parts.kind->SetText(row.What);
                                parts.detail->SetText(row.Detail);
                            });
    list->SetRowHeight(kRowHeight);
    list->OnSelected = [this](int) { refreshRowActions(); };
    list->OnUnselected = [this](int) { refreshRowActions(); };
    editButton_ = toolkit::NewButton(cat.T("diary.edit"), [this] {
        if (list && list->Selected() >= 0) editTime(m.RowEvent(static_cast<std::size_t>(list->Selected())).ID);
    });
    deleteButton_ = toolkit::NewButton(cat.T("settings.tank_delete"), [this] {
        if (list && list->Selected() >= 0) remove(m.RowEvent(static_cast<std::size_t>(list->Selected())).ID);
    });
    return toolkit::NewVBox({list, toolkit::NewHBox({editButton_, deleteButton_})});
}

void diaryTab::refreshRowActions() {
    const bool selected = list && list->Selected() >= 0 && static_cast<std::size_t>(list->Selected()) < m.RowCount();
    for (const auto& b : {editButton_, deleteButton_}) {
        if (!b) continue;
        if (selected)
            b->Enable();
        else
            b->Disable();
    }
}

// --- computation and drawing ----------------------------------------------------

void diaryTab::reload() {
    if (!app_ || !root) return;
    // A diary that another program held at start is opened once it lets go.
    app_->Diary().Retry();
    m.Load(app_->Diary());
    if (list) list->UnselectAll();
    refreshUptake();
    recompute();
}

void diaryTab::recompute() {
    if (!app_ || !root) return;
    const diary::Stamp wall = now();
    view = m.Compute(app_->Cat(), wall, offsetAt(wall));
    render();
}

void diaryTab::render() {
    App& app = *app_;
    const auto& cat = app.Cat();
    const bool hasTank = !m.TankID.empty();
    noTanks_->SetVisible(!hasTank);
    errLine_->SetText(view.Err ? diaryWriteError(app, *view.Err) : std::string());
    errLine_->SetVisible(view.Err.has_value());

    // The card, titled with the aquarium and the parameter.
    body_->RemoveAll();
    if (hasTank) {
        nowLine_->SetText(view.Now);
        notes_->RemoveAll();
        for (const auto& n : view.Notes) notes_->Add(Muted(n));
        chart->SetUnit(view.Unit);
        chart->SetEmptyText(cat.Tp("diary.now_unknown", {{"param", m.Param}}));
        chart->SetTimeRange(static_cast<double>(view.Chart.From), static_cast<double>(view.Chart.To));
        chart->SetSeries(chartSeries());
        const std::string title = tankName(app, m.TankID) + " · " + vm::ParamLabel(m.Param);
        body_->Add(app.ResultCard(title, toolkit::NewVBox({nowLine_, chart, notes_})));
    }
    uptakeLine_->SetVisible(hasTank);
    events_->SetVisible(hasTank);

    // The list: as high as its rows, up to kRowsShown.
    const auto rows = static_cast<float>(std::clamp<std::size_t>(m.RowCount(), 1, kRowsShown));
    list->SetMinSize({0, rows * kRowHeight});
    list->SetVisible(m.RowCount() > 0);
    list->Refresh();
    noEvents_->SetVisible(m.RowCount() == 0);
    refreshRowActions();
    refreshUndo();
    if (root) root->Refresh();
}

std::vector<toolkit::ChartSeries> diaryTab::chartSeries() const {
    const auto& cat = app_->Cat();
    const vm::DiaryChart& ch = view.Chart;
    auto points = [](const std::vector<vm::DiaryChart::Point>& from, bool withValue) {
        std::vector<toolkit::ChartPoint> out;
        out.reserve(from.size());
        for (const auto& p : from)
            out.push_back({static_cast<double>(p.At), withValue ? p.V : 0, static_cast<int>(p.Step)});
        return out;
    };
    std::vector<toolkit::ChartPoint> line;
    line.reserve(ch.Line.size());
    for (const auto& v : ch.Line) line.push_back({static_cast<double>(v.At), v.V});
    // The estimate after each dose and water change: where the readout shows them.
    std::vector<toolkit::ChartPoint> steps = points(ch.Additions, true);
    const auto changes = points(ch.Changes, true);
    steps.insert(steps.end(), changes.begin(), changes.end());

    // At each test, the gap from the estimate to what was measured, in the
    // test's colour over the estimate's riser.
    std::vector<toolkit::ChartPoint> gaps;
    for (const diary::Step& st : view.Series.Steps) {
        if (st.Kind != Kind::Measurement || !st.Before.OK || !st.After.OK) continue;
        const auto at = static_cast<double>(st.At);
        gaps.push_back({at, st.Before.V});
        gaps.push_back({at, st.After.V});
        gaps.push_back({at, std::nan("")});
    }

    using toolkit::ChartShape;
    namespace colors = toolkit::colors;
    return {
        {cat.T("state.estimated"), std::string(colors::ChartLine), ChartShape::Line, std::move(line), true},
        {"", std::string(colors::ChartPoint), ChartShape::Line, std::move(gaps)},
        {"", std::string(colors::ChartLine), ChartShape::Hover, std::move(steps)},
        {cat.T("state.measured"), std::string(colors::ChartPoint), ChartShape::Dots, points(ch.Measured, true)},
        {cat.T("state.addition"), std::string(colors::ChartMark), ChartShape::MarksUp, points(ch.Additions, false)},
        {cat.T("diary.kind_water_change"), std::string(colors::ChartMarkAlt), ChartShape::MarksDown,
         points(ch.Changes, false)},
    };
}

void diaryTab::refreshUptake() {
    if (!uptake_ || !app_) return;
    const auto it = m.Uptake.find(m.Param);
    uptake_->SetTextSilently(it == m.Uptake.end() ? std::string() : formatPlain(app_->Cat().Lang(), it->second));
    uptakeUnit_->SetText(app_->Cat().Tp("diary.per_day", {{"unit", diary::ParamUnit(m.Param)}}));
    uptakeErr_->Hide();
}

void diaryTab::refreshUndo() {
    if (!undoBar_) return;
    const bool can = removed && removed->TankID == m.TankID;
    if (can) {
        const auto& cat = app_->Cat();
        const std::string what = vm::KindText(removed->Kind, cat);
        undoText_->SetText(cat.Tp("diary.deleted", {{"event", what + ", " + vm::WhenText(removed->At, cat.Lang())}}));
    }
    undoBar_->SetVisible(can);
}

// --- actions --------------------------------------------------------------------

void diaryTab::remove(int64_t id) {
    const diary::RemoveResult r = app_->Diary().Remove(id);
    if (r.err) {
        app_->ShowInfo(app_->Cat().T("dialog.error_title"), diaryWriteError(*app_, *r.err));
        return;
    }
    removed = r.removed;
    app_->diaryChanged();
}

void diaryTab::undo() {
    if (!removed) return;
    if (const auto err = app_->Diary().Restore(*removed)) {
        app_->ShowInfo(app_->Cat().T("dialog.error_title"), diaryWriteError(*app_, *err));
        return;
    }
    removed.reset();
    app_->diaryChanged();
}

void diaryTab::editTime(int64_t id) {
    const auto it = std::find_if(m.Events.begin(), m.Events.end(), [id](const diary::Event& e) { return e.ID == id; });
    if (it == m.Events.end()) return;
    removed.reset();
    showTimeDialog(*app_, *it, nullptr);
}

void diaryTab::addMeasurement() {
    auto record = [this](const std::string& tankID) {
        m.TankID = tankID;
        refreshTankChoice();
        vm::MeasurementForm form;
        form.When = vm::WhenText(now(), app_->Cat().Lang());
        showMeasurementDialog(*app_, tankID, form, [this](const diary::Event&) { removed.reset(); });
    };
    // The aquarium shown here, else one chosen or saved first.
    if (!m.TankID.empty()) {
        record(m.TankID);
    } else {
        withAquarium(*app_, record);
    }
}

void diaryTab::setUptake(const std::string& text) {
    if (m.TankID.empty()) return;
    const auto& cat = app_->Cat();
    const vm::KnownResult r = vm::ParseConcentration(text, "uptake");
    if (r.err) {
        uptakeErr_->SetText(cat.ErrorText(*r.err));
        uptakeErr_->Show();
        return;
    }
    uptakeErr_->Hide();
    if (const auto err = app_->Diary().SetUptake(m.TankID, m.Param, r.value)) {
        uptakeErr_->SetText(diaryWriteError(*app_, *err));
        uptakeErr_->Show();
        return;
    }
    // The store keeps a positive uptake and forgets any other; so does the model.
    if (r.value.OK && r.value.V > 0)
        m.Uptake[m.Param] = r.value.V;
    else
        m.Uptake.erase(m.Param);
    recompute();
}

}  // namespace tidewell::ui
