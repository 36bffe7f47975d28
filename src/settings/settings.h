// The settings record: everything the program remembers between runs, its
// defaults (which follow the system language) and the repair of bad values.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/range.h"

namespace tidewell::settings {

using domain::Range;

// A point in time with nanosecond resolution; the default value (the epoch)
// is the "zero" time that means "never".
using Time = std::chrono::sys_time<std::chrono::nanoseconds>;

// The look: the day or the night scheme, or the one that follows the
// desktop's light or dark preference.
enum class ThemeMode { Day, Night, System };

// The gallon that volumes are typed and shown in.
enum class GallonKind { US, Imperial };

// The CO2 table's cells: a hue ramp over the value, or three flat colours.
enum class TableColors { Gradient, Three };

// Where stock bottles are kept, which sets the temperature of their
// saturation check: room (20 °C) or fridge (4 °C).
enum class StockStorage { Room, Fridge };

// JSON keys in the comments; the file lists the members in this order. The
// texts of the choices are the file codec's alone (codec.cpp).
struct CO2Settings {
    Range PH;              // "ph": pH axis of the CO2 table
    Range KH;              // "kh": KH axis, dKH
    double GoodMin = 0;    // "good_min": CO2 band marked as good, mg/L
    double GoodMax = 0;    // "good_max"
    TableColors Colors{};  // "colors"

    friend bool operator==(const CO2Settings&, const CO2Settings&) = default;
};

struct Tank {
    std::string ID;        // "id": key of the tank, never shown, non-empty
    std::string Name;      // "name"
    double NetL = 0;       // "net_l": net water volume, litres

    friend bool operator==(const Tank&, const Tank&) = default;
};

// A saved liquid fertiliser label; absent numbers are those the label does
// not declare (written as null).
struct LiquidProduct {
    std::string Name;                    // "name"
    std::string Basis;                   // "basis"
    std::optional<double> DensityGML;    // "density_g_ml"
    std::optional<double> NNO3;          // "n_no3"
    std::optional<double> NTotal;        // "n_total"
    std::optional<double> P2O5;          // "p2o5"
    std::optional<double> K2O;           // "k2o"
    std::optional<double> Mg;            // "mg"
    std::optional<double> Fe;            // "fe"

    friend bool operator==(const LiquidProduct&, const LiquidProduct&) = default;
};

// One salt of a saved mix, texts kept as typed (a decimal comma survives).
struct MixRow {
    std::string Compound;  // "compound": a compound ID of the catalogue
    std::string Mass;      // "mass": grams as typed
    std::string Purity;    // "purity": percent as typed

    friend bool operator==(const MixRow&, const MixRow&) = default;
};

struct Mix {
    std::string Name;          // "name"
    bool Solution = false;     // "solution": stock solution (true) or dry dosing
    std::string FinalML;       // "final_ml": final volume as typed
    std::vector<MixRow> Rows;  // "rows"

    friend bool operator==(const Mix&, const Mix&) = default;
};

// The main window as the user left it: where its content area was on the
// desktop (pixels), its size before any maximising (units) and whether it
// was maximised.
struct WindowPlace {
    int64_t X = 0;           // "x"
    int64_t Y = 0;           // "y"
    double Width = 0;        // "width"
    double Height = 0;       // "height"
    bool Maximised = false;  // "maximised"

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

struct Settings {
    int64_t SchemaVersion = 0;                  // "schema_version"
    std::string Language;                       // "language": "hr-HR" or "en-GB"
    ThemeMode Theme{};                          // "theme"
    GallonKind Gallon{};                        // "gallon"
    double SolutionML = 0;                      // "solution_ml"
    double MassStepG = 0;                       // "mass_step_g"
    double VolumeStepML = 0;                    // "volume_step_ml"
    CO2Settings CO2;                            // "co2"
    std::vector<Tank> Tanks;                    // "tanks"
    std::vector<LiquidProduct> LiquidProducts;  // "liquid_products"
    std::vector<Mix> Mixes;                     // "mixes"
    Time LastUpdateCheck{};                     // "last_update_check": left out while zero
    std::string SkippedVersion;                 // "skipped_version": left out while empty
    std::string DiaryTank;                      // "diary_tank": the aquarium the diary last showed; left out while empty
    StockStorage Storage{};                     // "stock_storage": left out while the bottles stand at room temperature
    std::optional<WindowPlace> Window;          // "window": left out until the window was first closed

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The only format version this program writes.
inline constexpr int64_t CurrentSchemaVersion = 1;

// The complete default record for a system language ("hr..." gives Croatian,
// anything else English).
Settings Defaults(std::string_view systemLang);

// Repairs every field in place so that the rest of the program can rely on it.
void Sanitize(Settings& s);

// Internal rules of Sanitize, visible for the tests.
bool validRange(double from, double to, double step);
bool validMix(const Mix& m);
bool positive(double v);

}  // namespace tidewell::settings
