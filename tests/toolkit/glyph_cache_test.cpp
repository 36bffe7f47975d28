// The glyph cache: an atlas read back from its file is the atlas FreeType
// builds, a damaged file is never used (and is written again), and without a
// folder or with one that cannot be written the atlas is still built.
#include "toolkit/glyph_cache.h"

#include <gtest/gtest.h>
#include <imgui_freetype.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "resources.h"

namespace tidewell::toolkit::detail {
namespace {

namespace fs = std::filesystem;

// Latin with Croatian letters, Greek and a few symbols: enough glyphs for the
// packing to be real.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0391, 0x03C9, 0x2190, 0x2193, 0};

// Dereferences the lookup result unchecked, so each path a test passes must name a bundled
// resource.
std::string_view face(const char* path) { return *resources::Find(path); }

// One face at one size, as the toolkit makes its atlases.
std::unique_ptr<ImFontAtlas> makeAtlas(std::string_view bytes, float px) {
    auto atlas = std::make_unique<ImFontAtlas>();
    // Installs the glyph cache's builder, so every Build of this atlas goes through the cache:
    // AtlasesFromCache() rises only when it reads an atlas back from a file.
    atlas->FontBuilderIO = CachingFontBuilder();
    // Every atlas made here uses the same hinting and height flags, so two atlases built from one
    // face and size can be compared byte for byte.
    atlas->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = true;
    // ImGui takes the font data as a mutable pointer, hence the const_cast; the bytes themselves
    // belong to the resource table.
    atlas->AddFontFromMemoryTTF(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), px, &cfg, kRanges);
    // Clearing the ownership flag on the stored config after adding keeps the atlas from freeing
    // the resource bytes when it is destroyed.
    atlas->ConfigData.back().FontDataOwnedByAtlas = false;
    return atlas;
}

// A failed Build is recorded with EXPECT rather than ASSERT, so the test carries on with the atlas
// returned either way.
std::unique_ptr<ImFontAtlas> built(std::string_view bytes, float px) {
    auto atlas = makeAtlas(bytes, px);
    EXPECT_TRUE(atlas->Build());
    return atlas;
}

// Everything drawing reads from an atlas and its font.
void expectSameAtlas(const ImFontAtlas& a, const ImFontAtlas& b) {
    ASSERT_EQ(a.TexWidth, b.TexWidth);
    ASSERT_EQ(a.TexHeight, b.TexHeight);
    ASSERT_NE(a.TexPixelsAlpha8, nullptr);
    ASSERT_NE(b.TexPixelsAlpha8, nullptr);
    // Alpha8 is one byte per pixel; widening to size_t before the multiply keeps a large atlas
    // from overflowing int (a 1024 by 1024 texture compares 1048576 bytes).
    EXPECT_EQ(std::memcmp(a.TexPixelsAlpha8, b.TexPixelsAlpha8, static_cast<std::size_t>(a.TexWidth) * a.TexHeight), 0);
    EXPECT_EQ(a.TexUvScale.x, b.TexUvScale.x);
    EXPECT_EQ(a.TexUvScale.y, b.TexUvScale.y);
    EXPECT_EQ(a.TexUvWhitePixel.x, b.TexUvWhitePixel.x);
    EXPECT_EQ(a.TexUvWhitePixel.y, b.TexUvWhitePixel.y);
    EXPECT_EQ(std::memcmp(a.TexUvLines, b.TexUvLines, sizeof a.TexUvLines), 0);
    ASSERT_EQ(a.CustomRects.Size, b.CustomRects.Size);
    for (int i = 0; i < a.CustomRects.Size; ++i) {
        EXPECT_EQ(a.CustomRects[i].X, b.CustomRects[i].X);
        EXPECT_EQ(a.CustomRects[i].Y, b.CustomRects[i].Y);
    }
    // Only Fonts[0] is compared because makeAtlas adds a single face.
    const ImFont& fa = *a.Fonts[0];
    const ImFont& fb = *b.Fonts[0];
    EXPECT_EQ(fa.FontSize, fb.FontSize);
    EXPECT_EQ(fa.Ascent, fb.Ascent);
    EXPECT_EQ(fa.Descent, fb.Descent);
    EXPECT_EQ(fa.FallbackChar, fb.FallbackChar);
    EXPECT_EQ(fa.EllipsisChar, fb.EllipsisChar);
    EXPECT_EQ(fa.FallbackAdvanceX, fb.FallbackAdvanceX);
    ASSERT_EQ(fa.Glyphs.Size, fb.Glyphs.Size);
    for (int i = 0; i < fa.Glyphs.Size; ++i) {
        const ImFontGlyph& x = fa.Glyphs[i];
        const ImFontGlyph& y = fb.Glyphs[i];
        SCOPED_TRACE(testing::Message() << "glyph U+" << std::hex << x.Codepoint);
        EXPECT_EQ(x.Codepoint, y.Codepoint);
        EXPECT_EQ(x.Visible, y.Visible);
        EXPECT_EQ(x.Colored, y.Colored);
        EXPECT_EQ(x.AdvanceX, y.AdvanceX);
        EXPECT_EQ(x.X0, y.X0);
        EXPECT_EQ(x.Y0, y.Y0);
        EXPECT_EQ(x.X1, y.X1);
        EXPECT_EQ(x.Y1, y.Y1);
        EXPECT_EQ(x.U0, y.U0);
        EXPECT_EQ(x.V0, y.V0);
        EXPECT_EQ(x.U1, y.U1);
        EXPECT_EQ(x.V1, y.V1);
    }
    // The lookup tables are compared as raw bytes after their sizes match, covering every
    // codepoint's glyph index and advance at once.
    ASSERT_EQ(fa.IndexLookup.Size, fb.IndexLookup.Size);
    EXPECT_EQ(std::memcmp(fa.IndexLookup.Data, fb.IndexLookup.Data, fa.IndexLookup.size_in_bytes()), 0);
    ASSERT_EQ(fa.IndexAdvanceX.Size, fb.IndexAdvanceX.Size);
    EXPECT_EQ(std::memcmp(fa.IndexAdvanceX.Data, fb.IndexAdvanceX.Data, fa.IndexAdvanceX.size_in_bytes()), 0);
    const char* text = "Đurđevac: 12,5 mg/L NO₃ → α Σ č ć š ž";
    // The subscript three in the text lies outside kRanges, so measuring it also exercises the
    // fallback glyph and its advance.
    EXPECT_EQ(fa.CalcTextSizeA(15, FLT_MAX, 0, text).x, fb.CalcTextSizeA(15, FLT_MAX, 0, text).x);
}

// Each test gets a cache folder named after itself, emptied before and after; TearDown resets the
// folder to empty so nothing later writes there.
class GlyphCache : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(TIDEWELL_BINARY_DIR) / "test-tmp" /
               (std::string("glyph-cache-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        SetGlyphCacheDir(dir_);
    }
    void TearDown() override {
        SetGlyphCacheDir({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

// The first build finds no file, rasterises and writes one into dir_; the second reads it back,
// raising the count by one and matching the first.
TEST_F(GlyphCache, ReadsBackTheAtlasFreeTypeBuilt) {
    const std::string_view regular = face("fonts/DejaVuSans.ttf");
    const int before = AtlasesFromCache();
    auto first = built(regular, 15);
    EXPECT_EQ(AtlasesFromCache(), before) << "nothing to read back yet";
    const fs::path file = GlyphCacheFile(*first);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.parent_path(), dir_);
    ASSERT_TRUE(fs::exists(file));

    auto second = built(regular, 15);
    EXPECT_EQ(AtlasesFromCache(), before + 1);
    expectSameAtlas(*first, *second);

    // After its pixels are let go of (as once uploaded), an atlas asked for
    // them again reads them back too.
    second->ClearTexData();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    second->GetTexDataAsAlpha8(&pixels, &w, &h);
    EXPECT_EQ(AtlasesFromCache(), before + 2);
    expectSameAtlas(*first, *second);
}

// The file name depends on face and size: three different setups give three paths, while repeating
// the first setup gives its path again.
TEST_F(GlyphCache, EachFaceAndSizeHasAFileOfItsOwn) {
    auto a = makeAtlas(face("fonts/DejaVuSans.ttf"), 15);
    auto b = makeAtlas(face("fonts/DejaVuSans.ttf"), 16);
    auto c = makeAtlas(face("fonts/DejaVuSans-Bold.ttf"), 15);
    const fs::path fa = GlyphCacheFile(*a), fb = GlyphCacheFile(*b), fc = GlyphCacheFile(*c);
    EXPECT_NE(fa, fb);
    EXPECT_NE(fa, fc);
    EXPECT_NE(fb, fc);
    EXPECT_EQ(fa, GlyphCacheFile(*makeAtlas(face("fonts/DejaVuSans.ttf"), 15)));

    // A bold atlas is never read from a regular one's file.
    ASSERT_TRUE(a->Build());
    // copy_file fails if the target already exists; fc is free here only because c has not been
    // built yet.
    fs::copy_file(fa, fc);
    const int before = AtlasesFromCache();
    // With the regular face's file in the bold atlas's place, the bold build must rasterise (the
    // count stays) and equal a fresh bold atlas.
    ASSERT_TRUE(c->Build());
    EXPECT_EQ(AtlasesFromCache(), before);
    expectSameAtlas(*c, *built(face("fonts/DejaVuSans-Bold.ttf"), 15));
}

TEST_F(GlyphCache, DamagedFilesAreNotUsedAndAreWrittenAgain) {
    const std::string_view regular = face("fonts/DejaVuSans.ttf");
    auto reference = built(regular, 15);
    const fs::path file = GlyphCacheFile(*reference);
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(good.size(), 1000u);

    struct Damage {
        const char* name;
        std::string bytes;
    };
    // Each damaged variant differs from the good file by a single change: one bit flipped, or a
    // first byte replaced.
    std::string flippedPixel = good, flippedHeader = good, wrongMagic = good;
    flippedPixel[good.size() - 100] ^= 0x40;
    flippedHeader[9] ^= 0x01;
    wrongMagic[0] = 'X';
    const Damage damages[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"a pixel changed", flippedPixel},
        {"a header byte changed", flippedHeader},
        {"another magic", wrongMagic},
        {"not ours", std::string(4096, '\x5A')},
    };
    // Each round writes the damaged bytes, then expects one build that rasterises (count
    // unchanged, atlas equal to the reference) and a second build that reads back the rewritten
    // file (count + 1).
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << d.bytes;
        }
        const int before = AtlasesFromCache();
        auto atlas = built(regular, 15);
        EXPECT_EQ(AtlasesFromCache(), before) << "a damaged file was read";
        expectSameAtlas(*reference, *atlas);
        // Rasterised again, the file is whole again.
        auto again = built(regular, 15);
        EXPECT_EQ(AtlasesFromCache(), before + 1);
        expectSameAtlas(*reference, *again);
    }
}

TEST_F(GlyphCache, WithoutAFolderOrAWritableOneTheAtlasIsStillBuilt) {
    const std::string_view regular = face("fonts/DejaVuSans.ttf");
    // With no folder set, no file name is given and the atlas is still built by rasterising.
    SetGlyphCacheDir({});
    auto none = built(regular, 15);
    EXPECT_TRUE(GlyphCacheFile(*none).empty());

    // The folder's place is taken by a file: nothing can be written there.
    fs::create_directories(dir_);
    const fs::path blocked = dir_ / "blocked";
    // A plain file named blocked makes blocked/fonts impossible to create, so neither build below
    // can write or read a file and the count stays at before.
    std::ofstream(blocked) << "a file";
    SetGlyphCacheDir(blocked / "fonts");
    const int before = AtlasesFromCache();
    auto first = built(regular, 15);
    auto second = built(regular, 15);
    EXPECT_EQ(AtlasesFromCache(), before);
    expectSameAtlas(*none, *first);
    expectSameAtlas(*none, *second);
}

}  // namespace
}  // namespace tidewell::toolkit::detail
