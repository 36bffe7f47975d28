/*
 * Tests the water tab by typing into its entries and reading back its result labels, error lines
 * and mixing card through a page fixture. WaterPage finds each entry by its position in page
 * order. Each row's "after" value blends the tank value and the new-water value by the change
 * percentage. The mixing half turns two sources and a target into a ratio, plus litres when a
 * total is given. The tests also cover switching between GH and KH, Croatian decimal commas, and
 * keeping typed values when the language changes.
 */
#include "ui/tab_water.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "page_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::CardLines;
using testing::Lines;
using toolkit::Driver;

constexpr const char* kRatio = "Mixing ratio";
constexpr const char* kNeedValue = "A known concentration is required for this calculation.";

// The App on the water page. Entries in page order: the percentage, the tank
// and new-water value of each row, then source A, source B, target, total.
class WaterPage : public testing::PageTest<WaterTab> {
protected:
    toolkit::Entry& Percent() { return At(0); }
    // Row r's tank entry sits at 1 + 2r and its new-water entry at 2 + 2r, so the five rows fill
    // indexes 1 to 10 and source A follows at 11.
    toolkit::Entry& Now(std::size_t row) { return At(1 + 2 * row); }
    toolkit::Entry& New(std::size_t row) { return At(2 + 2 * row); }
    toolkit::Entry& SourceA() { return At(11); }
    toolkit::Entry& SourceB() { return At(12); }
    toolkit::Entry& Target() { return At(13); }
    toolkit::Entry& Total() { return At(14); }
    toolkit::Select& Param() { return *Driver::Find<toolkit::Select>(Page()); }

    std::vector<std::string> After() {
        std::vector<std::string> out;
        for (const auto& l : Tab().after) out.push_back(l->Text());
        return out;
    }
    // A hidden error label reads as "", so tests can compare against "" to mean that no error is
    // shown.
    std::string ChangeError() { return Tab().changeErr->Visible() ? Tab().changeErr->Text() : ""; }
    std::vector<std::string> Units() {
        std::vector<std::string> out;
        for (const auto& l : Tab().mixUnits) out.push_back(l->Text());
        return out;
    }
    std::vector<std::string> Ratio() { return CardLines(Tab().mixResult, kRatio); }
    // The mixing half's error, or "" when the ratio card is shown.
    std::string MixError() { return ErrorInPlaceOf(Tab().mixResult, kRatio); }
    // Every call retypes all four entries, and total defaults to "", so a total left over from an
    // earlier call is cleared.
    void Mix(const std::string& a, const std::string& b, const std::string& target, const std::string& total = "") {
        driver->Retype(SourceA(), a);
        driver->Retype(SourceB(), b);
        driver->Retype(Target(), target);
        driver->Retype(Total(), total);
    }
};

TEST_F(WaterPage, FirstShowHasFiftyPercentUnknownRowsAndAskForTheSources) {
    Open();
    // One percentage, ten row entries and four mixing entries make 15.
    EXPECT_EQ(Driver::FindAll<toolkit::Entry>(Page()).size(), 15u);
    EXPECT_EQ(Percent().Text(), "50");
    for (std::size_t row = 0; row < 5; ++row) {
        EXPECT_EQ(Now(row).Placeholder(), "unknown");
        EXPECT_EQ(New(row).Placeholder(), "unknown");
    }
    EXPECT_THAT(After(), ElementsAre("-", "-", "-", "-", "-"));
    EXPECT_EQ(ChangeError(), "");
    // The grid: four headings, then label, two entries and the result per row.
    auto grid = Driver::Find<toolkit::Grid>(Page());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Columns(), 4);
    EXPECT_FALSE(grid->Uniform());
    EXPECT_THAT(Lines(grid), ElementsAre("Parameter", "In the tank now", "New water", "After the change",
                                         "NO3 (mg/L)", "-", "PO4 (mg/L)", "-", "K (mg/L)", "-", "GH (dGH)", "-",
                                         "KH (dKH)", "-"));
    EXPECT_EQ(Param().Selected(), "GH");
    EXPECT_EQ(Param().Options(), (std::vector<std::string>{"GH", "KH"}));
    EXPECT_THAT(Units(), ElementsAre("dGH", "dGH", "dGH"));
    EXPECT_EQ(MixError(), kNeedValue);
    // With no sources typed, the result container holds only the error label, not a card.
    EXPECT_EQ(Tab().mixResult->Objects().size(), 1u);
    auto err = std::dynamic_pointer_cast<toolkit::Label>(Tab().mixResult->Objects()[0]);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->GetImportance(), toolkit::Importance::Danger);
    EXPECT_EQ(err->GetWrapping(), toolkit::Wrapping::Word);
}

