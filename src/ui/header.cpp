// The band at the top of the window: a gradient, the tinted logo that opens
// the maker's site, and the program's subtitle.
#include "ui/app.h"
#include "ui/theme.h"

namespace tidewell::ui {

toolkit::WidgetPtr App::header() {
    const Palette& p = Pal();
    toolkit::WidgetPtr background;
    if (p == NightPalette()) {
        // A glow on the top edge, a fifth of the width from the left.
        auto glow = toolkit::NewRadialGradient(p.HeaderFrom, p.HeaderTo);
        glow->SetCenterOffset(-0.3f, -0.5f);
        background = toolkit::NewStack({toolkit::NewRectangle(p.HeaderTo), glow});
    } else {
        background = toolkit::NewHorizontalGradient(p.HeaderFrom, p.HeaderTo);
    }

    auto mark = newLinkImage(logo(p.HeaderFg, 46), [this] { openSite(); });
    auto subtitle = toolkit::NewText(std::string(kSubtitle), p.HeaderSub);
    subtitle->SetTextSize(themeTextSize());
    subtitle->SetAlignment(toolkit::Align::Center);

    auto row = toolkit::NewHBox({mark, subtitle});
    return toolkit::NewStack({background, toolkit::NewCustomPadded(row, 4, 4, 12, 12)});
}

}  // namespace tidewell::ui
