// The remineralisation page: grams of one calcium and one magnesium salt that
// bring a volume of water to its targets, and the hardness that results.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>

#include "toolkit/toolkit.h"
#include "ui/services.h"
#include "vm/remin.h"

namespace tidewell::ui {

// The salts offered for each element, by compound identifier, in option order.
inline constexpr std::array<std::string_view, 3> kCalciumSalts = {"CaCl2_2H2O", "CaCl2", "CaSO4_2H2O"};
inline constexpr std::array<std::string_view, 2> kMagnesiumSalts = {"MgSO4_7H2O", "MgSO4"};

// The page record: the model lives for the whole run, so typed values and the
// chosen salts survive every rebuild; the widget references belong to the
// current build.
class ReminTab : public Tab {
public:
    explicit ReminTab(const Services& s) : s_(s) {}

    vm::ReminVM m = vm::NewReminVM();
    vm::ReminView view;  // of the last computation

    toolkit::WidgetPtr root;
    std::shared_ptr<toolkit::Box> results;

    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.remin"; }

    void Recompute();

private:
    Services s_;

    // Salt select, current and target value of one element.
    toolkit::WidgetPtr saltForm(std::string& salt, std::string& current, std::string& target,
                                std::span<const std::string_view> salts);
    // The big rounded mass, the theoretical mass and the notice of one salt.
    void addSaltLines(toolkit::Box& box, const std::string& saltID, double grams, const domain::Code& notice);
};

}  // namespace tidewell::ui
