// The settings file text: exact layout, number and time forms, escapes, and
// the reading rules (letter case, unknown and missing keys, wrong kinds).
#include "settings/codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "settings_test_util.h"

namespace tidewell::settings {
namespace {

using namespace std::chrono;

// Builds the instant from calendar fields taken as UTC, plus nanoseconds; utc(2026, 12, 14, 15,
// 45, 2, 120'000'000) is 15:45:02.12 UTC.
Time utc(int y, unsigned mo, unsigned d, int h, int mi, int s, long long ns = 0) {
    return Time{sys_days{year{y} / month{mo} / day{d}}} + hours(h) + minutes(mi) + seconds(s) + nanoseconds(ns);
}

// The record that tests/fixtures/settings/full_hr.json holds.
Settings fullRecord() {
    // Fields not set below keep the hr-HR defaults, which the fixture must hold as well.
    Settings s = Defaults("hr-HR");
    s.Theme = ThemeMode::Night;
    s.Gallon = GallonKind::Imperial;
    s.SolutionML = 250.5;
    s.MassStepG = 0.001;
    s.VolumeStepML = 0.25;
    s.CO2 = {{6.4, 7.4, 0.1}, {2, 12, 2}, 15, 30, TableColors::Three};
    // The first name carries <, >, &, quotes and non-ASCII letters for the escapes, and 1e-7 is
    // small enough to be written in exponent form.
    s.Tanks = {{"t1", "Dnevni boravak <60 L> & \"šljunak\"", 54.3}, {"t2", "Nano", 1e-7}};
    s.LiquidProducts = {{"Brand N&P", "percent_ww", 1.25, 1.5, std::nullopt, 0.0, std::nullopt, std::nullopt, 0.08}};
    // Row amounts stay text, with a comma or a point as written, and an empty text is kept as it
    // is.
    s.Mixes = {{"Makro", true, "500", {{"KNO3", "12,5", ""}, {"KH2PO4", "1.2", "99,5"}}}};
    s.LastUpdateCheck = utc(2026, 12, 14, 15, 45, 2, 120'000'000);
    s.SkippedVersion = "2.1.0";
    return s;
}

TEST(Encode, DefaultsMatchFixture) {
    const auto text = Encode(Defaults("en-GB"));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, testutil::ReadFixture("defaults_en.json"));
}

TEST(Encode, FullRecordMatchesFixture) {
    // The time is written in the local zone, so UTC fixes the fixture's text to the Z form.
    testutil::ScopedTZ tz("UTC");
    const auto text = Encode(fullRecord());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, testutil::ReadFixture("full_hr.json"));
}

TEST(Encode, TimeIsWrittenInLocalZoneWithOffset) {
    // A POSIX zone one hour east of UTC, on summer time from the last Sunday of March to the last
    // Sunday of October. On 1 July the offset is +2, so 10:00 UTC is written as 12:00+02:00.
    testutil::ScopedTZ tz("CET-1CEST,M3.5.0,M10.5.0/3");
    Settings s = Defaults("en-GB");
    s.LastUpdateCheck = utc(2026, 7, 1, 10, 0, 0);
    const auto text = Encode(s);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"last_update_check\": \"2026-07-01T12:00:00+02:00\""), std::string::npos) << *text;
}

TEST(Encode, NumberThatIsNotFiniteFails) {
    // NaN or infinity, in either a product's density or a tank's volume, makes Encode return
    // nothing instead of text.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        Settings s = Defaults("en-GB");
        s.LiquidProducts = {LiquidProduct{}};
        s.LiquidProducts[0].DensityGML = bad;
        EXPECT_FALSE(Encode(s));
        s = Defaults("en-GB");
        s.Tanks[0].NetL = bad;
        EXPECT_FALSE(Encode(s));
    }
}

