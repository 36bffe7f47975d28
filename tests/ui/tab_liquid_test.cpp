/*
 * Drives the liquid fertiliser page through its fixture. A product label is declared field by
 * field on a chosen basis, and the dose and the tank's litres turn it into milligrams per litre of
 * each nutrient in the adds card; known nutrients get recommendations. Saved products are chosen,
 * saved, overwritten and deleted through a select and a name entry. Each write goes through the
 * fixture's store, whose saves list and fail switch the tests read and set. Other tests cover
 * errors at their entries, a language rebuild, a restart on a real settings file, and where the
 * density error and placeholders are drawn.
 */
#include "ui/tab_liquid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "domain/errors.h"
#include "liquid_fixture.h"
#include "settings/store.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::DialogSeen;
using testing::LiquidPage;
using toolkit::Driver;

// The last line of the adds card whenever the card is shown.
constexpr const char* kPO4Note =
    "The PO4 equivalent is converted from the label's P2O5; it does not mean all phosphorus in the product is "
    "phosphate.";
// The select's first option, present even with no saved products.
constexpr const char* kNew = "(new product)";

// Only name, basis and nitrate nitrogen are set, so every other declared value is left empty and
// loads as unknown; the default basis is the one the page shows as % w/v.
settings::LiquidProduct product(const std::string& name, std::optional<double> nno3,
                                const std::string& basis = "percent_wv") {
    settings::LiquidProduct p;
    p.Name = name;
    p.Basis = basis;
    p.NNO3 = nno3;
    return p;
}

// Two saved products, A (1 % nitrate nitrogen) and B (2 %).
void twoProducts(settings::Settings& s) { s.LiquidProducts = {product("A", 1), product("B", 2)}; }

// --- the page as it opens ---------------------------------------------------------

TEST_F(LiquidPage, IsTheSecondPageUnderTheTankBarAndOpensWithABlankLabel) {
    Open();
    EXPECT_EQ(app->PageIndex("tab.liquid"), 1);
    EXPECT_EQ(TabTitles().at(1), "Liquid fertilisers");
    ASSERT_TRUE(TankSelect());
    // A fresh tank bar starts at 100 litres, the volume most result figures below are worked on.
    EXPECT_EQ(Liters().Text(), "100");

    EXPECT_EQ(ProductSelect().Options(), std::vector<std::string>{kNew});
    EXPECT_EQ(ProductSelect().Selected(), kNew);
    EXPECT_EQ(BasisSelect().Options(), (std::vector<std::string>{"% w/v (g per 100 mL)", "% w/w (g per 100 g)",
                                                                  "mg/mL of product", "mg/L of product"}));
    EXPECT_EQ(BasisSelect().Selected(), "% w/v (g per 100 mL)");
    EXPECT_FALSE(DensityShown());
    // Shown counts the labels carrying the text: each of the six declared values is labelled in
    // the basis's unit.
    EXPECT_EQ(Shown("% w/v"), 6);
    EXPECT_EQ(Field("liq.fe").Placeholder(), "unknown");
    EXPECT_EQ(EntryAfterLabel("Dose into the selected aquarium:").Text(), "1");
    EXPECT_EQ(Shown("The program contains no commercial fertiliser compositions. Enter the values from your "
                    "product's label; they are stored only on this computer."),
              1);

    // Nothing declared: no figures, every nutrient unknown, no recommendations.
    EXPECT_EQ(ErrorLine(), "");
    // With nothing declared the card is still drawn: its header, a partial total naming all five
    // unknowns, and the note.
    EXPECT_THAT(CardOf(kAdds),
                ElementsAre("Nutrient Value",
                            "Partial total of known contributions - Unknown: NO3, PO4 eq., K, Mg, Fe", kPO4Note));
    EXPECT_FALSE(HasCard(kRecommended));
}

// --- results ----------------------------------------------------------------------

