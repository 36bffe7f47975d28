// Colours of the CO2 table's cells: a hue ramp over the logarithm of the
// value (blue too little, green good, yellow to red too much) or three flat
// colours, lighter or darker to suit the day and night schemes.
#pragma once

#include "ui/palette.h"

namespace tidewell::ui {

// Hue in degrees of a CO2 value on a scale whose good band is lo to hi:
// 205 at or below lo/4 (and for values ≤ 0), 150 at lo, 120 at √(lo·hi),
// 55 at hi, 0 at 4·hi and beyond; linear in ln(value) between these.
double Hue(double value, double lo, double hi);

// The opaque colour of a hue (degrees), saturation and lightness (0 to 1).
Color HSL(double h, double s, double l);

// The colour of one table cell. Three gives flat blue, green and red for
// below, within and above the band; Gradient the hue ramp, with the band
// stronger than its surroundings (darker by day, lighter by night).
Color CellColor(settings::TableColors mode, bool dark, double value, double lo, double hi);

// How a CO2 value is drawn against the good range of the CO2 settings, as
// the table draws its cells: the class (0 below, 1 within, 2 above), the
// cell colour, the text colour that reads on it, bold only within.
struct CO2Look {
    int64_t band = 1;
    Color fill;
    Color text;
    bool bold = false;
};
CO2Look LookOfCO2(const settings::CO2Settings& co2, bool dark, double value);

// Catalogue key of a class's description: "co2.below", "co2.within", "co2.above".
const char* CO2StatusKey(int64_t band);

}  // namespace tidewell::ui