TEST(Encode, RoundTripsEveryField) {
    Settings s = fullRecord();
    // 0.1 + 0.2 needs 17 significant digits, and the last nanosecond of the second checks that the
    // fraction keeps full precision.
    s.Tanks.push_back({"t3", "Thirds", 0.1 + 0.2});
    s.LastUpdateCheck = utc(2025, 1, 31, 23, 59, 59, 999'999'999);
    const auto text = Encode(s);
    ASSERT_TRUE(text);
    Settings back = Defaults("en-GB");
    // If the stale mix survived, equality would fail; that shows decoding replaces lists rather
    // than appending to them.
    back.Mixes = {{"stale", true, "", {}}};  // lists are replaced, not merged
    ASSERT_TRUE(DecodeOver(*text, back));
    EXPECT_EQ(back, s);
}

// The window's place is written last, and only once there is one: a record
// without it writes the text that earlier versions wrote (the fixtures).
TEST(Encode, WindowPlaceRoundTripsAfterEverythingElse) {
    testutil::ScopedTZ tz("UTC");
    Settings s = fullRecord();
    // A negative x (a screen to the left) and a fractional height must both come back unchanged.
    s.Window = WindowPlace{-1366, 23, 1220, 706.67, true};
    const auto text = Encode(s);
    ASSERT_TRUE(text);
    std::string want = testutil::ReadFixture("full_hr.json");
    // The expected text is the fixture with the window block spliced in before the final brace, so
    // every earlier key must be byte-identical.
    const auto end = want.rfind("\n}");
    ASSERT_NE(end, std::string::npos);
    want.insert(end, ",\n  \"window\": {\n    \"x\": -1366,\n    \"y\": 23,\n    \"width\": 1220,\n"
                     "    \"height\": 706.67,\n    \"maximised\": true\n  }");
    EXPECT_EQ(*text, want);
    Settings back = Defaults("en-GB");
    ASSERT_TRUE(DecodeOver(*text, back));
    EXPECT_EQ(back, s);
}

// A file from before the window was remembered reads as it always did, and
// leaves a remembered place in the record alone only when it says nothing.
TEST(DecodeOver, WindowPlaceAbsentNullOrDamaged) {
    testutil::ScopedTZ tz("UTC");
    Settings old = Defaults("en-GB");
    ASSERT_TRUE(DecodeOver(testutil::ReadFixture("full_hr.json"), old));
    EXPECT_EQ(old, fullRecord());
    // The fixture has no window key, so the record's empty place stays empty.
    EXPECT_FALSE(old.Window);

    struct Case {
        const char* doc;
        bool ok;
        std::optional<WindowPlace> window;
    };
    const WindowPlace before{5, 6, 700, 500, false};
    for (const Case& c : {
             // Absent leaves the earlier place, and null clears it. An object is read with keys in
             // any case, and its missing members become 0 or false rather than the earlier values.
             // An array is damage and leaves the earlier place. A fractional x is damage, but
             // width is still taken, giving {0, 0, 640, 0}.
             Case{R"({"theme": "day"})", true, before},
             Case{R"({"window": null})", true, std::nullopt},
             Case{R"({"Window": {"X": 40, "height": 300}})", true, WindowPlace{40, 0, 0, 300, false}},
             Case{R"({"window": {"x": 1, "y": 2, "width": 3, "height": 4, "maximised": true}})", true,
                  WindowPlace{1, 2, 3, 4, true}},
             Case{R"({"window": [1, 2]})", false, before},
             Case{R"({"window": {"x": 1.5, "width": 640}})", false, WindowPlace{0, 0, 640, 0, false}},
         }) {
        SCOPED_TRACE(c.doc);
        Settings s = Defaults("en-GB");
        s.Window = before;
        // On damage DecodeOver returns false, yet the expected window shows it still applies
        // whatever it could read.
        EXPECT_EQ(DecodeOver(c.doc, s), c.ok);
        EXPECT_EQ(s.Window, c.window);
    }
}

