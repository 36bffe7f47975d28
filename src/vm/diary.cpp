// The diary page's model. Sections: periods and texts · forms · the page model.
#include "vm/diary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "domain/parse.h"
#include "i18n/format.h"
#include "vm/input.h"
#include "vm/liquid.h"

namespace tidewell::vm {

using diary::Civil;
using diary::CivilOf;
using diary::Kind;
using diary::Stamp;
using domain::Known;

// --- periods and texts ------------------------------------------------------------

const std::array<PeriodOption, 4>& Periods() {
    // PeriodIndex selects an entry by position, so this order is the order the page offers. The
    // last entry is 365 days, not 52 weeks.
    static const std::array<PeriodOption, 4> periods = {{
        {2 * diary::kWeek, "diary.period_2w"},
        {4 * diary::kWeek, "diary.period_4w"},
        {12 * diary::kWeek, "diary.period_12w"},
        {365 * diary::kDay, "diary.period_year"},
    }};
    return periods;
}

namespace {

bool croatian(const i18n::Lang& lang) { return lang == i18n::kCroatian; }

// Only space, tab, CR and LF are removed; an all-blank text gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string monthName(const i18n::Catalog& cat, int month) {
    static const char* const keys[12] = {"diary.month_1", "diary.month_2",  "diary.month_3",  "diary.month_4",
                                         "diary.month_5", "diary.month_6",  "diary.month_7",  "diary.month_8",
                                         "diary.month_9", "diary.month_10", "diary.month_11", "diary.month_12"};
    // The month is clamped to 1..12, so 0 names the first month and 13 names the last, and the key
    // table is never indexed outside its bounds.
    return cat.T(keys[std::clamp(month, 1, 12) - 1]);
}

std::string knownValue(Known k, const std::string& param, const i18n::Catalog& cat) {
    return k.OK ? ValueText(k.V, param, cat.Lang()) : cat.T("state.unknown");
}

// As typed: "50", "33,5".
std::string percentText(double percent, const i18n::Lang& lang) { return textOf(percent, lang); }

}  // namespace

// The three cases cover every Kind; a value outside them gives an empty string.
std::string KindText(Kind k, const i18n::Catalog& cat) {
    switch (k) {
        case Kind::Dose: return cat.T("diary.kind_dose");
        case Kind::WaterChange: return cat.T("diary.kind_water_change");
        case Kind::Measurement: return cat.T("diary.kind_measurement");
    }
    return {};
}

// Both forms are day, month, year, hour and minute, zero-padded on a 24-hour clock. The Croatian
// one uses dots with a dot after the year, the other uses slashes; 40 bytes holds either.
std::string WhenText(Stamp t, const i18n::Lang& lang) {
    const Civil c = CivilOf(t);
    char buf[40];
    if (croatian(lang)) {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d. %02d:%02d", c.day, c.month, c.year, c.hour, c.minute);
    } else {
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", c.day, c.month, c.year, c.hour, c.minute);
    }
    return buf;
}

// The Croatian tick is numeric with a dot after the day and after the month; others write the day
// followed by the month's name from the catalog.
std::string DayTick(const i18n::Catalog& cat, Stamp t) {
    const Civil c = CivilOf(t);
    if (croatian(cat.Lang())) return std::to_string(c.day) + "." + std::to_string(c.month) + ".";
    return std::to_string(c.day) + " " + monthName(cat, c.month);
}

// The year is appended only on January ticks, so an axis marks where a year begins. Croatian adds
// a dot after the year.
std::string MonthTick(const i18n::Catalog& cat, Stamp t) {
    const Civil c = CivilOf(t);
    std::string text = monthName(cat, c.month);
    if (c.month == 1) text += " " + std::to_string(c.year) + (croatian(cat.Lang()) ? "." : "");
    return text;
}

