/*
 * Tests for two water view models. WaterVM blends current and new values per slot by a change
 * percentage p, giving current × (1 − p) + new × p where both are known, or the single value whose
 * weight is not zero. MixVM finds the share of water A that brings waters A and B to a target, and
 * optionally splits a total volume in that ratio. Both Compute methods stop at the first error,
 * report its field (and, for water, its row) and leave every result unset.
 */
#include "vm/water.h"

#include <gtest/gtest.h>

#include <functional>

#include "vm/hostile.h"

namespace tidewell::vm {
namespace {

namespace codes = domain::codes;
using domain::Known;

// Shorthand for an unknown expected slot.
const Known U = Known::Unknown();

// The default is 50 %, so 20 × 0.5 + 0 × 0.5 = 10. Row 1 has a current but no new value and stays
// unknown.
TEST(WaterVM, StartsAtHalfAndComputesOnlyWhatIsKnown) {
    WaterVM m;
    EXPECT_EQ(m.PercentText, "50");
    m.Now[0] = "20";
    m.New[0] = "0";
    m.Now[1] = "1,5";  // no new value: unknown after the change
    WaterView v = m.Compute();
    ASSERT_FALSE(v.Err) << v.Err->Text();
    EXPECT_EQ(v.ErrRow, -1);
    EXPECT_EQ(v.After, (std::array<Known, WaterSlots>{Known::Of(10), U, U, U, U}));
}

// At 0 %, any known current is kept even without a new value (row 2 stays 8). At 100 %, any known
// new value is used even without a current (row 1 becomes 0.5). At 25 %, only rows with both
// values are known: 20 × 0.75 = 15 and 6 × 0.75 + 2 × 0.25 = 5.
TEST(WaterVM, NoChangeKeepsTheTankAndAFullChangeGivesTheNewWater) {
    WaterVM m;
    m.Now = {"20", "", "8", "6", ""};
    m.New = {"0", "0,5", "", "2", "4"};
    m.PercentText = "0";
    EXPECT_EQ(m.Compute().After,
              (std::array<Known, WaterSlots>{Known::Of(20), U, Known::Of(8), Known::Of(6), U}));
    m.PercentText = "100";
    EXPECT_EQ(m.Compute().After, (std::array<Known, WaterSlots>{Known::Of(0), Known::Of(0.5), U,
                                                                 Known::Of(2), Known::Of(4)}));
    m.PercentText = "25";
    EXPECT_EQ(m.Compute().After,
              (std::array<Known, WaterSlots>{Known::Of(15), U, U, Known::Of(5), U}));
}

// The percentage text is parsed first and row 0 is checked before its range, while the range is
// checked before rows 1 to 4. Rows are checked in order, and within a row the current comes before
// the new value. Percentage errors carry row −1.
TEST(WaterVM, ErrorsComeInTheirOrderWithTheirRow) {
    struct Case {
        std::string name;
        std::function<void(WaterVM&)> edit;
        domain::Code code;
        std::string field;
        int64_t row;
    };
    const Case cases[] = {
        {"blank percentage", [](WaterVM& m) { m.PercentText = ""; }, codes::INVALID_NUMBER,
         "fraction", -1},
        {"percentage out of range", [](WaterVM& m) { m.PercentText = "150"; },
         codes::INVALID_FRACTION, "fraction", -1},
        {"negative percentage", [](WaterVM& m) { m.PercentText = "-1"; }, codes::INVALID_FRACTION,
         "fraction", -1},
        {"row 0 parse error before the range",
         [](WaterVM& m) { m.PercentText = "150"; m.Now[0] = "x"; }, codes::INVALID_NUMBER,
         "current", 0},
        {"new value of row 0 before the range",
         [](WaterVM& m) { m.PercentText = "150"; m.New[0] = "1,2,3"; }, codes::AMBIGUOUS_NUMBER,
         "target", 0},
        {"range before row 1", [](WaterVM& m) { m.PercentText = "150"; m.Now[1] = "x"; },
         codes::INVALID_FRACTION, "fraction", -1},
        {"negative new value in row 3", [](WaterVM& m) { m.New[3] = "-2"; },
         codes::NEGATIVE_CONCENTRATION, "target", 3},
        {"negative current in row 4", [](WaterVM& m) { m.Now[4] = "-0,1"; },
         codes::NEGATIVE_CONCENTRATION, "current", 4},
        {"current before new in a row", [](WaterVM& m) { m.Now[2] = "a"; m.New[2] = "-1"; },
         codes::INVALID_NUMBER, "current", 2},
        {"first row wins", [](WaterVM& m) { m.New[1] = "b"; m.Now[2] = "a"; },
         codes::INVALID_NUMBER, "target", 1},
    };
    // The base inputs are all valid, with row 2 lacking a new value, so each edit alone decides
    // the error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaterVM m;
        m.Now = {"20", "1", "10", "6", "4"};
        m.New = {"5", "0", "", "8", "3"};
        c.edit(m);
        WaterView v = m.Compute();
        ASSERT_TRUE(v.Err);
        EXPECT_EQ(v.Err->Code, c.code);
        EXPECT_EQ(v.Err->Field, c.field);
        EXPECT_EQ(v.ErrRow, c.row);
        for (const Known& k : v.After) EXPECT_EQ(k, U);
    }
}

// The fraction of A is (target − B) / (A − B) = (5 − 0) / (10 − 0) = 0.5, and 20 L then splits
// into 10 + 10. The second model gives (5 − 20) / (0 − 20) = 0.75, so 50 L splits into 37.5 +
// 12.5. Without a total, HasVolumes is false and both volumes are 0.
TEST(MixVM, RatioAndLitres) {
    MixVM m;
    EXPECT_EQ(m.Param, "GH");
    m.AText = "10";
    m.BText = "0";
    m.TargetText = "5";
    MixView v = m.Compute();
    ASSERT_FALSE(v.Err);
    EXPECT_EQ(v.FractionA, 0.5);
    EXPECT_FALSE(v.HasVolumes);
    EXPECT_EQ(v.VolumeAL, 0);
    EXPECT_EQ(v.VolumeBL, 0);

    m.TotalText = "20";
    v = m.Compute();
    ASSERT_FALSE(v.Err);
    EXPECT_TRUE(v.HasVolumes);
    EXPECT_EQ(v.VolumeAL, 10);
    EXPECT_EQ(v.VolumeBL, 10);

    // The aggregate fields are, in order, Param, AText, BText, TargetText and TotalText.
    m = MixVM{"KH", "0", "20", "5", "50"};
    v = m.Compute();
    EXPECT_EQ(v.FractionA, 0.75);
    EXPECT_EQ(v.VolumeAL, 37.5);
    EXPECT_EQ(v.VolumeBL, 12.5);
}

// A blank A, B or target fails as UNKNOWN_CONCENTRATION, and a malformed total is caught before a
// negative A. Negative values fail as UNKNOWN_CONCENTRATION and a total of 0 as INVALID_VOLUME.
// Equal A and B give NO_UNIQUE_SOLUTION when the target equals them, and otherwise
// UNREACHABLE_TARGET.
TEST(MixVM, ErrorsComeInTheirOrder) {
    struct Case {
        MixVM m;
        domain::Code code;
        std::string field;
        double min = 0, max = 0;  // of UNREACHABLE_TARGET
    };
    const Case cases[] = {
        {{"GH", "", "", "", ""}, codes::UNKNOWN_CONCENTRATION, "volume_a"},
        {{"GH", "x", "", "", ""}, codes::INVALID_NUMBER, "volume_a"},
        {{"GH", "10", " ", "5", ""}, codes::UNKNOWN_CONCENTRATION, "volume_b"},
        {{"GH", "10", "0", "", "x"}, codes::UNKNOWN_CONCENTRATION, "target"},
        {{"GH", "10", "0", "5", "1,2,3"}, codes::AMBIGUOUS_NUMBER, "total_l"},
        {{"GH", "-1", "0", "5", "x"}, codes::INVALID_NUMBER, "total_l"},
        {{"GH", "-1", "0", "5", ""}, codes::UNKNOWN_CONCENTRATION, "volume_a"},
        {{"GH", "10", "-1", "5", ""}, codes::UNKNOWN_CONCENTRATION, "volume_b"},
        {{"GH", "10", "0", "-5", ""}, codes::UNKNOWN_CONCENTRATION, "target"},
        {{"GH", "10", "0", "5", "0"}, codes::INVALID_VOLUME, "total_l"},
        {{"GH", "10", "10", "10", ""}, codes::NO_UNIQUE_SOLUTION, "target"},
        {{"GH", "10", "10", "5", ""}, codes::UNREACHABLE_TARGET, "target", 10, 10},
        {{"GH", "0", "20", "25", "50"}, codes::UNREACHABLE_TARGET, "target", 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m.AText + "|" + c.m.BText + "|" + c.m.TargetText + "|" + c.m.TotalText);
        MixView v = c.m.Compute();
        ASSERT_TRUE(v.Err);
        EXPECT_EQ(v.Err->Code, c.code);
        EXPECT_EQ(v.Err->Field, c.field);
        if (c.code == codes::UNREACHABLE_TARGET) {
            // The params hold the reachable range as min and max: 10 to 10 for equal waters, and 0
            // to 20 when 25 lies outside that range.
            EXPECT_EQ(v.Err->Params, (std::map<std::string, double>{{"min", c.min}, {"max", c.max}}));
        }
        EXPECT_EQ(v.FractionA, 0);
        EXPECT_FALSE(v.HasVolumes);
    }
}

// Water: a blank percentage is INVALID_NUMBER, while blank slot values are accepted. Mixing: a
// blank total is accepted with no volumes, and a blank required field is UNKNOWN_CONCENTRATION.
// Every other hostile text gives the code listed for it.
TEST(WaterAndMix, HostileTextsInEveryField) {
    for (const auto& h : testing::HostileTexts()) {
        SCOPED_TRACE(h.name);
        // Water: the percentage is required, the values are optional.
        WaterVM w;
        w.PercentText = h.text;
        WaterView wv = w.Compute();
        ASSERT_TRUE(wv.Err);
        EXPECT_EQ(wv.Err->Code, h.blank ? codes::INVALID_NUMBER : h.code);
        EXPECT_EQ(wv.Err->Field, "fraction");
        for (size_t i = 0; i < WaterSlots; ++i) {
            for (bool now : {true, false}) {
                WaterVM m;
                (now ? m.Now : m.New)[i] = h.text;
                WaterView v = m.Compute();
                if (h.blank) {
                    EXPECT_FALSE(v.Err);
                    continue;
                }
                ASSERT_TRUE(v.Err);
                EXPECT_EQ(v.Err->Code, h.code);
                EXPECT_EQ(v.Err->Field, now ? "current" : "target");
                EXPECT_EQ(v.ErrRow, static_cast<int64_t>(i));
            }
        }
        // Mixing: three required values and an optional total.
        const std::pair<std::string MixVM::*, std::string> fields[] = {
            {&MixVM::AText, "volume_a"}, {&MixVM::BText, "volume_b"},
            {&MixVM::TargetText, "target"}, {&MixVM::TotalText, "total_l"}};
        for (const auto& [member, field] : fields) {
            // The valid base ensures that only the replaced field can fail.
            MixVM m{"GH", "10", "0", "5", "20"};
            m.*member = h.text;
            MixView v = m.Compute();
            if (h.blank && field == "total_l") {
                EXPECT_FALSE(v.Err);
                EXPECT_FALSE(v.HasVolumes);
                continue;
            }
            ASSERT_TRUE(v.Err) << field;
            EXPECT_EQ(v.Err->Code, h.blank ? codes::UNKNOWN_CONCENTRATION : h.code);
            EXPECT_EQ(v.Err->Field, field);
        }
    }
}

}  // namespace
}  // namespace tidewell::vm
