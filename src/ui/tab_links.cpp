// The Useful links page: the maker's site, its articles and its forum.
#include "ui/help.h"
#include "ui/tabs.h"

namespace tidewell::ui {
namespace {

struct SiteLink {
    const char* titleKey;
    const char* descKey;
    const char* path;
};

const SiteLink kLinks[] = {
    {"links.home", "links.home_desc", "/"},
    {"links.aquascape", "links.aquascape_desc", "/slatkovodna-akvaristika/aquascape"},
    {"links.forum", "links.forum_desc", "/forum/"},
};

}  // namespace

toolkit::WidgetPtr LinksTab::Build() {
    const auto& cat = s_.language.Cat();
    auto intro = Wrapped(cat.T("links.intro"));
    auto column = toolkit::NewVBox({intro});
    for (const auto& link : kLinks) {
        std::string url = SiteURL(link.path);
        auto hyperlink = toolkit::NewHyperlink(cat.T(link.titleKey), url);
        hyperlink->SetStyle({.Bold = true});
        // Opened through the dialogs, so a browser that fails offers the address for copying.
        hyperlink->OnTapped = [s = s_, url] { s.dialogs.OpenURLOrOffer(url, s.language.Cat().T("tab.links")); };
        auto desc = Wrapped(cat.T(link.descKey));
        column->Add(toolkit::NewVBoxWithoutPadding({hyperlink, desc}));
    }
    return PadTab(column);
}

}  // namespace tidewell::ui
