// Error values and their text form.
#include "domain/errors.h"

#include <cmath>

#include "domain/known.h"

namespace tidewell::domain {

// False for NaN and both infinities; the core's input checks reject such values through this.
bool finite(double v) { return std::isfinite(v); }

const std::vector<Code>& AllCodes() {
    // Built on the first call and reused on every later call.
    static const std::vector<Code> all = {
        codes::INVALID_NUMBER,        codes::AMBIGUOUS_NUMBER,      codes::INVALID_VOLUME,
        codes::INVALID_DIMENSION,     codes::INVALID_MASS,          codes::INVALID_PURITY,
        codes::INVALID_DOSE,          codes::DENSITY_REQUIRED,      codes::UNKNOWN_CONCENTRATION,
        codes::ZERO_NUTRIENT_CONTENT, codes::INVALID_KH,            codes::INVALID_CO2,
        codes::INVALID_INTERVAL,      codes::MODEL_OUT_OF_RANGE,    codes::INVALID_FRACTION,
        codes::UNREACHABLE_TARGET,    codes::NO_UNIQUE_SOLUTION,    codes::TOO_MANY_CELLS,
        codes::NEGATIVE_CONCENTRATION, codes::SCHEMA_UNSUPPORTED,   codes::STORAGE_UNAVAILABLE,
        codes::NO_ADDITION_NEEDED,
    };
    return all;
}

std::string Error::Text() const {
    // Path is left out too, so a storage error shows only its reason, e.g. "STORAGE_UNAVAILABLE
    // (disk_full)".
    if (Field.empty()) return Code;
    return Code + " (" + Field + ")";
}

Error NewError(const Code& code, const std::string& field) { return Error{code, field, {}, {}}; }

Error StorageError(const std::string& why, const std::string& path) {
    // The reason goes into Field and the file into Path; Params stays empty.
    return Error{codes::STORAGE_UNAVAILABLE, why, {}, path};
}

}  // namespace tidewell::domain
