// Every character of the texts the program carries (catalogues, chemistry,
// licences) has a glyph in the rasterised faces: none shows as a box.
#include <gtest/gtest.h>

#include <string_view>

#include "resources.h"
#include "toolkit/fonts.h"
#include "toolkit/imgui_internals.h"

namespace tidewell::toolkit {
namespace {

TEST(Glyphs, EveryCharacterOfTheEmbeddedTextsIsRasterised) {
    int texts = 0;
    for (auto path : resources::List()) {
        if (!path.ends_with(".json") && !path.ends_with(".txt")) continue;
        ++texts;
        // ImGui's own decoding, as the text will be drawn; a malformed byte
        // reads as U+FFFD, which has no glyph here either.
        const std::string_view text = *resources::Find(path);
        const char* end = text.data() + text.size();
        for (const char* p = text.data(); p < end;) {
            unsigned c = 0;
            p += detail::DecodeUtf8(p, end, &c);
            if (c == '\n' || c == '\r' || c == '\t') continue;
            EXPECT_TRUE(detail::InGlyphRanges(c)) << path << ": U+" << std::hex << c;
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
