// The Useful links page: the maker's site, its articles and its forum.
#include "ui/help.h"
#include "ui/tabs.h"

namespace tidewell::ui {
namespace {

struct siteLink {
    const char* titleKey;
    const char* descKey;
    const char* path;
};

const siteLink kLinks[] = {
    {"links.home", "links.home_desc", "/"},
    {"links.aquascape", "links.aquascape_desc", "/slatkovodna-akvaristika/aquascape"},
    {"links.forum", "links.forum_desc", "/forum/"},
};

}  // namespace

toolkit::WidgetPtr linksTab::Build(App& app) {
    const auto& cat = app.Cat();
    auto intro = Wrapped(cat.T("links.intro"));
    auto column = toolkit::NewVBox({intro});
    for (const auto& link : kLinks) {
        std::string url = siteURL(link.path);
        auto hyperlink = toolkit::NewHyperlink(cat.T(link.titleKey), url);
        hyperlink->SetStyle({.Bold = true});
        // Opened through the App, so a browser that fails leaves the address on screen.
        hyperlink->OnTapped = [&app, url] {
            app.OpenURLOr(url, [&app, url] {
                app.ShowInfo(app.Cat().T("tab.links"), app.Cat().T("help.open_failed") + "\n" + url);
            });
        };
        auto desc = Wrapped(cat.T(link.descKey));
        column->Add(toolkit::NewVBoxWithoutPadding({hyperlink, desc}));
    }
    return padTab(column);
}

}  // namespace tidewell::ui