// Where stock bottles are kept is written only once they go into the fridge,
// so a record kept at room temperature writes what earlier versions wrote;
// files from before the setting (the fixtures) read as room temperature.
TEST(Encode, StockStorageIsWrittenOnlyForTheFridge) {
    testutil::ScopedTZ tz("UTC");
    Settings old = Defaults("en-GB");
    old.Storage = StockStorage::Fridge;
    ASSERT_TRUE(DecodeOver(testutil::ReadFixture("full_hr.json"), old));
    // Set to Fridge before decoding a file without the key, so it must stay Fridge rather than
    // reset to Room.
    EXPECT_EQ(old.Storage, StockStorage::Fridge);  // absent: left as it was
    Settings fresh = Defaults("en-GB");
    ASSERT_TRUE(DecodeOver(testutil::ReadFixture("full_hr.json"), fresh));
    EXPECT_EQ(fresh.Storage, StockStorage::Room);
    EXPECT_EQ(fresh, fullRecord());

    Settings s = fullRecord();
    s.Storage = StockStorage::Fridge;
    const auto text = Encode(s);
    ASSERT_TRUE(text);
    std::string want = testutil::ReadFixture("full_hr.json");
    const auto end = want.rfind("\n}");
    ASSERT_NE(end, std::string::npos);
    // Like the window, the key goes at the end of the fixture text, after all earlier keys.
    want.insert(end, ",\n  \"stock_storage\": \"fridge\"");
    EXPECT_EQ(*text, want);
    Settings back = Defaults("en-GB");
    ASSERT_TRUE(DecodeOver(*text, back));
    EXPECT_EQ(back, s);

    // Written before the window's place, which stays last.
    s.Window = WindowPlace{1, 2, 800, 600, false};
    const auto both = Encode(s);
    ASSERT_TRUE(both);
    // Both keys are present, and stock_storage must come first.
    EXPECT_LT(both->find("\"stock_storage\""), both->find("\"window\""));
}

TEST(DecodeOver, StockStorageTexts) {
    struct Case {
        const char* doc;
        bool ok;
        StockStorage storage;
    };
    // Only the exact lower-case texts select a choice. "freezer" and "Fridge" read as Room, the
    // default, and return true. Null leaves Fridge, while a number is damage and also leaves
    // Fridge.
    for (const Case& c : {Case{R"({"stock_storage": "fridge"})", true, StockStorage::Fridge},
                          Case{R"({"Stock_Storage": "room"})", true, StockStorage::Room},
                          Case{R"({"stock_storage": "freezer"})", true, StockStorage::Room},
                          Case{R"({"stock_storage": "Fridge"})", true, StockStorage::Room},
                          Case{R"({"stock_storage": null})", true, StockStorage::Fridge},
                          Case{R"({"stock_storage": 4})", false, StockStorage::Fridge}}) {
        SCOPED_TRACE(c.doc);
        Settings s = Defaults("en-GB");
        s.Storage = StockStorage::Fridge;
        EXPECT_EQ(DecodeOver(c.doc, s), c.ok);
        EXPECT_EQ(s.Storage, c.storage);
    }
}

