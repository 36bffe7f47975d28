// The style of a frame: sizes and colours from the theme at the screen's
// scale, and ImGui's style set from them.
//
// Sections: Sizes and colours · ImGui's style
#include <algorithm>
#include <cmath>

#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

// --- Sizes and colours ---

// Sizes and colours of this frame from the theme and the screen's scale.
void Painter::prepare(const Theme& th, Variant v, Application& a) {
    theme = &th;
    variant = v;
    app = &a;
    epoch = LayoutEpoch();
    // A content scale below 0.5, or none reported, counts as 0.5: the same floor TextPixels
    // applies, so sizes and text grow together.
    scale = std::max(0.5f, backend.ContentScale());
    textPx = TextPixels(th, scale);
    pad = u(th.Size(sizes::Padding));
    ipad = u(th.Size(sizes::InnerPadding));
    lineSpacing = u(th.Size(sizes::LineSpacing));
    // A separator stays visible at one pixel even when the theme gives it no thickness.
    sepPx = std::max(1.0f, u(th.Size(sizes::SeparatorThickness)));
    // A frame (an entry, a button) is the text height plus padding above and below of 60% of the
    // inner padding, at least 3 px each: text 14 px and inner padding 8 give 14 + 2 × 4.8 = 23.6,
    // rounded to 24.
    frameH = std::round(textPx + 2 * std::max(3.0f, ipad * 0.6f));
    loadColors();
}

// Resolves the theme's colours once per frame into c, which drawing and applyStyle read;
// c.background also enters the hash present compares, so a change of background alone makes a
// frame look changed.
void Painter::loadColors() {
    c.background = color(colors::Background);
    c.foreground = color(colors::Foreground);
    c.onPrimary = color(colors::ForegroundOnPrimary);
    c.placeholder = color(colors::Placeholder);
    c.disabled = color(colors::Disabled);
    c.disabledButton = color(colors::DisabledButton);
    c.inputBackground = color(colors::InputBackground);
    c.inputBorder = color(colors::InputBorder);
    c.primary = color(colors::Primary);
    c.focus = color(colors::Focus);
    c.hover = color(colors::Hover);
    c.pressed = color(colors::Pressed);
    c.selection = color(colors::Selection);
    c.hyperlink = color(colors::Hyperlink);
    c.header = color(colors::HeaderBackground);
    c.menu = color(colors::MenuBackground);
    c.overlay = color(colors::OverlayBackground);
    c.button = color(colors::Button);
    c.separator = color(colors::Separator);
    c.scrollBar = color(colors::ScrollBar);
    c.shadow = color(colors::Shadow);
    c.error = color(colors::Error);
    c.warning = color(colors::Warning);
    c.success = color(colors::Success);
}

// --- ImGui's style ---

void Painter::applyStyle() {
    ImGuiStyle& st = ImGui::GetStyle();
    // Starting from ImGui's defaults each frame matters: ScaleAllSizes multiplies the current
    // sizes, so without the reset the scale would compound from frame to frame.
    st = ImGuiStyle();
    st.ScaleAllSizes(scale);
    st.WindowPadding = ImVec2(pad * 2, pad * 2);
    // The vertical padding splits what the frame height leaves over the text, so ImGui's own
    // frames are frameH tall: 24 and 14 give 5 px above and 5 below.
    st.FramePadding = ImVec2(ipad, (frameH - textPx) / 2);
    st.ItemSpacing = ImVec2(pad, pad);
    st.ItemInnerSpacing = ImVec2(pad * 0.7f, pad * 0.7f);
    st.FrameRounding = u(theme->Size(sizes::InputRadius));
    st.GrabRounding = u(theme->Size(sizes::SelectionRadius));
    st.PopupRounding = st.WindowRounding = u(theme->Size(sizes::SelectionRadius));
    st.FrameBorderSize = u(theme->Size(sizes::InputBorder));
    // A scroll bar never shrinks below 4 px, whatever the theme gives.
    st.ScrollbarSize = std::max(4.0f, u(theme->Size(sizes::ScrollBar)));
    // The borders of windows and popups stay at 1 px at every scale.
    st.WindowBorderSize = 1;
    st.PopupBorderSize = 1;
    st.DisabledAlpha = 0.55f;
    ImVec4* col = st.Colors;
    col[ImGuiCol_Text] = vec4(c.foreground);
    col[ImGuiCol_TextDisabled] = vec4(c.disabled);
    col[ImGuiCol_WindowBg] = vec4(c.background);
    // Child windows and the scroll bar's track get no fill, so the colour the back-end clears to
    // shows through them.
    col[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    col[ImGuiCol_PopupBg] = vec4(c.menu);
    col[ImGuiCol_Border] = vec4(c.inputBorder);
    col[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    // An entry keeps its background when hovered or active.
    col[ImGuiCol_FrameBg] = col[ImGuiCol_FrameBgHovered] = col[ImGuiCol_FrameBgActive] = vec4(c.inputBackground);
    col[ImGuiCol_TitleBg] = col[ImGuiCol_TitleBgActive] = col[ImGuiCol_TitleBgCollapsed] = vec4(c.header);
    col[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
    col[ImGuiCol_ScrollbarGrab] = vec4(c.scrollBar);
    col[ImGuiCol_ScrollbarGrabHovered] = col[ImGuiCol_ScrollbarGrabActive] =
        vec4(mix(c.scrollBar, c.foreground, 0.3f));
    col[ImGuiCol_CheckMark] = vec4(c.primary);
    col[ImGuiCol_SliderGrab] = col[ImGuiCol_SliderGrabActive] = vec4(c.primary);
    col[ImGuiCol_Button] = vec4(c.button);
    col[ImGuiCol_ButtonHovered] = vec4(c.hover);
    col[ImGuiCol_ButtonActive] = vec4(c.pressed);
    col[ImGuiCol_Header] = col[ImGuiCol_HeaderActive] = vec4(c.selection);
    col[ImGuiCol_HeaderHovered] = vec4(c.hover);
    col[ImGuiCol_Separator] = col[ImGuiCol_SeparatorHovered] = col[ImGuiCol_SeparatorActive] = vec4(c.separator);
    col[ImGuiCol_TextSelectedBg] = vec4(c.selection);
    col[ImGuiCol_ModalWindowDimBg] = vec4(c.shadow);
    col[ImGuiCol_NavHighlight] = vec4(c.focus);
}

}  // namespace tidewell::toolkit::detail