TEST_F(LiquidPage, OnePercentNitrateNitrogenDosedFiveMLInAHundredLitres) {
    Open();
    Fill("liq.n_no3", "1");
    driver->Retype(EntryAfterLabel("Dose into the selected aquarium:"), "5");
    EXPECT_EQ(ErrorLine(), "");
    // 1 % w/v is 10 mg N per mL; 5 mL give 50 mg in 100 L, which is 0.5 mg/L of N, and × 4.43 for
    // NO3 per N that is 2.21 mg/L.
    EXPECT_THAT(CardOf(kAdds), ElementsAre("Nutrient Value", "NO3 2.21 mg/L",
                                           "Partial total of known contributions - Unknown: PO4 eq., K, Mg, Fe",
                                           kPO4Note));
    // NO3 is the only known nutrient, so it is the only recommendation, with its reminder about
    // other sources.
    EXPECT_THAT(CardOf(kRecommended),
                ElementsAre("NO3 - 10–20 mg/L", "Include nitrate from the source water and from feeding."));
}

TEST_F(LiquidPage, AFullLabelShowsEveryNutrientTheTotalNitrogenAndAllRecommendations) {
    Open();
    for (const char* key : {"liq.n_no3", "liq.n_total", "liq.p2o5", "liq.k2o", "liq.mg", "liq.fe"}) Fill(key, "1");
    driver->Retype(EntryAfterLabel("Dose into the selected aquarium:"), "5");
    // Each value at 1 % dosed 5 mL into 100 L adds 0.5 mg/L of what the label names: P2O5 gives P
    // 0.218 and PO4 eq. 0.669, K2O gives K 0.415, and total N is shown as 2.21 mg/L NO3
    // equivalent; with nothing unknown the partial total line is gone.
    EXPECT_THAT(CardOf(kAdds),
                ElementsAre("Nutrient Value", "NO3 2.21 mg/L", "P 0.218 mg/L", "PO4 eq. 0.669 mg/L", "K 0.415 mg/L",
                            "Mg 0.500 mg/L", "Fe 0.500 mg/L",
                            "Total N as NO3 equivalent (not real NO3): 2.21 mg/L", kPO4Note));
    std::vector<std::string> heads;
    // A recommendation's heading is the text before " - "; lines without it, such as reminders,
    // are skipped.
    for (const auto& line : CardOf(kRecommended))
        if (line.find(" - ") != std::string::npos) heads.push_back(line.substr(0, line.find(" - ")));
    // The headings follow the card's nutrient order, with total nitrogen last.
    EXPECT_THAT(heads, ElementsAre("NO3", "PO4", "K", "Mg", "Fe", "N total"));
}

