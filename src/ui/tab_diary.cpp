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
#include "ui/record_parts.h"
#include "ui/widgets.h"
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
class EventRow : public toolkit::Border {
public:
    struct Parts {
        std::shared_ptr<toolkit::Rectangle> stripe = toolkit::NewRectangle({});
        std::shared_ptr<toolkit::Label> when = toolkit::NewLabel("");
        std::shared_ptr<toolkit::Label> kind = toolkit::NewLabel("");
        std::shared_ptr<toolkit::Label> detail = toolkit::NewLabel("");
    };
    explicit EventRow(Parts p)
        : Border(nullptr, nullptr, toolkit::NewPadded(p.stripe),  // the stripe clear of the row's edges
                 nullptr, {toolkit::NewVBox({toolkit::NewHBox({p.when, p.kind}), p.detail})}),
          parts(std::move(p)) {}
    Parts parts;
};

std::shared_ptr<EventRow> newEventRow() {
    EventRow::Parts p;
    p.stripe->SetMinSize({5, 0});
    p.when->SetBold(true);
    p.detail->SetImportance(toolkit::Importance::Low);
    return std::make_shared<EventRow>(std::move(p));
}

// Rows of the list in view at most; more scroll.
constexpr int kRowsShown = 8;
constexpr float kRowHeight = 50;

}  // namespace

// --- layout ---------------------------------------------------------------------

toolkit::WidgetPtr DiaryTab::Build() {
    const auto& cat = s_.language.Cat();
    // Widgets of an earlier build must not receive this build's updates.
    root.reset();
    list.reset();

    auto choices = choicesBox();

    noTanks_ = Muted(cat.T("diary.no_tanks"));
    restoreBar_ = toolkit::NewHBox({Muted(cat.T("diary.deleted_note")),
                                    toolkit::NewButton(cat.T("diary.restore_tank"), [this] { RestoreTank(); })});
    restoreBar_->Hide();
    errLine_ = ErrorLabel("");
    errLine_->Hide();

    // The card: what is estimated now, the chart and the notes under it.
    body_ = toolkit::NewVBox();
    buildCard();

    auto actions = actionsLine();

    // The list with its actions and the undo of the last deletion.
    undoText_ = toolkit::NewLabel("");
    undoBar_ = toolkit::NewHBox({undoText_, toolkit::NewButton(cat.T("diary.undo"), [this] { Undo(); })});
    undoBar_->Hide();
    noEvents_ = Muted(cat.T("diary.no_events"));
    // One line of actions above the list, in the same place with or without
    // events: the chosen event's, then the diary as a file and back (the
    // note says how its numbers are written).
    auto rows = eventList();
    exportButton_ = toolkit::NewButton(cat.T("diary.export"), [this] { Export(); });
    auto tools = toolkit::NewHBox({editButton_, deleteButton_, exportButton_,
                                   toolkit::NewButton(cat.T("diary.import"), [this] { Import(); }),
                                   Muted(cat.T("diary.csv_note"))});
    events_ = s_.look.Fieldset(cat.T("diary.events"), toolkit::NewVBox({tools, rows, undoBar_}));

    source_ = sourceWater();

    root = PadTab(toolkit::NewVBox({choices, noTanks_, restoreBar_, errLine_, body_, actions, events_, source_}),
                  PageWidth::Whole);

    refreshTankChoice();
    refreshUptake();
    s_.tank.OnChanged([this] {
        // A saved aquarium chosen in the tank bar is shown here too.
        const std::string& id = s_.tank.Model().SelectedID;
        if (id.empty() || id == m.TankID) return;
        m.TankID = id;
        refreshTankChoice();
        Reload();
    });
    s_.settings.OnChanged([this] {
        // Only another aquarium needs its events read; a renamed one is
        // drawn again from what is loaded.
        const std::string before = m.TankID;
        refreshTankChoice();
        if (m.TankID == before) return Recompute();
        Reload();
    });
    s_.diary.OnChanged([this] { Reload(); });
    Reload();
    return root;
}

