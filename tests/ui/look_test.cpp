/*
 * Tests the look service's builders inside a started app. It checks the nutrient table's rows and
 * cell styles, and that fieldsets, result cards, big numbers and the error line take their colours
 * from the night palette. A theme change must install the night palette in both the service and
 * the toolkit theme, and save the mode once.
 */
#include "ui/look.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/theme.h"
#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;

TEST_F(AppTest, TableHasAHeaderASeparatorAndOneRowPerAmount) {
    Start();
    // An empty list still yields the header and separator; the header's third cell, above the
    // units, carries no text.
    auto empty = app->Services().look.NutrientTable({});
    EXPECT_EQ(toolkit::Driver::Dump(empty),
              "VBox\n"
              "  HBox\n"
              "    Label \"Nutrient\"\n"
              "    Label \"Value\"\n"
              "    Label\n"
              "  Separator\n");

    auto table = app->Services().look.NutrientTable({{"NO3", "12.35", "mg/L"}, {"KH", "0.500", "dKH"}});
    // Header, separator, then one row per amount, so two amounts give four children and index 3 is
    // the second amount's row.
    ASSERT_EQ(table->Objects().size(), 4u);
    auto header = std::dynamic_pointer_cast<toolkit::Box>(table->Objects()[0]);
    auto row = std::dynamic_pointer_cast<toolkit::Box>(table->Objects()[3]);
    auto cell = [](const std::shared_ptr<toolkit::Box>& r, int i) {
        return std::dynamic_pointer_cast<toolkit::Label>(r->Objects()[i]);
    };
    EXPECT_TRUE(cell(header, 0)->Style().Bold);
    EXPECT_EQ(cell(row, 0)->Text(), "KH");
    EXPECT_EQ(cell(row, 1)->Text(), "0.500");
    EXPECT_EQ(cell(row, 2)->Text(), "dKH");
    EXPECT_FALSE(cell(row, 1)->Style().Bold);
    EXPECT_EQ(cell(row, 1)->Alignment(), toolkit::Align::Trailing);
    EXPECT_EQ(cell(row, 0)->MinSize().Width, 140);
    EXPECT_EQ(cell(row, 1)->MinSize().Width, 110);
}

TEST_F(AppTest, BoxesTakeTheirColoursFromThePalette) {
    Start("en-GB", "night");
    const Palette& p = NightPalette();
    struct Case {
        toolkit::WidgetPtr box;
        Color fill;
    };
    for (const Case& c : {Case{app->Services().look.Fieldset("Inputs", toolkit::NewLabel("in")), p.FieldsetBg},
                          Case{app->Services().look.ResultCard("Results", toolkit::NewLabel("out")), p.ResultBg}}) {
        // Each box is a stack whose first child is the framing rectangle; the legend is searched
        // for anywhere inside the box.
        auto stack = std::dynamic_pointer_cast<toolkit::Stack>(c.box);
        ASSERT_TRUE(stack);
        auto frame = std::dynamic_pointer_cast<toolkit::Rectangle>(stack->Objects()[0]);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->FillColor(), c.fill);
        EXPECT_EQ(frame->StrokeColor(), p.FieldsetBorder);
        EXPECT_EQ(frame->StrokeWidth(), 1);
        auto legend = toolkit::Driver::Find<toolkit::CanvasText>(c.box);
        ASSERT_TRUE(legend);
        EXPECT_EQ(legend->Color(), p.Legend);
        EXPECT_TRUE(legend->Style().Bold);
    }
    auto big = app->Services().look.BigNumber("12.35");
    EXPECT_EQ(big->Color(), p.BigNumber);
    EXPECT_TRUE(big->Style().Bold);
    EXPECT_FLOAT_EQ(big->TextSize(), 2 * ThemeTextSize());
    auto err = app->Services().look.ErrorLine();
    // The error line starts with no text but already carries the error colour.
    EXPECT_EQ(err->Text(), "");
    EXPECT_EQ(err->Color(), p.ErrorFg);
}

TEST_F(AppTest, ThemeChangeInstallsTheNewPaletteAndSaves) {
    Start();
    app->Services().look.SetMode(settings::ThemeMode::Night);
    EXPECT_EQ(app->Services().look.Built(), NightPalette());
    EXPECT_EQ(Pal(), NightPalette());
    // The toolkit theme's light variant already returns the night background, so a fixed night
    // mode overrides the variant.
    EXPECT_EQ(driver->App().CurrentTheme()->Color("background", toolkit::Variant::Light), Hex("#0d1b1e"));
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves.back().Theme, settings::ThemeMode::Night);
}

}  // namespace
}  // namespace tidewell::ui
