// The shared text helpers: ASCII lower case leaves every byte that is not
// A-Z alone, whatever the locale.
#include "domain/text.h"

#include <gtest/gtest.h>

namespace tidewell::domain {
namespace {

TEST(LowerASCII, LowersOnlyTheLettersAToZ) {
    struct Case {
        std::string_view text;
        std::string want;
    };
    for (const Case& c : {Case{"HR-hr", "hr-hr"}, Case{"WWW.Tidewell.Example", "www.tidewell.example"},
                          Case{"Schema_Version", "schema_version"}, Case{"ČĆŽŠĐ", "ČĆŽŠĐ"}, Case{"", ""},
                          Case{"@[`{", "@[`{"}}) {
        EXPECT_EQ(LowerASCII(c.text), c.want) << c.text;
    }
}

TEST(TrimBlanks, TrimsUnicodeBlanksOnBothEndsOnly) {
    EXPECT_EQ(TrimBlanks("\u00a0 1.2.3\t\u3000"), "1.2.3");
    EXPECT_EQ(TrimBlanks("a b"), "a b");
    EXPECT_EQ(TrimBlanks(" \n "), "");
}

}  // namespace
}  // namespace tidewell::domain
