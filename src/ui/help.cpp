// Opening the web user guide and the maker's home page.
#include "ui/help.h"

#include "build_info.h"
#include "ui/app.h"

namespace tidewell::ui {

std::string siteURL(std::string_view path) {
    std::string url = "https://www.";
    url += build::kHost;
    url += path;
    url += kSiteQuery;
    return url;
}

std::string HelpURL(std::string_view lang) { return siteURL(lang == "hr-HR" ? "/tidecalc" : "/tidecalc_eng"); }

void App::OpenURLOr(const std::string& url, std::function<void()> failed) {
    if (openURL(url, failed)) failed();
}

void App::OpenHelp() {
    std::string url = HelpURL(cat.Lang());
    OpenURLOr(url, [this, url] { ShowInfo(cat.T("help.title"), cat.T("help.open_failed") + "\n" + url); });
}

void App::openSite() {
    std::string url = siteURL("/");
    OpenURLOr(url, [this, url] { ShowInfo("Tidewell", url); });
}

}  // namespace tidewell::ui
