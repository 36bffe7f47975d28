// The diary page's model: the aquarium, parameter and period shown, the
// aquarium's events as loaded from the diary, and everything the page draws
// from them as texts and numbers: the estimate's line, the tests and the
// doses on the chart, the hover texts and the list of events, newest first.
// The forms that record a dose, a water change or a measurement turn their
// texts into an event here too.
//
// Sections: periods and texts · forms · the page model.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

#include "diary/estimate.h"
#include "diary/event.h"
#include "diary/store.h"
#include "domain/catalog.h"
#include "domain/declaration.h"
#include "domain/errors.h"
#include "i18n/i18n.h"
#include "settings/settings.h"
#include "vm/liquid.h"
#include "vm/nutrients.h"
#include "vm/water.h"

namespace tidewell::vm {

// --- periods and texts ------------------------------------------------------------

struct PeriodOption {
    diary::Stamp Length;
    const char* Key;  // catalogue key of the option
};
// 2, 4 and 12 weeks and a year, as the page offers them.
const std::array<PeriodOption, 4>& Periods();

// A date and time as the language writes it: "14/12/2026 15:45", "14.12.2026. 15:45".
std::string WhenText(diary::Stamp t, const i18n::Lang& lang);
// The kind of an event: "Dose", "Water change", "Measurement".
std::string KindText(diary::Kind kind, const i18n::Catalog& cat);
// A day on the time axis: "14 Dec", "14.12."; with monthly ticks the month,
// and the year with January: "Dec", "Jan 2027"; "pro", "sij 2027.".
std::string DayTick(const i18n::Catalog& cat, diary::Stamp t);
std::string MonthTick(const i18n::Catalog& cat, diary::Stamp t);

// A parameter's value with its unit: "12.5 mg/L", "4.25 dKH"; signed adds a
// "+" before a positive value.
std::string ValueText(double v, const std::string& param, const i18n::Lang& lang, bool signed_ = false);
// "NO3 12 mg/L, PO4 0.8 mg/L": the values in the order of the parameters.
std::string ValuesText(const diary::Values& values, const i18n::Lang& lang, bool signed_ = false);
// "NO3 (mg/L)", as the parameter select offers it.
std::string ParamLabel(const std::string& param);
// An amount dosed with its unit, to four decimals at most: "5 mL", "3,5 g".
std::string AmountText(const diary::DoseAmount& a, const i18n::Lang& lang);

// --- forms ------------------------------------------------------------------------

// A form's event, or the user text of the first problem with it.
struct Draft {
    diary::Event Event;
    std::string Error;  // empty when the event can be recorded
};

// One text per parameter of diary::MeasuredParams(), in that order (the
// estimated ones first, as diary::Params() has them); blank is unknown.
using ParamTexts = std::array<std::string, 11>;

// A test's readings of any parameter. Blank means not measured; at least
// one is needed.
struct MeasurementForm {
    std::string When;
    ParamTexts Values;
    std::string Note;

    Draft ToEvent(const std::string& tankID, const i18n::Catalog& cat) const;
};

// A dose with what it adds to VolumeL litres (the volume the page computed
// for; 0 when not known). When PerML is set, what 1 mL adds, and the dose in
// mL is typed: the event holds PerML times DoseML, and DoseML mL is the
// amount dosed. Otherwise the amount dosed is Amount, where the page knows
// it. The note names the amount dosed too, as it always has.
struct DoseForm {
    std::string When;
    std::string Note;
    diary::Values Adds;
    bool PerML = false;
    std::string DoseML;
    double VolumeL = 0;
    std::optional<diary::DoseAmount> Amount;

    // The event for an aquarium of tankL litres: the same amount in another
    // volume adds VolumeL / tankL times as much (tankL 0: as computed).
    Draft ToEvent(const std::string& tankID, const i18n::Catalog& cat, double tankL = 0) const;
};

// A water change: the share changed and the new water's values where known.
struct WaterChangeForm {
    std::string When;
    std::string Percent;
    ParamTexts NewWater;
    std::string Note;

    Draft ToEvent(const std::string& tankID, const i18n::Catalog& cat) const;
    // Fills the blank values with the aquarium's source water.
    void FillBlanks(const diary::Values& sourceWater, const i18n::Lang& lang);
};

// A stored event as its edit form shows it: time, note, share, a dose's
// amount and values as texts; the event it makes keeps the ID, aquarium
// and kind (and the offset, while the time is left as it was).
struct EditForm {
    diary::Event Original;
    std::string When;
    std::string Note;
    std::string Percent;  // a water change's
    ParamTexts Values;
    std::string Amount;   // a dose's amount dosed: a number above 0, or blank when not known
    diary::DoseUnit Unit = diary::DoseUnit::Millilitre;