std::string ValueText(double v, const std::string& param, const i18n::Lang& lang, bool signed_) {
    // Temperature to a tenth of a degree and conductivity to the µS/cm, as
    // meters show them; the rest to their significant digits.
    const int fixed = param == "T" ? 1 : param == "EC" ? 0 : -1;
    // With a fixed number of decimals the text is never a bound; FormatAuto decides that for the
    // other parameters.
    const i18n::AutoText t =
        fixed >= 0 ? i18n::AutoText{i18n::FormatNumber(v, fixed, lang), false} : i18n::FormatAuto(lang, v);
    std::string text = t.text;
    // A plus sign is added only for positive values that are not bounds, so 0 and negative values
    // keep their own form.
    if (signed_ && v > 0 && !t.bound) text = "+" + text;
    const std::string unit = diary::ParamUnit(param);
    return unit.empty() ? text : text + " " + unit;
}

// Values are listed in MeasuredParams() order, not map order, and entries for parameters outside
// that list are dropped.
std::string ValuesText(const diary::Values& values, const i18n::Lang& lang, bool signed_) {
    std::string out;
    for (const auto& p : diary::MeasuredParams()) {
        const auto it = values.find(p);
        if (it == values.end()) continue;
        if (!out.empty()) out += ", ";
        out += p + " " + ValueText(it->second, p, lang, signed_);
    }
    return out;
}

std::string ParamLabel(const std::string& param) {
    const std::string unit = diary::ParamUnit(param);
    return unit.empty() ? param : param + " (" + unit + ")";
}

// The amount is formatted to four decimals and passed through DropTrailingZeros before the unit
// name is appended.
std::string AmountText(const diary::DoseAmount& a, const i18n::Lang& lang) {
    return i18n::DropTrailingZeros(i18n::FormatNumber(a.Value, 4, lang)) + " " +
           std::string(diary::DoseUnitName(a.Unit));
}

// --- forms ------------------------------------------------------------------------

namespace {

// A draft of the kind for the aquarium at the typed time; without a
// readable time its error says how to write one.
Draft draft(Kind kind, const std::string& tankID, const std::string& when, const i18n::Catalog& cat) {
    // The offset is taken at the parsed moment itself, so an event on the other side of a clock
    // change keeps the offset of its own time. When the time is unreadable, At and Offset keep
    // their defaults and only Error is set.
    Draft d;
    d.Event.TankID = tankID;
    d.Event.Kind = kind;
    if (const auto t = diary::ParseDateTime(when)) {
        d.Event.At = *t;
        d.Event.Offset = diary::ZoneOffsetAt(*t);
    } else {
        d.Error = cat.T("diary.invalid_when");
    }
    return d;
}

// Takes the draft by value and returns the copy with the catalog's text for the error.
Draft failed(Draft d, const domain::Error& err, const i18n::Catalog& cat) {
    d.Error = cat.ErrorText(err);
    return d;
}

// Parameter texts to values; blank ones are left out.
// Reads the texts of the given parameters (a prefix of MeasuredParams()).
bool readParams(const ParamTexts& texts, const std::vector<diary::Nutrient>& params, diary::Values& out,
                std::string& error, const i18n::Catalog& cat) {
    // Stops at the shorter of params and texts. The first bad text ends the loop: values read
    // before it stay in out, and the error names the parameter, as in "NO3: " followed by the
    // catalog text.
    for (std::size_t i = 0; i < params.size() && i < texts.size(); ++i) {
        const KnownResult r = ParseConcentration(texts[i], params[i]);
        if (r.err) {
            error = params[i] + ": " + cat.ErrorText(*r.err);
            return false;
        }
        if (r.value.OK) out[params[i]] = r.value.V;
    }
    return true;
}

// The amount dosed as typed, in unit: blank is not known, anything else a
// number above 0.
bool readAmount(const std::string& text, diary::DoseUnit unit, std::optional<diary::DoseAmount>& out,
                std::string& error, const i18n::Catalog& cat) {
    // A parse error returns before out is touched, leaving any earlier amount. A blank text resets
    // out, and a typed number must pass ValidAmount.
    const KnownResult r = ParseOptional(text, "amount");
    if (r.err) {
        error = cat.T("diary.amount") + " " + cat.ErrorText(*r.err);
        return false;
    }
    out.reset();
    if (!r.value.OK) return true;
    const diary::DoseAmount a{r.value.V, unit};
    if (!diary::ValidAmount(a)) {
        error = cat.T("diary.amount_positive");
        return false;
    }
    out = a;
    return true;
}

}  // namespace