// The choice of aquarium, parameter and period.
toolkit::WidgetPtr DiaryTab::choicesBox() {
    const auto& cat = s_.language.Cat();
    tankSel = toolkit::NewSelect({}, [this](const std::string&) {
        const int at = tankSel ? tankSel->SelectedIndex() : -1;
        const auto& tanks = s_.settings.Record().Tanks;
        if (at < 0) return;
        // The saved aquariums, then the deleted ones whose diary is kept.
        const auto i = static_cast<std::size_t>(at);
        std::string id;
        if (i < tanks.size())
            id = tanks[i].ID;
        else if (i - tanks.size() < deleted_.size())
            id = deleted_[i - tanks.size()].ID;
        if (id.empty() || id == m.TankID) return;
        m.TankID = id;
        rememberTank();
        Reload();
    });
    tankSel->SetMinWidth(200);
    tankSel->SetMaxWidth(kNameSelectWidth);

    std::vector<std::string> params;
    for (const auto& p : diary::MeasuredParams()) params.push_back(vm::ParamLabel(p));
    paramSel = toolkit::NewSelect(params, nullptr);
    paramSel->SetMinWidth(130);
    paramSel->SetSelectedSilently(vm::ParamLabel(m.Param));
    paramSel->OnChanged = [this](const std::string&) {
        const int at = paramSel->SelectedIndex();
        if (at < 0) return;
        m.Param = diary::MeasuredParams().at(static_cast<std::size_t>(at));
        refreshUptake();
        Recompute();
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
        Recompute();
    };

    earlier_ = toolkit::NewButton(cat.T("diary.earlier"), [this] { MovePeriod(-1); });
    later_ = toolkit::NewButton(cat.T("diary.later"), [this] { MovePeriod(+1); });

    return toolkit::NewVBox({toolkit::NewHBox({toolkit::NewLabel(cat.T("tank.label")), tankSel,
                                               toolkit::NewLabel(cat.T("diary.param")), paramSel}),
                             toolkit::NewHBox({toolkit::NewLabel(cat.T("diary.period")), periodSel_, earlier_, later_})});
}

// The pieces of the card that render refills: the line of what is
// estimated now, the chart with its labels and readout, and the notes.
void DiaryTab::buildCard() {
    nowLine_ = toolkit::NewLabel("");
    nowLine_->SetBold(true);
    chart = toolkit::NewChart();
    chart->SetMinSize({0, 340});
    chart->TimeLabel = [this](double t, toolkit::TimeUnit unit) {
        const auto stamp = static_cast<diary::Stamp>(t);
        return unit == toolkit::TimeUnit::Day ? vm::DayTick(s_.language.Cat(), stamp)
                                              : vm::MonthTick(s_.language.Cat(), stamp);
    };
    chart->ValueLabel = [this](double v, int decimals) { return i18n::FormatNumber(v, decimals, s_.language.Lang()); };
    chart->HoverText = [this](int step) {
        if (step < 0 || static_cast<std::size_t>(step) >= view.Series.Steps.size()) return std::string();
        return m.StepText(view, static_cast<std::size_t>(step), s_.language.Cat());
    };
    notes_ = toolkit::NewVBox();
    nowTable_ = toolkit::NewGrid(4);
}

// Below the card: a new test, and the uptake subtracted every day.
toolkit::WidgetPtr DiaryTab::actionsLine() {
    const auto& cat = s_.language.Cat();
    auto add = toolkit::NewButton(cat.T("action.add_measurement"), [this] { AddMeasurement(); });
    add->SetImportance(toolkit::Importance::High);
    uptake_ = s_.look.NumEntry("", [this](const std::string& text) { SetUptake(text); });
    uptake_->SetPlaceholder("0");
    uptakeUnit_ = toolkit::NewLabel("");
    uptakeErr_ = ErrorLabel("");
    uptakeErr_->Hide();
    uptakeLine_ =
        toolkit::NewHBox({toolkit::NewLabel(cat.T("diary.uptake")), Sized(uptake_, 80), uptakeUnit_, uptakeErr_});
    return toolkit::NewHBox({add, toolkit::NewSpacer(), uptakeLine_});
}

// The aquarium's source water: the usual values of its new water, which
// fill in the water change form.
toolkit::WidgetPtr DiaryTab::sourceWater() {
    const auto& cat = s_.language.Cat();
    sourceGrid_ = toolkit::NewVBox();
    sourceShown_.reset();
    sourceErr_ = ErrorLabel("");
    sourceErr_->Hide();
    return s_.look.Fieldset(cat.T("diary.source_water"),
                            toolkit::NewVBox({Muted(cat.T("diary.source_water_text")), sourceGrid_, sourceErr_}));
}

