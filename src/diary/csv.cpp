// The diary's CSV file: writing rows, splitting a file into records as
// RFC 4180 has it, and reading the records back into events.
//
// Sections: columns and writing · splitting records · reading events · events already in the diary
#include "diary/csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "domain/text.h"

namespace tidewell::diary {

namespace {

// These strings are the header names. ReadCSV accepts a header field only when it equals one of
// CSVColumns() exactly, so changing one here makes older files fail with UnknownColumn.
constexpr const char* kTime = "time";
constexpr const char* kTank = "aquarium";
constexpr const char* kKind = "kind";
constexpr const char* kPercent = "water change (%)";
constexpr const char* kAmount = "amount dosed";
constexpr const char* kAmountUnit = "amount unit";
constexpr const char* kNote = "note";

// A parameter's column is its name with its unit in brackets, such as "NO3 (mg/L)". One with an
// empty unit, such as pH, stays bare. Writing and reading both build names here, so they always
// agree.
std::string paramColumn(const Nutrient& p) {
    const std::string unit = ParamUnit(p);
    return unit.empty() ? p : p + " (" + unit + ")";
}

// The shortest text that reads back as the same double, with a point.
std::string numberText(double v) {
    char buf[64];
    // With no format given, to_chars writes the shortest text that parses back to the same double,
    // independent of the locale. SameRecord compares doubles exactly and relies on this round
    // trip.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A spreadsheet runs a cell starting with one of these as a formula.
bool formulaStart(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r'; }

// Apostrophes, then a formula's first character: the apostrophe added on
// writing is taken away on reading, and a text that itself starts with
// apostrophes before such a character gets one more, so every text comes
// back as it was.
bool guardedStart(std::string_view s) {
    // The first character after any run of apostrophes decides. "''=x" is guarded because '='
    // follows. An empty text, or one made only of apostrophes, is not.
    const std::size_t i = s.find_first_not_of('\'');
    return i != std::string_view::npos && formulaStart(s[i]);
}

// Examples: "=SUM" becomes "'=SUM", and "'=SUM" becomes "''=SUM". "abc" and "'abc" are left alone.
std::string guardText(const std::string& s) { return guardedStart(s) ? "'" + s : s; }

std::string unguardText(std::string s) {
    // Drops one apostrophe only if what follows is still guarded. So "''=SUM" gives "'=SUM" and
    // "'=SUM" gives "=SUM", while "'abc", never guarded on writing, keeps its apostrophe.
    if (!s.empty() && s.front() == '\'' && guardedStart(std::string_view(s).substr(1))) s.erase(0, 1);
    return s;
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its
// quotes doubled.
std::string field(const std::string& s) {
    // Example: a"b,c is written as "a""b,c". A field with none of these characters goes out bare.
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// "2026-12-14T15:45:00+01:00": the wall clock of the event and its offset.
std::string timeText(const Event& e) {
    // At is the event's wall-clock time, and the offset's sign is printed separately from its
    // size. Offset 3600 gives "+01:00"; -12600 gives 3 hours and 30 minutes, "-03:30"; -1800 gives
    // "-00:30".
    const Civil c = CivilOf(e.At);
    const int off = e.Offset < 0 ? -e.Offset : e.Offset;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, e.Offset < 0 ? '-' : '+', off / 3600, off % 3600 / 60);
    return buf;
}

}  // namespace

// --- columns and writing --------------------------------------------------------

std::vector<std::string> CSVColumns() {
    // The order here is the order of the header and of every row's cells. MeasuredParams supplies
    // every parameter, not only the estimated ones.
    std::vector<std::string> cols = {kTime, kTank, kKind};
    for (const auto& p : MeasuredParams()) cols.push_back(paramColumn(p));
    cols.push_back(kPercent);
    cols.push_back(kAmount);
    cols.push_back(kAmountUnit);
    cols.push_back(kNote);
    return cols;
}

std::string WriteCSV(const std::vector<Event>& events, const std::string& tankName) {
    // Each row's fields are joined by commas and ended with CRLF, as RFC 4180 has it.
    auto line = [](const std::vector<std::string>& fields) {
        std::string out;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ',';
            out += field(fields[i]);
        }
        return out + "\r\n";
    };
    std::string out = line(CSVColumns());
    // The aquarium name is guarded once and repeated on every row. ReadCSV never reads it back.
    const std::string tank = guardText(tankName);
    for (const Event& e : events) {
        std::vector<std::string> row = {timeText(e), tank, std::string(KindName(e.Kind))};
        for (const auto& p : MeasuredParams()) {
            // A parameter the event has no value for is written as an empty cell. On reading, an
            // empty cell is skipped, so both cases come back as a missing value.
            const auto it = e.Values.find(p);
            row.push_back(it == e.Values.end() ? std::string() : numberText(it->second));
        }
        // The percentage is written only for water changes; other kinds get an empty cell whatever
        // their Percent holds.
        row.push_back(e.Kind == Kind::WaterChange ? numberText(e.Percent) : std::string());
        // The amount and its unit are both empty when there is no amount. ReadCSV reads the unit
        // only when the amount is not empty.
        row.push_back(e.Amount ? numberText(e.Amount->Value) : std::string());
        row.push_back(e.Amount ? std::string(DoseUnitName(e.Amount->Unit)) : std::string());
        row.push_back(guardText(e.Note));
        out += line(row);
    }
    return out;
}

// --- splitting records ----------------------------------------------------------

namespace {

CSVProblem problemAt(CSVFault f, std::size_t line, std::string column = {}, std::string value = {}) {
    // Count and Expected stay 0 here; only the FieldCount case in ReadCSV fills them in.
    CSVProblem p;
    p.Fault = f;
    p.Line = line;
    p.Column = std::move(column);
    p.Value = std::move(value);
    return p;
}

struct Record {
    // A quoted field can hold line breaks, so a record can span several lines. Problems point at
    // the line where the record begins.
    std::size_t line = 1;  // where it starts
    std::vector<std::string> fields;
};

struct Split {
    // When a problem is set, the records gathered so far are still here, but ReadCSV throws them
    // all away.
    std::vector<Record> records;
    std::optional<CSVProblem> problem;
};

// The file's records; blank lines are left out. A quote may only open a
// field and, doubled, stand for itself inside a quoted one.
Split splitRecords(std::string_view s) {
    Split out;
    std::size_t line = 1, i = 0;
    // A comma, a line end (LF or CRLF) or the end of the file.
    auto fieldEnds = [&s](std::size_t at) {
        return at >= s.size() || s[at] == ',' || s[at] == '\n' ||
               (s[at] == '\r' && at + 1 < s.size() && s[at + 1] == '\n');
    };
    // Input that ends with a line break does not produce an extra empty record, because the loop
    // stops once i reaches the end. Empty input gives no records at all.
    while (i < s.size()) {
        Record rec;
        rec.line = line;
        std::string cur;
        bool endOfRecord = false;
        while (!endOfRecord) {
            if (i < s.size() && s[i] == '"') {
                // An unclosed quote is reported at the line where the quote opened, not at the end
                // of the file.
                const std::size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= s.size()) {
                        out.problem = problemAt(CSVFault::Quote, opened);
                        return out;
                    }
                    if (s[i] == '"') {
                        // Inside a quoted field, two quotes in a row stand for one quote and do
                        // not close the field.
                        if (i + 1 < s.size() && s[i + 1] == '"') {
                            cur += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Line breaks inside a quoted field are counted so that later records get the
                    // right line numbers. CR and LF are both kept in the field's text.
                    if (s[i] == '\n') ++line;
                    cur += s[i++];
                }
                // After the closing quote: the field's end, nothing else.
                if (!fieldEnds(i)) {
                    // Example: "ab"c fails here, because the closing quote must be followed by a
                    // comma, a line end or the end of the file.
                    out.problem = problemAt(CSVFault::Quote, line);
                    return out;
                }
            } else {
                while (!fieldEnds(i)) {
                    if (s[i] == '"') {
                        // A quote inside an unquoted field, as in ab"c, is a fault.
                        out.problem = problemAt(CSVFault::Quote, line);
                        return out;
                    }
                    cur += s[i++];
                }
            }
            // Empty fields are kept. "a,,b" gives three fields, and "a," gives two, because a
            // comma at the very end is followed by an empty field.
            rec.fields.push_back(std::move(cur));
            cur.clear();
            if (i >= s.size()) {
                endOfRecord = true;
            } else if (s[i] == ',') {
                ++i;
            } else {
                // CRLF is skipped as two bytes, LF as one. fieldEnds has already checked that a
                // '\r' here is followed by '\n'.
                i += s[i] == '\r' ? 2 : 1;
                ++line;
                endOfRecord = true;
            }
        }
        // A blank line comes out as a single empty field, and so does a line holding only "". Both
        // are dropped.
        const bool blank = rec.fields.size() == 1 && rec.fields[0].empty();
        if (!blank) out.records.push_back(std::move(rec));
    }
    return out;
}

// --- reading events -------------------------------------------------------------

bool digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    // Exactly n ASCII digits with no sign. With n at most 4, out cannot overflow.
    if (at + n > s.size()) return false;
    out = 0;
    for (std::size_t k = at; k < at + n; ++k) {
        if (s[k] < '0' || s[k] > '9') return false;
        out = out * 10 + (s[k] - '0');
    }
    return true;
}

// "YYYY-MM-DDTHH:MM[:SS]" then "Z" or "+HH:MM" / "-HH:MM"; a blank may
// stand for the T, as some spreadsheets write it.
bool parseTime(std::string_view s, Stamp& at, int& offset) {
    Civil c;
    // The length check of 16 comes before s[4], s[7], s[10] and s[13] are read, which keeps those
    // reads in range. Example: "2026-12-14T15:45+01:00" has no seconds, so i stays 16 and the
    // length must be 22.
    if (!digits(s, 0, 4, c.year) || s.size() < 16 || s[4] != '-' || !digits(s, 5, 2, c.month) || s[7] != '-' ||
        !digits(s, 8, 2, c.day) || (s[10] != 'T' && s[10] != ' ') || !digits(s, 11, 2, c.hour) || s[13] != ':' ||
        !digits(s, 14, 2, c.minute))
        return false;
    std::size_t i = 16;
    if (i < s.size() && s[i] == ':') {
        if (!digits(s, i + 1, 2, c.second)) return false;
        i += 3;
    }
    // 'Z' is accepted only as the very last character.
    if (i < s.size() && s[i] == 'Z' && i + 1 == s.size()) {
        offset = 0;
    } else {
        int h = 0, m = 0;
        // The offset must end the text exactly, six characters from i. "+01:00" after ":00"
        // seconds means a total length of 25.
        if (s.size() != i + 6 || (s[i] != '+' && s[i] != '-') || !digits(s, i + 1, 2, h) || s[i + 3] != ':' ||
            !digits(s, i + 4, 2, m) || m > 59 || h > 18)
            return false;
        offset = (s[i] == '-' ? -1 : 1) * (h * 3600 + m * 60);
        // h is at most 18, but this still refuses totals beyond 18 hours, such as "+18:30".
        if (offset < -18 * 3600 || offset > 18 * 3600) return false;
    }
    const auto st = StampOf(c);
    // StampOf may refuse the civil fields; the time is then refused as well.
    if (!st) return false;
    at = *st;
    return true;
}

enum class NumberRead { Ok, Comma, Bad };

NumberRead parseNumber(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars accepts no leading '+' or spaces, so " 1" and "+1" come out Bad. It does accept
    // "inf" and "nan", which the isfinite check then refuses.
    const auto r = std::from_chars(b, e, out);
    if (r.ec == std::errc() && r.ptr == e && std::isfinite(out)) return NumberRead::Ok;
    // "1,5": a decimal comma, which the file never has.
    std::string point = s;
    // Commas become points; if the whole text then parses, the cell is reported as a decimal
    // comma. "1,5" becomes "1.5" and gives Comma. "1,500,000" becomes "1.500.000", which does not
    // parse to the end, so it is Bad.
    std::replace(point.begin(), point.end(), ',', '.');
    double ignored = 0;
    const auto rc = std::from_chars(point.data(), point.data() + point.size(), ignored);
    if (s.find(',') != std::string::npos && rc.ec == std::errc() && rc.ptr == point.data() + point.size())
        return NumberRead::Comma;
    return NumberRead::Bad;
}

}  // namespace

CSVRead ReadCSV(std::string_view bytes, const std::string& tankID) {
    CSVRead out;
    // The first fault ends the read. Events already built are cleared, so a caller never sees part
    // of a file.
    auto fail = [&out](CSVProblem p) {
        out.problem = std::move(p);
        out.events.clear();
        return out;
    };
    // A UTF-8 byte-order mark is dropped before anything else is checked.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (const std::size_t bad = domain::FirstNonUTF8(bytes); bad != std::string_view::npos) {
        const auto before = bytes.substr(0, bad);
        const auto newlines = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        return fail(problemAt(CSVFault::NotUTF8, 1 + newlines));
    }
    Split split = splitRecords(bytes);
    if (split.problem) return fail(*split.problem);
    // A file holding only blank lines has no records and counts as Empty.
    if (split.records.empty()) return fail(problemAt(CSVFault::Empty, 1));

