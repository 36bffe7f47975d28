// The pages of the main window and their order, and the three information
// pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/services.h"

namespace tidewell::ui {

// About: the photo, the version, the update check and the licences.
class AboutTab : public Tab {
public:
    explicit AboutTab(const Services& s) : s_(s) {}
    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.about"; }

private:
    Services s_;
};

// Useful links: the maker's site, articles and forum.
class LinksTab : public Tab {
public:
    explicit LinksTab(const Services& s) : s_(s) {}
    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.links"; }

private:
    Services s_;
};

// Help: the web user guide.
class HelpTab : public Tab {
public:
    explicit HelpTab(const Services& s) : s_(s) {}
    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.help"; }

private:
    Services s_;
};

// Every page in display order, created once at start.
std::vector<std::unique_ptr<Tab>> MakeTabs(const Services& s);

}  // namespace tidewell::ui
