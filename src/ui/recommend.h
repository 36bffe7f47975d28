// Result pieces that several dosing pages share: the option text of a
// compound, the nutrient amount table and the recommended-values card.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "domain/catalog.h"
#include "toolkit/toolkit.h"
#include "ui/services.h"
#include "ui/widgets.h"
#include "vm/nutrients.h"

namespace tidewell::ui {

// The formula as option texts, the explanation and the copied summary write it.
using vm::plainFormula;

// "KNO3 - Potassium nitrate"; the Croatian name in "hr-HR".
std::string CompoundLabel(std::string_view lang, const domain::Compound& compound);

// One row per nutrient present, in display order. KH appears only in a
// "mg/L" table, and then in dKH. With `signedValues` a positive amount gets a
// leading "+" (never a bound such as "< 0.0001").
std::vector<AmountRow> AmountRows(const domain::Amounts& amounts, const std::string& unit, bool signedValues,
                                  std::string_view lang);

// The shared nutrient table filled with amountRows in the catalogue's language.
toolkit::WidgetPtr AmountTable(const Services& s, const domain::Amounts& amounts, const std::string& unit,
                               bool signedValues);

// The recommended ranges and notes of the given nutrients ("N_total" too),
// or null when none of them has a recommendation.
toolkit::WidgetPtr RecCard(const Services& s, const std::vector<std::string>& names);

}  // namespace tidewell::ui