TEST(ShortestNumber, ShortestForm) {
    struct Case {
        double v;
        const char* text;
    };
    // Plain decimals cover 1e-6 through 1e20, and exponent form is used outside that range. -0
    // keeps its sign, and 5e-324 is the smallest positive double.
    for (const Case& c : {Case{100, "100"}, Case{0, "0"}, Case{-0.0, "-0"}, Case{0.1, "0.1"}, Case{7.6, "7.6"},
                          Case{0.1 + 0.2, "0.30000000000000004"}, Case{-2.5, "-2.5"}, Case{1e-6, "0.000001"},
                          Case{1e-7, "1e-7"}, Case{1.5e-10, "1.5e-10"}, Case{1e20, "100000000000000000000"},
                          Case{1e21, "1e+21"}, Case{123456789012.5, "123456789012.5"},
                          Case{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                          Case{5e-324, "5e-324"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShortestNumber(c.v), c.text);
        // Parsing the text back must give the identical double, so shortest never loses precision.
        EXPECT_EQ(std::strtod(ShortestNumber(c.v).c_str(), nullptr), c.v);
    }
}

TEST(FormatTime, Table) {
    struct Case {
        Time t;
        int offset;
        const char* text;
    };
    // The offset is in seconds east of UTC, and the text shows t plus offset. 02:00 UTC at -3:30
    // is 22:30 the day before, and 23:30 on 29 February at +0:45 is 00:15 on 1 March. Trailing
    // zeros of the fraction are dropped, so 500 ms becomes .5.
    for (const Case& c : {Case{utc(2026, 12, 14, 15, 45, 2), 0, "2026-12-14T15:45:02Z"},
                          Case{utc(2026, 12, 14, 15, 45, 2, 500'000'000), 3600, "2026-12-14T16:45:02.5+01:00"},
                          Case{utc(2026, 12, 14, 15, 45, 2, 1), 0, "2026-12-14T15:45:02.000000001Z"},
                          Case{utc(2026, 1, 1, 2, 0, 0), -(3 * 3600 + 1800), "2025-12-31T22:30:00-03:30"},
                          Case{utc(2024, 2, 29, 23, 30, 0), 45 * 60, "2024-03-01T00:15:00+00:45"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatTime(c.t, c.offset), c.text);
        // Reading the text back yields the same instant whatever offset it was written with.
        EXPECT_EQ(ParseTime(c.text), c.t);
    }
}

TEST(ParseTime, Table) {
    struct Case {
        const char* text;
        std::optional<Time> t;
    };
    // Lower-case t and z are accepted, and fractions beyond nine digits are cut to nanoseconds.
    // -08:00 means UTC is eight hours later. Both 0001-01-01 and 9999-12-31 read as the zero Time.
    // Impossible dates or times, a missing zone, a space separator, an empty fraction, an offset
    // without a colon or of 24 hours, trailing text and a two-digit year are all refused.
    const std::vector<Case> cases = {
        {"2026-12-14T15:45:02Z", utc(2026, 12, 14, 15, 45, 2)},
        {"2026-12-14t15:45:02z", utc(2026, 12, 14, 15, 45, 2)},
        {"2026-12-14T15:45:02.123456789123+00:00", utc(2026, 12, 14, 15, 45, 2, 123456789)},
        {"2026-12-14T15:45:02-08:00", utc(2026, 12, 14, 23, 45, 2)},
        {"0001-01-01T00:00:00Z", Time{}},  // the zero time of other writers
        {"9999-12-31T23:59:59Z", Time{}},
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"2026-12-14T24:00:00Z", std::nullopt},
        {"2026-12-14T15:45:60Z", std::nullopt},
        {"2026-12-14T15:45:02", std::nullopt},
        {"2026-12-14 15:45:02Z", std::nullopt},
        {"2026-12-14T15:45:02.Z", std::nullopt},
        {"2026-12-14T15:45:02+0100", std::nullopt},
        {"2026-12-14T15:45:02+24:00", std::nullopt},
        {"2026-12-14T15:45:02Zjunk", std::nullopt},
        {"26-12-14T15:45:02Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTime(c.text), c.t);
    }
}

TEST(DecodeOver, PartialFileKeepsDefaults) {
    Settings s = Defaults("en-GB");
    // The schema version is accepted, and only the theme changes; every other field keeps its
    // default.
    ASSERT_TRUE(DecodeOver(R"({"schema_version": 1, "theme": "night"})", s));
    Settings want = Defaults("en-GB");
    want.Theme = ThemeMode::Night;
    EXPECT_EQ(s, want);
}

TEST(DecodeOver, KeysIgnoreLetterCaseAndUnknownKeys) {
    Settings s = Defaults("en-GB");
    // Key case is ignored at every depth. Unknown keys, in a tank or at the top level, are skipped
    // without error. A partial co2 or ph object changes only the members it names.
    ASSERT_TRUE(DecodeOver(R"({"THEME": "day", "Co2": {"Good_Min": 12, "PH": {"FROM": 6.2}},
        "Tanks": [{"ID": "x", "Net_L": 42, "colour": "blue"}], "future": [1, {"a": null}]})",
                           s));
    EXPECT_EQ(s.Theme, ThemeMode::Day);
    EXPECT_EQ(s.CO2.GoodMin, 12);
    // 25, 7.6 and 0.2 are the en-GB defaults for the members the document left out.
    EXPECT_EQ(s.CO2.GoodMax, 25);
    EXPECT_EQ(s.CO2.PH, (Range{6.2, 7.6, 0.2}));
    ASSERT_EQ(s.Tanks.size(), 1u);
    EXPECT_EQ(s.Tanks[0], (Tank{"x", "", 42}));  // list elements start empty, not from the sample tank
}

TEST(DecodeOver, NullKeepsValuesButEmptiesListsAndClearsNumbers) {
    Settings s = Defaults("en-GB");
    // Null leaves a plain value (System, 500) as it was, empties a list, clears an optional number
    // such as fe, and sets the time to zero.
    ASSERT_TRUE(DecodeOver(R"({"theme": null, "solution_ml": null, "tanks": null,
        "liquid_products": [{"name": "P", "fe": null, "mg": 2}], "last_update_check": null})",
                           s));
    EXPECT_EQ(s.Theme, ThemeMode::System);
    EXPECT_EQ(s.SolutionML, 500);
    EXPECT_TRUE(s.Tanks.empty());
    ASSERT_EQ(s.LiquidProducts.size(), 1u);
    EXPECT_FALSE(s.LiquidProducts[0].Fe);
    EXPECT_EQ(s.LiquidProducts[0].Mg, 2.0);
    EXPECT_EQ(s.LastUpdateCheck, Time{});
}

