// Dear ImGui 1.86's internals as the toolkit uses them (see the header): the
// only file of the toolkit that includes imgui_internal.h.
//
// Sections: Text · Items and focus · Popups and windows · Draw lists ·
// Font atlases
#include "toolkit/imgui_internals.h"

#include <imgui_freetype.h>
#include <imgui_internal.h>

#include <map>
#include <memory>
#include <mutex>

namespace tidewell::toolkit::detail {

// --- Text ---

int DecodeUtf8(const char* p, const char* end, unsigned int* codePoint) {
    // ImGui takes the output first and the input range after it, the reverse of DecodeUtf8's
    // order.
    return ImTextCharFromUtf8(codePoint, p, end);
}

std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned int c = 0;
        int n = ImTextCharFromUtf8(&c, text.data() + i, text.data() + text.size());
        // A length of 0 or less would leave i where it is, so the loop ends there rather than
        // repeating forever.
        if (n <= 0) break;
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// --- Items and focus ---

ImGuiID ActiveItem() { return ImGui::GetActiveID(); }

void ReleaseActiveItem() { ImGui::ClearActiveID(); }

// ImGui reads these fields while items are submitted in this frame. PreferInput makes an item that
// takes both dragging and typing open its text input.
PendingActivation ActivateForTextInput(ImGuiID item) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    PendingActivation saved{g.NavActivateInputId, g.NavActivateFlags};
    g.NavActivateInputId = item;
    g.NavActivateFlags = ImGuiActivateFlags_PreferInput;
    return saved;
}

void RestoreActivation(PendingActivation saved) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    g.NavActivateInputId = saved.item;
    g.NavActivateFlags = saved.flags;
}

float* EditedTextCaretClock(ImGuiID* item) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // InputTextState belongs to the last text that was edited. Matching its ID against the active
    // item keeps a stale clock, from an entry no longer active, from being returned.
    if (g.ActiveId == 0 || g.InputTextState.ID != g.ActiveId) return nullptr;
    if (item) *item = g.ActiveId;
    return &g.InputTextState.CursorAnim;
}

void ScrollIntoView(ImVec2 min, ImVec2 max) {
    ImGui::ScrollToRect(ImGui::GetCurrentWindow(), ImRect(min, max), ImGuiScrollFlags_KeepVisibleEdgeY);
}

// --- Popups and windows ---

void OpenComboList(ImGuiID comboId) { ImGui::OpenPopupEx(ImHashStr("##ComboPopup", 0, comboId)); }

void ClosePopupsFrom(int level) {
    // The size check makes the call do nothing when no popup is open at or above the level. Here
    // ClosePopupToLevel's assertion on the level would stop the program. true gives focus back to
    // the window under the popup.
    if (ImGui::GetCurrentContext()->OpenPopupStack.Size > level) ImGui::ClosePopupToLevel(level, true);
}

void DimBehindModalAtOnce() {
    // ImGui moves DimBgRatio itself on each frame, so this takes effect only in a frame where it
    // is called.
    ImGui::GetCurrentContext()->DimBgRatio = ImGui::GetTopMostPopupModal() ? 1.0f : 0.0f;
}

bool AnyWindowStillHidden() {
    // A child area scrolled out of sight stays hidden: it is not waited for.
    for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active && w->Hidden && !(w->Flags & ImGuiWindowFlags_ChildWindow)) return true;
    return false;
}

// --- Draw lists ---

ImVec2 WhitePixelUV(const ImDrawList* dl) { return dl->_Data->TexUvWhitePixel; }

unsigned NextVertexIndex(const ImDrawList* dl) { return dl->_VtxCurrentIdx; }

ImTextureID CurrentTexture(const ImDrawList* dl) { return dl->_CmdHeader.TextureId; }

// --- Font atlases ---

const ImFontBuilderIO* FontBuilderOf(bool (*build)(ImFontAtlas* atlas)) {
    // One ImFontBuilderIO is kept for each build function and never removed, so the same function
    // always gets the same pointer. The mutex makes concurrent first calls create a single entry.
    static std::mutex mu;
    static std::map<bool (*)(ImFontAtlas*), std::unique_ptr<ImFontBuilderIO>> builders;
    std::lock_guard lock(mu);
    auto& io = builders[build];
    if (!io) io = std::make_unique<ImFontBuilderIO>(ImFontBuilderIO{build});
    return io.get();
}

bool BuildWithFreeType(ImFontAtlas* atlas) { return ImGuiFreeType::GetBuilderForFreeType()->FontBuilder_Build(atlas); }

void BeginAtlasBuild(ImFontAtlas* atlas) { ImFontAtlasBuildInit(atlas); }

void SetUpAtlasFont(ImFontAtlas* atlas, ImFont* font, ImFontConfig* config, float ascent, float descent) {
    ImFontAtlasBuildSetupFont(atlas, font, config, ascent, descent);
}

void FinishAtlasBuild(ImFontAtlas* atlas) { ImFontAtlasBuildFinish(atlas); }

}  // namespace tidewell::toolkit::detail
