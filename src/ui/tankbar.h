// The tank bar above the dosing pages (saved tanks, litres and gallons kept in
// step) and the dialog that computes the net volume from a tank's dimensions.
#pragma once

#include <functional>
#include <string>

#include "toolkit/toolkit.h"

namespace tidewell::ui {

class App;

// The bar over the App's tank model; a new one is built every time the area
// above the tabs is refilled.
toolkit::WidgetPtr buildTankBar(App& app);

// "imperial gallons" or "US gallons", after the tank model's gallon kind.
std::string gallonLabel(const App& app);

// The modal dimensions dialog; `apply` receives the net volume in litres
// when the user confirms a valid result.
void showDimsDialog(App& app, std::function<void(double)> apply);

}  // namespace tidewell::ui