// The trimmed note is set before any check, so even a failed draft carries it. At least one typed
// value is required.
Draft MeasurementForm::ToEvent(const std::string& tankID, const i18n::Catalog& cat) const {
    Draft d = draft(Kind::Measurement, tankID, When, cat);
    d.Event.Note = trimmed(Note);
    if (!d.Error.empty() || !readParams(Values, diary::MeasuredParams(), d.Event.Values, d.Error, cat)) return d;
    if (d.Event.Values.empty()) d.Error = cat.T("diary.no_values");
    return d;
}

// Adds are scaled by factor. With VolumeL 10 and tankL 100 the factor is 0.1; in per-mL mode a
// DoseML of 5 makes it 0.5, so an Adds entry of 2 is recorded as 1. If either volume is 0 or
// below, the factor starts at 1.
Draft DoseForm::ToEvent(const std::string& tankID, const i18n::Catalog& cat, double tankL) const {
    Draft d = draft(Kind::Dose, tankID, When, cat);
    if (!d.Error.empty()) return d;
    d.Event.Note = Note;
    double factor = VolumeL > 0 && tankL > 0 ? VolumeL / tankL : 1;
    if (PerML) {
        // The typed mL text goes into the note before it is parsed, so a failed draft still shows
        // what was typed.
        d.Event.Note += (Note.empty() ? "" : ", ") + trimmed(DoseML) + " mL";
        const ValueResult ml = Parse(DoseML, "dose_ml");
        if (ml.err) return failed(d, *ml.err, cat);
        if (ml.value < 0) return failed(d, domain::NewError(domain::codes::INVALID_DOSE, "dose_ml"), cat);
        factor *= ml.value;
        const diary::DoseAmount typed{ml.value, diary::DoseUnit::Millilitre};
        // A dose of 0 mL passes the negative check but not ValidAmount: no amount is stored, every
        // scaled value is 0, and the draft ends with "nothing_added".
        if (diary::ValidAmount(typed)) d.Event.Amount = typed;
    } else if (Amount && diary::ValidAmount(*Amount)) {
        d.Event.Amount = Amount;
    }
    for (const auto& [param, v] : Adds) {
        // Entries that scale to 0, infinity or NaN are left out, so a zero factor empties Values.
        if (v * factor != 0 && std::isfinite(v * factor)) d.Event.Values[param] = v * factor;
    }
    if (d.Event.Values.empty()) d.Error = cat.T("diary.nothing_added");
    return d;
}

Draft WaterChangeForm::ToEvent(const std::string& tankID, const i18n::Catalog& cat) const {
    Draft d = draft(Kind::WaterChange, tankID, When, cat);
    if (!d.Error.empty()) return d;
    const ValueResult pct = Parse(Percent, "fraction");
    if (pct.err) return failed(d, *pct.err, cat);
    // The check is negated so that NaN fails too; 100 is allowed and 0 is not.
    if (!(pct.value > 0 && pct.value <= 100)) {
        return failed(d, domain::NewError(domain::codes::INVALID_FRACTION, "fraction"), cat);
    }
    d.Event.Percent = pct.value;
    d.Event.Note = trimmed(Note);
    // The return value is ignored because readParams writes any error into d.Error itself.
    // New-water values read before a bad text remain in the draft.
    readParams(NewWater, diary::Params(), d.Event.Values, d.Error, cat);
    return d;
}

// Stored numbers are turned back into text in lang, the form that ToEvent parses again. Percent is
// filled only for water changes.
EditForm EditForm::Of(const diary::Event& e, const i18n::Lang& lang) {
    EditForm f;
    f.Original = e;
    f.When = WhenText(e.At, lang);
    f.Note = e.Note;
    if (e.Kind == Kind::WaterChange) f.Percent = percentText(e.Percent, lang);
    if (e.Amount) {
        f.Amount = textOf(e.Amount->Value, lang);
        f.Unit = e.Amount->Unit;
    }
    f.Values = TextsOf(e.Values, lang);
    return f;
}

