// The diary's CSV file: the rows written, quoting and the formula guard,
// times with their offsets, what a read refuses and on which line, the
// round trip through a diary, and the events already there that an import leaves out.
#include "diary/csv.h"

#include <gtest/gtest.h>

#include "diary/store.h"

namespace tidewell::diary {
namespace {

// Every date passed here must be valid, because the result of StampOf is dereferenced without a
// check.
Stamp at(int y, int mo, int d, int h, int mi, int s = 0) { return *StampOf({y, mo, d, h, mi, s}); }

// This is the base builder: each event is on tank "t-1", and the other builders start from it and
// change only the kind and their own fields.
Event dose(Stamp when, int offset, Values v, std::string note) {
    Event e;
    e.TankID = "t-1";
    e.Kind = Kind::Dose;
    e.At = when;
    e.Offset = offset;
    e.Values = std::move(v);
    e.Note = std::move(note);
    return e;
}

// A water change carries its share in Percent and has an empty note.
Event waterChange(Stamp when, int offset, double percent, Values v) {
    Event e = dose(when, offset, std::move(v), "");
    e.Kind = Kind::WaterChange;
    e.Percent = percent;
    return e;
}

Event measurement(Stamp when, int offset, Values v) {
    Event e = dose(when, offset, std::move(v), "");
    e.Kind = Kind::Measurement;
    return e;
}

// A row as the file has it: the named columns' texts, every other one blank.
std::string row(const std::map<std::string, std::string>& cells) {
    // Cells are laid out in CSVColumns order, and a column with no entry stays empty between its
    // commas. The line ends in CRLF, as the writer's rows do.
    std::string out;
    const auto cols = CSVColumns();
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (i) out += ',';
        const auto it = cells.find(cols[i]);
        if (it != cells.end()) out += it->second;
    }
    return out + "\r\n";
}

// Column names are joined bare, with no quoting, so the test expects the writer's header to need
// none.
std::string headerLine() {
    std::string h;
    for (const auto& c : CSVColumns()) h += (h.empty() ? "" : ",") + c;
    return h + "\r\n";
}

TEST(CSVColumns, FollowTheDiaryParametersWithTheirUnits) {
    const auto cols = CSVColumns();
    const auto& params = MeasuredParams();
    // The layout is three leading columns (time, aquarium, kind), one per measured parameter, then
    // four trailing ones (share, amount, amount unit, note); that gives params + 7.
    ASSERT_EQ(cols.size(), params.size() + 7);
    EXPECT_EQ(cols[0], "time");
    EXPECT_EQ(cols[1], "aquarium");
    EXPECT_EQ(cols[2], "kind");
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string unit = ParamUnit(params[i]);
        // A parameter with a unit is written as "name (unit)", for example "NO3 (mg/L)". One with
        // no unit is written by its bare name.
        EXPECT_EQ(cols[3 + i], unit.empty() ? params[i] : params[i] + " (" + unit + ")");
    }
    // The measured-only ones too, each with its unit, pH without one.
    for (const char* name : {"NO3 (mg/L)", "GH (dGH)", "KH (dKH)", "pH", "T (°C)", "EC (µS/cm)"}) {
        EXPECT_NE(std::find(cols.begin(), cols.end(), name), cols.end()) << name;
    }
    EXPECT_EQ(cols[cols.size() - 4], "water change (%)");
    // The amount dosed and its unit apart: the unit changes from row to row.
    EXPECT_EQ(cols[cols.size() - 3], "amount dosed");
    EXPECT_EQ(cols[cols.size() - 2], "amount unit");
    EXPECT_EQ(cols.back(), "note");
}

Event withAmount(Event e, double value, DoseUnit unit) {
    e.Amount = DoseAmount{value, unit};
    return e;
}