TEST_F(LiquidPage, UndeclaredValuesStayUnknownAndADeclaredZeroIsShown) {
    struct Case {
        const char* key;
        const char* text;
        std::vector<std::string> lines;  // of the card, without its header and note
        std::vector<std::string> recommended;
    };
    // Each case declares one value at the default dose of 1 mL in 100 L: total N at 1 % gives 0.1
    // mg/L N, shown only as NO3 equivalent, so NO3 stays unknown; P2O5 gives P 0.0436 and PO4 eq.
    // 0.134; and Fe declared as 0 is known, shown and recommended on, unlike an empty entry.
    const std::vector<Case> cases = {
        {"liq.n_total", "1",
         {"Total N as NO3 equivalent (not real NO3): 0.443 mg/L",
          "Partial total of known contributions - Unknown: NO3, PO4 eq., K, Mg, Fe"},
         {"N total"}},
        {"liq.p2o5", "1",
         {"P 0.0436 mg/L", "PO4 eq. 0.134 mg/L", "Partial total of known contributions - Unknown: NO3, K, Mg, Fe"},
         {"PO4"}},
        {"liq.fe", "0",
         {"Fe 0 mg/L", "Partial total of known contributions - Unknown: NO3, PO4 eq., K, Mg"},
         {"Fe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The page is opened again for each case, so only that case's value is declared.
        Open();
        Fill(c.key, c.text);
        auto lines = CardOf(kAdds);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front(), "Nutrient Value");
        EXPECT_EQ(lines.back(), kPO4Note);
        // Compares only the lines between the header and the note.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), c.lines);
        std::vector<std::string> heads;
        for (const auto& line : CardOf(kRecommended))
            if (line.find(" - ") != std::string::npos) heads.push_back(line.substr(0, line.find(" - ")));
        EXPECT_EQ(heads, c.recommended);
    }
}

TEST_F(LiquidPage, PercentByWeightAsksForTheDensityWhichStaysWhenTheBasisChangesBack) {
    Open();
    Fill("liq.n_no3", "1");
    // On % w/w a volume dose needs the density to become a mass, so until one is typed there are
    // no cards and recording is disabled.
    ASSERT_TRUE(driver->Choose(BasisSelect(), "% w/w (g per 100 g)"));
    EXPECT_TRUE(DensityShown());
    EXPECT_EQ(Shown("% w/w"), 6);
    EXPECT_EQ(Field("liq.density").Placeholder(), "1.00");
    // The density's own error sits under its entry while the page's error line stays empty.
    EXPECT_EQ(ErrorUnder(Cat().T("liq.density")), "Enter the density for this liquid mass fraction.");
    EXPECT_EQ(ErrorLine(), "");
    EXPECT_TRUE(RecordButton().Disabled());
    EXPECT_FALSE(HasCard(kAdds));
    EXPECT_FALSE(HasCard(kRecommended));

    // A comma is read as the decimal separator in en-GB as well.
    Fill("liq.density", "1,2");
    EXPECT_EQ(ErrorUnder(Cat().T("liq.density")), "");
    EXPECT_FALSE(RecordButton().Disabled());
    // 1 % w/w at 1.2 g/mL is 12 mg N per mL; 1 mL into 100 L gives 0.12 mg/L N, × 4.43 = 0.531
    // mg/L NO3.
    EXPECT_THAT(CardOf(kAdds), ::testing::Contains("NO3 0.531 mg/L"));

    ASSERT_TRUE(driver->Choose(BasisSelect(), "mg/L of product"));
    EXPECT_FALSE(DensityShown());
    EXPECT_EQ(Shown("mg/L of product"), 6);
    // The typed density stays in the page's model while its entry is hidden, which is what brings
    // it back when % w/w is chosen again.
    EXPECT_EQ(Tab().m.DensityText, "1,2");
    ASSERT_TRUE(driver->Choose(BasisSelect(), "mg/mL of product"));
    EXPECT_EQ(Shown("mg/mL"), 6);
    ASSERT_TRUE(driver->Choose(BasisSelect(), "% w/w (g per 100 g)"));
    EXPECT_EQ(Field("liq.density").Text(), "1,2");
    EXPECT_EQ(ErrorLine(), "");
}

TEST_F(LiquidPage, EveryInputErrorShowsItsTextAndNoCardWhileTheInputsStayAsTyped) {
    struct Case {
        const char* label;  // of the entry
        const char* text;
        const char* error;
    };
    // Grouped separators, a negative mass, a word, an empty dose and a negative dose each have
    // their own text.
    const std::vector<Case> cases = {
        {"Nitrate nitrogen (N-NO3)", "1,2,3", "Use one decimal separator without thousands separators."},
        {"Potassium as K2O", "-1", "Mass must be a non-negative finite number."},
        {"Iron (Fe)", "iron", "Enter a valid decimal number."},
        {"Dose into the selected aquarium:", "", "Enter a valid decimal number."},
        {"Dose into the selected aquarium:", "-1", "The dose must not be negative."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " = " + c.text);
        Open();
        // A declared Mg gives a result, so its loss and the disabled record button can be seen.
        Fill("liq.mg", "1");
        driver->Retype(EntryAfterLabel(c.label), c.text);
        // At the entry, not below the page's last box; nothing to record.
        EXPECT_EQ(ErrorUnder(c.label), c.error);
        EXPECT_EQ(ErrorLine(), "");
        EXPECT_TRUE(RecordButton().Disabled());
        EXPECT_THAT(Results(), IsEmpty());
        // The bad text is neither replaced nor cleared.
        EXPECT_EQ(EntryAfterLabel(c.label).Text(), c.text);
        // Retyping a valid value must clear the error and enable recording again, leaving nothing
        // behind from the error.
        driver->Retype(EntryAfterLabel(c.label), "1");
        EXPECT_EQ(ErrorUnder(c.label), "");
        EXPECT_FALSE(RecordButton().Disabled());
    }
}

// --- the tank -----------------------------------------------------------------------

TEST_F(LiquidPage, AnInvalidTankVolumeShowsTheTanksErrorAndNoCard) {
    // An empty, a zero and a non-numeric volume.
    for (const char* liters : {"", "0", "abc"}) {
        SCOPED_TRACE(liters);
        Open();
        Fill("liq.n_no3", "1");
        SetTankLiters(liters);
        EXPECT_FALSE(TankError().empty());
        // The tank bar's error is repeated on the page's error line, unlike the page's own input
        // errors.
        EXPECT_EQ(ErrorLine(), TankError());
        EXPECT_THAT(Results(), IsEmpty());
        // Recording asks for the aquarium and its volume itself.
        EXPECT_FALSE(RecordButton().Disabled());
    }
}

TEST_F(LiquidPage, EveryTankChangeRecomputes) {
    Open("en-GB", "day", [](settings::Settings& s) { s.Tanks = {{"t-1", "Nano", 20}}; });
    // 1 % nitrate nitrogen at 1 mL adds 10 mg of N: 0.1 mg/L in 100 L (0.443 NO3), 0.5 in 20 L
    // (2.21), 0.25 in 40 L (1.11) and 1 in 10 L (4.43).
    Fill("liq.n_no3", "1");
    EXPECT_THAT(CardOf(kAdds), ::testing::Contains("NO3 0.443 mg/L"));
    ASSERT_TRUE(driver->Choose(*TankSelect(), "Nano"));
    EXPECT_THAT(CardOf(kAdds), ::testing::Contains("NO3 2.21 mg/L"));
    SetTankLiters("40");
    EXPECT_THAT(CardOf(kAdds), ::testing::Contains("NO3 1.11 mg/L"));
    // The nutrient page's hook does not stand in for this page's: switch
    // pages and back, and change the volume again.
    SelectTab("tab.nutrients");
    SelectTab("tab.liquid");
    SetTankLiters("10");
    EXPECT_THAT(CardOf(kAdds), ::testing::Contains("NO3 4.43 mg/L"));
}

// --- saved products -------------------------------------------------------------------

TEST_F(LiquidPage, SavingStoresTheTrimmedNameAndReloadsTheNumbersAsSaved) {
    Open();
    // Stored below under its key, not its label.
    ASSERT_TRUE(driver->Choose(BasisSelect(), "mg/mL of product"));
    Fill("liq.n_no3", "1.50");
    Fill("liq.fe", "0,050");
    // Padding around the name is trimmed before storing.
    SaveAs("  Grow  ");
    // An empty title means no dialog was opened.
    EXPECT_EQ(Dialog().title, "");  // no dialog

    settings::LiquidProduct want;
    want.Name = "Grow";
    want.Basis = "mg_ml";
    want.NNO3 = 1.5;
    want.Fe = 0.05;
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_THAT(store.saves.back().LiquidProducts, ElementsAre(want));
    EXPECT_EQ(ProductSelect().Options(), (std::vector<std::string>{kNew, "Grow"}));
    EXPECT_EQ(ProductSelect().Selected(), "Grow");
    EXPECT_EQ(NameEntry().Text(), "Grow");
    // Saved numbers come back in the page's style without trailing zeros: 1.50 as 1.5, 0,050 as
    // 0.05.
    EXPECT_THAT(Declaration(), ElementsAre("1.5", "", "", "", "", "0.05"));
    EXPECT_EQ(BasisSelect().Selected(), "mg/mL of product");
    // 1.5 mg N per mL at 1 mL into 100 L is 0.015 mg/L N, × 4.43 = 0.0664 mg/L NO3.
    EXPECT_THAT(CardOf(kAdds), ::testing::Contains("NO3 0.0664 mg/L"));
}

TEST_F(LiquidPage, ChoosingAProductLoadsItAndChoosingItAgainUndoesEdits) {
    // B is changed to % w/w with a density and a tiny iron value, to check how a loaded product
    // fills every part of the form.
    Open("en-GB", "day", [](settings::Settings& s) {
        twoProducts(s);
        s.LiquidProducts[1].Basis = "percent_ww";
        s.LiquidProducts[1].DensityGML = 1.25;
        s.LiquidProducts[1].Fe = 0.0000126;
    });
    EXPECT_EQ(ProductSelect().Options(), (std::vector<std::string>{kNew, "A", "B"}));
    ASSERT_TRUE(driver->Choose(ProductSelect(), "B"));
    EXPECT_EQ(NameEntry().Text(), "B");
    EXPECT_EQ(BasisSelect().Selected(), "% w/w (g per 100 g)");
    EXPECT_TRUE(DensityShown());
    EXPECT_EQ(Field("liq.density").Text(), "1.25");
    // Six decimals at most.
    EXPECT_THAT(Declaration(), ElementsAre("2", "", "", "", "", "0.000013"));

    // Loading A also resets the basis and hides the density, since each product brings its own
    // basis.
    ASSERT_TRUE(driver->Choose(ProductSelect(), "A"));
    EXPECT_EQ(BasisSelect().Selected(), "% w/v (g per 100 mL)");
    EXPECT_FALSE(DensityShown());
    EXPECT_THAT(Declaration(), ElementsAre("1", "", "", "", "", ""));
    Fill("liq.n_no3", "9");
    // Choosing the same product again reloads it from settings, dropping the typed 9.
    ASSERT_TRUE(driver->Choose(ProductSelect(), "A"));
    EXPECT_EQ(Field("liq.n_no3").Text(), "1");
    EXPECT_THAT(CardOf(kAdds), ::testing::Contains("NO3 0.443 mg/L"));
    EXPECT_TRUE(store.saves.empty());  // loading writes nothing
}

TEST_F(LiquidPage, NewProductKeepsTheLoadedValuesAndSavingThemUnderANewNameAddsASecondProduct) {
    Open("en-GB", "day", twoProducts);
    ASSERT_TRUE(driver->Choose(ProductSelect(), "A"));
    // Switching to (new product) clears nothing, so a save under a new name copies the loaded
    // values.
    ASSERT_TRUE(driver->Choose(ProductSelect(), kNew));
    EXPECT_EQ(NameEntry().Text(), "A");
    EXPECT_THAT(Declaration(), ElementsAre("1", "", "", "", "", ""));

    Fill("liq.k2o", "3");
    // Added as a third product; A keeps its saved values.
    SaveAs("C");
    EXPECT_THAT(ProductNames(), ElementsAre("A", "B", "C"));
    EXPECT_EQ(Settings().LiquidProducts[0], product("A", 1));
    EXPECT_EQ(Settings().LiquidProducts[2].K2O, 3);
    EXPECT_EQ(ProductSelect().Selected(), "C");
}

TEST_F(LiquidPage, SavingUnderAnExistingNameOverwritesThatProductInItsPlace) {
    Open("en-GB", "day", twoProducts);
    ASSERT_TRUE(driver->Choose(ProductSelect(), "A"));
    Fill("liq.n_no3", "3");
    // Save without a new name uses the name in the entry, A, and replaces that product at the same
    // position.
    Save();
    EXPECT_THAT(ProductNames(), ElementsAre("A", "B"));
    EXPECT_EQ(Settings().LiquidProducts[0], product("A", 3));
    EXPECT_EQ(ProductSelect().Selected(), "A");
    // A typed name with blanks around it is the same name.
    SaveAs(" B ");
    // The trimmed name matches B, which is overwritten with the form's values, nitrate nitrogen 3,
    // and keeps its place; each save is one write.
    EXPECT_THAT(ProductNames(), ElementsAre("A", "B"));
    EXPECT_EQ(Settings().LiquidProducts[1], product("B", 3));
    EXPECT_EQ(store.saves.size(), 2u);
}

TEST_F(LiquidPage, DeleteAsksFirstAndLeavesTheFormAsItWas) {
    Open("en-GB", "day", twoProducts);
    Delete();  // "(new product)" is chosen: nothing to ask
    EXPECT_EQ(driver->OpenDialog(), nullptr);

    ASSERT_TRUE(driver->Choose(ProductSelect(), "A"));
    // With a product chosen, deleting asks for confirmation first.
    Delete();
    EXPECT_EQ(Dialog(), (DialogSeen{"Delete", "Delete product \"A\"?", "Delete", "Cancel"}));
    // Dismissing cancels: nothing is removed and nothing written.
    ASSERT_TRUE(driver->Dismiss());
    EXPECT_THAT(ProductNames(), ElementsAre("A", "B"));
    EXPECT_EQ(ProductSelect().Selected(), "A");
    EXPECT_TRUE(store.saves.empty());

    Delete();
    ASSERT_TRUE(driver->Confirm());
    // Confirming removes A with one write and returns the select to (new product), while the form
    // still holds A's name and values.
    EXPECT_THAT(ProductNames(), ElementsAre("B"));
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves.back().LiquidProducts.size(), 1u);
    EXPECT_EQ(ProductSelect().Options(), (std::vector<std::string>{kNew, "B"}));
    EXPECT_EQ(ProductSelect().Selected(), kNew);
    EXPECT_EQ(NameEntry().Text(), "A");
    EXPECT_THAT(Declaration(), ElementsAre("1", "", "", "", "", ""));

    // The deleted product can be stored again from the form.
    Save();
    // Saving them again appends A after B.
    EXPECT_THAT(ProductNames(), ElementsAre("B", "A"));
    EXPECT_EQ(ProductSelect().Selected(), "A");
}

