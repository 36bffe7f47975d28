// Addresses on the maker's web site that the program opens in the browser.
#pragma once

#include <string>
#include <string_view>

namespace tidewell::ui {

// The query that every page address of the site carries.
inline constexpr std::string_view kSiteQuery = "?utm_source=tidecalcapp&utm_medium=app&utm_campaign=tidewell";

// https://www.<host><path> followed by the site query.
std::string SiteURL(std::string_view path);

// The web user guide: "/tidecalc" for Croatian, "/tidecalc_eng" otherwise.
std::string HelpURL(std::string_view lang);

}  // namespace tidewell::ui