TEST(WriteCSV, OneRowPerEventWithBlanksForWhatWasNotRecorded) {
    const std::vector<Event> events = {
        withAmount(dose(at(2026, 12, 14, 15, 45), 3600, {{"NO3", 1.5}, {"K", 0.25}}, "KNO3 33 g in 500 mL, 5 mL"), 5,
                   DoseUnit::Millilitre),
        waterChange(at(2026, 12, 15, 9, 0, 30), -12600, 40, {{"GH", 6}, {"KH", 3.5}}),
        measurement(at(2027, 1, 2, 20, 5), 0, {{"PO4", 0.1 + 0.2}, {"Fe", 1e-7}}),
    };
    const std::string csv = WriteCSV(events, "Living room");
    // Offsets in seconds are written as ±hh:mm: 3600 becomes +01:00 and -12600 becomes -03:30.
    // Numbers are written in the shortest form that reads back exactly, so 0.1 + 0.2 becomes
    // "0.30000000000000004". The note with a comma is quoted.
    EXPECT_EQ(csv, headerLine() +
                       row({{"time", "2026-12-14T15:45:00+01:00"}, {"aquarium", "Living room"}, {"kind", "dose"},
                            {"NO3 (mg/L)", "1.5"}, {"K (mg/L)", "0.25"}, {"amount dosed", "5"}, {"amount unit", "mL"},
                            {"note", "\"KNO3 33 g in 500 mL, 5 mL\""}}) +
                       row({{"time", "2026-12-15T09:00:30-03:30"}, {"aquarium", "Living room"},
                            {"kind", "water_change"},
                            {"GH (dGH)", "6"}, {"KH (dKH)", "3.5"}, {"water change (%)", "40"}}) +
                       row({{"time", "2027-01-02T20:05:00+00:00"}, {"aquarium", "Living room"}, {"kind", "measurement"},
                            {"PO4 (mg/L)", "0.30000000000000004"}, {"Fe (mg/L)", "1e-07"}}));
}

// Text fields: RFC 4180 quoting, and an apostrophe before what a
// spreadsheet would run as a formula; each comes back as it was.
TEST(WriteCSV, QuotesAndGuardsTextAndReadsItBack) {
    struct Case {
        std::string note, field;
    };
    // A text starting with =, +, -, @ or a tab gets a leading apostrophe, placed inside the quotes
    // when the field also needs quoting. A text that already starts with an apostrophe before such
    // a character gets a second one, so reading strips exactly one. An apostrophe before anything
    // else is left alone.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"", ""},
        {"a, b", "\"a, b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
        {"+385 1 234", "'+385 1 234"},
        {"-5 mL", "'-5 mL"},
        {"@home", "'@home"},
        {"\tindented", "'\tindented"},
        {"=a,b", "\"'=a,b\""},
        {"'=kept", "''=kept"},
        {"'quoted'", "'quoted'"},
        {"a=b", "a=b"},
        {"Čakovec – žuti", "Čakovec – žuti"},
    };
    for (const auto& c : cases) {
        const Event e = dose(at(2026, 3, 1, 8, 0), 3600, {{"NO3", 2}}, c.note);
        // The note is also used as the aquarium name, so the same quoting and guard are checked on
        // both text columns.
        const std::string csv = WriteCSV({e}, c.note);
        const std::string expected =
            headerLine() + row({{"time", "2026-03-01T08:00:00+01:00"}, {"aquarium", c.field}, {"kind", "dose"},
                                {"NO3 (mg/L)", "2"}, {"note", c.field}});
        EXPECT_EQ(csv, expected) << c.note;
        // The file is read back into tank "t-1", the builder's tank, so the whole event, note
        // included, must compare equal.
        const CSVRead back = ReadCSV(csv, "t-1");
        ASSERT_FALSE(back.problem) << c.note;
        ASSERT_EQ(back.events.size(), 1u) << c.note;
        EXPECT_EQ(back.events[0], e) << c.note;
    }
}