TEST_F(WaterPage, HalfTheNitrateIsChangedAwayAndTheRestStayUnknown) {
    Open();
    driver->Type(Now(0), "20");
    driver->Type(New(0), "0");
    // The result is tank × (1 − p) + new × p: 20 × 0.5 + 0 × 0.5 = 10.00.
    EXPECT_THAT(After(), ElementsAre("10.00", "-", "-", "-", "-"));
    EXPECT_EQ(ChangeError(), "");
    // A row with only one of its values stays unknown, without an error.
    driver->Type(Now(3), "8");
    EXPECT_EQ(After()[3], "-");
    // A comma is accepted as the decimal separator: (8 + 4.4) / 2 = 6.20.
    driver->Type(New(3), "4,4");
    EXPECT_EQ(After()[3], "6.20");
    driver->Retype(Percent(), "25");
    // At 25 %, row 0 gives 20 × 0.75 = 15 and row 3 gives 8 × 0.75 + 4.4 × 0.25 = 7.10.
    EXPECT_THAT(After(), ElementsAre("15.00", "-", "-", "7.10", "-"));
}

TEST_F(WaterPage, NoChangeKeepsTheTankAndAWholeChangeGivesTheNewWater) {
    Open();
    driver->Type(Now(0), "20");  // new water unknown
    driver->Type(New(1), "0,5");  // tank value unknown
    driver->Type(Now(2), "10");
    driver->Type(New(2), "2");
    struct Case {
        const char* percent;
        std::vector<std::string> after;
    };
    // At 0 % a known tank value is enough and at 100 % a known new-water value is enough. At 50 %
    // both are needed, so only row 2 shows a result: (10 + 2) / 2 = 6.00.
    for (const Case& c : {Case{"0", {"20.00", "-", "10.00", "-", "-"}}, Case{"100", {"-", "0.50", "2.00", "-", "-"}},
                          Case{"50", {"-", "-", "6.00", "-", "-"}}}) {
        driver->Retype(Percent(), c.percent);
        EXPECT_EQ(After(), c.after) << c.percent;
        EXPECT_EQ(ChangeError(), "") << c.percent;
    }
}

TEST_F(WaterPage, RowErrorsNameTheirRowAndPercentageErrorsNone) {
    Open();
    driver->Type(Now(0), "20");
    driver->Type(New(0), "0");
    Mix("10", "0", "5");
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"text in KH now", [this] { driver->Type(Now(4), "x"); }, "KH: Enter a valid decimal number."},
        {"negative GH new water", [this] { driver->Type(New(3), "-2"); },
         "GH: A concentration cannot be negative."},
        {"two separators in NO3", [this] { driver->Retype(Now(0), "1,2,3"); },
         "NO3: Use one decimal separator without thousands separators."},
        {"percentage above 100", [this] { driver->Retype(Percent(), "150"); },
         "The fraction must be between 0 and 100 percent."},
        {"blank percentage", [this] { driver->Retype(Percent(), ""); },
         "Enter a valid decimal number."},
        {"text percentage", [this] { driver->Retype(Percent(), "half"); },
         "Enter a valid decimal number."},
    };
    // Each case puts in exactly one bad value. That value must blank every row without changing
    // the mixing ratio, and the loop resets all inputs afterwards so the next case starts again
    // from 10.00.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(ChangeError(), c.error);
        // One unreadable input blanks every row, not just its own.
        EXPECT_THAT(After(), ElementsAre("-", "-", "-", "-", "-"));
        // The mixing half is untouched by it.
        EXPECT_THAT(Ratio(), ElementsAre("A 50.0 % · B 50.0 %"));
        // Undo: the first row back to 20 → 0 at 50 %.
        for (std::size_t row = 0; row < 5; ++row) {
            driver->Retype(Now(row), row == 0 ? "20" : "");
            driver->Retype(New(row), row == 0 ? "0" : "");
        }
        driver->Retype(Percent(), "50");
        EXPECT_EQ(ChangeError(), "");
        EXPECT_EQ(After()[0], "10.00");
    }
}

