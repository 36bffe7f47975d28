// The page list of the main window.
#include "ui/tabs.h"

#include "ui/tab_co2calc.h"
#include "ui/tab_co2table.h"
#include "ui/tab_diary.h"
#include "ui/tab_liquid.h"
#include "ui/tab_nutrients.h"
#include "ui/tab_remin.h"
#include "ui/tab_settings.h"
#include "ui/tab_water.h"

namespace tidewell::ui {

std::vector<std::unique_ptr<Tab>> makeTabs(App& app) {
    std::vector<std::unique_ptr<Tab>> tabs;
    // Display order: nutrient calculator, liquid fertilisers, water change,
    // remineralisation, CO2 calculator, CO2 table, settings, the diary, then
    // the three information pages. Each page is one line here, at its position.
    tabs.push_back(newNutrientsTab(app.Settings()));
    tabs.push_back(std::make_unique<liquidTab>());
    tabs.push_back(newWaterTab());
    tabs.push_back(newReminTab());
    tabs.push_back(newCO2CalcTab());
    tabs.push_back(std::make_unique<co2TableTab>());
    tabs.push_back(newDiaryTab());
    tabs.push_back(newSettingsTab());
    tabs.push_back(std::make_unique<aboutTab>());
    tabs.push_back(std::make_unique<linksTab>());
    tabs.push_back(std::make_unique<helpTab>());
    return tabs;
}

int tabIndex(const std::vector<std::unique_ptr<Tab>>& tabs, std::string_view titleKey) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i]->TitleKey() == titleKey) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace tidewell::ui