void DiaryTab::refreshSourceWater() {
    if (!sourceGrid_) return;
    // Entries made anew only for another aquarium or other values, so that
    // recording an event costs no widgets here.
    if (sourceShown_ && sourceShown_->first == m.TankID && sourceShown_->second == m.SourceWater) return;
    sourceShown_.emplace(m.TankID, m.SourceWater);
    auto texts = std::make_shared<vm::ParamTexts>(vm::TextsOf(m.SourceWater, s_.language.Lang()));
    sourceGrid_->RemoveAll();
    sourceGrid_->Add(ParamGrid(s_, texts, s_.language.Cat().T("liq.unknown_ph"),
                               [this, texts] { SetSourceWater(*texts); }));
    sourceErr_->Hide();
}

void DiaryTab::SetSourceWater(const vm::ParamTexts& texts) {
    if (m.TankID.empty()) return;
    const vm::ValuesResult r = vm::ValuesOf(texts, s_.language.Cat());
    std::string problem = r.Error;
    if (problem.empty()) {
        if (const auto err = s_.diary.Store().SetSourceWater(m.TankID, r.Values)) {
            problem = s_.diary.WriteError(*err);
        } else {
            m.SourceWater = r.Values;
            sourceShown_.emplace(m.TankID, m.SourceWater);  // the entries show it as typed
        }
    }
    sourceErr_->SetText(problem);
    sourceErr_->SetVisible(!problem.empty());
    if (root) root->Refresh();
}

void DiaryTab::pickTank() {
    const auto& tanks = s_.settings.Record().Tanks;
    auto saved = [&tanks](const std::string& id) {
        return !id.empty() &&
               std::any_of(tanks.begin(), tanks.end(), [&id](const settings::Tank& t) { return t.ID == id; });
    };
    const bool keptDeleted = std::any_of(deleted_.begin(), deleted_.end(),
                                         [this](const diary::DeletedTank& t) { return t.ID == m.TankID; });
    if (saved(m.TankID) || (!m.TankID.empty() && keptDeleted)) return;
    const std::string& last = s_.settings.Record().DiaryTank;
    const bool lastKeptDeleted = std::any_of(deleted_.begin(), deleted_.end(),
                                             [&last](const diary::DeletedTank& t) { return t.ID == last; });
    if (saved(s_.tank.Model().SelectedID)) {
        m.TankID = s_.tank.Model().SelectedID;
    } else if (saved(last) || (!last.empty() && lastKeptDeleted)) {
        m.TankID = last;
    } else {
        m.TankID = tanks.empty() ? std::string() : tanks.front().ID;
    }
}

void DiaryTab::rememberTank() {
    // The aquarium the user chose here or saw here, kept in the settings for
    // the next start; written only when it changed.
    auto& record = s_.settings.Record();
    if (m.TankID.empty() || record.DiaryTank == m.TankID) return;
    record.DiaryTank = m.TankID;
    s_.settings.Save();
}

void DiaryTab::refreshTankChoice() {
    if (!tankSel) return;
    // A deleted aquarium put back in the settings is listed once, as saved.
    const auto& tanks = s_.settings.Record().Tanks;
    deleted_.clear();
    for (auto& t : s_.diary.Store().DeletedTanks()) {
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
        names.push_back(s_.language.Cat().Tp("diary.tank_deleted", {{"name", t.Name}}));
    }
    tankSel->SetOptions(std::move(names));
    tankSel->SetSelectedIndexSilently(chosen);
    tankSel->Refresh();
    if (restoreBar_) restoreBar_->SetVisible(showsDeleted);
}

void DiaryTab::RestoreTank() {
    const auto it = std::find_if(deleted_.begin(), deleted_.end(),
                                 [this](const diary::DeletedTank& t) { return t.ID == m.TankID; });
    if (it == deleted_.end()) return;
    s_.settings.Record().Tanks.push_back(settings::Tank{it->ID, it->Name, it->NetL});
    // Forgotten only once it is among the saved aquariums again; a diary
    // that cannot be written keeps listing it, which does no harm.
    s_.diary.Store().ForgetDeletedTank(it->ID);
    s_.settings.Changed();
    // The tank bar of the dosing pages offers it again.
    s_.tank.RefreshBar();
}

// --- the list of events ---------------------------------------------------------