TEST(ReadCSV, TimesWithTheirOffsets) {
    struct Case {
        std::string text;
        bool ok;
        Stamp wall;
        int offset;
    };
    // Seconds may be left out and a space may stand for the T. Z means offset 0, and +05:45 is 5 ×
    // 3600 + 45 × 60 = 20700 seconds. Every refused text is reported with the Time fault and given
    // back as it was.
    const std::vector<Case> cases = {
        {"2026-12-14T15:45:00+01:00", true, at(2026, 12, 14, 15, 45), 3600},
        {"2026-12-14T15:45:07-03:30", true, at(2026, 12, 14, 15, 45, 7), -12600},
        {"2026-12-14T15:45+05:45", true, at(2026, 12, 14, 15, 45), 20700},
        {"2026-12-14 15:45:00+02:00", true, at(2026, 12, 14, 15, 45), 7200},
        {"2026-12-14T15:45:00Z", true, at(2026, 12, 14, 15, 45), 0},
        {"2026-12-14T15:45:00", false, 0, 0},         // no offset: the moment is unknown
        {"14.12.2026. 15:45", false, 0, 0},           // the page's own format is not ISO 8601
        {"2026-02-30T10:00:00+01:00", false, 0, 0},   // no such day
        {"2026-12-14T24:10:00+01:00", false, 0, 0},   // no such hour
        {"2026-12-14T15:45:00+1:00", false, 0, 0},    // the offset's hours in two digits
        {"2026-12-14T15:45:00+19:00", false, 0, 0},   // no clock is that far from UTC
        {"2026-12-14T15:45:00+01:00x", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string csv = "time,kind,note\n" + c.text + ",measurement,x\n";
        const CSVRead r = ReadCSV(csv, "t-1");
        if (!c.ok) {
            ASSERT_TRUE(r.problem) << c.text;
            EXPECT_EQ(r.problem->Fault, CSVFault::Time) << c.text;
            EXPECT_EQ(r.problem->Line, 2u) << c.text;
            EXPECT_EQ(r.problem->Value, c.text);
            continue;
        }
        ASSERT_FALSE(r.problem) << c.text;
        ASSERT_EQ(r.events.size(), 1u);
        EXPECT_EQ(r.events[0].At, c.wall) << c.text;
        EXPECT_EQ(r.events[0].Offset, c.offset) << c.text;
    }
}

// Numbers have a decimal point; a decimal comma is refused with its own
// reason, not read as something else.
TEST(ReadCSV, NumbersWithADecimalPointOnly) {
    struct Case {
        std::string cell;
        std::optional<CSVFault> fault;
        double value;
    };
    // Only plain decimal numbers pass, with no blanks around them. A lone decimal comma has its
    // own fault, while a comma used as a thousands separator, inf and nan are just not numbers.
    const std::vector<Case> cases = {
        {"1.5", std::nullopt, 1.5},
        {"12", std::nullopt, 12},
        {"0.30000000000000004", std::nullopt, 0.1 + 0.2},
        {"1e-07", std::nullopt, 1e-7},
        {"-0.25", std::nullopt, -0.25},
        {"\"1,5\"", CSVFault::DecimalComma, 0},  // as a spreadsheet in Croatian writes it
        {"\"1,500.5\"", CSVFault::Number, 0},
        {"abc", CSVFault::Number, 0},
        {"1.5 ", CSVFault::Number, 0},
        {"inf", CSVFault::Number, 0},
        {"nan", CSVFault::Number, 0},
        {"--1", CSVFault::Number, 0},
    };
    for (const auto& c : cases) {
        const std::string csv = "time,kind,NO3 (mg/L)\n2026-01-01T10:00:00+01:00,measurement," + c.cell + "\n";
        const CSVRead r = ReadCSV(csv, "t-1");
        if (c.fault) {
            ASSERT_TRUE(r.problem) << c.cell;
            EXPECT_EQ(r.problem->Fault, *c.fault) << c.cell;
            EXPECT_EQ(r.problem->Line, 2u);
            EXPECT_EQ(r.problem->Column, "NO3 (mg/L)");
            // A refused cell leaves no events at all, not the rows before it.
            EXPECT_TRUE(r.events.empty());
            continue;
        }
        ASSERT_FALSE(r.problem) << c.cell;
        EXPECT_EQ(r.events.at(0).Values.at("NO3"), c.value) << c.cell;
    }
}

// The first thing wrong, with the line where its row starts; nothing of
// such a file is read.
TEST(ReadCSV, NamesTheLineAndWhatIsWrong) {
    const std::string head = "time,kind,note\n";
    const std::string good = "2026-01-01T10:00:00+01:00,measurement,ok\n";
    struct Case {
        std::string name, text;
        CSVFault fault;
        std::size_t line;
        std::string column;
    };
    const std::vector<Case> cases = {
        {"empty", "", CSVFault::Empty, 1, ""},
        {"blank lines only", "\n\r\n\n", CSVFault::Empty, 1, ""},
        {"unknown column", "time,kind,colour\n", CSVFault::UnknownColumn, 1, "colour"},
        {"a column twice", "time,kind,time\n", CSVFault::TwiceColumn, 1, "time"},
        {"no time", "aquarium,kind\n", CSVFault::MissingColumn, 1, "time"},
        {"no kind", "time,note\n", CSVFault::MissingColumn, 1, "kind"},
        {"too few fields", head + good + "2026-01-01T11:00:00+01:00,dose\n", CSVFault::FieldCount, 3, ""},
        {"too many fields", head + good + good + "2026-01-01T11:00:00+01:00,dose,a,b\n", CSVFault::FieldCount, 4, ""},
        // A note over three lines: the next row starts on line 5.
        {"line after a quoted newline",
         head + "2026-01-01T10:00:00+01:00,dose,\"one\ntwo\nthree\"\n" + "2026-01-01T10:00:00+01:00,feeding,x\n",
         CSVFault::Kind, 5, "kind"},
        {"quote never closed", head + good + "2026-01-01T10:00:00+01:00,dose,\"open\n\nstill\n", CSVFault::Quote, 3,
         ""},
        {"text after a closing quote", head + "2026-01-01T10:00:00+01:00,dose,\"a\"b\n", CSVFault::Quote, 2, ""},
        {"a quote inside a bare field", head + "2026-01-01T10:00:00+01:00,dose,5\" tube\n", CSVFault::Quote, 2, ""},
        {"share over 100", "time,kind,water change (%)\n2026-01-01T10:00:00+01:00,water_change,150\n",
         CSVFault::Percent, 2, "water change (%)"},
        {"not UTF-8", head + good + "2026-01-01T10:00:00+01:00,dose,caf\xE9\n", CSVFault::NotUTF8, 3, ""},
    };
    for (const auto& c : cases) {
        const CSVRead r = ReadCSV(c.text, "t-1");
        ASSERT_TRUE(r.problem) << c.name;
        EXPECT_EQ(r.problem->Fault, c.fault) << c.name;
        EXPECT_EQ(r.problem->Line, c.line) << c.name;
        EXPECT_EQ(r.problem->Column, c.column) << c.name;
        EXPECT_TRUE(r.events.empty()) << c.name;
    }
    // A field-count fault also reports how many fields the row had (2) against the header's count
    // (3).
    const CSVRead counted = ReadCSV(head + "2026-01-01T11:00:00+01:00,dose\n", "t-1");
    ASSERT_TRUE(counted.problem);
    EXPECT_EQ(counted.problem->Count, 2u);
    EXPECT_EQ(counted.problem->Expected, 3u);
}

// What a spreadsheet may do to the file when it saves it again: a byte-order
// mark, LF line ends, blank lines, columns moved or left out.
TEST(ReadCSV, TakesTheFileAsASpreadsheetSavesItAgain) {
    // The byte-order mark is dropped, LF line ends and blank lines are accepted, and columns may
    // come in any order or be left out. An empty cell, such as KH on the second row, records no
    // value.
    const std::string csv =
        "\xEF\xBB\xBFnote,kind,KH (dKH),time\n"
        "\n"
        "first,measurement,4.5,2026-05-01T07:30:00+02:00\n"
        "\n"
        "\"'=not a formula\",dose,,2026-05-02T07:30:00+02:00\n";
    const CSVRead r = ReadCSV(csv, "t-7");
    ASSERT_FALSE(r.problem);
    ASSERT_EQ(r.events.size(), 2u);
    // The kind, time, offset, note and KH value come from the file, and the tank from the argument
    // of ReadCSV.
    Event first = measurement(at(2026, 5, 1, 7, 30), 7200, {{"KH", 4.5}});
    first.TankID = "t-7";
    first.Note = "first";
    EXPECT_EQ(r.events[0], first);
    EXPECT_EQ(r.events[1].Kind, Kind::Dose);
    // The reader strips the guard apostrophe that the writer adds, so a quoted "'=..." comes back
    // as "=...".
    EXPECT_EQ(r.events[1].Note, "=not a formula");
    EXPECT_TRUE(r.events[1].Values.empty());
    EXPECT_EQ(r.events[1].TankID, "t-7");
}

// The amount dosed is a bare number with a decimal point and its unit
// beside it; blank is unknown. What is not an amount of a dose is refused
// with its line and column.
TEST(ReadCSV, AnAmountDosedWithItsUnit) {
    // Unit faults point at the "amount unit" column; all other amount faults point at "amount
    // dosed".
    struct Case {
        std::string kind, amount, unit;
        std::optional<CSVFault> fault;
        std::optional<DoseAmount> want;
        std::string column = "amount dosed";
    };
    // The unit is matched exactly, so "ml" is refused. An amount must be above zero. A unit with a
    // blank amount is ignored. Only a dose may carry an amount.
    const std::vector<Case> cases = {
        {"dose", "5", "mL", std::nullopt, DoseAmount{5, DoseUnit::Millilitre}},
        {"dose", "0.25", "g", std::nullopt, DoseAmount{0.25, DoseUnit::Gram}},
        {"dose", "1e-3", "g", std::nullopt, DoseAmount{0.001, DoseUnit::Gram}},
        {"dose", "", "", std::nullopt, std::nullopt},
        {"dose", "", "mL", std::nullopt, std::nullopt},  // a unit left after its amount was cleared
        {"water_change", "", "", std::nullopt, std::nullopt},
        {"dose", "0", "mL", CSVFault::Amount, std::nullopt},
        {"dose", "-2", "g", CSVFault::Amount, std::nullopt},
        {"dose", "\"2,5\"", "g", CSVFault::DecimalComma, std::nullopt},
        {"dose", "5 mL", "mL", CSVFault::Number, std::nullopt},
        {"dose", "5", "", CSVFault::AmountUnit, std::nullopt, "amount unit"},
        {"dose", "5", "ml", CSVFault::AmountUnit, std::nullopt, "amount unit"},
        {"dose", "5", "oz", CSVFault::AmountUnit, std::nullopt, "amount unit"},
        {"water_change", "5", "mL", CSVFault::AmountNotDose, std::nullopt},
        {"measurement", "5", "g", CSVFault::AmountNotDose, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string name = c.kind + " " + c.amount + " " + c.unit;
        // Each row has NO3 set to 1, so the event carries a value and only the amount columns
        // vary.
        const std::string row = "2026-01-01T10:00:00+01:00," + c.kind + ",1," + c.amount + "," + c.unit + "\n";
        const CSVRead r = ReadCSV("time,kind,NO3 (mg/L),amount dosed,amount unit\n" + row, "t-1");
        if (c.fault) {
            ASSERT_TRUE(r.problem) << name;
            EXPECT_EQ(r.problem->Fault, *c.fault) << name;
            EXPECT_EQ(r.problem->Line, 2u) << name;
            EXPECT_EQ(r.problem->Column, c.column) << name;
            EXPECT_TRUE(r.events.empty()) << name;
            continue;
        }
        ASSERT_FALSE(r.problem) << name;
        ASSERT_EQ(r.events.size(), 1u) << name;
        EXPECT_EQ(r.events[0].Amount, c.want) << name;
    }
    // An amount with no unit column at all.
    const CSVRead noUnit = ReadCSV("time,kind,amount dosed\n2026-01-01T10:00:00+01:00,dose,5\n", "t-1");
    ASSERT_TRUE(noUnit.problem);
    EXPECT_EQ(noUnit.problem->Fault, CSVFault::AmountUnit);
}

// A file that the export wrote before the amount dosed had its columns:
// read whole, every amount unknown, and its events found again in a diary
// that has them.
TEST(ReadCSV, AFileOfTheEarlierExportWithoutAmountsIsReadWhole) {
    // The header has no amount columns; every other column is as the writer names it, and the rows
    // end in CRLF.
    const std::string csv =
        "time,aquarium,kind,NO3 (mg/L),PO4 (mg/L),K (mg/L),Fe (mg/L),Mg (mg/L),Ca (mg/L),GH (dGH),KH (dKH),"
        "pH,T (°C),EC (µS/cm),water change (%),note\r\n"
        "2025-09-13T09:00:00+02:00,Living room,dose,5,,3.15,,,,,,,,,,\"KNO3 33 g in 500 mL, 5 mL\"\r\n"
        "2025-09-14T18:00:00+02:00,Living room,water_change,2,,,,,,,,,,,50,\r\n"
        "2025-09-15T08:00:00+02:00,Living room,measurement,7,0.5,,,,,,,6.8,24.5,,,after the trim\r\n";
    const CSVRead r = ReadCSV(csv, "t-1");
    ASSERT_FALSE(r.problem);
    Event test = measurement(at(2025, 9, 15, 8, 0), 7200, {{"NO3", 7}, {"PO4", 0.5}, {"pH", 6.8}, {"T", 24.5}});
    test.Note = "after the trim";
    const std::vector<Event> want = {
        dose(at(2025, 9, 13, 9, 0), 7200, {{"NO3", 5}, {"K", 3.15}}, "KNO3 33 g in 500 mL, 5 mL"),
        waterChange(at(2025, 9, 14, 18, 0), 7200, 50, {{"NO3", 2}}), test};
    EXPECT_EQ(r.events, want);

    auto diary = Store::InMemory();
    // AddAll returns a failure value that is empty on success, hence ASSERT_FALSE.
    ASSERT_FALSE(diary->AddAll(want));
    const ImportPlan again = PlanImport(r.events, diary->Events("t-1").events);
    // All three events read from the file are already in the diary, so the plan skips them and
    // adds none.
    EXPECT_EQ(again.skipped, 3u);
    EXPECT_TRUE(again.add.empty());
}

// Export, then import into an empty diary: the same events.
TEST(CSVRoundTrip, ADiaryComesBackWholeInAnEmptyOne) {
    auto from = Store::InMemory();
    // Two doses at the same wall time but different offsets must both survive the round trip. A
    // tiny value, a multi-line note and quotes inside a note are checked too.
    const std::vector<Event> events = {
        withAmount(dose(at(2025, 10, 26, 2, 30), 7200, {{"NO3", 1.5}, {"GH", 0.1 + 0.2}}, "KNO3, \"fine\" grade"),
                   0.1 + 0.2, DoseUnit::Millilitre),
        // The hour that repeats when the clocks go back, once at each offset.
        dose(at(2025, 10, 26, 2, 30), 3600, {{"NO3", 1.5}, {"GH", 0.1 + 0.2}}, "KNO3, \"fine\" grade"),
        waterChange(at(2025, 11, 1, 18, 0), 3600, 33.3, {{"KH", 2}, {"Ca", 20.25}}),
        measurement(at(2025, 11, 2, 9, 15, 59), -25200, {{"NO3", 12}, {"PO4", 0.05}, {"K", 1e-9}}),
        measurement(at(2025, 11, 3, 9, 15), 0, {}),
        dose(at(2025, 11, 4, 23, 59), 50400, {{"Fe", 0.05}}, "@night\nsecond line"),
        withAmount(dose(at(2025, 11, 5, 8, 0), 3600, {{"K", 2}}, "K2SO4"), 1.25, DoseUnit::Gram),
    };
    for (const auto& e : events) ASSERT_FALSE(from->Add(e).err);
    const EventsResult stored = from->Events("t-1");
    ASSERT_FALSE(stored.err);

    // The events are written from tank "t-1" and read into tank "t-2", so only the tank and the
    // store's IDs may differ afterwards.
    const CSVRead read = ReadCSV(WriteCSV(stored.events, "Living room"), "t-2");
    ASSERT_FALSE(read.problem);
    auto to = Store::InMemory();
    ASSERT_FALSE(to->AddAll(read.events));
    const EventsResult back = to->Events("t-2");
    ASSERT_FALSE(back.err);
    ASSERT_EQ(back.events.size(), stored.events.size());
    for (std::size_t i = 0; i < back.events.size(); ++i) {
        Event expected = stored.events[i];
        // IDs are assigned by the store that receives the events, so they are taken from the
        // result rather than expected to match.
        expected.ID = back.events[i].ID;
        expected.TankID = "t-2";
        EXPECT_EQ(back.events[i], expected) << i;
    }
}

TEST(PlanImport, LeavesOutWhatTheDiaryHasAndRepeatsInTheFile) {
    const Event a = dose(at(2026, 1, 1, 9, 0), 3600, {{"NO3", 2}}, "a");
    Event sameButStored = a;
    sameButStored.ID = 17;
    sameButStored.TankID = "elsewhere";
    Event otherOffset = a;
    otherOffset.Offset = 7200;
    Event otherNote = a;
    otherNote.Note = "b";
    Event otherValue = a;
    otherValue.Values["NO3"] = 2.0000001;
    const Event otherAmount = withAmount(a, 5, DoseUnit::Millilitre);
    const Event otherUnit = withAmount(a, 5, DoseUnit::Gram);
    // An event counts as present when it matches in everything except ID and TankID. Values are
    // compared exactly, so a change of 1e-7 is a different event. Of the nine events, a appears
    // twice and is already stored, otherNote and otherAmount each appear twice, so 4 are skipped
    // and the five new ones are added in first-seen order.
    const ImportPlan plan = PlanImport({a, otherOffset, otherNote, otherNote, otherValue, otherAmount, otherUnit,
                                        otherAmount, a},
                                       {sameButStored});
    EXPECT_EQ(plan.skipped, 4u);
    EXPECT_EQ(plan.add, (std::vector<Event>{otherOffset, otherNote, otherValue, otherAmount, otherUnit}));
}

TEST(StoreAddAll, AddsEveryEventOrNone) {
    auto store = Store::InMemory();
    ASSERT_FALSE(store->Add(dose(at(2026, 1, 1, 9, 0), 0, {{"NO3", 1}}, "kept")).err);
    Event bad = waterChange(at(2026, 1, 3, 9, 0), 0, 150, {});
    const std::vector<Event> batch = {dose(at(2026, 1, 2, 9, 0), 0, {{"NO3", 2}}, ""), bad,
                                      measurement(at(2026, 1, 4, 9, 0), 0, {{"NO3", 3}})};
    // A share of 150 % rejects the whole batch: AddAll reports a failure and only the first stored
    // event remains.
    EXPECT_TRUE(store->AddAll(batch));
    EXPECT_EQ(store->EventCount("t-1"), 1);
    bad.Percent = 50;
    const std::vector<Event> fixed = {batch[0], bad, batch[2]};
    // Once the share is valid, all three are added, giving 1 + 3 = 4.
    EXPECT_FALSE(store->AddAll(fixed));
    EXPECT_EQ(store->EventCount("t-1"), 4);
}

// The events read before an import are not what is read after it.
TEST(StoreAddAll, WhatIsReadAfterwardsHoldsTheAddedEvents) {
    auto store = Store::InMemory();
    ASSERT_FALSE(store->Add(dose(at(2026, 1, 1, 9, 0), 0, {{"NO3", 1}}, "kept")).err);
    ASSERT_EQ(store->Events("t-1").events.size(), 1u);
    ASSERT_FALSE(store->AddAll({measurement(at(2026, 1, 4, 9, 0), 0, {{"NO3", 3}})}));
    // A new Events read after AddAll shows the added event; the list read earlier is not updated.
    EXPECT_EQ(store->Events("t-1").events.size(), 2u);
}

}  // namespace
}  // namespace tidewell::diary
