// Addresses on the maker's web site.
#include "ui/help.h"

#include "build_info.h"

namespace tidewell::ui {

std::string SiteURL(std::string_view path) {
    std::string url = "https://www.";
    url += build::kHost;
    url += path;
    url += kSiteQuery;
    return url;
}

std::string HelpURL(std::string_view lang) { return SiteURL(lang == "hr-HR" ? "/tidecalc" : "/tidecalc_eng"); }

}  // namespace tidewell::ui
