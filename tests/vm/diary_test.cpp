// The diary page's model: the forms that record events, the chart data and
// the texts of the list and the hover, in both languages.
#include "vm/diary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "diary/scripted_month.h"
#include "i18n/format.h"

namespace tidewell::vm {
namespace {

using diary::Kind;
using diary::testutil::At2025;
using domain::Known;

// The catalogs load once, on first use, through function-local statics, and all tests share them.
const i18n::Catalog& en() {
    static const i18n::Catalog c = i18n::Load("en-GB");
    return c;
}
const i18n::Catalog& hr() {
    static const i18n::Catalog c = i18n::Load("hr-HR");
    return c;
}

// Slots are indexed by each name's position in diary::Params(), so tests can name parameters
// instead of counting slots; unnamed slots keep their default.
ParamTexts params(std::initializer_list<std::pair<const char*, const char*>> set) {
    ParamTexts t;
    for (const auto& [name, text] : set) {
        const auto& p = diary::Params();
        t[std::find(p.begin(), p.end(), name) - p.begin()] = text;
    }
    return t;
}

// en-GB writes dd/mm/yyyy and hr-HR writes dd.mm.yyyy. with a closing dot. A month tick adds the
// year only for January. With its last flag true, ValueText adds a sign and shows Fe to four
// decimals; KH shows two.
TEST(DiaryTexts, DatesFollowTheLanguage) {
    const diary::Stamp t = *diary::StampOf({2026, 12, 4, 7, 5});
    EXPECT_EQ(WhenText(t, "en-GB"), "04/12/2026 07:05");
    EXPECT_EQ(WhenText(t, "hr-HR"), "04.12.2026. 07:05");
    EXPECT_EQ(DayTick(en(), t), "4 Dec");
    EXPECT_EQ(DayTick(hr(), t), "4.12.");
    EXPECT_EQ(MonthTick(en(), t), "Dec");
    EXPECT_EQ(MonthTick(hr(), t), "pro");
    const diary::Stamp jan = *diary::StampOf({2027, 1, 1});
    EXPECT_EQ(MonthTick(en(), jan), "Jan 2027");
    EXPECT_EQ(MonthTick(hr(), jan), "sij 2027.");
    EXPECT_EQ(ValueText(0.05, "Fe", "hr-HR", true), "+0,0500 mg/L");
    EXPECT_EQ(ValueText(4.5, "KH", "en-GB"), "4.50 dKH");
    EXPECT_EQ(ParamLabel("GH"), "GH (dGH)");
}

TEST(DiaryForms, AMeasurementNeedsATimeAndAtLeastOneValue) {
    // The time is read in the catalog's language, so "15.9.2025. 8:00" passes with hr(). Values
    // are trimmed and accept a comma.
    MeasurementForm f{"15.9.2025. 8:00", params({{"NO3", "12,5"}, {"KH", " 4 "}})};
    Draft d = f.ToEvent("tank-1", hr());
    ASSERT_EQ(d.Error, "");
    // A new event carries id 0, and its values are keyed by parameter name.
    EXPECT_EQ(d.Event, (diary::Event{0, "tank-1", Kind::Measurement, At2025(9, 15, 8), "", 0,
                                     {{"KH", 4}, {"NO3", 12.5}}}));

    struct Case {
        MeasurementForm form;
        std::string error;
    };
    // 31 September is not a date, a form with no values is refused, and value errors are prefixed
    // with the parameter's name.
    const Case cases[] = {
        {{"31.9.2025.", params({{"NO3", "1"}})}, en().T("diary.invalid_when")},
        {{"15/09/2025 08:00", {}}, "Enter at least one measured value."},
        {{"15/09/2025 08:00", params({{"PO4", "-1"}})}, "PO4: A concentration cannot be negative."},
        {{"15/09/2025 08:00", params({{"Fe", "0,1.2"}})}, "Fe: Use one decimal separator without thousands separators."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.form.ToEvent("t", en()).Error, c.error);
}

TEST(DiaryForms, ADoseOfASolutionIsScaledByTheTypedMillilitres) {
    DoseForm f{"01/09/2025 09:00", "KNO3 33 g in 500 mL", {{"NO3", 1.01}, {"K", 0.64}}, true, "5"};
    Draft d = f.ToEvent("t", en());
    ASSERT_EQ(d.Error, "");
    EXPECT_EQ(d.Event.Kind, Kind::Dose);
    EXPECT_EQ(d.Event.Note, "KNO3 33 g in 500 mL, 5 mL");
    EXPECT_DOUBLE_EQ(d.Event.Values.at("NO3"), 5.05);
    EXPECT_DOUBLE_EQ(d.Event.Values.at("K"), 3.2);
    // The millilitres typed are the amount dosed, whatever the aquarium.
    EXPECT_EQ(d.Event.Amount, (diary::DoseAmount{5, diary::DoseUnit::Millilitre}));
    f.DoseML = "2,5";
    f.VolumeL = 100;
    // Neither VolumeL nor the third argument changes the amount recorded: 2.5 mL stays 2.5 mL.
    EXPECT_EQ(f.ToEvent("t", en(), 50).Event.Amount, (diary::DoseAmount{2.5, diary::DoseUnit::Millilitre}));
    f.DoseML = "5";
    f.VolumeL = 0;

    // Zero millilitres turn every value into 0, which is refused as adding nothing. Negative and
    // unreadable amounts fail earlier, each with its own message.
    f.DoseML = "0";
    EXPECT_EQ(f.ToEvent("t", en()).Error, "This dose adds none of the values the diary follows.");
    f.DoseML = "-2";
    EXPECT_EQ(f.ToEvent("t", en()).Error, "The dose must not be negative.");
    f.DoseML = "";
    EXPECT_EQ(f.ToEvent("t", en()).Error, "Enter a valid decimal number.");
    // A dry dose keeps Adds as given, with no scaling, and takes the amount only from the form's
    // own Amount field.
    f.PerML = false;  // a dry dose records what it adds as it is
    EXPECT_DOUBLE_EQ(f.ToEvent("t", en()).Event.Values.at("NO3"), 1.01);
    EXPECT_EQ(f.ToEvent("t", en()).Event.Amount, std::nullopt);  // and its amount only where the page knows it
    f.Amount = diary::DoseAmount{3.5, diary::DoseUnit::Gram};
    EXPECT_EQ(f.ToEvent("t", en()).Event.Amount, f.Amount);
}

// The share must be above 0 and at most 100. Zero, 100.5 and −5 fail, while exactly 100 passes.
TEST(DiaryForms, AWaterChangeNeedsAShareAboveZero) {
    WaterChangeForm f{"07/09/2025 18:00", "50", params({{"NO3", "2"}, {"GH", "6"}})};
    Draft d = f.ToEvent("t", en());
    ASSERT_EQ(d.Error, "");
    EXPECT_EQ(d.Event.Percent, 50);
    EXPECT_EQ(d.Event.Values, (diary::Values{{"GH", 6}, {"NO3", 2}}));
    for (const char* bad : {"0", "100,5", "-5"}) {
        f.Percent = bad;
        EXPECT_EQ(f.ToEvent("t", en()).Error, "The fraction must be between 0 and 100 percent.") << bad;
    }
    f.Percent = "100";
    EXPECT_EQ(f.ToEvent("t", en()).Error, "");
}

TEST(DiaryForms, ALiquidDoseCountsItsPhosphateAsPO4AndItsMagnesiumInTheHardness) {
    // From seven inputs, the known values survive. PO4_eq is recorded as PO4 (0.3, not P 0.1), Mg
    // adds to GH, and the unknown K is left out, leaving five entries.
    const domain::KnownAmounts mgL = {{"NO3", Known::Of(2)},    {"P", Known::Of(0.1)},  {"PO4_eq", Known::Of(0.3)},
                                      {"K", Known::Unknown()},  {"Mg", Known::Of(0.5)}, {"Fe", Known::Of(0.02)},
                                      {"NO3_eq_total_N", Known::Of(9)}};
    const diary::Values v = LiquidDoseValues(mgL);
    EXPECT_EQ(v.size(), 5u);
    EXPECT_EQ(v.at("PO4"), 0.3);
    EXPECT_EQ(v.at("Fe"), 0.02);
    EXPECT_GT(v.at("GH"), 0);
    EXPECT_FALSE(v.count("K"));
}

// The edit form shows a dose's amount as the language writes it and takes
// it back as typed: blank is unknown, else a number above 0 in the unit chosen.
TEST(DiaryForms, ADosesAmountIsEditedAndBlankIsUnknown) {
    // EditForm::Of writes 2.5 as "2,5" for hr-HR. An untouched form gives back an event equal to
    // the one it was made from.
    diary::Event e{7, "t", Kind::Dose, At2025(9, 1, 9), "KNO3", 0, {{"NO3", 2}}};
    e.Amount = diary::DoseAmount{2.5, diary::DoseUnit::Gram};
    EditForm f = EditForm::Of(e, "hr-HR");
    EXPECT_EQ(f.Amount, "2,5");
    EXPECT_EQ(f.Unit, diary::DoseUnit::Gram);
    EXPECT_EQ(f.ToEvent(hr()).Event, e);  // left as it was

    struct Case {
        std::string text;
        diary::DoseUnit unit;
        std::optional<diary::DoseAmount> want;
        std::string error;
    };
    // Blank or whitespace clears the amount to unknown. Zero and negative amounts are refused.
    // Unreadable text gets the "Amount dosed:" prefix.
    const std::vector<Case> cases = {
        {"5", diary::DoseUnit::Millilitre, diary::DoseAmount{5, diary::DoseUnit::Millilitre}, ""},
        {" 0.75 ", diary::DoseUnit::Gram, diary::DoseAmount{0.75, diary::DoseUnit::Gram}, ""},
        {"", diary::DoseUnit::Gram, std::nullopt, ""},
        {"  ", diary::DoseUnit::Millilitre, std::nullopt, ""},
        {"0", diary::DoseUnit::Millilitre, std::nullopt,
         "The amount dosed must be above 0; leave it blank when it is not known."},
        {"-1", diary::DoseUnit::Gram, std::nullopt,
         "The amount dosed must be above 0; leave it blank when it is not known."},
        {"abc", diary::DoseUnit::Gram, std::nullopt, "Amount dosed: Enter a valid decimal number."},
        {"0,1.2", diary::DoseUnit::Gram, std::nullopt,
         "Amount dosed: Use one decimal separator without thousands separators."},
    };
    for (const auto& c : cases) {
        // A fresh form per case keeps one case's edits out of the next.
        f = EditForm::Of(e, "en-GB");
        f.Amount = c.text;
        f.Unit = c.unit;
        const Draft d = f.ToEvent(en());
        EXPECT_EQ(d.Error, c.error) << c.text;
        if (c.error.empty()) {
            EXPECT_EQ(d.Event.Amount, c.want) << c.text;
        }
    }
    f.Amount = "abc";
    // The prefix is translated together with the message.
    EXPECT_EQ(f.ToEvent(hr()).Error, "Dozirana količina: Unesite valjan decimalni broj.");

    // An event that is not a dose has no amount to edit.
    const diary::Event test{8, "t", Kind::Measurement, At2025(9, 1, 9), "", 0, {{"NO3", 2}}};
    EXPECT_EQ(EditForm::Of(test, "en-GB").Amount, "");
    EXPECT_EQ(EditForm::Of(test, "en-GB").ToEvent(en()).Event.Amount, std::nullopt);
}

// ---- forms filled from the calculators ---------------------------------------------

TEST(DiaryForms, TheNutrientPagesSolutionIsRecordedPerMillilitreDosed) {
    const settings::Settings s = settings::Defaults("en-GB");
    // A solution gives a per-millilitre form with 1 mL offered, Adds equal to the per-unit effect,
    // and a note that lists only salts with a mass, over the final volume.
    NutrientsVM m = NewNutrientsVM(s);
    m.Rows = {{"KNO3", "33", "100"}, {"KH2PO4", "", "100"}};
    m.FinalMLText = "500";
    const diary::Stamp now = At2025(9, 1, 9, 30);
    NutrientsView v = m.Compute(40, s);
    DoseForm f = NutrientDoseForm(m, v, s, "en-GB", now);
    EXPECT_EQ(f.When, "01/09/2025 09:30");
    EXPECT_TRUE(f.PerML);
    EXPECT_EQ(f.DoseML, "1");
    EXPECT_EQ(f.Note, "KNO3 33 g / 500 mL");  // the salt without a mass adds nothing
    EXPECT_EQ(f.Adds, diary::DoseValues(*v.PerUnit));
    f.DoseML = "5";
    const Draft d = f.ToEvent("sample", en());
    EXPECT_EQ(d.Event.Note, "KNO3 33 g / 500 mL, 5 mL");
    // Five millilitres scale the per-unit NO3 by 5, and ", 5 mL" is appended to the note.
    EXPECT_DOUBLE_EQ(d.Event.Values.at("NO3"), 5 * v.PerUnit->at("NO3"));

    // With the backward dose shown, its rounded volume is offered.
    m.Reverse = {true, "NO3", false, "", "", "10"};
    v = m.Compute(40, s);
    ASSERT_TRUE(v.Rev);
    f = NutrientDoseForm(m, v, s, "hr-HR", now);
    EXPECT_EQ(f.DoseML, i18n::FormatNumber(v.Rev->Rounded, 1, "hr-HR"));
    EXPECT_EQ(f.When, "01.09.2025. 09:30");
}

// A dry dose is not per millilitre, and its note lists each salt's mass as typed. The masses add
// up to the amount: 2 + 1.5 = 3.5 g, and later 2 + 0.2 + 0.1 = 2.3 g.
TEST(DiaryForms, TheNutrientPagesDryDoseRecordsWhatItAdds) {
    const settings::Settings s = settings::Defaults("en-GB");
    NutrientsVM m = NewNutrientsVM(s);
    m.Solution = false;
    m.Rows = {{"KNO3", "2", "100"}, {"MgSO4_7H2O", "1,5", "100"}};
    NutrientsView v = m.Compute(100, s);
    DoseForm f = NutrientDoseForm(m, v, s, "en-GB", 0);
    EXPECT_FALSE(f.PerML);
    EXPECT_EQ(f.Note, "KNO3 2 g, MgSO4+7H2O 1,5 g");
    EXPECT_EQ(f.Adds, diary::DoseValues(*v.PerUnit));
    EXPECT_GT(f.Adds.at("GH"), 0);
    // The salts together are the amount dosed.
    EXPECT_EQ(f.Amount, (diary::DoseAmount{3.5, diary::DoseUnit::Gram}));
    EXPECT_EQ(f.ToEvent("t", en()).Event.Amount, f.Amount);
    m.Rows[1].MassText = "0,2";
    m.Rows.push_back({"KH2PO4", "0.1", "100"});
    v = m.Compute(100, s);
    EXPECT_EQ(NutrientDoseForm(m, v, s, "en-GB", 0).Amount, (diary::DoseAmount{2.3, diary::DoseUnit::Gram}));
    m.Rows.pop_back();
    m.Rows[1].MassText = "1,5";

    // The rounded backward masses, when the page shows them.
    m.Reverse = {true, "NO3", false, "", "", "5"};
    v = m.Compute(100, s);
    ASSERT_TRUE(v.Rev);
    f = NutrientDoseForm(m, v, s, "en-GB", 0);
    EXPECT_EQ(f.Adds, diary::DoseValues(v.Rev->RoundedEffect));
    EXPECT_EQ(f.Note, "KNO3 " + i18n::FormatNumber(v.Rev->RoundedMassG[0], 2, "en-GB") + " g, MgSO4+7H2O " +
                          i18n::FormatNumber(v.Rev->RoundedMassG[1], 2, "en-GB") + " g");
    ASSERT_TRUE(f.Amount);
    EXPECT_NEAR(f.Amount->Value, v.Rev->RoundedMassG[0] + v.Rev->RoundedMassG[1], 1e-9);
    EXPECT_NE(f.Amount->Value, 3.5);

    // An error in the salts: nothing to record.
    m.Rows[0].MassText = "abc";
    v = m.Compute(100, s);
    EXPECT_TRUE(NutrientDoseForm(m, v, s, "en-GB", 0).Adds.empty());
}

TEST(DiaryForms, TheLiquidAndWaterPagesFillTheirForms) {
    // The liquid's name is trimmed into the note. Adds comes from LiquidDoseValues and holds one
    // entry because only NO3 is given. The amount is set only when the dose text reads as a number
    // above 0.
    LiquidVM l = NewLiquidVM();
    l.Name = " Green Drops ";
    l.NNO3 = "1";
    l.DoseText = "10";
    const LiquidView lv = l.Compute(100);
    const DoseForm dose = LiquidDoseForm(l, lv, "en-GB", 0);
    EXPECT_EQ(dose.Note, "Green Drops, 10 mL");
    EXPECT_FALSE(dose.PerML);
    EXPECT_EQ(dose.Adds, LiquidDoseValues(lv.MgL));
    EXPECT_EQ(dose.Adds.size(), 1u);
    EXPECT_EQ(dose.Amount, (diary::DoseAmount{10, diary::DoseUnit::Millilitre}));
    for (const char* unread : {"", "x", "0", "-1"}) {
        l.DoseText = unread;
        EXPECT_EQ(LiquidDoseForm(l, l.Compute(100), "en-GB", 0).Amount, std::nullopt) << unread;
    }

    // The water page's share is trimmed, and blank entries of the new water are left out of the
    // form.
    WaterVM w;
    w.PercentText = " 30 ";
    w.New = {"2", "", "1,5", "6", "4"};
    const WaterChangeForm wc = WaterPageChange(w, "hr-HR", At2025(9, 7, 18));
    EXPECT_EQ(wc.When, "07.09.2025. 18:00");
    EXPECT_EQ(wc.Percent, "30");
    EXPECT_EQ(wc.NewWater, params({{"NO3", "2"}, {"K", "1,5"}, {"GH", "6"}, {"KH", "4"}}));
    const Draft d = wc.ToEvent("sample", hr());
    ASSERT_EQ(d.Error, "");
    EXPECT_EQ(d.Event.Values, (diary::Values{{"GH", 6}, {"K", 1.5}, {"KH", 4}, {"NO3", 2}}));
}

// The scripted month, seen on 30 September at noon over four weeks.
class DiaryMonth : public ::testing::Test {
protected:
    // Fixture holding the scripted month with PeriodIndex 1, seen from now; the expected bounds
    // show a 28-day window.
    DiaryVM m;
    void SetUp() override {
        m.TankID = "t";
        m.Events = diary::testutil::ScriptedMonth();
        m.PeriodIndex = 1;
    }
    // Noon on 30 September, so the chart ends at midnight on 1 October.
    const diary::Stamp now = At2025(9, 30, 12);
};

// From is 28 days before To. The series starts at 15 because the dose of the 1st falls before the
// window. The window holds 12 additions, 4 water changes and 1 test.
TEST_F(DiaryMonth, ChartHoldsTheEstimateTheTestsAndTheDoses) {
    const DiaryView v = m.Compute(en(), now);
    EXPECT_EQ(v.Chart.To, At2025(10, 1, 0));
    EXPECT_EQ(v.Chart.From, At2025(9, 3, 0));
    EXPECT_EQ(v.Series.Start, Known::Of(15));  // the dose of the 1st is before the period
    EXPECT_EQ(v.Chart.Additions.size(), 12u);
    EXPECT_EQ(v.Chart.Changes.size(), 4u);
    ASSERT_EQ(v.Chart.Measured.size(), 1u);
    EXPECT_EQ(v.Chart.Measured[0].At, At2025(9, 15, 8));
    EXPECT_EQ(v.Chart.Measured[0].V, 12);
    EXPECT_EQ(v.Chart.Top, 29.5);
    EXPECT_EQ(v.Now, "Estimated now: 20.75 mg/L");
    EXPECT_EQ(v.Unit, "mg/L");
    EXPECT_TRUE(v.Notes.empty());
    EXPECT_EQ(m.Compute(hr(), now).Now, "Procjena sada: 20,75 mg/L");
}

TEST_F(DiaryMonth, HoverTextsTellTheStepAndTheGap) {
    const DiaryView v = m.Compute(en(), now);
    // Step indexes the series shared by the chart and StepText.
    const std::size_t test = v.Chart.Measured[0].Step;
    // The gap is measured minus the estimate before it: 12 − 15.25 = −3.25.
    EXPECT_EQ(m.StepText(v, test, en()),
              "15/09/2025 08:00\nMeasured: 12.00 mg/L\nEstimated before: 15.25 mg/L\n"
              "NO3 -3.25 mg/L against the estimate");
    EXPECT_EQ(m.StepText(v, v.Chart.Additions[0].Step, en()),
              "03/09/2025 09:00\nDose +5.00 mg/L: 15.00 mg/L → 20.00 mg/L\nKNO3");
    // A 50 % change takes 25 to 25 × 0.5 + 2 × 0.5 = 13.5, where 2 is the new water's NO3.
    EXPECT_EQ(m.StepText(v, v.Chart.Changes[0].Step, hr()),
              "07.09.2025. 18:00\nPodmjena vode 50 %: 25,00 mg/L → 13,50 mg/L");
}

// The 19 rows run newest first: row 0 is the dose of 29 September and row 1 the Sunday water
// change.
TEST_F(DiaryMonth, ListIsNewestFirstWithTheGapOfEachTest) {
    const DiaryView v = m.Compute(en(), now);
    ASSERT_EQ(m.RowCount(), 19u);
    const DiaryRow first = m.Row(v, 0, en());
    EXPECT_EQ(first.When, "29/09/2025 09:00");
    EXPECT_EQ(first.What, "Dose");
    EXPECT_EQ(first.Detail, "KNO3 · NO3 +5.00 mg/L");
    const DiaryRow sunday = m.Row(v, 1, hr());
    EXPECT_EQ(sunday.What, "Podmjena vode");
    EXPECT_EQ(sunday.Detail, "zamijenjeno 50 % vode · nova voda: NO3 2,00 mg/L");

    // A dose's amount dosed leads its details, in the language's numbers.
    // The hover of the same dose names it under its step, before the note.
    const std::size_t step = v.Chart.Additions.back().Step;
    // Row and StepText read m.Events directly, so changing the newest event shows without
    // computing v again. The newest event is last in the vector and first in the list.
    m.Events.back().Amount = diary::DoseAmount{2.5, diary::DoseUnit::Millilitre};
    EXPECT_EQ(m.Row(v, 0, en()).Detail, "2.5 mL · KNO3 · NO3 +5.00 mg/L");
    EXPECT_EQ(m.Row(v, 0, hr()).Detail, "2,5 mL · KNO3 · NO3 +5,00 mg/L");
    EXPECT_TRUE(m.StepText(v, step, en()).ends_with(" mg/L\n2.5 mL · KNO3")) << m.StepText(v, step, en());
    m.Events.back().Amount = diary::DoseAmount{1.0 / 3, diary::DoseUnit::Gram};
    m.Events.back().Note.clear();
    // The amount is written to four decimals (1/3 g → 0.3333 g), and an empty note is left out of
    // both texts.
    EXPECT_EQ(m.Row(v, 0, en()).Detail, "0.3333 g · NO3 +5.00 mg/L");
    EXPECT_TRUE(m.StepText(v, step, hr()).ends_with(" mg/L\n0,3333 g")) << m.StepText(v, step, hr());

    // Test details are gathered newest first. The oldest test has no estimate before it, so its
    // row shows no gap.
    std::vector<std::string> tests;
    for (std::size_t i = 0; i < m.RowCount(); ++i) {
        if (m.RowEvent(i).Kind == Kind::Measurement) tests.push_back(m.Row(v, i, en()).Detail);
    }
    // The first test has nothing before it to compare with.
    EXPECT_EQ(tests, (std::vector<std::string>{"NO3 12.00 mg/L · NO3 -3.25 mg/L against the estimate",
                                               "NO3 10.00 mg/L, PO4 1.00 mg/L"}));
}

TEST_F(DiaryMonth, UnknownNewWaterAndTheUptakeAreNamed) {
    // The new water's PO4 was never recorded, so the estimate becomes unknown from the first water
    // change until a PO4 test. UnknownSince keeps that moment, and the uptake is named at four
    // decimals.
    m.Param = "PO4";
    m.Uptake = {{"PO4", 0.01}};
    const DiaryView v = m.Compute(en(), now);
    EXPECT_EQ(v.Unit, "mg/L");
    // The new water's PO4 was never given: unknown since the first Sunday's change.
    EXPECT_EQ(v.Now, "The estimate of PO4 is unknown since the water change of 07/09/2025 18:00: the new water's "
                     "PO4 was not recorded. A measurement of PO4 starts it again.");
    EXPECT_EQ(v.Series.UnknownSince, At2025(9, 7, 18));
    EXPECT_EQ(v.Notes, (std::vector<std::string>{"Daily uptake subtracted: 0.0100 mg/L per day."}));
    // K has no measurement, so the estimate never starts and the line begins with NaN.
    m.Param = "K";
    EXPECT_EQ(m.Compute(en(), now).Now, "The estimate starts with the first measurement of K.");
    EXPECT_TRUE(std::isnan(m.Compute(en(), now).Chart.Line.front().V));
}

}  // namespace
}  // namespace tidewell::vm
