// The pages of the main window and their order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app.h"

namespace tidewell::ui {

// About: the photo, the version, the update check and the licences.
struct aboutTab : Tab {
    toolkit::WidgetPtr Build(App& app) override;
    std::string TitleKey() const override { return "tab.about"; }
};

// Useful links: the maker's site, articles and forum.
struct linksTab : Tab {
    toolkit::WidgetPtr Build(App& app) override;
    std::string TitleKey() const override { return "tab.links"; }
};

// Help: the web user guide.
struct helpTab : Tab {
    toolkit::WidgetPtr Build(App& app) override;
    std::string TitleKey() const override { return "tab.help"; }
};

// Every page in display order, created once at start.
std::vector<std::unique_ptr<Tab>> makeTabs(App& app);

// Position of the page with the title key, or -1.
int tabIndex(const std::vector<std::unique_ptr<Tab>>& tabs, std::string_view titleKey);

}  // namespace tidewell::ui