toolkit::WidgetPtr DiaryTab::eventList() {
    const auto& cat = s_.language.Cat();
    list = toolkit::NewList([this] { return static_cast<int>(m.RowCount()); },
                            [] { return newEventRow(); },
                            [this](int i, const toolkit::WidgetPtr& cell) {
                                if (i < 0 || static_cast<std::size_t>(i) >= m.RowCount()) return;
                                auto& parts = static_cast<EventRow&>(*cell).parts;
                                const vm::DiaryRow row = m.Row(view, static_cast<std::size_t>(i), s_.language.Cat());
                                parts.stripe->SetFillColor(kindColor(s_.look.Pal(), row.Kind));
                                parts.when->SetText(row.When);
                                parts.kind->SetText(row.What);
                                parts.detail->SetText(row.Detail);
                            });
    list->SetRowHeight(kRowHeight);
    list->OnSelected = [this](int) { refreshRowActions(); };
    list->OnUnselected = [this](int) { refreshRowActions(); };
    editButton_ = toolkit::NewButton(cat.T("diary.edit"), [this] {
        if (list && list->Selected() >= 0) Edit(m.RowEvent(static_cast<std::size_t>(list->Selected())).ID);
    });
    deleteButton_ = toolkit::NewButton(cat.T("settings.tank_delete"), [this] {
        if (list && list->Selected() >= 0) Remove(m.RowEvent(static_cast<std::size_t>(list->Selected())).ID);
    });
    return list;
}

