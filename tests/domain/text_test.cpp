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

TEST(FirstNonUTF8, FindsTheFirstByteThatIsNotWellFormed) {
    constexpr auto none = std::string_view::npos;
    struct Case {
        std::string_view text;
        std::size_t want;
    };
    for (const Case& c : {Case{"", none}, Case{"KNO3 čćžšđ 💧", none}, Case{"caf\xE9\n", 3},
                          Case{"ab\xC3", 2},              // cut short at the end
                          Case{"a\x80" "b", 1},            // a stray continuation byte
                          Case{"\xC0\xAF", 0},           // overlong "/"
                          Case{"x\xED\xA0\x80", 1},      // a surrogate
                          Case{"\xF4\x90\x80\x80", 0},   // past U+10FFFF
                          Case{"\xF0\x9F\x92\xA7\xFF", 4}}) {
        EXPECT_EQ(FirstNonUTF8(c.text), c.want) << ::testing::PrintToString(std::string(c.text));
    }
}

}  // namespace
}  // namespace tidewell::domain