TEST_F(WaterPage, TenAndZeroMixedToFiveIsHalfAndHalfWithLitresWhenATotalIsGiven) {
    Open();
    Mix("10", "0", "5");
    // The share of A is (target − B) / (A − B) = (5 − 0) / (10 − 0) = 0.5.
    EXPECT_THAT(Ratio(), ElementsAre("A 50.0 % · B 50.0 %"));
    // Without a total no litres line is produced.
    EXPECT_EQ(Tab().mixView.HasVolumes, false);
    driver->Type(Total(), "20");
    EXPECT_THAT(Ratio(), ElementsAre("A 50.0 % · B 50.0 %", "A 10.00 L + B 10.00 L"));
    // The big number is the card's bold, double-size figure.
    auto big = Driver::Find<toolkit::CanvasText>(Tab().mixResult, "A 50.0 % · B 50.0 %");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Color(), Pal().BigNumber);
    driver->Retype(Total(), "");
    EXPECT_THAT(Ratio(), ElementsAre("A 50.0 % · B 50.0 %"));
    // An uneven ratio: 0 and 20 to 5 in 50 L.
    Mix("0", "20", "5", "50");
    // (5 − 20) / (0 − 20) = 0.75, and of 50 L that gives 37.50 L of A and 12.50 L of B.
    EXPECT_THAT(Ratio(), ElementsAre("A 75.0 % · B 25.0 %", "A 37.50 L + B 12.50 L"));
    // The water-change half is untouched by the mixing half.
    EXPECT_EQ(ChangeError(), "");
}

TEST_F(WaterPage, MixingErrorsReplaceTheRatioCard) {
    Open();
    struct Case {
        const char* a;
        const char* b;
        const char* target;
        const char* total;
        std::string error;
    };
    // Each row holds sources, target, total and the expected error. Every case must remove the
    // ratio card and show a Danger label instead.
    const std::vector<Case> cases = {
        {"10", "0", "", "", kNeedValue},
        {"", "0", "5", "", kNeedValue},
        {"10", "0", "12", "", "The selected sources cannot achieve this target. Possible range: 0 – 10.00."},
        {"10", "10", "5", "", "The selected sources cannot achieve this target. Possible range: 10.00 – 10.00."},
        {"10", "0", "5", "0", "Enter a positive finite volume."},
        {"10", "0", "5", "2,2,2", "Use one decimal separator without thousands separators."},
        {"5", "5", "5", "", "Both sources equal the target, so any ratio gives the same result."},
        {"5", "5", "5", "20", "Both sources equal the target, so any ratio gives the same result."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.target + " " + c.total);
        Mix(c.a, c.b, c.target, c.total);
        EXPECT_EQ(MixError(), c.error);
        EXPECT_THAT(Ratio(), IsEmpty());
        auto err = Driver::Find<toolkit::Label>(Tab().mixResult);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->GetImportance(), toolkit::Importance::Danger);
    }
}

