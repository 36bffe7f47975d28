// The tank bar above the dosing pages (saved tanks, litres and gallons kept in
// step) and the dialog that computes the net volume from a tank's dimensions.
#pragma once

#include <functional>

#include "toolkit/toolkit.h"
#include "ui/services.h"

namespace tidewell::ui {

// The bar over the tank service's model; a new one is built every time the
// area above the tabs is refilled.
toolkit::WidgetPtr BuildTankBar(const Services& s);

// The modal dimensions dialog; `apply` receives the net volume in litres
// when the user confirms a valid result.
void ShowDimsDialog(const Services& s, std::function<void(double)> apply);

}  // namespace tidewell::ui