    static EditForm Of(const diary::Event& e, const i18n::Lang& lang);
    Draft ToEvent(const i18n::Catalog& cat) const;
};

// The texts of values, one per parameter of diary::MeasuredParams(); blank where unknown.
ParamTexts TextsOf(const diary::Values& values, const i18n::Lang& lang);
// The values of such texts, or the user text of the first that is not a
// concentration.
struct ValuesResult {
    diary::Values Values;
    std::string Error;
};
ValuesResult ValuesOf(const ParamTexts& texts, const i18n::Catalog& cat);

// What a liquid fertiliser's dose adds, in the diary's parameters: the
// phosphate equivalent as PO4, and the hardness of its magnesium. Unknown
// values are left out.
diary::Values LiquidDoseValues(const domain::KnownAmounts& mgL);

// --- forms filled from the calculators ---------------------------------------------

// The nutrient page's dose. A stock solution: what 1 mL adds, and the dose
// in mL (the rounded backward dose when the page shows one, else 1). Dry:
// what the whole amount adds, or the rounded backward masses when shown,
// and the salts' masses together in g as the amount dosed. The note names
// the salts and their masses; nothing is added while the page shows no
// amounts.
DoseForm NutrientDoseForm(const NutrientsVM& m, const NutrientsView& v, const settings::Settings& s,
                          const i18n::Lang& lang, diary::Stamp now);
// The liquid fertiliser page's dose: what it adds, noted with the product's
// name and the dose, whose mL are the amount dosed.
DoseForm LiquidDoseForm(const LiquidVM& m, const LiquidView& v, const i18n::Lang& lang, diary::Stamp now);
// The water page's change: its share and the new water's values as typed.
WaterChangeForm WaterPageChange(const WaterVM& w, const i18n::Lang& lang, diary::Stamp now);

// --- the page model ---------------------------------------------------------------

// One line of the event list.
struct DiaryRow {
    int64_t ID = 0;
    diary::Kind Kind = diary::Kind::Dose;
    std::string When;    // "14.12.2026. 15:45"
    std::string What;    // "Dose", "Water change", "Measurement"
    std::string Detail;  // what it added, changed or read
};

// What the chart shows, in stamps and the parameter's unit.
struct DiaryChart {
    diary::Stamp From = 0;
    diary::Stamp To = 0;
    std::vector<diary::Vertex> Line;  // the estimate; NaN where unknown
    struct Point {
        diary::Stamp At = 0;
        double V = 0;
        std::size_t Step = 0;  // index into the series' steps
    };
    std::vector<Point> Measured;   // tests of the parameter
    std::vector<Point> Additions;  // doses of the parameter, at the estimate after them
    std::vector<Point> Changes;    // water changes, at the estimate after them
    double Top = 0;                // the largest value shown (0 when nothing is)
    std::optional<diary::Stamp> Now;  // now, where the line stops, when the period shows it
    struct Band {
        double Low = 0;
        double High = 0;
    };
    std::optional<Band> Recommended;  // the range the nutrient page recommends, for a parameter that has one
};

// One line of the table of every parameter now.
struct NowRow {
    std::string Param;      // "NO3 (mg/L)"
    std::string Estimate;   // "12.5 mg/L", or "Unknown"
    std::string Measured;   // the last test's value, or "-" when never tested
    std::string When;       // the last test's time, or empty
    domain::Known Now;      // the estimate itself (unknown for a parameter only measured)
};

// The range the nutrient page recommends for a parameter (its
// "rec.<param>.range" text), for those that have one: NO3, PO4 and K.
std::optional<DiaryChart::Band> RecommendedRange(const std::string& param);

struct DiaryView {
    domain::Err Err;               // the diary could not be read
    std::vector<NowRow> NowTable;  // every parameter's estimate now (estimated ones) and its last test
    diary::Series Series;
    DiaryChart Chart;
    std::string Unit;
    std::string Now;               // "Estimated now: 20.75 mg/L", or what is missing
    std::string Unknown;           // why the estimate is unknown where the line breaks off
    std::vector<std::string> Notes;  // assumptions the estimate rests on
    // What each test of the parameter found against the estimate before it,
    // over the whole history, by event ID; the list shows it.
    std::unordered_map<int64_t, domain::Known> Gaps;
};

struct DiaryVM {
    std::string TankID;           // saved aquarium shown; empty when there is none
    std::string Param = "NO3";
    std::size_t PeriodIndex = 1;  // into Periods(): 4 weeks
    // Where the user moved the period to end (a midnight); none: the end of today.
    std::optional<diary::Stamp> PeriodEnd;

    std::vector<diary::Event> Events;       // of TankID, in the order of Earlier
    std::map<diary::Nutrient, double> Uptake;  // of TankID, per day
    diary::Values SourceWater;              // of TankID: its new water's usual values
    domain::Err LoadErr;

    // Reads the aquarium's events and uptake from the diary.
    void Load(const diary::Store& store);

    // The period shown, given now: from and to, the end of now's day
    // unless the user moved it.
    std::pair<diary::Stamp, diary::Stamp> Period(diary::Stamp now) const;
    // Moves the period one length earlier (-1) or later (+1); never past today.
    void MovePeriod(int direction, diary::Stamp now);
    bool AtToday() const { return !PeriodEnd; }

    // The chart and texts for the period that ends at the end of now's day.
    // now is the wall clock; nowOffset its offset from UTC, or, when not
    // given, that of the last event before it.
    DiaryView Compute(const i18n::Catalog& cat, diary::Stamp now, std::optional<int> nowOffset = std::nullopt) const;

    // The event list, newest first; rows are made when asked, so that a long
    // history costs only the rows on screen.
    std::size_t RowCount() const { return Events.size(); }
    DiaryRow Row(const DiaryView& view, std::size_t i, const i18n::Catalog& cat) const;
    // The event shown in row i.
    const diary::Event& RowEvent(std::size_t i) const { return Events[Events.size() - 1 - i]; }

    // The hover text of step i of the view's series.
    std::string StepText(const DiaryView& view, std::size_t i, const i18n::Catalog& cat) const;

private:
    DiaryView measuredOnly(DiaryView v, const i18n::Catalog& cat, diary::Stamp from, diary::Stamp to,
                           std::optional<diary::Stamp> shownNow, diary::Stamp now) const;
};

}  // namespace tidewell::vm