// Measurement and water-change edits reuse their forms. A dose is read from its stored values
// without any volume scaling, and entries equal to 0 are dropped afterwards. The original ID is
// copied even when the draft has an error.
Draft EditForm::ToEvent(const i18n::Catalog& cat) const {
    Draft d;
    switch (Original.Kind) {
        case Kind::Measurement: d = MeasurementForm{When, Values, Note}.ToEvent(Original.TankID, cat); break;
        case Kind::WaterChange: d = WaterChangeForm{When, Percent, Values, Note}.ToEvent(Original.TankID, cat); break;
        case Kind::Dose: {
            d = draft(Kind::Dose, Original.TankID, When, cat);
            if (!d.Error.empty()) break;
            d.Event.Note = trimmed(Note);
            if (!readParams(Values, diary::Params(), d.Event.Values, d.Error, cat)) break;
            if (!readAmount(Amount, Unit, d.Event.Amount, d.Error, cat)) break;
            for (auto it = d.Event.Values.begin(); it != d.Event.Values.end();)
                it = it->second == 0 ? d.Event.Values.erase(it) : std::next(it);
            if (d.Event.Values.empty()) d.Error = cat.T("diary.nothing_added");
            break;
        }
    }
    d.Event.ID = Original.ID;
    // A time left as it was keeps its offset (it may lie in the hour that repeats).
    if (d.Error.empty() && d.Event.At == Original.At) d.Event.Offset = Original.Offset;
    return d;
}

// Only blank slots take the source water's text. Texts already typed, even invalid ones, are kept.
void WaterChangeForm::FillBlanks(const diary::Values& sourceWater, const i18n::Lang& lang) {
    const ParamTexts source = TextsOf(sourceWater, lang);
    for (std::size_t i = 0; i < NewWater.size(); ++i) {
        if (trimmed(NewWater[i]).empty()) NewWater[i] = source[i];
    }
}

// Slot i holds MeasuredParams()[i]; a parameter without a value leaves an empty text.
ParamTexts TextsOf(const diary::Values& values, const i18n::Lang& lang) {
    ParamTexts out;
    const auto& params = diary::MeasuredParams();
    for (std::size_t i = 0; i < params.size() && i < out.size(); ++i) {
        const auto it = values.find(params[i]);
        if (it != values.end()) out[i] = textOf(it->second, lang);
    }
    return out;
}

ValuesResult ValuesOf(const ParamTexts& texts, const i18n::Catalog& cat) {
    ValuesResult r;
    // Values are cleared on any error, so the caller gets either every value or none.
    if (!readParams(texts, diary::Params(), r.Values, r.Error, cat)) r.Values.clear();
    return r;
}

// The calculator's "PO4_eq" is stored as "PO4"; amounts that are missing or not known are left
// out.
diary::Values LiquidDoseValues(const domain::KnownAmounts& mgL) {
    domain::Amounts known;
    const std::pair<const char*, const char*> names[] = {
        {"NO3", "NO3"}, {"PO4_eq", "PO4"}, {"K", "K"}, {"Mg", "Mg"}, {"Fe", "Fe"}};
    for (const auto& [from, to] : names) {
        const auto it = mgL.find(from);
        if (it != mgL.end() && it->second.OK) known[to] = it->second.V;
    }
    return diary::DoseValues(known);
}

// --- forms filled from the calculators ---------------------------------------------

