// The text form of the settings file: writing a record and reading a
// document over an existing record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace tidewell::settings {

// The file text of a record: members in record order, two blanks per level,
// no trailing newline, numbers in their shortest exact form, <, > and & in
// texts escaped. Nothing (nullopt) for a record holding a number that is not
// finite, which JSON cannot hold.
std::optional<std::string> Encode(const Settings& s);

// The document's "schema_version" alone (0 when absent or null); nothing when
// the document is not JSON, not an object, or the version is not an integer.
std::optional<int64_t> ReadSchemaVersion(std::string_view doc);

// Reads the document over s: keys match without regard to letter case,
// unknown keys are ignored, missing ones leave s as it was. Gives false for a
// damaged document (not JSON, or a value of the wrong kind); s then holds
// whatever could be read.
bool DecodeOver(std::string_view doc, Settings& s);

// A time as RFC 3339 text at the given offset from UTC (seconds): "Z" for a
// zero offset, the fraction of a second without trailing zeros where there is one.
std::string FormatTime(Time t, int offsetSeconds);

// RFC 3339 text back to a time; nothing when the text is not a valid RFC 3339
// time. A time the program cannot represent (before 1678 or after 2261, such
// as the year-1 "zero" time of other writers) reads as the zero time.
std::optional<Time> ParseTime(std::string_view text);

// A number as the settings file writes it: the shortest form that reads back
// to the same double, plain decimals from 1e-6 up to 1e21 ("100", "0.01"),
// exponent form outside ("1e-7"). Not for the screen: numbers shown to the
// user go through the catalogue's FormatNumber.
std::string ShortestNumber(double v);

}  // namespace tidewell::settings
