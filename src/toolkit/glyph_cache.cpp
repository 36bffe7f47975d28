// Rasterised font atlases kept on disk between runs.
//
// A file holds: a magic word and format number, the key it was made for (in
// full, so that two keys with the same hash never mix), the texture size,
// the ascent and descent, the position of each of the atlas's own rectangles
// (white pixel, cursors, baked lines), every glyph as the font holds it after
// building, the one-channel pixels and a checksum of all that came before.
//
// Sections: Bytes in and out · The key and the file · Writing an atlas ·
// Reading an atlas back · The caching builder
#include "toolkit/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "toolkit/hash.h"
#include "toolkit/imgui_internals.h"

namespace tidewell::toolkit::detail {

// --- Bytes in and out ---

namespace {

constexpr char kMagic[4] = {'T', 'W', 'G', 'A'};
constexpr std::uint32_t kFormat = 1;
// No atlas of ours comes near this; a larger file is not one of them.
constexpr std::size_t kMaxFileBytes = 64u << 20;

std::mutex dirMu;  // guards cacheDir
std::filesystem::path cacheDir;
std::atomic<int> fromCache{0};

template <typename T>
void put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads fixed-size values from a byte range; any read past the end fails
// every later one too.
class Reader {
public:
    Reader(const char* p, std::size_t n) : p_(p), end_(p + n) {}
    template <typename T>
    bool get(T& v) {
        if (!ok_ || static_cast<std::size_t>(end_ - p_) < sizeof v) return ok_ = false;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return true;
    }
    const char* take(std::size_t n) {
        if (!ok_ || static_cast<std::size_t>(end_ - p_) < n) {
            ok_ = false;
            return nullptr;
        }
        const char* at = p_;
        p_ += n;
        return at;
    }
    bool ok() const { return ok_; }

private:
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

// --- The key and the file ---

// A face's identity without reading all of it: its size and its table
// directory, which holds a checksum of every table.
std::uint64_t faceIdentity(const ImFontConfig& cfg) {
    const auto* data = static_cast<const unsigned char*>(cfg.FontData);
    const auto size = static_cast<std::size_t>(cfg.FontDataSize);
    std::size_t head = size;
    if (size >= 12) {
        const std::size_t tables = (std::size_t{data[4]} << 8) | data[5];
        head = std::min(size, 12 + 16 * tables);
    }
    return HashBytes(data, head, HashBytes(&size, sizeof size));
}

// Everything that decides what an atlas of one face holds, or nothing when
// it is not kept.
std::string cacheKey(const ImFontAtlas& atlas) {
    if (atlas.ConfigData.Size != 1 || atlas.Fonts.Size != 1 || !atlas.ConfigData[0].FontData ||
        !atlas.ConfigData[0].GlyphRanges)
        return {};
    const ImFontConfig& c = atlas.ConfigData[0];
    std::string k;
    put(k, kFormat);
    put(k, static_cast<std::uint32_t>(IMGUI_VERSION_NUM));
    const std::uint32_t ft[3] = {FREETYPE_MAJOR, FREETYPE_MINOR, FREETYPE_PATCH};
    put(k, ft);
    put(k, faceIdentity(c));
    put(k, atlas.Flags);
    put(k, atlas.TexDesiredWidth);
    put(k, atlas.TexGlyphPadding);
    put(k, atlas.FontBuilderFlags);
    put(k, c.FontNo);
    put(k, c.SizePixels);
    put(k, c.OversampleH);
    put(k, c.OversampleV);
    put(k, c.PixelSnapH);
    put(k, c.GlyphExtraSpacing);
    put(k, c.GlyphOffset);
    put(k, c.GlyphMinAdvanceX);
    put(k, c.GlyphMaxAdvanceX);
    put(k, c.FontBuilderFlags);
    put(k, c.RasterizerMultiply);
    put(k, c.EllipsisChar);
    for (const ImWchar* r = c.GlyphRanges; *r; ++r) put(k, *r);
    return k;
}

std::filesystem::path fileFor(const std::string& key) {
    std::filesystem::path dir = GlyphCacheDir();
    if (dir.empty() || key.empty()) return {};
    char name[40];
    std::snprintf(name, sizeof name, "glyphs-%016llx.bin",
                  static_cast<unsigned long long>(HashBytes(key.data(), key.size())));
    return dir / name;
}

// --- Writing an atlas ---

struct StoredGlyph {
    std::uint32_t codepoint = 0;
    std::uint32_t colored = 0;
    float advance = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The file's bytes for a built atlas, or nothing when it cannot be kept.
std::string serialise(const ImFontAtlas& atlas, const std::string& key) {
    if (!atlas.TexPixelsAlpha8 || atlas.TexPixelsUseColors) return {};
    const ImFont& font = *atlas.Fonts[0];
    std::string out(kMagic, sizeof kMagic);
    put(out, kFormat);
    put(out, static_cast<std::uint32_t>(key.size()));
    out += key;
    put(out, atlas.TexWidth);
    put(out, atlas.TexHeight);
    put(out, font.Ascent);
    put(out, font.Descent);
    put(out, static_cast<std::uint32_t>(atlas.CustomRects.Size));
    for (const ImFontAtlasCustomRect& r : atlas.CustomRects) {
        put(out, r.Width);
        put(out, r.Height);
        put(out, r.X);
        put(out, r.Y);
    }
    put(out, static_cast<std::uint32_t>(font.Glyphs.Size));
    for (const ImFontGlyph& g : font.Glyphs) {
        StoredGlyph s{g.Codepoint, g.Colored, g.AdvanceX, g.X0, g.Y0, g.X1, g.Y1, g.U0, g.V0, g.U1, g.V1};
        put(out, s);
    }
    out.append(reinterpret_cast<const char*>(atlas.TexPixelsAlpha8),
               static_cast<std::size_t>(atlas.TexWidth) * static_cast<std::size_t>(atlas.TexHeight));
    put(out, HashBytes(out.data(), out.size()));
    return out;
}

// --- Reading an atlas back ---

// The file's bytes; empty when it is missing, unreadable or too large to be
// one of ours.
std::string readFile(const std::filesystem::path& path) {
    platform::ReadResult r = platform::ReadFile(platform::UTF8FromPath(path), kMaxFileBytes);
    return r.status == platform::ReadStatus::Ok ? std::move(r.bytes) : std::string();
}

// Replaces the file whole, so that a reader sees the old file or the new one;
// errors leave things as they were. Not flushed: a file lost with the power
// is rasterised again.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    const std::string temps = platform::UTF8FromPath(path.filename()) + ".";
    platform::WriteAtomic(platform::UTF8FromPath(path), bytes, {temps, ".tmp"}, platform::Durability::Cached);
}

bool finite(const StoredGlyph& g) {
    for (float v : {g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1})
        if (!std::isfinite(v)) return false;
    return true;
}

// Fills the atlas from a file's bytes as FreeType's builder would have;
// false when the bytes are not a whole, consistent file for this key. A
// refused file changes nothing but the atlas's own rectangles being
// registered, which the builder does first anyway.
bool restore(ImFontAtlas* atlas, const std::string& bytes, const std::string& key) {
    if (bytes.size() < sizeof kMagic + sizeof(std::uint64_t)) return false;
    const std::size_t body = bytes.size() - sizeof(std::uint64_t);
    std::uint64_t sum;
    std::memcpy(&sum, bytes.data() + body, sizeof sum);
    if (sum != HashBytes(bytes.data(), body)) return false;

    Reader in(bytes.data(), body);
    const char* magic = in.take(sizeof kMagic);
    std::uint32_t format = 0, keySize = 0;
    if (!magic || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !in.get(format) || format != kFormat ||
        !in.get(keySize) || keySize != key.size())
        return false;
    const char* storedKey = in.take(keySize);
    if (!storedKey || std::memcmp(storedKey, key.data(), keySize) != 0) return false;
    int texW = 0, texH = 0;
    float ascent = 0, descent = 0;
    std::uint32_t rectCount = 0;
    if (!in.get(texW) || !in.get(texH) || !in.get(ascent) || !in.get(descent) || !in.get(rectCount)) return false;
    if (texW <= 0 || texH <= 0 || texW > 16384 || texH > 32768 || !std::isfinite(ascent) || !std::isfinite(descent))
        return false;

    // The atlas's own rectangles are registered as the builder registers
    // them; the file must hold the same ones, inside the texture.
    BeginAtlasBuild(atlas);
    if (rectCount != static_cast<std::uint32_t>(atlas->CustomRects.Size)) return false;
    std::vector<std::pair<unsigned short, unsigned short>> at(rectCount);
    for (std::uint32_t i = 0; i < rectCount; ++i) {
        unsigned short w = 0, h = 0, x = 0, y = 0;
        if (!in.get(w) || !in.get(h) || !in.get(x) || !in.get(y)) return false;
        const ImFontAtlasCustomRect& r = atlas->CustomRects[static_cast<int>(i)];
        if (w != r.Width || h != r.Height || x + w > texW || y + h > texH) return false;
        at[i] = {x, y};
    }
    std::uint32_t glyphCount = 0;
    if (!in.get(glyphCount) || glyphCount > IM_UNICODE_CODEPOINT_MAX + 1u) return false;
    std::vector<StoredGlyph> glyphs(glyphCount);
    for (StoredGlyph& g : glyphs)
        if (!in.get(g) || !finite(g) || g.codepoint > IM_UNICODE_CODEPOINT_MAX) return false;
    const std::size_t pixelCount = static_cast<std::size_t>(texW) * static_cast<std::size_t>(texH);
    const char* pixels = in.take(pixelCount);
    if (!pixels || bytes.data() + body != pixels + pixelCount) return false;

    atlas->TexID = ImTextureID{};
    atlas->ClearTexData();
    atlas->TexWidth = texW;
    atlas->TexHeight = texH;
    atlas->TexUvScale = ImVec2(1.0f / static_cast<float>(texW), 1.0f / static_cast<float>(texH));
    atlas->TexUvWhitePixel = ImVec2(0, 0);
    atlas->TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(pixelCount));
    std::memcpy(atlas->TexPixelsAlpha8, pixels, pixelCount);
    atlas->TexPixelsUseColors = false;
    for (std::uint32_t i = 0; i < rectCount; ++i) {
        atlas->CustomRects[static_cast<int>(i)].X = at[i].first;
        atlas->CustomRects[static_cast<int>(i)].Y = at[i].second;
    }
    ImFontConfig& cfg = atlas->ConfigData[0];
    ImFont* font = cfg.DstFont;
    SetUpAtlasFont(atlas, font, &cfg, ascent, descent);
    // The glyphs as the font held them once built: no spacing or snapping
    // is applied again.
    for (const StoredGlyph& g : glyphs) {
        font->AddGlyph(nullptr, static_cast<ImWchar>(g.codepoint), g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1,
                       g.advance);
        font->Glyphs.back().Colored = g.colored != 0;
    }
    FinishAtlasBuild(atlas);
    return true;
}

// --- The caching builder ---

bool buildCached(ImFontAtlas* atlas) {
    const std::string key = cacheKey(*atlas);
    const std::filesystem::path file = fileFor(key);
    if (!file.empty() && restore(atlas, readFile(file), key)) {
        ++fromCache;
        return true;
    }
    if (!BuildWithFreeType(atlas)) return false;
    if (!file.empty()) {
        std::string bytes = serialise(*atlas, key);
        if (!bytes.empty()) writeFile(file, bytes);
    }
    return true;
}

}  // namespace

void SetGlyphCacheDir(const std::filesystem::path& dir) {
    std::lock_guard lock(dirMu);
    cacheDir = dir;
}

std::filesystem::path GlyphCacheDir() {
    std::lock_guard lock(dirMu);
    return cacheDir;
}

const ImFontBuilderIO* CachingFontBuilder() { return FontBuilderOf(buildCached); }

std::filesystem::path GlyphCacheFile(const ImFontAtlas& atlas) { return fileFor(cacheKey(atlas)); }

int AtlasesFromCache() { return fromCache.load(); }

}  // namespace tidewell::toolkit::detail