DoseForm NutrientDoseForm(const NutrientsVM& m, const NutrientsView& v, const settings::Settings& s,
                          const i18n::Lang& lang, Stamp now) {
    // The note lists each salt's formula and mass. When a backward result is shown and the dose is
    // dry, its rounded masses replace the typed ones: with Single, every row takes the one Rounded
    // value, and rows past RoundedMassG count as 0. Rows whose compound is not found are skipped.
    DoseForm f;
    f.When = WhenText(now, lang);
    f.PerML = m.Solution;
    // The rounded backward result, when the page shows one without an error.
    const ReverseView* rev = v.Rev && !v.Err ? &*v.Rev : nullptr;
    const int64_t massDecimals = domain::StepDecimals(s.MassStepG);
    // Dry: the salts' masses together, the amount dosed.
    double grams = 0;
    bool gramsKnown = true;
    for (std::size_t i = 0; i < m.Rows.size(); ++i) {
        const auto [compound, found] = domain::CompoundByID(m.Rows[i].CompoundID);
        if (!found) continue;
        std::string mass = trimmed(m.Rows[i].MassText);
        if (!m.Solution && rev) {
            const double g = rev->Single ? rev->Rounded : i < rev->RoundedMassG.size() ? rev->RoundedMassG[i] : 0;
            mass = i18n::FormatNumber(g, massDecimals, lang);
            grams += g;
        } else if (!m.Solution && !mass.empty()) {
            const ValueResult typed = Parse(mass, "mass_g");
            // One unreadable typed mass makes the total unknown, so no amount is proposed rather
            // than a partial sum.
            gramsKnown = gramsKnown && !typed.err;
            if (!typed.err) grams += typed.value;
        }
        if (mass.empty()) continue;
        if (!f.Note.empty()) f.Note += ", ";
        f.Note += plainFormula(compound.Formula) + " " + mass + " g";
    }
    // A solution's note ends with its final volume, as in " / 500 mL".
    if (m.Solution && !f.Note.empty()) f.Note += " / " + trimmed(m.FinalMLText) + " mL";
    // Without a per-unit result nothing is added, and the form keeps only its time, mode and note.
    if (!v.PerUnit) return f;
    if (m.Solution) {
        f.Adds = diary::DoseValues(*v.PerUnit);
        // Without a backward result the dose defaults to "1", so ToEvent scales the per-mL adds by
        // exactly 1.
        f.DoseML = rev ? i18n::FormatNumber(rev->Rounded, domain::StepDecimals(s.VolumeStepML), lang) : "1";
    } else {
        f.Adds = diary::DoseValues(rev ? rev->RoundedEffect : *v.PerUnit);
        // To the microgram: 0.1 g and 0.2 g make 0.3 g, not 0.30000000000000004.
        const diary::DoseAmount total{std::round(grams * 1e6) / 1e6, diary::DoseUnit::Gram};
        if (gramsKnown && diary::ValidAmount(total)) f.Amount = total;
    }
    return f;
}

DoseForm LiquidDoseForm(const LiquidVM& m, const LiquidView& v, const i18n::Lang& lang, Stamp now) {
    // The mL text goes into the note even when it does not parse. Adds are filled only when the
    // liquid page has no error, and the amount only when the text is a valid quantity.
    DoseForm f;
    f.When = WhenText(now, lang);
    f.Note = trimmed(m.Name);
    f.Note += (f.Note.empty() ? "" : ", ") + trimmed(m.DoseText) + " mL";
    if (!v.Err) f.Adds = LiquidDoseValues(v.MgL);
    const ValueResult ml = Parse(m.DoseText, "dose_ml");
    const diary::DoseAmount dosed{ml.value, diary::DoseUnit::Millilitre};
    if (!ml.err && diary::ValidAmount(dosed)) f.Amount = dosed;
    return f;
}

// Each of the page's five rows is stored at its parameter's position in Params(), so slots for
// parameters the page lacks stay empty.
WaterChangeForm WaterPageChange(const WaterVM& w, const i18n::Lang& lang, Stamp now) {
    WaterChangeForm f;
    f.When = WhenText(now, lang);
    f.Percent = trimmed(w.PercentText);
    // The water page's rows: NO3, PO4, K, GH, KH.
    const char* const rows[WaterSlots] = {"NO3", "PO4", "K", "GH", "KH"};
    const auto& params = diary::Params();
    for (std::size_t i = 0; i < WaterSlots; ++i) {
        const auto at = std::find(params.begin(), params.end(), rows[i]) - params.begin();
        f.NewWater[static_cast<std::size_t>(at)] = trimmed(w.New[i]);
    }
    return f;
}

// --- the page model ---------------------------------------------------------------

void DiaryVM::Load(const diary::Store& store) {
    // Everything is cleared before the TankID check, so an empty TankID leaves an empty page
    // instead of the previous aquarium's data. Events are kept even when the store reports an
    // error.
    Events.clear();
    Uptake.clear();
    SourceWater.clear();
    LoadErr.reset();
    if (TankID.empty()) return;
    diary::EventsResult r = store.Events(TankID);
    Events = std::move(r.events);
    LoadErr = r.err;
    Uptake = store.Uptake(TankID);
    SourceWater = store.SourceWater(TankID);
}

