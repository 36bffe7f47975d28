// The band at the top of the window.
#pragma once

#include <string_view>

#include "toolkit/toolkit.h"

namespace tidewell::ui {

// The product's name and the fixed English subtitle of the header, the same in
// both languages.
inline constexpr std::string_view kProductName = "Tidewell";
inline constexpr std::string_view kSubtitle = "Planted Aquarium Calculator";

class Dialogs;
class Language;
class Look;

// A gradient in the palette, the tinted logo that opens the maker's site,
// and the program's subtitle; the logo is named for screen readers in the
// language.
toolkit::WidgetPtr Header(const Look& look, Dialogs& dialogs, const Language& language);

}  // namespace tidewell::ui
