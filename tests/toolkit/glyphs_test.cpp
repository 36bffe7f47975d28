// Every character of the texts the program carries (catalogues, chemistry,
// licences) has a glyph in the rasterised faces: none shows as a box.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "resources.h"
#include "toolkit/fonts.h"

namespace tidewell::toolkit {
namespace {

// The code points of well-formed UTF-8; a malformed byte counts as U+FFFD.
std::u32string decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

TEST(Glyphs, EveryCharacterOfTheEmbeddedTextsIsRasterised) {
    int texts = 0;
    for (auto path : resources::List()) {
        if (!path.ends_with(".json") && !path.ends_with(".txt")) continue;
        ++texts;
        for (char32_t c : decode(*resources::Find(path))) {
            if (c == '\n' || c == '\r' || c == '\t') continue;
            EXPECT_TRUE(detail::InGlyphRanges(c)) << path << ": U+" << std::hex << static_cast<unsigned>(c);
        }
    }
    EXPECT_GE(texts, 4);  // both catalogues, the chemistry, the licences
}

TEST(Glyphs, RangesHoldCroatianLettersAndLeaveOutWhatIsNotDrawn) {
    for (char32_t c : {U'č', U'ć', U'đ', U'Đ', U'š', U'ž', U'Ž', U'α', U'Σ', U'–', U'“', U'”', U'…', U'→', U'€', U'≤'})
        EXPECT_TRUE(detail::InGlyphRanges(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : {U'\u0375', U'\u4E2D', U'\U0001F41F'}) EXPECT_FALSE(detail::InGlyphRanges(c));
}

}  // namespace
}  // namespace tidewell::toolkit