std::optional<DiaryChart::Band> RecommendedRange(const std::string& param) {
    // As the nutrient page's recommendations write them (rec.NO3.range and so on).
    if (param == "NO3") return DiaryChart::Band{10, 20};
    if (param == "PO4") return DiaryChart::Band{0.5, 1};
    if (param == "K") return DiaryChart::Band{8, 15};
    return std::nullopt;
}

// The end is the start of the next day, so today is shown whole; a stored PeriodEnd is capped to
// it, and an out-of-range PeriodIndex falls back to the last period. Example: a two-week period
// with no PeriodEnd runs from 14 days before tomorrow's start up to tomorrow's start.
std::pair<Stamp, Stamp> DiaryVM::Period(Stamp now) const {
    const Stamp today = diary::DayStart(now) + diary::kDay;
    const Stamp to = PeriodEnd ? std::min(*PeriodEnd, today) : today;
    return {to - Periods()[std::min(PeriodIndex, Periods().size() - 1)].Length, to};
}

// Back moves the end to the current start; forward moves it one period length later. Reaching or
// passing today clears PeriodEnd, so the view follows the current day again.
void DiaryVM::MovePeriod(int direction, Stamp now) {
    const Stamp today = diary::DayStart(now) + diary::kDay;
    const auto [from, to] = Period(now);
    const Stamp end = direction < 0 ? from : to + (to - from);
    if (end >= today)
        PeriodEnd.reset();
    else
        PeriodEnd = end;
}