TEST_F(WaterPage, SwitchingToKHRelabelsTheUnitsAndKeepsTheNumbers) {
    Open();
    Mix("12", "0", "4", "30");
    // A share of 4 / 12 = 33.3 % of 30 L gives 10 L of A and 20 L of B.
    EXPECT_THAT(Ratio(), ElementsAre("A 33.3 % · B 66.7 %", "A 10.00 L + B 20.00 L"));
    // Choose returns false when the option cannot be picked, hence ASSERT.
    ASSERT_TRUE(driver->Choose(Param(), "KH"));
    EXPECT_EQ(Tab().mix.Param, "KH");
    EXPECT_THAT(Units(), ElementsAre("dKH", "dKH", "dKH"));
    // Switching the parameter relabels the units but keeps the ratio and the typed sources.
    EXPECT_THAT(Ratio(), ElementsAre("A 33.3 % · B 66.7 %", "A 10.00 L + B 20.00 L"));
    EXPECT_EQ(SourceA().Text(), "12");
    ASSERT_TRUE(driver->Choose(Param(), "GH"));
    EXPECT_THAT(Units(), ElementsAre("dGH", "dGH", "dGH"));
}

TEST_F(WaterPage, CroatianShowsDecimalCommas) {
    Open("hr-HR");
    EXPECT_EQ(Now(0).Placeholder(), "nepoznato");
    driver->Type(Now(0), "20");
    driver->Type(New(0), "0");
    driver->Type(Now(1), "1,5");
    driver->Type(New(1), "0,3");
    // Row 1 gives (1.5 + 0.3) / 2 = 0.90, written with a comma in Croatian.
    EXPECT_THAT(After(), ElementsAre("10,00", "0,90", "-", "-", "-"));
    driver->Type(Now(4), "x");
    EXPECT_EQ(ChangeError(), "KH: Unesite valjan decimalni broj.");
    Mix("10", "0", "5", "20");
    EXPECT_THAT(CardLines(Tab().mixResult, "Omjer miješanja"), ElementsAre("A 50,0 % · B 50,0 %", "A 10,00 L + B 10,00 L"));
    // The total is cleared here, so only the range error is checked; 7,5 reads as 7.5.
    Mix("7,5", "0", "10");
    EXPECT_EQ(MixError(), "Odabrani izvori ne mogu postići ovaj cilj. Mogući raspon: 0 – 7,50.");
}

TEST_F(WaterPage, TypedValuesAndTheParameterSurviveALanguageChange) {
    Open();
    driver->Retype(Percent(), "30");
    driver->Type(Now(2), "12");
    driver->Type(New(2), "2");
    ASSERT_TRUE(driver->Choose(Param(), "KH"));
    Mix("8", "1,5", "4", "60");
    // Changing the language rebuilds the page, so every check below reads freshly built widgets.
    app->Services().language.Set("hr-HR");
    // The water page stays the selected page after the rebuild.
    EXPECT_EQ(SelectedPage(), app->PageIndex("tab.water"));
    EXPECT_EQ(Percent().Text(), "30");
    EXPECT_EQ(Now(2).Text(), "12");
    EXPECT_EQ(New(2).Text(), "2");
    EXPECT_EQ(Param().Selected(), "KH");
    EXPECT_THAT(Units(), ElementsAre("dKH", "dKH", "dKH"));
    EXPECT_EQ(SourceB().Text(), "1,5");
    EXPECT_EQ(Total().Text(), "60");
    // At 30 %: 12 × 0.7 + 2 × 0.3 = 9.00.
    EXPECT_THAT(After(), ElementsAre("-", "-", "9,00", "-", "-"));
    // (4 − 1.5) / (8 − 1.5) ≈ 0.385 gives 38.5 %, and of 60 L that is 23.08 L of A and 36.92 L of
    // B.
    EXPECT_THAT(CardLines(Tab().mixResult, "Omjer miješanja"), ElementsAre("A 38,5 % · B 61,5 %", "A 23,08 L + B 36,92 L"));
    // The new widgets answer: the old ones are gone from the page.
    driver->Retype(New(2), "12");
    // Equal tank and new water give 12 at any percentage, so the change shows that the rebuilt
    // entries drive the results.
    EXPECT_EQ(After()[2], "12,00");
    // The page keeps no hook: neither tank nor settings changes concern it.
    const auto settingsHooks = app->Services().settings.HookCount();
    app->Services().language.Set("en-GB");
    // A further rebuild must leave the settings hook count as it was.
    EXPECT_EQ(app->Services().settings.HookCount(), settingsHooks);
}

}  // namespace
}  // namespace tidewell::ui
