// An aquarium's diary as a CSV file (RFC 4180, UTF-8, a header row) and
// back: one row per event with its time in ISO 8601 with the clock's
// offset, the aquarium, the kind, one column per diary parameter (blank
// when the event has none), the share of water changed, a dose's amount
// dosed and its unit, and the note.
// Numbers are written with a decimal point whatever the language, so that
// a file reads the same everywhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diary/event.h"

namespace tidewell::diary {

// The header's names, in the order they are written: "time", "aquarium",
// "kind", then each of Params() with its unit ("NO3 (mg/L)", "GH (dGH)"),
// then "water change (%)", "amount dosed", "amount unit" and "note". The
// amount's unit differs from dose to dose (mL of a solution or a liquid
// product, g of dry salts), so it has a column of its own rather than a
// place in the header; the amount stays a bare number a spreadsheet adds up.
std::vector<std::string> CSVColumns();

// The file's bytes for the events (in the order given), each row naming
// the aquarium. Text that a spreadsheet would take for a formula (starting
// with = + - @, a tab or a carriage return) is written after an apostrophe,
// which ReadCSV takes away again.
std::string WriteCSV(const std::vector<Event>& events, const std::string& tankName);

// What is wrong with a file, and where.
enum class CSVFault {
    Empty,          // no header row
    NotUTF8,        // bytes that are not UTF-8 text
    UnknownColumn,  // a header name this program does not write (Column)
    TwiceColumn,    // a header name given twice (Column)
    MissingColumn,  // "time" or "kind" is not in the header (Column)
    Quote,          // a quote that does not open or close a field as RFC 4180 has it
    FieldCount,     // a row with more or fewer fields than the header (Count, Expected)
    Time,           // not an ISO 8601 time with an offset (Value)
    Kind,           // not a kind of event (Value)
    DecimalComma,   // a number with a decimal comma (Column, Value)
    Number,         // not a number (Column, Value)
    Percent,        // a share of water changed outside 0 to 100 (Value)
    Amount,         // an amount dosed that is not above 0 (Value)
    AmountUnit,     // an amount dosed whose unit is blank or not "mL" or "g" (Value: the unit)
    AmountNotDose,  // an amount dosed on a row that is not a dose (Value)
};

struct CSVProblem {
    CSVFault Fault = CSVFault::Empty;
    std::size_t Line = 1;  // where the row starts, counting from 1 (the header)
    std::string Column;
    std::string Value;
    std::size_t Count = 0;     // FieldCount: the fields of the row
    std::size_t Expected = 0;  // FieldCount: the fields of the header
};

struct CSVRead {
    std::vector<Event> events;        // for tankID, in the file's order; empty when problem is set
    std::optional<CSVProblem> problem;  // the first thing wrong: nothing of such a file is taken
};

// Reads a file that WriteCSV wrote (or a spreadsheet saved again in that
// form) as events of the aquarium tankID; the aquarium column is not read,
// so a file can go into another aquarium. Accepts CRLF or LF line ends, a
// byte-order mark, blank lines and the columns in any order, with any of
// the parameter columns left out: a file written before the amount dosed
// had its columns reads with every amount unknown. A blank amount is
// unknown, and its unit is then not read. A number with a decimal comma is
// refused rather than guessed at: "1,500" may be one and a half or fifteen hundred.
CSVRead ReadCSV(std::string_view bytes, const std::string& tankID);

// The same event as far as a diary shows it: kind, time, offset, note,
// share changed, amount dosed and values; the ID and the aquarium do not count.
bool SameRecord(const Event& a, const Event& b);

// The events of a file to add to a diary that has `existing`: those that
// are the same record as one already there or earlier in the file are left
// out and counted.
struct ImportPlan {
    std::vector<Event> add;
    std::size_t skipped = 0;
};
ImportPlan PlanImport(const std::vector<Event>& fromFile, const std::vector<Event>& existing);

}  // namespace tidewell::diary
