// The topics of the built-in help and the figures their texts quote.
#include "ui/help_text.h"

#include "domain/catalog.h"
#include "domain/dose.h"
#include "i18n/format.h"

namespace tidewell::ui {
namespace {

// Headings shared by the topics.
constexpr std::string_view kHelpInput = "help.h_input";
constexpr std::string_view kHelpResults = "help.h_results";
constexpr std::string_view kHelpFormulas = "help.h_formulas";
constexpr std::string_view kHelpMistakes = "help.h_mistakes";

// Molar mass of a compound of the catalogue, as its fractions were derived from.
double helpMolarMass(std::string_view id) { return domain::CompoundByID(id).first.MolarMass; }

}  // namespace

// The topics are built once, on the first call, and every later call returns the same vector. Its
// keys are string literals, so the views stay valid. The order is the six calculator pages, then
// the diary, then the units topic. The water, CO2 calculator, CO2 table and diary topics have no
// mistakes section, and the units topic has only formulas and mistakes.
const std::vector<HelpTopic>& HelpTopics() {
    static const std::vector<HelpTopic> topics = {
        {"tab.nutrients",
         "tab.nutrients",
         {{kHelpInput, "help.nutrients.input"},
          {kHelpResults, "help.nutrients.results"},
          {kHelpFormulas, "help.nutrients.formulas"},
          {kHelpMistakes, "help.nutrients.mistakes"}}},
        {"tab.liquid",
         "tab.liquid",
         {{kHelpInput, "help.liquid.input"},
          {kHelpResults, "help.liquid.results"},
          {kHelpFormulas, "help.liquid.formulas"},
          {kHelpMistakes, "help.liquid.mistakes"}}},
        {"tab.water",
         "tab.water",
         {{kHelpInput, "help.water.input"}, {kHelpResults, "help.water.results"}, {kHelpFormulas, "help.water.formulas"}}},
        {"tab.remin",
         "tab.remin",
         {{kHelpInput, "help.remin.input"},
          {kHelpResults, "help.remin.results"},
          {kHelpFormulas, "help.remin.formulas"},
          {kHelpMistakes, "help.remin.mistakes"}}},
        {"tab.co2calc",
         "tab.co2calc",
         {{kHelpInput, "help.co2calc.input"},
          {kHelpResults, "help.co2calc.results"},
          {kHelpFormulas, "help.co2calc.formulas"}}},
        {"tab.co2table",
         "tab.co2table",
         {{kHelpInput, "help.co2table.input"},
          {kHelpResults, "help.co2table.results"},
          {kHelpFormulas, "help.co2table.formulas"}}},
        {"nav.diary",
         "nav.diary",
         {{kHelpInput, "help.diary.input"}, {kHelpResults, "help.diary.results"}, {kHelpFormulas, "help.diary.formulas"}}},
        {"", "help.topic_units", {{kHelpFormulas, "help.units.intro"}, {kHelpMistakes, "help.units.mistakes"}}},
    };
    return topics;
}

// An empty key returns -1 before the search. This keeps the units topic, whose PageKey is empty,
// from ever being found. When keys repeat, the first match wins.
int HelpTopicOf(std::string_view pageKey) {
    const auto& topics = HelpTopics();
    if (pageKey.empty()) return -1;
    for (std::size_t i = 0; i < topics.size(); ++i)
        if (topics[i].PageKey == pageKey) return static_cast<int>(i);
    return -1;
}

i18n::Params HelpFigures(std::string_view lang) {
    using namespace domain;
    const Constants& k = Consts();
    // Every figure is written with a fixed number of decimals in the number style of the given
    // language.
    auto fixed = [lang](double v, int decimals) { return i18n::FormatNumber(v, decimals, lang); };
    const double mgso4 = helpMolarMass("MgSO4");
    const double heptahydrate = helpMolarMass("MgSO4_7H2O");
    // The share is the fraction of the heptahydrate's mass that is MgSO4. For example, a share of
    // 0.488 is written "0.49", and hydrate_water becomes 100 × 0.512, which is written "51".
    const double share = mgso4 / heptahydrate;
    // This is the mass of NO3 per mass of N; ex_no3_10 multiplies it by 10 to give the NO3 that 10
    // of N stands for.
    const double no3PerN = mmNO3() / am("N");
    // What the nutrient page shows for 10 g of KNO3 dry in 100 L.
    const auto example = DryDose({{"KNO3", 10, 1}}, 100);
    // A nutrient missing from the example's amounts gives 0, so its placeholder still gets a
    // number.
    auto exampleOf = [&](const char* nutrient) {
        auto it = example.amounts.find(nutrient);
        return it == example.amounts.end() ? 0.0 : it->second;
    };
    // The placeholder names are the keys the texts use. po4_p2o5, p_p2o5 and k_k2o double the
    // numerator because P2O5 holds two P atoms and K2O holds two K atoms. Most figures have 2
    // decimals, p_p2o5 and the Ca and Mg factors have 3, the water share has 0, and the model
    // constants are written with 6 decimals and passed through DropTrailingZeros.
    return {
        {"no3_n", fixed(no3PerN, 2)},
        {"po4_p2o5", fixed(2 * mmPO4() / mmP2O5(), 2)},
        {"p_p2o5", fixed(2 * am("P") / mmP2O5(), 3)},
        {"po4_p", fixed(mmPO4() / am("P"), 2)},
        {"k_k2o", fixed(2 * am("K") / mmK2O(), 2)},
        {"mgso4_share", fixed(share, 2)},
        {"hydrate_water", fixed(100 * (1 - share), 0)},
        {"ex_no3_10", fixed(10 * no3PerN, 2)},
        {"ex_kno3_no3", fixed(exampleOf("NO3"), 2)},
        {"ex_kno3_k", fixed(exampleOf("K"), 2)},
        {"mm_n", fixed(am("N"), 2)},
        {"mm_p", fixed(am("P"), 2)},
        {"mm_k", fixed(am("K"), 2)},
        {"mm_no3", fixed(mmNO3(), 2)},
        {"mm_po4", fixed(mmPO4(), 2)},
        {"mm_p2o5", fixed(mmP2O5(), 2)},
        {"mm_k2o", fixed(mmK2O(), 2)},
        {"mm_caco3", fixed(mmCaCO3(), 2)},
        {"mm_mgso4", fixed(mgso4, 2)},
        {"mm_mgso4_7h2o", fixed(heptahydrate, 2)},
        {"ca_caco3", fixed(mmCaCO3() / am("Ca"), 3)},
        {"mg_caco3", fixed(mmCaCO3() / am("Mg"), 3)},
        {"dh", i18n::DropTrailingZeros(fixed(k.MgCaCO3PerDH, 6))},
        {"us_gal", fixed(k.LitersPerUSGal, 3)},
        {"imp_gal", fixed(k.LitersPerImpGal, 3)},
        {"co2_coef", i18n::DropTrailingZeros(fixed(k.CO2.Coefficient, 6))},
        {"ph_min", i18n::DropTrailingZeros(fixed(k.CO2.PHMin, 6))},
        {"ph_max", i18n::DropTrailingZeros(fixed(k.CO2.PHMax, 6))},
        {"kh_max", i18n::DropTrailingZeros(fixed(k.CO2.KHMax, 6))},
    };
}

}  // namespace tidewell::ui
