// The pages of the main window and their order, and the three information
// pages.
#pragma once

#include <memory>
#include <string>
#include <string_view>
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

// Help: the built-in help on any topic, and the web user guide.
class HelpTab : public Tab {
public:
    explicit HelpTab(const Services& s) : s_(s) {}
    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.help"; }
    // Leaving the page forgets the way back that F1 offered.
    void SetShown(bool shown) override;

    // F1 on the page with this title key: its topic (the one shown stays
    // for a page without one) and a button back to that page.
    void Open(std::string_view fromPage);
    // The topic shown, an index of HelpTopics.
    int Topic() const { return topic_; }

private:
    void showTopic();
    void showBack();

    Services s_;
    int topic_ = 0;
    std::string back_;  // title key of the page F1 came from; empty: none
    std::shared_ptr<toolkit::Select> select_;
    std::shared_ptr<toolkit::Button> backButton_;
    std::shared_ptr<toolkit::Box> body_;
    std::shared_ptr<toolkit::Scroll> scroll_;
};

// Every page in display order, created once at start.
std::vector<std::unique_ptr<Tab>> MakeTabs(const Services& s);

}  // namespace tidewell::ui
