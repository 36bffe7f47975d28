// The two built-in catalogue files: well-formed, the agreed set of keys (the
// original keys and those features added since), and the same placeholders in
// both languages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "resources.h"

namespace tidewell::i18n {
namespace {

struct RawCatalogue {
    std::vector<std::string> keys;  // in file order, duplicates kept
    std::map<std::string, std::string> texts;
    std::string problem;            // empty when the file is a flat object of strings
};

RawCatalogue readRaw(const std::string& tag) {
    RawCatalogue out;
    auto bytes = resources::Find("i18n/" + tag + ".json");
    if (!bytes) {
        out.problem = "not embedded";
        return out;
    }
    // The callback sees every member name, so a duplicate that the parsed
    // object would silently merge is still counted.
    auto onEvent = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key && depth == 1) out.keys.push_back(parsed.get<std::string>());
        return true;
    };
    try {
        auto doc = nlohmann::json::parse(*bytes, onEvent);
        if (!doc.is_object()) {
            out.problem = "not an object";
            return out;
        }
        for (const auto& [key, value] : doc.items()) {
            if (!value.is_string()) {
                out.problem = "member " + key + " is not a string";
                return out;
            }
            out.texts[key] = value.get<std::string>();
        }
    } catch (const nlohmann::json::exception& e) {
        out.problem = e.what();
    }
    return out;
}

std::vector<std::string> readKeyList(const std::string& name) {
    std::ifstream in(std::string(TIDEWELL_SOURCE_DIR) + "/tests/i18n/" + name);
    std::vector<std::string> keys;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') keys.push_back(line);
    }
    return keys;
}

// The original keys, which stay as they are, and the keys added by features beyond them.
std::vector<std::string> originalKeys() { return readKeyList("keys.txt"); }
std::vector<std::string> addedKeys() { return readKeyList("keys_added.txt"); }

// The placeholder names of a text; also reports braces that do not form one.
std::multiset<std::string> placeholders(const std::string& text, std::string* stray) {
    static const std::regex name(R"(\{([a-z0-9_]+)\})");
    std::multiset<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) {
        out.insert((*it)[1]);
    }
    const std::string rest = std::regex_replace(text, name, "");
    if (rest.find_first_of("{}") != std::string::npos) *stray = rest;
    return out;
}

class CatalogueFile : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogueFile, IsAFlatObjectOfStringsWithExactlyTheAgreedKeys) {
    const RawCatalogue cat = readRaw(GetParam());
    ASSERT_EQ(cat.problem, "");
    std::vector<std::string> want = originalKeys();
    ASSERT_EQ(want.size(), 289u);
    const std::vector<std::string> added = addedKeys();
    for (const auto& key : added) EXPECT_THAT(want, ::testing::Not(::testing::Contains(key))) << "listed twice";
    want.insert(want.end(), added.begin(), added.end());
    EXPECT_THAT(cat.keys, ::testing::UnorderedElementsAreArray(want));  // also catches a duplicate
    for (const auto& [key, text] : cat.texts) EXPECT_FALSE(text.empty()) << key;
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CatalogueFile, ::testing::Values("en-GB", "hr-HR"));

TEST(Catalogues, EveryKeyHasTheSamePlaceholdersInBothLanguages) {
    const RawCatalogue en = readRaw("en-GB");
    const RawCatalogue hr = readRaw("hr-HR");
    ASSERT_EQ(en.problem, "");
    ASSERT_EQ(hr.problem, "");
    const std::vector<std::string> original = originalKeys();
    const std::set<std::string> originalSet(original.begin(), original.end());
    size_t withPlaceholders = 0;
    for (const auto& [key, enText] : en.texts) {
        auto it = hr.texts.find(key);
        ASSERT_NE(it, hr.texts.end()) << key;
        std::string strayEn, strayHr;
        const auto enNames = placeholders(enText, &strayEn);
        const auto hrNames = placeholders(it->second, &strayHr);
        EXPECT_EQ(std::set<std::string>(enNames.begin(), enNames.end()),
                  std::set<std::string>(hrNames.begin(), hrNames.end()))
            << key;
        EXPECT_EQ(strayEn, "") << "en-GB " << key << ": a brace that is no placeholder";
        EXPECT_EQ(strayHr, "") << "hr-HR " << key << ": a brace that is no placeholder";
        if (!enNames.empty() && originalSet.count(key)) ++withPlaceholders;
    }
    // The original keys that the pages fill: a count that drops means a
    // placeholder was lost in both files.
    EXPECT_EQ(withPlaceholders, 25u);
}

TEST(Catalogues, CroatianTextsAreTranslatedAndUseADecimalComma) {
    const RawCatalogue en = readRaw("en-GB");
    const RawCatalogue hr = readRaw("hr-HR");
    ASSERT_EQ(hr.problem, "");
    // Texts that read the same in both languages: names, symbols and number ranges.
    const std::set<std::string> same = {"app.title",   "nav.co2",       "co2.kh",     "water.share",
                                        "water.litres", "rec.NO3.range", "rec.K.range", "links.home",
                                        "links.forum", "mix.dose_adds"};
    static const std::regex pointDecimal(R"(\d\.\d)");
    for (const auto& [key, text] : hr.texts) {
        if (same.count(key)) {
            EXPECT_EQ(text, en.texts.at(key)) << key;
        } else {
            EXPECT_NE(text, en.texts.at(key)) << key << " is not translated";
        }
        EXPECT_FALSE(std::regex_search(text, pointDecimal)) << key << ": " << text;
    }
}

}  // namespace
}  // namespace tidewell::i18n
