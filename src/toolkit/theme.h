// The theme interface: colours by name and variant, fonts, icons and sizes,
// with the built-in default theme that answers everything.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/types.h"

namespace tidewell::toolkit {

// Colour names the toolkit draws with. A theme may answer more names; the
// toolkit asks only these.
namespace colors {
inline constexpr std::string_view Background = "background";
inline constexpr std::string_view Foreground = "foreground";
inline constexpr std::string_view ForegroundOnPrimary = "foregroundOnPrimary";
inline constexpr std::string_view Placeholder = "placeholder";
inline constexpr std::string_view Disabled = "disabled";
inline constexpr std::string_view DisabledButton = "disabledButton";
inline constexpr std::string_view InputBackground = "inputBackground";
inline constexpr std::string_view InputBorder = "inputBorder";
inline constexpr std::string_view Primary = "primary";
inline constexpr std::string_view Focus = "focus";
inline constexpr std::string_view Hover = "hover";
inline constexpr std::string_view Pressed = "pressed";
inline constexpr std::string_view Selection = "selection";
inline constexpr std::string_view Hyperlink = "hyperlink";
inline constexpr std::string_view HeaderBackground = "headerBackground";
inline constexpr std::string_view MenuBackground = "menuBackground";
inline constexpr std::string_view OverlayBackground = "overlayBackground";
inline constexpr std::string_view Button = "button";
inline constexpr std::string_view Separator = "separator";
inline constexpr std::string_view ScrollBar = "scrollBar";
inline constexpr std::string_view Shadow = "shadow";
inline constexpr std::string_view Error = "error";
inline constexpr std::string_view Warning = "warning";
inline constexpr std::string_view Success = "success";
// The chart: its grid, and the colours a page gives its series.
inline constexpr std::string_view ChartGrid = "chartGrid";
inline constexpr std::string_view ChartLine = "chartLine";
inline constexpr std::string_view ChartPoint = "chartPoint";
inline constexpr std::string_view ChartMark = "chartMark";
inline constexpr std::string_view ChartMarkAlt = "chartMarkAlt";
}  // namespace colors

// Size names the toolkit lays out with (toolkit units).
namespace sizes {
inline constexpr std::string_view Text = "text";                  // body text height
inline constexpr std::string_view HeadingText = "headingText";
inline constexpr std::string_view SubHeadingText = "subHeadingText";
inline constexpr std::string_view CaptionText = "captionText";
inline constexpr std::string_view Padding = "padding";            // gap between items
inline constexpr std::string_view InnerPadding = "innerPadding";  // inside entries, buttons
inline constexpr std::string_view LineSpacing = "lineSpacing";
inline constexpr std::string_view InputBorder = "inputBorder";
inline constexpr std::string_view InputRadius = "inputRadius";
inline constexpr std::string_view SelectionRadius = "selectionRadius";
inline constexpr std::string_view SeparatorThickness = "separatorThickness";
inline constexpr std::string_view ScrollBar = "scrollBar";
inline constexpr std::string_view InlineIcon = "iconInline";
}  // namespace sizes

// Icon names the toolkit knows how to draw without an image.
namespace icons {
inline constexpr std::string_view ContentAdd = "contentAdd";
inline constexpr std::string_view ContentRemove = "contentRemove";
inline constexpr std::string_view Delete = "delete";
inline constexpr std::string_view Confirm = "confirm";
inline constexpr std::string_view Cancel = "cancel";
inline constexpr std::string_view Help = "help";
inline constexpr std::string_view Info = "info";
inline constexpr std::string_view Warning = "warning";
inline constexpr std::string_view Error = "error";
inline constexpr std::string_view MenuDropDown = "menuDropDown";
}  // namespace icons

// An icon: either an embedded PNG (bytes) or, when Image is empty, the
// toolkit's own drawing of the named icon.
struct IconResource {
    std::string Name;
    std::string_view Image;
};

// What a theme answers. Implementations must be callable from any thread
// and must not change their answers while installed.
class Theme {
public:
    virtual ~Theme() = default;
    virtual RGBA Color(std::string_view name, Variant variant) const = 0;
    // The TrueType bytes of the face for the style.
    virtual std::string_view Font(TextStyle style) const = 0;
    virtual IconResource Icon(std::string_view name) const = 0;
    virtual float Size(std::string_view name) const = 0;
};

// The toolkit's own theme: every name answered, unknown colour names give
// the foreground colour and unknown sizes 0.
std::shared_ptr<const Theme> DefaultTheme();

}  // namespace tidewell::toolkit
