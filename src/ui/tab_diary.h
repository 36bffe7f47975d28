// The diary page: for a saved aquarium, one parameter's estimate over a
// period on a chart with the tests, doses and water changes, what it is
// estimated at now, every parameter now, the daily uptake, the source
// water, and the list of events newest first, edited, deleted and the
// deletions undone.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "diary/event.h"
#include "diary/stamp.h"
#include "toolkit/toolkit.h"
#include "ui/diary_csv.h"
#include "ui/services.h"
#include "vm/diary.h"

namespace tidewell::ui {

// The page record: lives for the whole run, so the aquarium, parameter and
// period shown and an undo survive every rebuild; the widget references
// belong to the current build.
class DiaryTab : public Tab {
public:
    explicit DiaryTab(const Services& s) : s_(s) {}
    ~DiaryTab() override;

    vm::DiaryVM m;
    vm::DiaryView view;                  // of the last computation
    // The deletions that can be undone, the last one last; kept while the
    // page lives (for every aquarium; the shown one's are offered).
    std::vector<diary::Event> removed;
    std::function<diary::Stamp()> now = diary::Now;  // the wall clock (tests set their own)
    std::function<int(diary::Stamp)> offsetAt = diary::ZoneOffsetAt;  // that clock's offset from UTC
    FileChooser files;  // the desktop's file dialogs of the export and import (tests set their own)

    toolkit::WidgetPtr root;
    std::shared_ptr<toolkit::Select> tankSel;
    std::shared_ptr<toolkit::Select> paramSel;
    std::shared_ptr<toolkit::Chart> chart;
    std::shared_ptr<toolkit::List> list;

    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "nav.diary"; }
    // While shown, what is estimated now follows the clock: computed when
    // the page is shown and again at each new minute.
    void SetShown(bool shown) override;

    // Reads the aquarium's events from the diary, then recompute.
    void Reload();
    // Computes the view for the period ending today and redraws.
    void Recompute();

    // Shows the period one length earlier (-1) or later (+1).
    void MovePeriod(int direction);

    // What the list's buttons and the page's do.
    void Remove(int64_t id);
    void Undo();
    void Edit(int64_t id);
    void AddMeasurement();
    // The uptake typed for the shown parameter; blank clears it.
    void SetUptake(const std::string& text);
    // The shown aquarium's diary to a CSV file, and a CSV file's events into it.
    void Export();
    void Import();
    // Puts the shown aquarium, deleted from the settings, back among them.
    void RestoreTank();
    // The shown aquarium's source water as typed; kept once every value reads.
    void SetSourceWater(const vm::ParamTexts& texts);

private:
    Services s_;
    bool shown_ = false;
    int64_t tick_ = 0;  // the timer of the next minute, while shown
    void nextMinute();
    void stopTicking();
    std::shared_ptr<toolkit::RadioGroup> periodSel_;
    std::shared_ptr<toolkit::Button> earlier_, later_;
    std::shared_ptr<toolkit::Grid> nowTable_;
    std::shared_ptr<toolkit::Label> noTanks_, errLine_, nowLine_, uptakeUnit_, uptakeErr_, noEvents_, undoText_;
    std::shared_ptr<toolkit::Box> notes_, undoBar_, body_, uptakeLine_, restoreBar_;
    std::vector<diary::DeletedTank> deleted_;  // listed after the saved aquariums
    toolkit::WidgetPtr events_;
    std::shared_ptr<toolkit::Button> editButton_, deleteButton_, exportButton_;
    std::shared_ptr<FieldEntry> uptake_;
    toolkit::WidgetPtr source_;                  // the source water's fieldset
    std::shared_ptr<toolkit::Box> sourceGrid_;
    std::shared_ptr<toolkit::Label> sourceErr_;
    std::optional<std::pair<std::string, diary::Values>> sourceShown_;  // what the entries were made for

    toolkit::WidgetPtr choicesBox();
    void buildCard();
    toolkit::WidgetPtr actionsLine();
    // The aquarium to show: the one shown (saved, or deleted with its diary
    // kept), else the tank bar's, else the one shown last (the settings
    // remember it across starts), else the first saved one.
    void pickTank();
    void refreshTankChoice();
    void rememberTank();
    void render();
    std::vector<toolkit::ChartSeries> chartSeries() const;
    // What a screen reader says of the chart: the parameter over the period
    // with its estimate now and last test, then each event as the readout
    // writes it.
    std::string chartSummary() const;
    std::vector<std::string> chartPoints() const;
    void refreshUptake();
    toolkit::WidgetPtr sourceWater();
    void refreshSourceWater();
    void refreshUndo();
    // The list with the buttons that act on its selected row.
    toolkit::WidgetPtr eventList();
    void refreshRowActions();
};

}  // namespace tidewell::ui
