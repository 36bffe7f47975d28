// Defaults by system language and the repair of every settings field.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "settings/file_choices.h"

namespace tidewell::settings {
namespace {

// Non-finite values for the cases that Sanitize and validRange must reject.
constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

TEST(Defaults, LanguageFollowsSystemLanguage) {
    struct Case {
        const char* system;
        const char* language;
        const char* tankName;
    };
    // The table holds Defaults to this rule: "hr_HR", "HR" and "hr-HR" give Croatian, while "h",
    // the empty string and "en-US" fall back to English.
    for (const Case& c : {Case{"hr_HR", "hr-HR", "Testni akvarij"}, Case{"HR", "hr-HR", "Testni akvarij"},
                          Case{"hr-HR", "hr-HR", "Testni akvarij"}, Case{"h", "en-GB", "Test aquarium"},
                          Case{"", "en-GB", "Test aquarium"}, Case{"en-US", "en-GB", "Test aquarium"}}) {
        SCOPED_TRACE(c.system);
        const Settings s = Defaults(c.system);
        EXPECT_EQ(s.Language, c.language);
        // ASSERT ends this iteration before Tanks[0] is indexed on an empty vector.
        ASSERT_EQ(s.Tanks.size(), 1u);
        EXPECT_EQ(s.Tanks[0].Name, c.tankName);
        EXPECT_EQ(s.Tanks[0].ID, "sample");
        EXPECT_EQ(s.Tanks[0].NetL, 100);
    }
}

TEST(Defaults, CompleteRecord) {
    const Settings s = Defaults("en-GB");
    EXPECT_EQ(s.SchemaVersion, 1);
    EXPECT_EQ(s.Theme, ThemeMode::System);
    EXPECT_EQ(s.Gallon, GallonKind::US);
    EXPECT_EQ(s.SolutionML, 500);
    EXPECT_EQ(s.MassStepG, 0.01);
    EXPECT_EQ(s.VolumeStepML, 0.1);
    // A Range is written {from, to, step}, so the pH axis runs from 6 to 7.6 in steps of 0.2. The
    // extra parentheses stop the macro from splitting the braces at their commas.
    EXPECT_EQ(s.CO2.PH, (Range{6, 7.6, 0.2}));
    EXPECT_EQ(s.CO2.KH, (Range{1, 10, 1}));
    EXPECT_EQ(s.CO2.GoodMin, 10);
    EXPECT_EQ(s.CO2.GoodMax, 25);
    EXPECT_EQ(s.CO2.Colors, TableColors::Gradient);
    EXPECT_TRUE(s.LiquidProducts.empty());
    EXPECT_TRUE(s.Mixes.empty());
    EXPECT_EQ(s.LastUpdateCheck, Time{});
    EXPECT_EQ(s.SkippedVersion, "");
}

// For both languages, Sanitize on a fresh default record changes nothing.
TEST(Sanitize, DefaultsAreLeftAsTheyAre) {
    for (const char* lang : {"hr-HR", "en-GB"}) {
        Settings s = Defaults(lang);
        Sanitize(s);
        EXPECT_EQ(s, Defaults(lang));
    }
}

// Each case breaks (or keeps) one thing in the defaults and says what the
// repaired record must hold.
struct FieldCase {
    const char* name;
    std::function<void(Settings&)> change;
    // expect edits a copy of the defaults. An empty expect therefore means the field must come
    // back as its default.
    std::function<void(Settings&)> expect;  // applied to the defaults
};

TEST(Sanitize, RepairsEachField) {
    const Settings d = Defaults("en-GB");
    // Cases named "kept" show valid values surviving; the rest must reset. Language matching is
    // case-sensitive, so "hr-hr" resets. A zero or NaN KH step resets the whole axis, not just the
    // step. {0, 1000, 0.001} (about a million cells) is still kept. A good band must start above
    // 0, have GoodMin below GoodMax and end finite. Negative window coordinates survive.
    const std::vector<FieldCase> cases = {
        {"language de-DE", [](Settings& s) { s.Language = "de-DE"; }, [](Settings&) {}},
        {"language hr-hr is not hr-HR", [](Settings& s) { s.Language = "hr-hr"; }, [](Settings&) {}},
        {"language hr-HR kept", [](Settings& s) { s.Language = "hr-HR"; },
         [](Settings& s) { s.Language = "hr-HR"; }},
        {"theme Night", [](Settings& s) { s.Theme = testutil::ThemeRead("Night"); }, [](Settings&) {}},
        {"theme day kept", [](Settings& s) { s.Theme = ThemeMode::Day; },
         [](Settings& s) { s.Theme = ThemeMode::Day; }},
        {"gallon us", [](Settings& s) { s.Gallon = testutil::GallonRead("us"); }, [](Settings&) {}},
        {"gallon Imperial kept", [](Settings& s) { s.Gallon = GallonKind::Imperial; },
         [](Settings& s) { s.Gallon = GallonKind::Imperial; }},
        {"solution 0", [](Settings& s) { s.SolutionML = 0; }, [](Settings&) {}},
        {"solution NaN", [](Settings& s) { s.SolutionML = nan; }, [](Settings&) {}},
        {"solution 250 kept", [](Settings& s) { s.SolutionML = 250; }, [](Settings& s) { s.SolutionML = 250; }},
        {"mass step negative", [](Settings& s) { s.MassStepG = -0.01; }, [](Settings&) {}},
        {"volume step infinite", [](Settings& s) { s.VolumeStepML = inf; }, [](Settings&) {}},
        {"pH axis reversed", [](Settings& s) { s.CO2.PH = {7.6, 6, 0.2}; }, [](Settings&) {}},
        {"pH axis one value kept", [](Settings& s) { s.CO2.PH = {7, 7, 0.1}; },
         [](Settings& s) { s.CO2.PH = {7, 7, 0.1}; }},
        {"KH step 0 resets whole axis", [](Settings& s) { s.CO2.KH = {2, 8, 0}; }, [](Settings&) {}},
        {"KH step NaN resets whole axis", [](Settings& s) { s.CO2.KH = {2, 8, nan}; }, [](Settings&) {}},
        {"KH from infinite", [](Settings& s) { s.CO2.KH = {-inf, 8, 1}; }, [](Settings&) {}},
        {"KH axis huge cell count kept", [](Settings& s) { s.CO2.KH = {0, 1000, 0.001}; },
         [](Settings& s) { s.CO2.KH = {0, 1000, 0.001}; }},
        {"good band reversed", [](Settings& s) { s.CO2.GoodMin = 25, s.CO2.GoodMax = 10; }, [](Settings&) {}},
        {"good band from 0", [](Settings& s) { s.CO2.GoodMin = 0, s.CO2.GoodMax = 25; }, [](Settings&) {}},
        {"good band empty", [](Settings& s) { s.CO2.GoodMin = 10, s.CO2.GoodMax = 10; }, [](Settings&) {}},
        {"good band only upper bad", [](Settings& s) { s.CO2.GoodMin = 12, s.CO2.GoodMax = inf; },
         [](Settings&) {}},
        {"good band kept", [](Settings& s) { s.CO2.GoodMin = 12, s.CO2.GoodMax = 30; },
         [](Settings& s) { s.CO2.GoodMin = 12, s.CO2.GoodMax = 30; }},
        {"colors Three", [](Settings& s) { s.CO2.Colors = testutil::ColorsRead("Three"); }, [](Settings&) {}},
        {"colors three kept", [](Settings& s) { s.CO2.Colors = TableColors::Three; },
         [](Settings& s) { s.CO2.Colors = TableColors::Three; }},
        {"schema version 0", [](Settings& s) { s.SchemaVersion = 0; }, [](Settings&) {}},
        {"schema version 7", [](Settings& s) { s.SchemaVersion = 7; }, [](Settings&) {}},
        {"window on a left monitor kept", [](Settings& s) { s.Window = WindowPlace{-1800, -40, 900.5, 600, true}; },
         [](Settings& s) { s.Window = WindowPlace{-1800, -40, 900.5, 600, true}; }},
        {"window width 0", [](Settings& s) { s.Window = WindowPlace{10, 10, 0, 600, false}; }, [](Settings&) {}},
        {"window height negative", [](Settings& s) { s.Window = WindowPlace{10, 10, 800, -1, false}; },
         [](Settings&) {}},
        {"window width NaN", [](Settings& s) { s.Window = WindowPlace{10, 10, nan, 600, false}; }, [](Settings&) {}},
        {"window larger than any screen", [](Settings& s) { s.Window = WindowPlace{10, 10, 1e9, 600, false}; },
         [](Settings&) {}},
        {"window far off the desktop", [](Settings& s) { s.Window = WindowPlace{0, 5'000'000'000, 800, 600, false}; },
         [](Settings&) {}},
    };
    // Each case starts from its own copy of d, so one case's change cannot leak into the next.
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = d;
        c.change(s);
        Sanitize(s);
        Settings want = d;
        c.expect(want);
        EXPECT_EQ(s, want);
    }
}

TEST(Sanitize, KeepsOnlyUsableTanksInOrder) {
    Settings s = Defaults("en-GB");
    // Of eight tanks, three survive. Tanks with a zero, negative, infinite or NaN volume or an
    // empty ID are dropped. A repeated ID "a" and an empty name are kept, and the original order
    // is preserved.
    s.Tanks = {
        {"a", "First", 60},   {"zero", "Zero", 0},   {"neg", "Negative", -5},
        {"inf", "Inf", inf},  {"nan", "NaN", nan},   {"", "No id", 20},
        {"b", "", 0.5},       {"a", "Same id", 30},
    };
    Sanitize(s);
    ASSERT_EQ(s.Tanks.size(), 3u);
    EXPECT_EQ(s.Tanks[0], (Tank{"a", "First", 60}));
    EXPECT_EQ(s.Tanks[1], (Tank{"b", "", 0.5}));  // an empty name is kept
    EXPECT_EQ(s.Tanks[2], (Tank{"a", "Same id", 30}));
}

// When every tank is dropped, the sample tank is not restored; the list stays empty.
TEST(Sanitize, NeverAddsATank) {
    Settings s = Defaults("hr-HR");
    s.Tanks = {{"x", "Gone", 0}};
    Sanitize(s);
    EXPECT_TRUE(s.Tanks.empty());
}

// Liquid products pass through untouched, even with an empty name and negative or huge numbers.
TEST(Sanitize, ProductsAreNotJudged) {
    Settings s = Defaults("en-GB");
    s.LiquidProducts = {{"", "no such basis", -1.0, std::nullopt, 1e300, std::nullopt, std::nullopt, -7.0, 0.0}};
    const auto before = s.LiquidProducts;
    Sanitize(s);
    EXPECT_EQ(s.LiquidProducts, before);
}

TEST(Sanitize, KeepsOnlyValidMixes) {
    const MixRow kno3{"KNO3", "10", "100"};
    struct Case {
        const char* name;
        Mix mix;
        bool kept;
    };
    // A mix needs a name that is not blank (a no-break space counts as blank), at least one row,
    // and only compound IDs that are known, matched case-sensitively. Mass and volume texts are
    // not parsed.
    const std::vector<Case> cases = {
        {"valid", {"Macro", true, "500", {kno3}}, true},
        {"unparsable mass kept", {"Odd", false, "", {{"KNO3", "abc", "x"}}}, true},
        {"blank name", {" \t\u00a0", true, "500", {kno3}}, false},
        {"empty name", {"", true, "500", {kno3}}, false},
        {"no rows", {"Empty", true, "500", {}}, false},
        {"unknown compound", {"Bad", true, "500", {kno3, {"Unobtainium", "1", "100"}}}, false},
        {"compound IDs are case-sensitive", {"Case", true, "500", {{"kno3", "1", "100"}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(validMix(c.mix), c.kept);
        Settings s = Defaults("en-GB");
        // A valid "After" mix behind the tested one checks that dropping a mix keeps the mixes
        // after it.
        s.Mixes = {c.mix, Mix{"After", false, "", {kno3}}};
        Sanitize(s);
        ASSERT_EQ(s.Mixes.size(), c.kept ? 2u : 1u);
        EXPECT_EQ(s.Mixes.back().Name, "After");
        if (c.kept) {
            EXPECT_EQ(s.Mixes.front(), c.mix);
        }
    }
}

TEST(ValidRange, Table) {
    struct Case {
        double from, to, step;
        bool valid;
    };
    // The table requires from ≤ to with both ends finite, and a step that is finite and above 0.
    // from equal to to, and negative ends, are valid.
    for (const Case& c : {Case{6, 7.6, 0.2, true}, Case{7, 7, 1, true}, Case{-3, -1, 0.5, true},
                          Case{7.6, 6, 0.2, false}, Case{1, 10, 0, false}, Case{1, 10, -1, false},
                          Case{1, 10, nan, false}, Case{1, 10, inf, false}, Case{nan, 10, 1, false},
                          Case{1, inf, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.to << " " << c.step);
        EXPECT_EQ(validRange(c.from, c.to, c.step), c.valid);
    }
}

}  // namespace
}  // namespace tidewell::settings
