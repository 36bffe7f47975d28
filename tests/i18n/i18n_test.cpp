/*
 * Checks the message catalogues. Load picks the catalogue for an exact language tag or falls back
 * to en-GB, and each Catalog returned holds its own copy of the texts in m. T looks a key up, Tp
 * also fills {name} placeholders from a Params map, and ErrorText turns a domain error into its
 * code's text with numeric params formatted for the language. parseCatalogueOrDie fills the
 * build's host into the embedded texts and stops the program when one is broken.
 */
#include "i18n/i18n.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "build_info.h"

namespace tidewell::i18n {
namespace {

using domain::Error;
using domain::NewError;
namespace codes = domain::codes;

// Only the tags hr-HR and en-GB match, case-sensitively. Every other tag, including a bare
// language or an empty string, loads English and reports en-GB from Lang.
TEST(Load, KnownTagsGiveTheirTextsUnknownTagsGiveEnglish) {
    struct Case {
        std::string asked;
        std::string lang;
        std::string tabAbout;
    };
    const Case cases[] = {
        {"hr-HR", "hr-HR", "O programu"},
        {"en-GB", "en-GB", "About"},
        {"de-DE", "en-GB", "About"},
        {"hr-hr", "en-GB", "About"},  // tags are compared exactly
        {"hr", "en-GB", "About"},
        {"", "en-GB", "About"},
    };
    for (const auto& c : cases) {
        const Catalog cat = Load(c.asked);
        EXPECT_EQ(cat.Lang(), c.lang) << c.asked;
        EXPECT_EQ(cat.T("tab.about"), c.tabAbout) << c.asked;
    }
}

// Editing or erasing entries in one catalogue's m must not reach a later Load of the same tag.
TEST(Load, EachCatalogueOwnsItsTexts) {
    Catalog first = Load("en-GB");
    first.m["tab.about"] = "changed";
    first.m.erase("dialog.ok");
    const Catalog second = Load("en-GB");
    EXPECT_EQ(second.T("tab.about"), "About");
    EXPECT_EQ(second.T("dialog.ok"), "OK");
}

// Eight threads load at once, odd ones hr-HR and even ones en-GB, and each must get its own
// language's text however the first loads race.
TEST(Load, ConcurrentFirstCallsSeeTheSameTexts) {
    std::vector<std::future<std::string>> calls;
    for (int i = 0; i < 8; ++i) {
        calls.push_back(std::async(std::launch::async, [i] {
            return Load(i % 2 ? "hr-HR" : "en-GB").T("update.title");
        }));
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(calls[i].get(), i % 2 ? "Nove verzije" : "New versions");
}

// A missing key, even the empty one, comes back wrapped in exclamation marks, and Tp returns the
// same marker without filling anything.
TEST(T, MissingKeyShowsBetweenExclamationMarks) {
    const Catalog cat = Load("hr-HR");
    EXPECT_EQ(cat.T("no.such.key"), "!no.such.key!");
    EXPECT_EQ(cat.T(""), "!!");
    EXPECT_EQ(cat.Tp("no.such.key", {{"name", "x"}}), "!no.such.key!");
}

TEST(T, MultiLineTextsKeepTheirLineBreaks) {
    const Catalog cat = Load("en-GB");
    EXPECT_EQ(cat.Tp("settings.load_backup", {{"path", "/tmp/s.json"}}),
              "The settings file was damaged. It has been kept as:\n/tmp/s.json\n"
              "The program is using default settings.");
}

// Placeholders are filled by name: a missing param leaves {net} as written, and a param the text
// does not use is ignored.
TEST(Tp, FillsPlaceholdersByName) {
    const Catalog en = Load("en-GB");
    const Catalog hr = Load("hr-HR");
    struct Case {
        const Catalog* cat;
        std::string key;
        Params params;
        std::string want;
    };
    const Case cases[] = {
        {&en, "dims.result", {{"gross", "12.5"}, {"net", "10.0"}}, "Gross 12.5 L · Net 10.0 L"},
        {&en, "dims.result", {{"gross", "12.5"}}, "Gross 12.5 L · Net {net} L"},
        {&en, "dims.result", {{"gross", "1"}, {"net", "2"}, {"unused", "x"}}, "Gross 1 L · Net 2 L"},
        {&en, "water.share", {{"a", "50.0"}, {"b", "50.0"}}, "A 50.0 % · B 50.0 %"},
        {&hr, "dims.result", {{"gross", "63,0"}, {"net", "60,0"}}, "Bruto 63,0 L · Neto 60,0 L"},
        {&en, "settings.tank_delete_q", {{"name", "Shrimp cube"}}, "Delete aquarium \"Shrimp cube\"?"},
        {&en, "mix.delete_q", {{"name", "EI"}}, "Delete the mix “EI”?"},
        {&hr, "input.three_digit", {{"value", "1,234"}}, "= 1,234 (decimalni broj, ne tisuće)"},
        {&en, "input.three_digit", {{"value", "1.234"}}, "= 1.234 (decimal, not thousands)"},
        {&en, "about.version", {{"version", "1.0.0"}}, "Version 1.0.0"},
        {&hr, "about.version", {{"version", "1.0.0"}}, "Verzija 1.0.0"},
        {&en, "update.current", {{"version", "dev"}}, "You have the latest version (dev)."},
        // A value that holds its own placeholder is inserted once, not again.
        {&en, "mix.mine", {{"name", "{name}"}}, "Mine: {name}"},
        {&en, "mix.dose_for_tank", {{"dose", "1.00"}, {"per", "40.0"}, {"liters", "100.0"}},
         "The published dose is 1.00 mL per 40.0 L; for your 100.0 L tank it is the amount above."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.cat->Tp(c.key, c.params), c.want) << c.key;
}

// The host must be non-empty for these comparisons to show that it was filled into the texts.
// update.privacy is checked only as a prefix, through rfind at position 0.
TEST(T, TextsThatNameTheSiteCarryTheBuildsHost) {
    const std::string host = build::kHost;
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(Load("en-GB").T("update.failed"),
              "The check failed. Check your internet connection or visit " + host + ".");
    EXPECT_EQ(Load("hr-HR").T("update.failed"),
              "Provjera nije uspjela. Provjerite internetsku vezu ili posjetite " + host + ".");
    EXPECT_EQ(Load("en-GB").T("update.privacy").rfind("Once a day the program checks " + host +
                                                         " for a new version. It sends only",
                                                     0),
              0u);
}

// Each param goes through automatic precision in the catalogue's language, so 2 becomes 2,00 and
// 0.05 becomes 0,0500 in hr-HR. min and max keep their places in the text even though min is the
// larger here.
TEST(ErrorText, FillsParamsWithAutomaticPrecisionInTheLanguage) {
    Error unreachable = NewError(codes::UNREACHABLE_TARGET, "target");
    unreachable.Params = {{"min", 2}, {"max", 0.05}};
    EXPECT_EQ(Load("hr-HR").ErrorText(unreachable),
              "Odabrani izvori ne mogu postići ovaj cilj. Mogući raspon: 2,00 – 0,0500.");
    EXPECT_EQ(Load("en-GB").ErrorText(unreachable),
              "The selected sources cannot achieve this target. Possible range: 2.00 – 0.0500.");

    // A bound is written as its text; the flag is dropped.
    unreachable.Params = {{"min", 4e-5}, {"max", 12.346}};
    EXPECT_EQ(Load("en-GB").ErrorText(unreachable),
              "The selected sources cannot achieve this target. Possible range: < 0.0001 – 12.35.");
}

// Only the code picks the text, and an unknown code falls through to the missing-key marker around
// error.NOT_A_CODE.
TEST(ErrorText, CodesAndNoticesInBothLanguages) {
    struct Case {
        std::string lang;
        domain::Code code;
        std::string want;
    };
    const Case cases[] = {
        {"en-GB", codes::INVALID_VOLUME, "Enter a positive finite volume."},
        {"en-GB", codes::STORAGE_UNAVAILABLE, "Data cannot be saved. Check the location and available space."},
        {"en-GB", codes::NO_ADDITION_NEEDED,
         "No addition is required because the target does not exceed the current value."},
        {"hr-HR", codes::NO_ADDITION_NEEDED, "Dodatak nije potreban jer cilj nije veći od trenutne vrijednosti."},
        {"hr-HR", codes::TOO_MANY_CELLS,
         "Tablica bi imala više od 10 000 ćelija. Povećaj korak ili suzi raspon u Postavkama."},
        {"hr-HR", codes::INVALID_PURITY, "Čistoća mora biti veća od 0 i najviše 100 posto."},
        {"en-GB", "NOT_A_CODE", "!error.NOT_A_CODE!"},
    };
    for (const auto& c : cases) {
        // The field never shows in the user text.
        EXPECT_EQ(Load(c.lang).ErrorText(NewError(c.code, "tank_l")), c.want) << c.lang << " " << c.code;
    }
}

// Every code from AllCodes must have a text in both languages, which shows as a first character
// other than the missing-key '!'.
TEST(ErrorText, EveryCodeHasAUserText) {
    for (const char* lang : {"en-GB", "hr-HR"}) {
        const Catalog cat = Load(lang);
        for (const auto& code : domain::AllCodes()) {
            const std::string text = cat.ErrorText(NewError(code, ""));
            EXPECT_NE(text.front(), '!') << lang << " " << code;
        }
    }
}

using ParseCatalogueDeathTest = ::testing::Test;

// A parse error, a document that is not an object and a member that is not a string each end the
// process with a message naming the tag and the cause.
TEST_F(ParseCatalogueDeathTest, BrokenEmbeddedDataStopsWithTheCause) {
    EXPECT_DEATH(detail::parseCatalogueOrDie("xx-XX", "{\"a\": \"b\""), "embedded locale xx-XX: .*parse");
    EXPECT_DEATH(detail::parseCatalogueOrDie("xx-XX", "[\"a\"]"), "embedded locale xx-XX: the document is not an object");
    EXPECT_DEATH(detail::parseCatalogueOrDie("xx-XX", "{\"a\": 1}"), "embedded locale xx-XX: member \"a\" is not a string");
}

// Every {host} is replaced, while {hostname} is left alone because only the exact placeholder
// matches.
TEST(ParseCatalogue, FillsTheHostIntoEveryPlace) {
    const Messages m = detail::parseCatalogueOrDie("xx-XX", R"({"a": "{host} and {host}", "b": "{hostname}"})");
    const std::string host = build::kHost;
    EXPECT_EQ(m.at("a"), host + " and " + host);
    EXPECT_EQ(m.at("b"), "{hostname}");
}

}  // namespace
}  // namespace tidewell::i18n
