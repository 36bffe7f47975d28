/*
 * Tests for the tank volume view model. It stores the volume as typed in Raw, the unit it was
 * typed in as Source, the chosen saved tank as SelectedID, and the gallon kind to display as Unit.
 * Liters() and Gallons() parse Raw each time they are called and return a value or an error, and
 * Gallons repeats any error from Liters. Select, SetLiters, SetGallons and SetUnit are the tested
 * ways to change the volume. Typing clears the selection, and changing the gallon kind never
 * changes the volume.
 */
#include "vm/tank.h"

#include <gtest/gtest.h>

#include "settings/file_choices.h"
#include "vm/hostile.h"

namespace tidewell::vm {
namespace {

namespace codes = domain::codes;
namespace units = domain::units;

// Litres per US and per imperial gallon, used to build expected values.
constexpr double kUSGal = 3.785411784;
constexpr double kImpGal = 4.54609;

// Only the exact text "Imperial" selects imperial gallons. Lower case, empty or any other text
// falls back to US gallons.
TEST(GallonUnit, ImperialOnlyWhenSaidExactly) {
    using settings::testutil::GallonRead;
    EXPECT_EQ(GallonUnit(GallonRead("Imperial")), units::IMPERIAL_GAL);
    EXPECT_EQ(GallonUnit(GallonRead("US")), units::US_GAL);
    EXPECT_EQ(GallonUnit(GallonRead("imperial")), units::US_GAL);
    EXPECT_EQ(GallonUnit(GallonRead("")), units::US_GAL);
}

// The default is 100 L typed in litres with no selection. The gallon kind passed in only sets
// Unit.
TEST(TankVM, NewModelHoldsOneHundredLitres) {
    TankVM t = NewTankVM(units::US_GAL);
    EXPECT_EQ(t.SelectedID, "");
    EXPECT_EQ(t.Source, units::L);
    EXPECT_EQ(t.Raw, "100");
    EXPECT_EQ(t.Unit, units::US_GAL);
    auto l = t.Liters();
    ASSERT_FALSE(l.err);
    EXPECT_EQ(l.value, 100);
}

// One conversion case. Litres are checked only when code is empty, and gallons only when
// gallonsCode is empty too.
struct VolumeCase {
    std::string raw;
    domain::VolumeUnit source;
    domain::VolumeUnit unit;
    double liters;        // when code is empty
    double gallons;       // when gallonsCode is empty
    domain::Code code;    // error of Liters (and so of Gallons)
    std::string field;
    domain::Code gallonsCode = "";
};

// For example, 2 imperial gallons are 9.09218 L, shown as 9.09218 / 3.785411784 ≈ 2.402 US
// gallons. A decimal comma and surrounding blanks are accepted, while an empty text is
// INVALID_NUMBER.
TEST(TankVM, LitersAndGallons) {
    const VolumeCase cases[] = {
        {"10", units::US_GAL, units::US_GAL, 10 * kUSGal, 10, "", ""},
        {"100", units::L, units::IMPERIAL_GAL, 100, 100 / kImpGal, "", ""},
        {"100", units::L, units::US_GAL, 100, 100 / kUSGal, "", ""},
        {" 75,5 ", units::L, units::L, 75.5, 75.5, "", ""},
        {"2", units::IMPERIAL_GAL, units::US_GAL, 2 * kImpGal, 2 * kImpGal / kUSGal, "", ""},
        {"0", units::L, units::US_GAL, 0, 0, codes::INVALID_VOLUME, "tank_l"},
        {"-5", units::L, units::US_GAL, 0, 0, codes::INVALID_VOLUME, "tank_l"},
        {"abc", units::L, units::US_GAL, 0, 0, codes::INVALID_NUMBER, "tank_l"},
        {"", units::L, units::US_GAL, 0, 0, codes::INVALID_NUMBER, "tank_l"},
        {"1,2,3", units::L, units::US_GAL, 0, 0, codes::AMBIGUOUS_NUMBER, "tank_l"},
        // An unusable source unit is the tank entry's fault.
        {"10", "gal", units::US_GAL, 0, 0, codes::INVALID_VOLUME, "tank_l"},
        // Gallons beyond the range of a double in litres are no volume.
        {"1" + std::string(308, '0'), units::US_GAL, units::US_GAL, 0, 0, codes::INVALID_VOLUME,
         "tank_l"},
        // An unusable gallon kind only spoils the gallon figure.
        {"10", units::L, "gal", 10, 0, "", "", codes::INVALID_VOLUME},
    };
    // When Liters fails, its value is 0 and Gallons returns the identical error. When it succeeds,
    // only a bad gallon kind makes Gallons fail, on field "unit".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw.substr(0, 20) + " " + c.source + " -> " + c.unit);
        // The aggregate fields are, in order, SelectedID, Source, Raw and Unit.
        TankVM t{"", c.source, c.raw, c.unit};
        auto l = t.Liters();
        auto g = t.Gallons();
        if (c.code.empty()) {
            ASSERT_FALSE(l.err) << l.err->Text();
            EXPECT_NEAR(l.value, c.liters, 1e-9);
        } else {
            ASSERT_TRUE(l.err);
            EXPECT_EQ(l.err->Code, c.code);
            EXPECT_EQ(l.err->Field, c.field);
            EXPECT_EQ(l.value, 0);
            ASSERT_TRUE(g.err);
            EXPECT_EQ(*g.err, *l.err);
            continue;
        }
        if (c.gallonsCode.empty()) {
            ASSERT_FALSE(g.err) << g.err->Text();
            EXPECT_NEAR(g.value, c.gallons, 1e-9);
        } else {
            ASSERT_TRUE(g.err);
            EXPECT_EQ(g.err->Code, c.gallonsCode);
            EXPECT_EQ(g.err->Field, "unit");
            EXPECT_EQ(g.value, 0);
        }
    }
}

// 100 L is about 22.00 imperial or 26.42 US gallons. Assigning Unit directly changes the gallon
// figure without touching Raw.
TEST(TankVM, ShownGallonsOfOneHundredLitres) {
    TankVM t = NewTankVM(units::IMPERIAL_GAL);
    EXPECT_NEAR(t.Gallons().value, 22.00, 0.005);
    t.Unit = units::US_GAL;
    EXPECT_NEAR(t.Gallons().value, 26.42, 0.005);
}

// Select writes the saved tank's litres into Raw with source L. Typing through either setter
// clears SelectedID and records the unit typed in, keeping the blanks in Raw.
TEST(TankVM, TypingClearsTheSelectionAndRecordsTheUnit) {
    TankVM t = NewTankVM(units::US_GAL);
    t.Select(settings::Tank{"t1", "Shrimp", 60});
    EXPECT_EQ(t.SelectedID, "t1");
    EXPECT_EQ(t.Source, units::L);
    EXPECT_EQ(t.Raw, "60");

    t.SetGallons(" 10 ");
    EXPECT_EQ(t.SelectedID, "");
    EXPECT_EQ(t.Source, units::US_GAL);
    EXPECT_EQ(t.Raw, " 10 ");  // kept as typed
    EXPECT_NEAR(t.Liters().value, 10 * kUSGal, 1e-9);

    t.Select(settings::Tank{"t2", "Big", 75.7});
    EXPECT_EQ(t.Raw, "75.7");
    t.SetLiters("abc");
    EXPECT_EQ(t.SelectedID, "");
    EXPECT_EQ(t.Source, units::L);
    EXPECT_EQ(t.Raw, "abc");
}

// If the volume was typed in litres, only Unit changes: the selection stays and the formatter's
// "L=" text never appears. Gallons that parse are converted from their recorded kind, formatted
// into Raw and switched to source L, so the litres stay the same. Gallons that fail to parse leave
// Raw and Source alone.
TEST(TankVM, ChangingTheGallonKindKeepsTheVolume) {
    auto fmt = [](double l) { return "L=" + std::to_string(l); };

    // Litres typed: only the unit changes, the formatter is not asked.
    TankVM t = NewTankVM(units::US_GAL);
    t.Select(settings::Tank{"t1", "A", 60});
    t.SetUnit(units::IMPERIAL_GAL, fmt);
    EXPECT_EQ(t.Source, units::L);
    EXPECT_EQ(t.Raw, "60");
    EXPECT_EQ(t.Unit, units::IMPERIAL_GAL);
    EXPECT_EQ(t.SelectedID, "t1");

    // Gallons typed: rewritten in litres through the formatter.
    t.Unit = units::US_GAL;
    t.SetGallons("10");
    double before = t.Liters().value;
    t.SetUnit(units::IMPERIAL_GAL, [](double l) { return std::to_string(l); });
    EXPECT_EQ(t.Source, units::L);
    EXPECT_EQ(t.Raw, std::to_string(10 * kUSGal));
    EXPECT_NEAR(t.Liters().value, before, 1e-5);
    EXPECT_NEAR(t.Gallons().value, 10 * kUSGal / kImpGal, 1e-5);

    // Gallons that do not parse stay as typed; the unit still changes.
    t.Unit = units::US_GAL;
    t.SetGallons("x");
    t.SetUnit(units::IMPERIAL_GAL, fmt);
    EXPECT_EQ(t.Source, units::US_GAL);
    EXPECT_EQ(t.Raw, "x");
    EXPECT_EQ(t.Unit, units::IMPERIAL_GAL);
}

// Any hostile text fails on tank_l through either setter, and a blank one gives INVALID_NUMBER.
// SetUnit leaves such Raw untouched, even though its formatter would return "changed".
TEST(TankVM, HostileTextsFailOnTheTankField) {
    for (const auto& h : testing::HostileTexts()) {
        SCOPED_TRACE(h.name);
        for (auto setter : {&TankVM::SetLiters, &TankVM::SetGallons}) {
            TankVM t = NewTankVM(units::US_GAL);
            (t.*setter)(h.text);
            auto l = t.Liters();
            ASSERT_TRUE(l.err);
            EXPECT_EQ(l.err->Code, h.blank ? codes::INVALID_NUMBER : h.code);
            EXPECT_EQ(l.err->Field, "tank_l");
            t.SetUnit(units::IMPERIAL_GAL, [](double) { return std::string("changed"); });
            EXPECT_EQ(t.Raw, h.text);
        }
    }
}

}  // namespace
}  // namespace tidewell::vm