    // Which column holds what.
    const Record& header = split.records.front();
    const std::vector<std::string> known = CSVColumns();
    std::map<std::string, std::size_t> at;
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        const std::string& name = header.fields[k];
        // Only exact names are accepted, so "no3 (mg/l)" or an empty header cell is UnknownColumn.
        // "aquarium" is accepted but never read.
        if (std::find(known.begin(), known.end(), name) == known.end())
            return fail(problemAt(CSVFault::UnknownColumn, header.line, name));
        if (!at.emplace(name, k).second) return fail(problemAt(CSVFault::TwiceColumn, header.line, name));
    }
    // Only time and kind must be present. Because they are, get() never returns null for them
    // below.
    for (const char* needed : {kTime, kKind}) {
        if (!at.count(needed)) return fail(problemAt(CSVFault::MissingColumn, header.line, needed));
    }

    for (std::size_t r = 1; r < split.records.size(); ++r) {
        const Record& rec = split.records[r];
        // Every row must have as many fields as the header, including rows whose cells are all
        // empty.
        if (rec.fields.size() != header.fields.size())
            {
            CSVProblem p = problemAt(CSVFault::FieldCount, rec.line);
            p.Count = rec.fields.size();
            p.Expected = header.fields.size();
            return fail(p);
        }
        // Returns null when the header has no such column, so an optional column can be told apart
        // from an empty cell.
        auto get = [&](const std::string& col) -> const std::string* {
            const auto it = at.find(col);
            return it == at.end() ? nullptr : &rec.fields[it->second];
        };
        Event e;
        e.TankID = tankID;
        if (!parseTime(*get(kTime), e.At, e.Offset))
            return fail(problemAt(CSVFault::Time, rec.line, kTime, *get(kTime)));
        if (!KindOf(*get(kKind), e.Kind)) return fail(problemAt(CSVFault::Kind, rec.line, kKind, *get(kKind)));
        auto number = [&](const std::string& col, const std::string& text, double& v) -> std::optional<CSVProblem> {
            switch (parseNumber(text, v)) {
                case NumberRead::Ok: return std::nullopt;
                case NumberRead::Comma: return problemAt(CSVFault::DecimalComma, rec.line, col, text);
                case NumberRead::Bad: break;
            }
            return problemAt(CSVFault::Number, rec.line, col, text);
        };
        // Parameters whose column is missing or empty are left out of e.Values.
        for (const auto& p : MeasuredParams()) {
            const std::string* text = get(paramColumn(p));
            if (!text || text->empty()) continue;
            double v = 0;
            if (auto bad = number(paramColumn(p), *text, v)) return fail(*bad);
            e.Values[p] = v;
        }
        // An empty percentage keeps the Event's default. A percentage is read on any kind of row,
        // and 0 and 100 are both allowed.
        if (const std::string* pct = get(kPercent); pct && !pct->empty()) {
            if (auto bad = number(kPercent, *pct, e.Percent)) return fail(*bad);
            if (e.Percent < 0 || e.Percent > 100) return fail(problemAt(CSVFault::Percent, rec.line, kPercent, *pct));
        }
        // The checks run in order: number, above zero, unit, then kind. So "0" on a measurement
        // row reports Amount, not AmountNotDose.
        if (const std::string* amount = get(kAmount); amount && !amount->empty()) {
            DoseAmount a;
            if (auto bad = number(kAmount, *amount, a.Value)) return fail(*bad);
            if (!ValidAmount(a)) return fail(problemAt(CSVFault::Amount, rec.line, kAmount, *amount));
            const std::string* unit = get(kAmountUnit);
            if (!unit || !DoseUnitOf(*unit, a.Unit))
                return fail(problemAt(CSVFault::AmountUnit, rec.line, kAmountUnit, unit ? *unit : std::string()));
            if (e.Kind != Kind::Dose) return fail(problemAt(CSVFault::AmountNotDose, rec.line, kAmount, *amount));
            e.Amount = a;
        }
        if (const std::string* note = get(kNote)) e.Note = unguardText(*note);
        // Events keep the file's order; nothing here sorts them.
        out.events.push_back(std::move(e));
    }
    return out;
}

// --- events already in the diary ----------------------------------------------

bool SameRecord(const Event& a, const Event& b) {
    // Doubles are compared exactly. Because numberText round-trips, a value exported and read back
    // compares equal to the original.
    return a.Kind == b.Kind && a.At == b.At && a.Offset == b.Offset && a.Note == b.Note && a.Percent == b.Percent &&
           a.Amount == b.Amount && a.Values == b.Values;
}

ImportPlan PlanImport(const std::vector<Event>& fromFile, const std::vector<Event>& existing) {
    ImportPlan plan;
    // The search is linear, so the plan costs file size times (diary size plus events added).
    auto seen = [](const std::vector<Event>& in, const Event& e) {
        return std::any_of(in.begin(), in.end(), [&e](const Event& x) { return SameRecord(x, e); });
    };
    // Example: a file with A, A, B and a diary holding B gives add [A] and skipped 2. The second A
    // is skipped because it matches the first A already in plan.add.
    for (const Event& e : fromFile) {
        if (seen(existing, e) || seen(plan.add, e))
            ++plan.skipped;
        else
            plan.add.push_back(e);
    }
    return plan;
}

}  // namespace tidewell::diary
