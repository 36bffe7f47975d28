// The theme object handed to the toolkit (the palette of the chosen mode for
// the toolkit's own widgets), the current palette, and the tinted logo.
#pragma once

#include <memory>
#include <string_view>

#include "toolkit/canvas.h"
#include "toolkit/theme.h"
#include "ui/palette.h"

namespace tidewell::ui {

// Answers the toolkit's colour, font, icon and size questions: palette colours
// for the names the shell styles, the toolkit's defaults for everything else.
class AquaTheme : public toolkit::Theme {
public:
    explicit AquaTheme(ThemeMode mode) : mode(mode) {}

    toolkit::RGBA Color(std::string_view name, toolkit::Variant variant) const override;
    std::string_view Font(toolkit::TextStyle style) const override;
    toolkit::IconResource Icon(std::string_view name) const override;
    float Size(std::string_view name) const override;

    const ThemeMode mode;
};

std::shared_ptr<AquaTheme> NewTheme(ThemeMode mode);

// The palette of the mode under the toolkit's current variant (the light one
// before the toolkit's application exists).
const Palette& CurrentPalette(ThemeMode mode);

// The built-in logo with its white parts in the colour: the logo's red channel
// is the mask, its alpha is kept.
std::shared_ptr<const toolkit::ImageData> TintLogo(Color color);

// An image of the tinted logo, scaled without distortion, at least `height`
// high and as wide as the logo's proportions ask.
std::shared_ptr<toolkit::Image> Logo(Color color, float height);

}  // namespace tidewell::ui
