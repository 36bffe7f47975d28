// The Help page: the web user guide, its full address and the F1 note.
#include "ui/help.h"
#include "ui/tabs.h"

namespace tidewell::ui {

toolkit::WidgetPtr HelpTab::Build() {
    const auto& cat = s_.language.Cat();
    Dialogs& dialogs = s_.dialogs;
    auto intro = Wrapped(cat.T("help.intro"));
    auto open = toolkit::NewButton(cat.T("help.open"), [&dialogs] { dialogs.OpenHelp(); });
    // The address in full, for typing it by hand when no browser opens.
    std::string url = HelpURL(cat.Lang());
    auto address = toolkit::NewHyperlink(url, url);
    address->OnTapped = [&dialogs] { dialogs.OpenHelp(); };
    // In a box, so the field set keeps its own height instead of filling the page.
    return PadTab(toolkit::NewVBox({s_.look.Fieldset(
        cat.T("help.title"), toolkit::NewVBox({intro, toolkit::NewHBox({open}), address, Muted(cat.T("help.f1"))}))}));
}

}  // namespace tidewell::ui
