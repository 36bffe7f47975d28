// Rasterised font atlases kept on disk between runs: an atlas that was
// rasterised once (its pixels, glyph table and metrics) is read back on the
// next start instead of being rasterised again. Each file is named after
// everything that decides the atlas (the face's own table checksums, the
// size, the glyph ranges, the rasteriser's flags and versions), so a
// different face, size or library gets a file of its own; a file that does
// not read back whole and consistent is ignored and written again.
#pragma once

#include <filesystem>

#include "toolkit/imgui_setup.h"

namespace tidewell::toolkit::detail {

// The folder the atlases are kept in; empty (the default): none are kept.
// Atlases already built are not affected.
void SetGlyphCacheDir(const std::filesystem::path& dir);
std::filesystem::path GlyphCacheDir();

// FreeType's builder with the cache in front of it: reads an atlas from its
// file when there is a good one, else rasterises it and writes the file
// (failing to write changes nothing). Atlases of more than one face, or
// with coloured glyphs, are always rasterised.
const ImFontBuilderIO* CachingFontBuilder();

// The file an atlas is kept in, or an empty path when none is kept for it.
std::filesystem::path GlyphCacheFile(const ImFontAtlas& atlas);

// Atlases read from the cache since the process started.
int AtlasesFromCache();

}  // namespace tidewell::toolkit::detail