TEST_F(LiquidPage, ABlankNameOrAnUnreadableFieldStoresNothingAndSaysWhy) {
    struct Case {
        const char* name;
        const char* mg;
        DialogSeen dialog;
    };
    // Each case fails before any write: a blank or space-only name is reported under Save, an
    // unreadable number under Error.
    const std::vector<Case> cases = {
        {"", "1", {"Save", "Enter a name.", "", "OK"}},
        {"   ", "1", {"Save", "Enter a name.", "", "OK"}},
        {"Micro", "x", {"Error", "Enter a valid decimal number.", "", "OK"}},
        {"Micro", "1,2,3", {"Error", "Use one decimal separator without thousands separators.", "", "OK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "' " + c.mg);
        Open();
        Fill("liq.mg", c.mg);
        SaveAs(c.name);
        EXPECT_EQ(Dialog(), c.dialog);
        EXPECT_THAT(ProductNames(), IsEmpty());
        EXPECT_TRUE(store.saves.empty());
        // Nothing was added even in memory.
        EXPECT_EQ(ProductSelect().Options(), std::vector<std::string>{kNew});
    }
}

TEST_F(LiquidPage, AFailingSaveIsReportedAndTheProductStaysForTheRun) {
    Open();
    // Every store write fails from here on.
    store.fail = true;
    Fill("liq.mg", "1");
    SaveAs("Micro");
    EXPECT_EQ(Dialog().message, "Data cannot be saved. Check the location and available space.");
    ASSERT_TRUE(driver->Dismiss());
    // Though not written, the product stays listed and selected for this run.
    EXPECT_THAT(ProductNames(), ElementsAre("Micro"));
    EXPECT_EQ(ProductSelect().Selected(), "Micro");
}

TEST_F(LiquidPage, CroatianReloadsSavedNumbersWithDecimalCommas) {
    Open("hr-HR", "day", [](settings::Settings& s) { s.LiquidProducts = {product("Engleski", 12.5)}; });
    ASSERT_TRUE(driver->Choose(ProductSelect(), "Engleski"));
    // The saved 12.5 comes back with a decimal comma.
    EXPECT_EQ(Field("liq.n_no3").Text(), "12,5");

    ASSERT_TRUE(driver->Choose(ProductSelect(), "(novi proizvod)"));
    Fill("liq.n_no3", "");
    // Dots are accepted when typing in Croatian too.
    Fill("liq.mg", "1.25");
    Fill("liq.fe", "0.050");
    SaveAs("Mikro");
    EXPECT_EQ(ProductSelect().Selected(), "Mikro");
    EXPECT_THAT(Declaration(), ElementsAre("", "", "", "", "1,25", "0,05"));
    // Mg 1.25 % w/v at 1 mL into 100 L is 0.125 mg/L and Fe 0.05 % is 0.005 mg/L; nitrate nitrogen
    // was cleared, so NO3 joins the unknowns.
    EXPECT_THAT(
        CardOf("Ova doza dodaje"),
        ElementsAre("Hranjivo Vrijednost", "Mg 0,125 mg/L", "Fe 0,0050 mg/L",
                    "Djelomičan zbroj poznatih doprinosa - Nepoznato: NO3, PO4 ekv., K", Cat().T("liq.po4_note")));
}

TEST_F(LiquidPage, ARebuildKeepsTheTypedLabelAndFindsTheProductByName) {
    Open("en-GB", "day", twoProducts);
    ASSERT_TRUE(driver->Choose(ProductSelect(), "B"));
    ASSERT_TRUE(driver->Choose(BasisSelect(), "% w/w (g per 100 g)"));
    Fill("liq.density", "1,1");
    // Changing the language rebuilds the page; the tab, the product found by name, the basis, the
    // density and the declaration must survive it.
    app->Services().language.Set("hr-HR");
    EXPECT_EQ(SelectedPage(), 1);
    EXPECT_EQ(ProductSelect().Selected(), "B");
    EXPECT_EQ(BasisSelect().Selected(), "% w/w (g na 100 g)");
    EXPECT_TRUE(DensityShown());
    EXPECT_EQ(Field("liq.density").Text(), "1,1");
    EXPECT_THAT(Declaration(), ElementsAre("2", "", "", "", "", ""));
    // B is 2 % w/w at 1.1 g/mL, 22 mg N per mL: 0.22 mg/L N in 100 L gives 0.974 NO3, and in 50 L
    // 1.95.
    EXPECT_THAT(CardOf("Ova doza dodaje"), ::testing::Contains("NO3 0,974 mg/L"));
    // One hook per build: a tank change recomputes once and still works.
    SetTankLiters("50");
    EXPECT_THAT(CardOf("Ova doza dodaje"), ::testing::Contains("NO3 1,95 mg/L"));
}

TEST_F(LiquidPage, AProductWithABasisTheSelectDoesNotOfferShowsNoOption) {
    // A basis key the select has no option for.
    Open("en-GB", "day", [](settings::Settings& s) { s.LiquidProducts = {product("Odd", 1, "ppm")}; });
    ASSERT_TRUE(driver->Choose(BasisSelect(), "% w/w (g per 100 g)"));
    ASSERT_TRUE(driver->Choose(ProductSelect(), "Odd"));
    // No option is selected, the labels fall back to % w/v, and the error line shows the
    // invalid-number text.
    EXPECT_EQ(BasisSelect().Selected(), "");
    EXPECT_FALSE(DensityShown());
    EXPECT_EQ(Shown("% w/v"), 6);
    EXPECT_EQ(ErrorLine(), "Enter a valid decimal number.");
}

TEST_F(LiquidPage, ProductsSurviveARestartOnTheSameSettingsFile) {
    // A real JSON settings file in a temporary folder, read by a new store on each start.
    testing::TempFolder dir("tidewell-liquid-");
    const std::string path = dir.File("settings.json");
    {
        settings::JSONStore file(path, "en-GB");
        OpenWith(file, file.Load().settings);
        ASSERT_TRUE(driver->Choose(BasisSelect(), "% w/w (g per 100 g)"));
        Fill("liq.density", "1,05");
        Fill("liq.p2o5", "0,5");
        SaveAs("Phosphate");
        // Tears the first app down before a second store reads the same file.
        TearDown();
    }
    settings::JSONStore file(path, "en-GB");
    auto loaded = file.Load();
    ASSERT_FALSE(loaded.err);
    OpenWith(file, loaded.settings);
    EXPECT_EQ(ProductSelect().Options(), (std::vector<std::string>{kNew, "Phosphate"}));
    ASSERT_TRUE(driver->Choose(ProductSelect(), "Phosphate"));
    EXPECT_EQ(BasisSelect().Selected(), "% w/w (g per 100 g)");
    // The density typed as 1,05 comes back in en-GB style.
    EXPECT_EQ(Field("liq.density").Text(), "1.05");
    EXPECT_THAT(Declaration(), ElementsAre("", "", "0.5", "", "", ""));
    TearDown();
}

// The density's error is drawn right under the density entry, above the
// next declared value, and the placeholder writes 1 in the language's style.
TEST_F(LiquidPage, TheDensityErrorIsDrawnAtTheDensityEntry) {
    // Each language with the way its placeholder writes 1.
    for (const auto& [lang, one] : {std::pair{"en-GB", "1.00"}, std::pair{"hr-HR", "1,00"}}) {
        SCOPED_TRACE(lang);
        Open(lang);
        Fill("liq.n_no3", "1");
        ASSERT_TRUE(driver->Choose(BasisSelect(), Cat().T("liq.basis_ww")));
        EXPECT_EQ(Field("liq.density").Placeholder(), one);
        // Draws frames so the entries and the error have drawn bounds to compare.
        driver->Frame(2);
        const auto density = toolkit::DrawnBounds(Field("liq.density"));
        const auto next = toolkit::DrawnBounds(Field("liq.n_no3"));
        std::shared_ptr<toolkit::Label> err;
        // Finds the error label by the catalog's text for a missing density.
        for (const auto& l : Driver::FindAll<toolkit::Label>(Page()))
            if (l->Text() == Cat().ErrorText(domain::NewError(domain::codes::DENSITY_REQUIRED, "density"))) err = l;
        ASSERT_TRUE(err);
        const auto at = toolkit::DrawnBounds(*err);
        ASSERT_TRUE(density && next && at);
        // Same left edge as the density entry, below it and above the nitrate nitrogen entry that
        // follows.
        EXPECT_FLOAT_EQ(at->X, density->X);
        EXPECT_GE(at->Y, density->Y + density->Height);
        EXPECT_LE(at->Y + at->Height, next->Y);
        TearDown();
    }
}

// The "unknown" placeholders of the empty declared values are drawn in the
// palette's placeholder colour, readable on the entry, not in the toolkit's
// grey for what cannot be used.
TEST_F(LiquidPage, PlaceholdersAreDrawnInThePlaceholderColour) {
    // Both themes, since each has its own palette.
    for (const char* theme : {"day", "night"}) {
        SCOPED_TRACE(theme);
        Open("en-GB", theme);
        ASSERT_EQ(Field("liq.fe").Text(), "");
        ASSERT_EQ(Field("liq.fe").Placeholder(), Cat().T("liq.unknown_ph"));
        driver->Frame(2);
        EXPECT_TRUE(toolkit::DrewColour(Pal().Muted));
        // Neither grey may appear anywhere in the drawn frames.
        for (const auto& grey : {Hex("#9e9e9e"), Hex("#5c5c5f")}) EXPECT_FALSE(toolkit::DrewColour(grey));
        TearDown();
    }
}

}  // namespace
}  // namespace tidewell::ui
