// The one failure value of the calculation core, the view models and the
// settings store, and the complete list of error and notice codes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tidewell::domain {

using Code = std::string;

namespace codes {
inline const Code INVALID_NUMBER = "INVALID_NUMBER";
inline const Code AMBIGUOUS_NUMBER = "AMBIGUOUS_NUMBER";
inline const Code INVALID_VOLUME = "INVALID_VOLUME";
inline const Code INVALID_DIMENSION = "INVALID_DIMENSION";
inline const Code INVALID_MASS = "INVALID_MASS";
inline const Code INVALID_PURITY = "INVALID_PURITY";
inline const Code INVALID_DOSE = "INVALID_DOSE";
inline const Code DENSITY_REQUIRED = "DENSITY_REQUIRED";
inline const Code UNKNOWN_CONCENTRATION = "UNKNOWN_CONCENTRATION";
inline const Code ZERO_NUTRIENT_CONTENT = "ZERO_NUTRIENT_CONTENT";
inline const Code INVALID_KH = "INVALID_KH";
inline const Code INVALID_CO2 = "INVALID_CO2";
inline const Code INVALID_INTERVAL = "INVALID_INTERVAL";
inline const Code MODEL_OUT_OF_RANGE = "MODEL_OUT_OF_RANGE";
inline const Code INVALID_FRACTION = "INVALID_FRACTION";
inline const Code UNREACHABLE_TARGET = "UNREACHABLE_TARGET";
inline const Code NO_UNIQUE_SOLUTION = "NO_UNIQUE_SOLUTION";
inline const Code TOO_MANY_CELLS = "TOO_MANY_CELLS";
inline const Code NEGATIVE_CONCENTRATION = "NEGATIVE_CONCENTRATION";
inline const Code SCHEMA_UNSUPPORTED = "SCHEMA_UNSUPPORTED";
inline const Code STORAGE_UNAVAILABLE = "STORAGE_UNAVAILABLE";
// A notice that travels beside valid results, not an error.
inline const Code NO_ADDITION_NEEDED = "NO_ADDITION_NEEDED";
}  // namespace codes

// Every code above, in the order of the table of codes.
const std::vector<Code>& AllCodes();

struct Error {
    domain::Code Code;
    std::string Field;                      // lower-case name of the input at fault, or empty; for
                                            // STORAGE_UNAVAILABLE why, when known ("disk_full")
    std::map<std::string, double> Params;   // only UNREACHABLE_TARGET carries any
    std::string Path;                       // STORAGE_UNAVAILABLE: the file it concerns, or empty

    // Text form for developers: "CODE" or "CODE (field)"; params never appear.
    std::string Text() const;

    friend bool operator==(const Error&, const Error&) = default;
};

// An operation's optional failure: empty means success.
using Err = std::optional<Error>;

// A new error with the code and field and no params.
Error NewError(const Code& code, const std::string& field);

// Data that cannot be stored or read: why (FileTroubleName) and the file.
Error StorageError(const std::string& why, const std::string& path);

}  // namespace tidewell::domain