namespace {

// Every parameter's estimate at now and its last test up to now.
std::vector<NowRow> nowTable(const std::vector<diary::Event>& events, const std::map<diary::Nutrient, double>& uptake,
                             Stamp now, std::optional<int> nowOffset, const i18n::Catalog& cat) {
    // Each estimate is the end of an empty span at now, with the same offset at both ends. The
    // measured column scans the events from the back and stops at the first test of the parameter
    // dated up to now.
    std::vector<NowRow> out;
    for (const auto& p : diary::MeasuredParams()) {
        NowRow row;
        row.Param = ParamLabel(p);
        const auto up = uptake.find(p);
        if (diary::IsEstimated(p)) {
            const Known k = diary::Estimate(events, p, now, now, up == uptake.end() ? 0 : up->second, nowOffset,
                                            nowOffset).End;
            row.Now = k;
            row.Estimate = knownValue(k, p, cat);
        } else {
            row.Estimate = "-";  // only measured
        }
        row.Measured = "-";
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->At > now || it->Kind != Kind::Measurement) continue;
            const auto v = it->Values.find(p);
            if (v == it->Values.end()) continue;
            row.Measured = ValueText(v->second, p, cat.Lang());
            row.When = WhenText(it->At, cat.Lang());
            break;
        }
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace

// A parameter that is only measured: its tests in the period as points, and
// the last one up to now.
DiaryView DiaryVM::measuredOnly(DiaryView v, const i18n::Catalog& cat, Stamp from, Stamp to,
                                std::optional<Stamp> shownNow, Stamp now) const {
    // Steps get an unknown Before because nothing is estimated, and each chart point stores its
    // index in Steps. last may lie before the period, so the "last measured" text is shown even
    // when the chart is empty.
    v.Series.Param = Param;
    v.Series.From = from;
    v.Series.To = to;
    DiaryChart& ch = v.Chart;
    ch.From = from;
    ch.To = to;
    ch.Now = shownNow;
    const diary::Event* last = nullptr;
    for (std::size_t i = 0; i < Events.size(); ++i) {
        const diary::Event& e = Events[i];
        const auto it = e.Values.find(Param);
        if (e.Kind != Kind::Measurement || it == e.Values.end()) continue;
        if (e.At <= now) last = &e;
        if (e.At < from || e.At > to) continue;
        ch.Measured.push_back({e.At, it->second, v.Series.Steps.size()});
        ch.Top = std::max(ch.Top, it->second);
        v.Series.Steps.push_back(diary::Step{i, e.At, Kind::Measurement, Known::Unknown(), Known::Of(it->second)});
    }
    v.Unknown = cat.Tp("diary.never_measured", {{"param", Param}});
    v.Now = last ? cat.Tp("diary.last_measured", {{"value", ValueText(last->Values.at(Param), Param, cat.Lang())},
                                                  {"when", WhenText(last->At, cat.Lang())}})
                 : v.Unknown;
    return v;
}

// The period's bounds decide whether now falls inside the chart; when it does not, the line runs
// to the period's end and no now mark is drawn.
DiaryView DiaryVM::Compute(const i18n::Catalog& cat, Stamp now, std::optional<int> nowOffset) const {
    DiaryView v;
    v.Err = LoadErr;
    v.Unit = diary::ParamUnit(Param);
    const auto [from, to] = Period(now);
    const auto up = Uptake.find(Param);
    const double uptake = up == Uptake.end() ? 0 : up->second;
    v.NowTable = nowTable(Events, Uptake, now, nowOffset, cat);
    const bool showsNow = from <= now && now <= to;
    if (!diary::IsEstimated(Param)) return measuredOnly(std::move(v), cat, from, to, showsNow ? std::optional(now) : std::nullopt, now);

    // The line stops at now: what comes later is not known yet.
    const Stamp lineEnd = showsNow ? now : to;
    // The start offset is not given, and the end uses nowOffset only when the line ends at now.
    v.Series = diary::Estimate(Events, Param, from, lineEnd, uptake, std::nullopt,
                               showsNow ? nowOffset : std::nullopt);
    DiaryChart& ch = v.Chart;
    ch.From = from;
    ch.To = to;
    if (showsNow) ch.Now = now;
    ch.Recommended = RecommendedRange(Param);
    // Top grows to include the recommended band's high end, every line point that is not NaN, and
    // each measured value.
    if (ch.Recommended) ch.Top = std::max(ch.Top, ch.Recommended->High);
    ch.Line = diary::Line(v.Series);
    for (const auto& p : ch.Line) {
        if (!std::isnan(p.V)) ch.Top = std::max(ch.Top, p.V);
    }
    for (std::size_t i = 0; i < v.Series.Steps.size(); ++i) {
        const diary::Step& st = v.Series.Steps[i];
        // A dose or water change whose result is not known gets NaN as its height.
        const double y = st.After.OK ? st.After.V : std::nan("");
        switch (st.Kind) {
            case Kind::Measurement:
                ch.Measured.push_back({st.At, st.After.V, i});
                ch.Top = std::max(ch.Top, st.After.V);
                break;
            case Kind::Dose: ch.Additions.push_back({st.At, y, i}); break;
            case Kind::WaterChange: ch.Changes.push_back({st.At, y, i}); break;
        }
    }

    // The gaps of every test of the parameter, for the list.
    const diary::Series whole =
        diary::Estimate(Events, Param, Events.empty() ? from : std::min(from, Events.front().At), to, uptake,
                        std::nullopt, nowOffset);
    for (const diary::Step& st : whole.Steps) {
        if (st.Kind == Kind::Measurement) v.Gaps[Events[st.Event].ID] = st.Gap();
    }

    // The table's estimate of the parameter at now: the end of the empty
    // span at now, so that an event recorded this very minute (the forms'
    // default time) already counts.
    const auto& params = diary::MeasuredParams();
    // The NowTable row is reused when Param is among MeasuredParams(); otherwise the same
    // empty-span estimate at now is computed directly.
    const auto row = std::find(params.begin(), params.end(), Param) - params.begin();
    const Known atNow = static_cast<std::size_t>(row) < v.NowTable.size()
                            ? v.NowTable[static_cast<std::size_t>(row)].Now
                            : diary::Estimate(Events, Param, now, now, uptake, nowOffset, nowOffset).End;
    // Why the estimate is unknown at the end of the chart: a water change of
    // unknown new water, or no test yet.
    v.Unknown = v.Series.UnknownSince
                    ? cat.Tp("diary.unknown_since",
                             {{"param", Param}, {"when", WhenText(*v.Series.UnknownSince, cat.Lang())}})
                    : cat.Tp("diary.now_unknown", {{"param", Param}});
    if (atNow.OK) {
        v.Now = cat.Tp("diary.now", {{"value", ValueText(atNow.V, Param, cat.Lang())}});
    } else {
        v.Now = v.Unknown;
    }
    // The uptake note is shown only for a positive uptake, the one used by every estimate above.
    if (uptake > 0) {
        v.Notes.push_back(cat.Tp("diary.uptake_note", {{"value", ValueText(uptake, Param, cat.Lang())}}));
    }
    return v;
}

// For a dose the prefixes are applied in reverse, so the detail reads amount, note, then the
// signed values added. A test's gap comes from view.Gaps by event ID and is shown only when known.
DiaryRow DiaryVM::Row(const DiaryView& view, std::size_t i, const i18n::Catalog& cat) const {
    const diary::Event& e = RowEvent(i);
    const i18n::Lang& lang = cat.Lang();
    DiaryRow r;
    r.ID = e.ID;
    r.Kind = e.Kind;
    r.When = WhenText(e.At, lang);
    r.What = KindText(e.Kind, cat);
    switch (e.Kind) {
        case Kind::Dose:
            r.Detail = ValuesText(e.Values, lang, true);
            if (!e.Note.empty()) r.Detail = e.Note + " · " + r.Detail;
            if (e.Amount) r.Detail = AmountText(*e.Amount, lang) + " · " + r.Detail;
            break;
        case Kind::WaterChange:
            // A water change with no new-water values says the new water is not known, rather than
            // showing an empty list.
            r.Detail = cat.Tp("diary.water_detail", {{"percent", percentText(e.Percent, lang)}});
            r.Detail += " · ";
            r.Detail += e.Values.empty() ? cat.T("diary.new_water_unknown")
                                         : cat.Tp("diary.new_water", {{"values", ValuesText(e.Values, lang, false)}});
            if (!e.Note.empty()) r.Detail += " · " + e.Note;
            break;
        case Kind::Measurement: {
            r.Detail = ValuesText(e.Values, lang, false);
            if (!e.Note.empty()) r.Detail += " · " + e.Note;
            const auto gap = view.Gaps.find(e.ID);
            if (gap != view.Gaps.end() && gap->second.OK) {
                r.Detail += " · " + cat.Tp("diary.gap", {{"param", Param},
                                                           {"value", ValueText(gap->second.V, Param, lang, true)}});
            }
            break;
        }
    }
    return r;
}

// Both lookups use at, so an index outside the steps or events throws instead of reading past the
// end.
std::string DiaryVM::StepText(const DiaryView& view, std::size_t i, const i18n::Catalog& cat) const {
    const diary::Step& st = view.Series.Steps.at(i);
    const diary::Event& e = Events.at(st.Event);
    const i18n::Lang& lang = cat.Lang();
    std::string text = WhenText(st.At, lang) + "\n";
    const std::string before = knownValue(st.Before, Param, cat);
    const std::string after = knownValue(st.After, Param, cat);
    switch (st.Kind) {
        case Kind::Dose:
            text += cat.Tp("diary.step_dose", {{"delta", ValueText(e.Values.at(Param), Param, lang, true)},
                                               {"before", before},
                                               {"after", after}});
            if (e.Amount || !e.Note.empty()) {
                // As the list has it: the amount dosed, then the note.
                std::string given = e.Amount ? AmountText(*e.Amount, lang) : std::string();
                if (!e.Note.empty()) given += (given.empty() ? "" : " · ") + e.Note;
                text += "\n" + given;
            }
            break;
        case Kind::WaterChange:
            text += cat.Tp("diary.step_water", {{"percent", percentText(e.Percent, lang)},
                                                {"before", before},
                                                {"after", after}});
            if (st.NewWaterUnknown) text += "\n" + cat.Tp("diary.step_new_water_unknown", {{"param", Param}});
            break;
        case Kind::Measurement:
            text += cat.Tp("diary.step_measured", {{"value", after}});
            // A parameter that is only measured has no estimate before the test, so the text stops
            // after the measured value.
            if (!diary::IsEstimated(Param)) break;
            text += "\n" + cat.Tp("diary.step_estimated", {{"value", before}});
            if (const Known gap = st.Gap(); gap.OK) {
                text += "\n" + cat.Tp("diary.gap", {{"param", Param}, {"value", ValueText(gap.V, Param, lang, true)}});
            }
            break;
    }
    return text;
}

}  // namespace tidewell::vm
