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

std::vector<std::unique_ptr<Tab>> MakeTabs(const Services& s) {
    std::vector<std::unique_ptr<Tab>> tabs;
    // Display order: nutrient calculator, liquid fertilisers, water change,
    // remineralisation, CO2 calculator, CO2 table, the diary, settings, then
    // the three information pages. Each page is one line here, at its position.
    tabs.push_back(std::make_unique<NutrientsTab>(s));
    tabs.push_back(std::make_unique<LiquidTab>(s));
    tabs.push_back(std::make_unique<WaterTab>(s));
    tabs.push_back(std::make_unique<ReminTab>(s));
    tabs.push_back(std::make_unique<CO2CalcTab>(s));
    tabs.push_back(std::make_unique<CO2TableTab>(s));
    tabs.push_back(std::make_unique<DiaryTab>(s));
    tabs.push_back(std::make_unique<SettingsTab>(s));
    tabs.push_back(std::make_unique<AboutTab>(s));
    tabs.push_back(std::make_unique<LinksTab>(s));
    tabs.push_back(std::make_unique<HelpTab>(s));
    return tabs;
}

}  // namespace tidewell::ui