// The texts of the choices match exactly. Any other text is no damage: it
// reads as the default choice, whatever the record held before.
TEST(DecodeOver, ChoiceTextsMatchExactlyAndOthersReadAsTheDefault) {
    struct Case {
        const char* doc;
        ThemeMode theme;
        GallonKind gallon;
        TableColors colors;
    };
    // The choice texts are "day", "night", "system", "US", "Imperial", "three" and "gradient",
    // matched exactly. A different case, an unknown word, an empty text or padding reads as
    // System, US and Gradient, whatever Night, Imperial and Three the record held.
    const Case cases[] = {
        {R"({"theme": "day", "gallon": "US", "co2": {"colors": "gradient"}})", ThemeMode::Day, GallonKind::US,
         TableColors::Gradient},
        {R"({"theme": "system"})", ThemeMode::System, GallonKind::Imperial, TableColors::Three},
        {R"({"theme": "night", "gallon": "Imperial", "co2": {"colors": "three"}})", ThemeMode::Night,
         GallonKind::Imperial, TableColors::Three},
        {R"({"theme": "Night", "gallon": "us", "co2": {"colors": "Three"}})", ThemeMode::System, GallonKind::US,
         TableColors::Gradient},
        {R"({"theme": "aurora", "gallon": "imperial", "co2": {"colors": "rainbow"}})", ThemeMode::System,
         GallonKind::US, TableColors::Gradient},
        {R"({"theme": "", "gallon": "", "co2": {"colors": ""}})", ThemeMode::System, GallonKind::US,
         TableColors::Gradient},
        {R"({"theme": " night", "gallon": "Imperial ", "co2": {"colors": "three "}})", ThemeMode::System,
         GallonKind::US, TableColors::Gradient},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        Settings s = Defaults("en-GB");
        s.Theme = ThemeMode::Night;
        s.Gallon = GallonKind::Imperial;
        s.CO2.Colors = TableColors::Three;
        // An unrecognised choice text is not damage, so decoding still succeeds.
        EXPECT_TRUE(DecodeOver(c.doc, s));
        EXPECT_EQ(s.Theme, c.theme);
        EXPECT_EQ(s.Gallon, c.gallon);
        EXPECT_EQ(s.CO2.Colors, c.colors);
    }
}

