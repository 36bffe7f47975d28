// The band at the top of the window: a gradient, the tinted logo that opens
// the maker's site, and the program's subtitle.
#include "ui/header.h"

#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/look.h"
#include "ui/theme.h"

namespace tidewell::ui {

toolkit::WidgetPtr Header(const Look& look, Dialogs& dialogs, const Language& language) {
    const Palette& p = look.Pal();
    toolkit::WidgetPtr background;
    if (p == NightPalette()) {
        // A glow on the top edge, a fifth of the width from the left.
        auto glow = toolkit::NewRadialGradient(p.HeaderFrom, p.HeaderTo);
        glow->SetCenterOffset(-0.3f, -0.5f);
        background = toolkit::NewStack({toolkit::NewRectangle(p.HeaderTo), glow});
    } else {
        background = toolkit::NewHorizontalGradient(p.HeaderFrom, p.HeaderTo);
    }

    auto mark = NewLinkImage(Logo(p.HeaderFg, 46), [&dialogs] { dialogs.OpenSite(); });
    mark->SetAccessName(language.Cat().T("a11y.logo"));
    auto subtitle = toolkit::NewText(std::string(kSubtitle), p.HeaderSub);
    subtitle->SetTextSize(ThemeTextSize());
    subtitle->SetAlignment(toolkit::Align::Center);

    auto row = toolkit::NewHBox({mark, subtitle});
    return toolkit::NewStack({background, toolkit::NewCustomPadded(row, 4, 4, 12, 12)});
}

}  // namespace tidewell::ui
