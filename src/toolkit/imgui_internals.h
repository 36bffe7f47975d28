// Every use the toolkit makes of Dear ImGui 1.86's internals (what
// imgui_internal.h declares, and the private fields of the draw list), each
// as a small named function: upgrading ImGui means going through this file
// and its .cpp, nothing else. Internal to the toolkit.
//
// Sections: Text · Items and focus · Popups and windows · Draw lists ·
// Font atlases
#pragma once

#include "toolkit/imgui_setup.h"

#include <string_view>
#include <vector>

namespace tidewell::toolkit::detail {

// --- Text ---

// The code point of the UTF-8 character at p (p < end) and its length in
// bytes (at least 1: a broken sequence counts as one character).
int DecodeUtf8(const char* p, const char* end, unsigned int* codePoint);
// The code points of a text, as ImGui decodes it (stops at a zero).
std::vector<char32_t> CodePoints(std::string_view text);

// --- Items and focus ---

// The item that has ImGui's attention (pressed, or being edited); 0 for none.
ImGuiID ActiveItem();
// Lets go of the active item: an entry stops editing.
void ReleaseActiveItem();

// ImGui's keyboard navigation activates an item for text input by naming it
// for the frame; the toolkit does the same to start editing an entry at
// once. What was named before is given back to be put back afterwards.
struct PendingActivation {
    ImGuiID item = 0;
    int flags = 0;
};
PendingActivation ActivateForTextInput(ImGuiID item);
void RestoreActivation(PendingActivation saved);

// The caret clock of the text being edited (ImGui shows the caret while it
// is <= 0 or within 0.8 s of every 1.2 s, and sets it back on every edit),
// and which item it belongs to; null when no text is being edited.
float* EditedTextCaretClock(ImGuiID* item);

// Scrolls the window being drawn so that the area shows (vertically, the
// nearest edge; horizontally only when needed).
void ScrollIntoView(ImVec2 min, ImVec2 max);

// --- Popups and windows ---

// Opens the list of a combo box (ImGui::BeginCombo's popup) as a click on it
// would; comboId is the combo's id in the current ID stack.
void OpenComboList(ImGuiID comboId);
// Closes the popups from `level` up (0: all of them), when open.
void ClosePopupsFrom(int level);
// The dimming behind a modal popup at full strength at once, instead of
// faded in over a sixth of a second; none without a modal.
void DimBehindModalAtOnce();
// True while a top-level window opened in this frame is hidden: ImGui
// measures a new popup or modal before it shows it, in the next frame.
bool AnyWindowStillHidden();

// --- Draw lists ---

// The texture coordinates of the font atlas's white pixel, for shapes built
// from vertices of one colour.
ImVec2 WhitePixelUV(const ImDrawList* dl);
// The index the next vertex written will have.
unsigned NextVertexIndex(const ImDrawList* dl);
// The texture the draw list is drawing with now.
ImTextureID CurrentTexture(const ImDrawList* dl);

// --- Font atlases ---

// A font builder for ImGui (what ImFontAtlas::FontBuilderIO points at) that
// builds with `build`; the one pointer lives as long as the program.
const ImFontBuilderIO* FontBuilderOf(bool (*build)(ImFontAtlas* atlas));
// Builds the atlas with FreeType's builder.
bool BuildWithFreeType(ImFontAtlas* atlas);
// The steps of building an atlas by hand, as ImGui's own builders take
// them: registering the atlas's own rectangles (white pixel, cursors, baked
// lines), setting a font's metrics before its glyphs are added, and
// rendering the own rectangles into the pixels and ending the fonts' build.
void BeginAtlasBuild(ImFontAtlas* atlas);
void SetUpAtlasFont(ImFontAtlas* atlas, ImFont* font, ImFontConfig* config, float ascent, float descent);
void FinishAtlasBuild(ImFontAtlas* atlas);

}  // namespace tidewell::toolkit::detail