void DiaryTab::refreshRowActions() {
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

DiaryTab::~DiaryTab() { stopTicking(); }

void DiaryTab::SetShown(bool shown) {
    stopTicking();
    shown_ = shown;
    if (!shown) return;
    rememberTank();
    Recompute();
    nextMinute();
}

void DiaryTab::stopTicking() {
    if (tick_ == 0) return;
    if (auto* app = toolkit::Application::Current()) app->Cancel(tick_);
    tick_ = 0;
}

// One timer at a time, due when the wall clock reaches its next minute; the
// window sleeps in between.
void DiaryTab::nextMinute() {
    auto* app = toolkit::Application::Current();
    if (!app) return;
    const diary::Stamp t = now();
    const diary::Stamp into = ((t % diary::kMinute) + diary::kMinute) % diary::kMinute;
    tick_ = app->After(static_cast<double>(diary::kMinute - into), [this] {
        tick_ = 0;
        if (!shown_) return;
        Recompute();
        nextMinute();
    });
}

void DiaryTab::Reload() {
    if (!root) return;
    // A diary that another program held at start is opened once it lets go.
    s_.diary.Store().Retry();
    m.Load(s_.diary.Store());
    if (list) list->UnselectAll();
    refreshUptake();
    refreshSourceWater();
    Recompute();
}

void DiaryTab::Recompute() {
    if (!root) return;
    const diary::Stamp wall = now();
    view = m.Compute(s_.language.Cat(), wall, offsetAt(wall));
    render();
}

void DiaryTab::render() {
    const auto& cat = s_.language.Cat();
    const bool hasTank = !m.TankID.empty();
    noTanks_->SetVisible(!hasTank);
    errLine_->SetText(view.Err ? s_.diary.WriteError(*view.Err) : std::string());
    errLine_->SetVisible(view.Err.has_value());

    // The card, titled with the aquarium and the parameter.
    body_->RemoveAll();
    if (hasTank) {
        nowLine_->SetText(view.Now);
        notes_->RemoveAll();
        for (const auto& n : view.Notes) notes_->Add(Muted(n));
        chart->SetUnit(view.Unit);
        chart->SetEmptyText(view.Unknown);
        chart->SetTimeRange(static_cast<double>(view.Chart.From), static_cast<double>(view.Chart.To));
        chart->SetSeries(chartSeries());
        chart->SetAccessName(vm::ParamLabel(m.Param));
        chart->SetAccessDescription(chartSummary());
        chart->SetAccessPoints(chartPoints());
        const std::string title = TankName(s_, m.TankID) + " · " + vm::ParamLabel(m.Param);
        // Beside the chart, every parameter now: estimate, last test and its time.
        nowTable_->RemoveAll();
        for (const char* key : {"diary.now_table", "state.estimated", "diary.col_last", "diary.col_when"})
            nowTable_->Add(BoldLabel(cat.T(key)));
        for (const auto& row : view.NowTable) {
            nowTable_->Add(toolkit::NewLabel(row.Param));
            nowTable_->Add(toolkit::NewLabel(row.Estimate));
            nowTable_->Add(toolkit::NewLabel(row.Measured));
            nowTable_->Add(Muted(row.When));
        }
        if (m.Events.empty()) {
            // Nothing recorded yet: one sentence that says how to begin, in
            // place of a chart with nothing to draw.
            body_->Add(s_.look.ResultCard(title, toolkit::NewVBox({noEvents_})));
        } else {
            auto main = toolkit::NewBorder(nullptr, nullptr, nullptr, toolkit::NewVBox({nowTable_}), {chart});
            body_->Add(s_.look.ResultCard(title, toolkit::NewVBox({nowLine_, main, notes_})));
        }
    }
    uptakeLine_->SetVisible(hasTank && diary::IsEstimated(m.Param));
    events_->SetVisible(hasTank);
    source_->SetVisible(hasTank);

    // The list: as high as its rows, up to kRowsShown.
    const auto rows = static_cast<float>(std::clamp<std::size_t>(m.RowCount(), 1, kRowsShown));
    list->SetMinSize({0, rows * kRowHeight});
    list->SetVisible(m.RowCount() > 0);
    list->Refresh();
    if (m.RowCount() > 0)
        exportButton_->Enable();
    else
        exportButton_->Disable();
    refreshRowActions();
    refreshUndo();
    if (m.AtToday())
        later_->Disable();
    else
        later_->Enable();
    if (root) root->Refresh();
}

std::vector<toolkit::ChartSeries> DiaryTab::chartSeries() const {
    const auto& cat = s_.language.Cat();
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
    // Now: an upright line as high as the values shown, where the estimate stops.
    std::vector<toolkit::ChartPoint> nowMark;
    if (ch.Now && ch.Top > 0) {
        const auto at = static_cast<double>(*ch.Now);
        nowMark = {{at, 0}, {at, ch.Top}};
    }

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
    // The nutrient page's recommended range, under everything.
    toolkit::ChartSeries band{"", std::string(colors::ChartLine), ChartShape::Band, {}};
    if (ch.Recommended) {
        band.Legend = cat.Tp("diary.recommended", {{"range", cat.T("rec." + m.Param + ".range")}});
        band.Points = {{static_cast<double>(ch.From), ch.Recommended->Low},
                       {static_cast<double>(ch.To), ch.Recommended->High}};
    }
    return {
        {cat.T("state.estimated"), std::string(colors::ChartLine), ChartShape::Line, std::move(line), true},
        {"", std::string(colors::ChartPoint), ChartShape::Line, std::move(gaps)},
        {"", std::string(colors::ChartLine), ChartShape::Hover, std::move(steps)},
        {cat.T("state.measured"), std::string(colors::ChartPoint), ChartShape::Dots, points(ch.Measured, true)},
        {cat.T("state.addition"), std::string(colors::ChartMark), ChartShape::MarksUp, points(ch.Additions, false)},
        {cat.T("diary.kind_water_change"), std::string(colors::ChartMarkAlt), ChartShape::MarksDown,
         points(ch.Changes, false)},
        {nowMark.empty() ? std::string() : cat.T("diary.now_mark"), std::string(colors::ChartMarkAlt),
         ChartShape::Line, std::move(nowMark)},
        std::move(band),
    };
}

std::string DiaryTab::chartSummary() const {
    const auto& cat = s_.language.Cat();
    const auto& periods = vm::Periods();
    const std::string period = cat.T(periods.at(std::min(m.PeriodIndex, periods.size() - 1)).Key);
    const std::string label = vm::ParamLabel(m.Param);
    auto row = std::find_if(view.NowTable.begin(), view.NowTable.end(),
                            [&](const vm::NowRow& r) { return r.Param == label; });
    const std::string now = row != view.NowTable.end() ? row->Estimate : std::string("-");
    if (row == view.NowTable.end() || row->When.empty())
        return cat.Tp("a11y.chart_summary_unmeasured", {{"param", m.Param}, {"period", period}, {"now", now}});
    return cat.Tp("a11y.chart_summary", {{"param", m.Param},
                                         {"period", period},
                                         {"now", now},
                                         {"last", row->Measured},
                                         {"when", row->When}});
}

std::vector<std::string> DiaryTab::chartPoints() const {
    std::vector<std::string> out;
    const auto& steps = view.Series.Steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].At < view.Chart.From || steps[i].At > view.Chart.To) continue;
        // The readout's lines, one after the other on one line of the list.
        std::string text = m.StepText(view, i, s_.language.Cat());
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, ", ");
        if (!text.empty()) out.push_back(std::move(text));
    }
    return out;
}