TEST(DecodeOver, DamagedDocuments) {
    // Damage includes broken or truncated syntax, trailing text and a root that is not an object.
    // It also includes a wrong kind anywhere, a number beyond the double range, a schema version
    // that is not a whole number within 64 bits, a byte that is not valid UTF-8, and comments.
    const std::vector<std::string> damaged = {
        "",
        "{",
        R"({"theme": "night")",
        R"({"theme": "night"} x)",
        "[]",
        "42",
        R"("text")",
        R"({"tanks": "none"})",
        R"({"tanks": {"id": "x"}})",
        R"({"tanks": [5]})",
        R"({"theme": 3})",
        R"({"solution_ml": "500"})",
        R"({"solution_ml": 1e400})",
        R"({"schema_version": 1.0})",
        R"({"schema_version": "1"})",
        R"({"schema_version": 9223372036854775808})",
        R"({"co2": []})",
        R"({"co2": {"ph": {"step": true}}})",
        R"({"mixes": [{"name": "m", "solution": "yes"}]})",
        R"({"mixes": [{"name": "m", "rows": [{"mass": 12.5}]}]})",
        R"({"liquid_products": [{"fe": "0.1"}]})",
        R"({"last_update_check": 0})",
        R"({"last_update_check": "yesterday"})",
        R"({"skipped_version": false})",
        "{\"theme\": \"n\xffght\"}",
        R"({"theme": "night", /* comment */ "gallon": "US"})",
    };
    for (const std::string& doc : damaged) {
        SCOPED_TRACE(doc);
        Settings s = Defaults("en-GB");
        EXPECT_FALSE(DecodeOver(doc, s));
    }
}

TEST(DecodeOver, WrongKindStillReadsTheRest) {
    Settings s = Defaults("en-GB");
    // The theme's wrong kind makes the result false, yet gallon and the tank's net_l are still
    // read and the theme keeps its default.
    EXPECT_FALSE(DecodeOver(R"({"theme": 3, "gallon": "Imperial", "tanks": [{"id": 1, "net_l": 7}]})", s));
    EXPECT_EQ(s.Theme, ThemeMode::System);
    EXPECT_EQ(s.Gallon, GallonKind::Imperial);
    ASSERT_EQ(s.Tanks.size(), 1u);
    EXPECT_EQ(s.Tanks[0].NetL, 7);
}

TEST(ReadSchemaVersion, Table) {
    struct Case {
        const char* doc;
        std::optional<int64_t> version;
    };
    // Only schema_version is judged. Absent, null, or a null document gives 0, and negatives pass
    // through. A fraction, a string, a non-object document or broken syntax gives nullopt.
    for (const Case& c : {Case{R"({"schema_version": 2, "tanks": "not judged here"})", 2},
                          Case{R"({"Schema_Version": 3})", 3}, Case{R"({"theme": "day"})", 0},
                          Case{R"({"schema_version": null})", 0}, Case{"null", 0},
                          Case{R"({"schema_version": -4})", -4}, Case{R"({"schema_version": 2.5})", std::nullopt},
                          Case{R"({"schema_version": "2"})", std::nullopt}, Case{"[2]", std::nullopt},
                          Case{R"({"schema_version": 2)", std::nullopt}}) {
        SCOPED_TRACE(c.doc);
        EXPECT_EQ(ReadSchemaVersion(c.doc), c.version);
    }
}

}  // namespace
}  // namespace tidewell::settings