void DiaryTab::refreshUptake() {
    if (!uptake_) return;
    const auto it = m.Uptake.find(m.Param);
    uptake_->SetTextSilently(it == m.Uptake.end() ? std::string() : FormatPlain(s_.language.Lang(), it->second));
    uptakeUnit_->SetText(s_.language.Cat().Tp("diary.per_day", {{"unit", diary::ParamUnit(m.Param)}}));
    uptakeErr_->Hide();
}

void DiaryTab::refreshUndo() {
    if (!undoBar_) return;
    const auto last = std::find_if(removed.rbegin(), removed.rend(),
                                   [this](const diary::Event& e) { return e.TankID == m.TankID; });
    const bool can = last != removed.rend();
    if (can) {
        const auto& cat = s_.language.Cat();
        const std::string what = vm::KindText(last->Kind, cat);
        std::string text = cat.Tp("diary.deleted", {{"event", what + ", " + vm::WhenText(last->At, cat.Lang())}});
        const auto more = std::count_if(removed.begin(), removed.end(),
                                        [this](const diary::Event& e) { return e.TankID == m.TankID; }) - 1;
        if (more > 0) text += " " + cat.Tp("diary.deleted_more", {{"count", std::to_string(more)}});
        undoText_->SetText(text);
    }
    undoBar_->SetVisible(can);
}

// --- actions --------------------------------------------------------------------

void DiaryTab::Remove(int64_t id) {
    const diary::RemoveResult r = s_.diary.Store().Remove(id);
    if (r.err) {
        s_.dialogs.ShowInfo(s_.language.Cat().T("dialog.error_title"), s_.diary.WriteError(*r.err));
        return;
    }
    if (r.removed) removed.push_back(*r.removed);
    s_.diary.Changed();
}

void DiaryTab::Undo() {
    // The shown aquarium's last deletion.
    const auto last = std::find_if(removed.rbegin(), removed.rend(),
                                   [this](const diary::Event& e) { return e.TankID == m.TankID; });
    if (last == removed.rend()) return;
    if (const auto err = s_.diary.Store().Restore(*last)) {
        s_.dialogs.ShowInfo(s_.language.Cat().T("dialog.error_title"), s_.diary.WriteError(*err));
        return;
    }
    removed.erase(std::next(last).base());
    s_.diary.Changed();
}

void DiaryTab::Edit(int64_t id) {
    const auto it = std::find_if(m.Events.begin(), m.Events.end(), [id](const diary::Event& e) { return e.ID == id; });
    if (it == m.Events.end()) return;
    ShowEditDialog(s_, *it, nullptr);
}

void DiaryTab::AddMeasurement() {
    auto record = [this](const std::string& tankID) {
        m.TankID = tankID;
        refreshTankChoice();
        vm::MeasurementForm form;
        form.When = vm::WhenText(now(), s_.language.Lang());
        ShowMeasurementDialog(s_, tankID, form, nullptr);
    };
    // The aquarium shown here, else one chosen or saved first.
    if (!m.TankID.empty()) {
        record(m.TankID);
    } else {
        WithAquarium(s_, record);
    }
}

void DiaryTab::MovePeriod(int direction) {
    m.MovePeriod(direction, now());
    Recompute();
}

void DiaryTab::Export() { ExportDiary(s_, files, m.TankID); }

void DiaryTab::Import() { ImportDiary(s_, files, m.TankID); }

void DiaryTab::SetUptake(const std::string& text) {
    if (m.TankID.empty()) return;
    const auto& cat = s_.language.Cat();
    const vm::KnownResult r = vm::ParseConcentration(text, "uptake");
    if (r.err) {
        uptakeErr_->SetText(cat.ErrorText(*r.err));
        uptakeErr_->Show();
        return;
    }
    uptakeErr_->Hide();
    if (const auto err = s_.diary.Store().SetUptake(m.TankID, m.Param, r.value)) {
        uptakeErr_->SetText(s_.diary.WriteError(*err));
        uptakeErr_->Show();
        return;
    }
    // The store keeps a positive uptake and forgets any other; so does the model.
    if (r.value.OK && r.value.V > 0)
        m.Uptake[m.Param] = r.value.V;
    else
        m.Uptake.erase(m.Param);
    Recompute();
}

}  // namespace tidewell::ui
