// The toolkit's default theme: a neutral light and dark palette, the
// built-in DejaVu Sans faces and the standard sizes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "resources.h"
#include "toolkit/theme.h"

namespace tidewell::toolkit {

namespace {

// Splits a 0xRRGGBB value into bytes: each cast keeps the low 8 bits, so 0x2a6fdb gives R 0x2a, G
// 0x6f, B 0xdb, and any bits above the red byte are dropped. Alpha defaults to opaque.
constexpr RGBA rgb(std::uint32_t hex, std::uint8_t alpha = 255) {
    return RGBA{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                static_cast<std::uint8_t>(hex), alpha};
}

// One colour for each theme variant, chosen by Color.
struct Pair {
    RGBA light;
    RGBA dark;
};

// Built once, on the first call, as a function-local static. Its keys view the inline constexpr
// name literals, so they stay valid for the whole run. Focus, ScrollBar and Shadow are the entries
// that are not opaque.
const std::unordered_map<std::string_view, Pair>& palette() {
    static const std::unordered_map<std::string_view, Pair> p{
        {colors::Background, {rgb(0xf5f5f5), rgb(0x17171a)}},
        {colors::Foreground, {rgb(0x1e1e1e), rgb(0xf3f3f3)}},
        {colors::ForegroundOnPrimary, {rgb(0xffffff), rgb(0x17171a)}},
        {colors::Placeholder, {rgb(0x6f6f6f), rgb(0xa0a0a0)}},
        {colors::Disabled, {rgb(0x9e9e9e), rgb(0x5c5c5f)}},
        {colors::DisabledButton, {rgb(0xe5e5e5), rgb(0x28292e)}},
        {colors::InputBackground, {rgb(0xffffff), rgb(0x202024)}},
        {colors::InputBorder, {rgb(0xb0b0b0), rgb(0x4a4a50)}},
        {colors::Primary, {rgb(0x2a6fdb), rgb(0x6fa8ff)}},
        {colors::Focus, {rgb(0x2a6fdb, 0x50), rgb(0x6fa8ff, 0x50)}},
        {colors::Hover, {rgb(0xe3e3e3), rgb(0x2e2e33)}},
        {colors::Pressed, {rgb(0xcfcfcf), rgb(0x3a3a40)}},
        {colors::Selection, {rgb(0xcfe0fa), rgb(0x2c4a73)}},
        {colors::Hyperlink, {rgb(0x1d5fc4), rgb(0x7fb2ff)}},
        {colors::HeaderBackground, {rgb(0xe7e7e7), rgb(0x111113)}},
        {colors::MenuBackground, {rgb(0xfbfbfb), rgb(0x232327)}},
        {colors::OverlayBackground, {rgb(0xfbfbfb), rgb(0x232327)}},
        {colors::Button, {rgb(0xdedede), rgb(0x34343a)}},
        {colors::Separator, {rgb(0xd6d6d6), rgb(0x2f2f34)}},
        {colors::ScrollBar, {rgb(0x000000, 0x66), rgb(0xffffff, 0x55)}},
        {colors::Shadow, {rgb(0x000000, 0x66), rgb(0x000000, 0x99)}},
        {colors::Error, {rgb(0xc62828), rgb(0xff7070)}},
        {colors::Warning, {rgb(0x9a5b00), rgb(0xffb84d)}},
        {colors::Success, {rgb(0x2e7d32), rgb(0x6fd27a)}},
        {colors::ChartGrid, {rgb(0xdcdcdc), rgb(0x34343a)}},
        {colors::ChartLine, {rgb(0x2a6fdb), rgb(0x6fa8ff)}},
        {colors::ChartPoint, {rgb(0xc2410c), rgb(0xffa36b)}},
        {colors::ChartMark, {rgb(0x2e7d32), rgb(0x6fd27a)}},
        {colors::ChartMarkAlt, {rgb(0x6f6f6f), rgb(0xa0a0a0)}},
    };
    return p;
}

// Same pattern as the palette: built once and keyed by the size names. Values are in toolkit
// units.
const std::unordered_map<std::string_view, float>& sizeTable() {
    static const std::unordered_map<std::string_view, float> s{
        {sizes::Text, 14},          {sizes::HeadingText, 24},    {sizes::SubHeadingText, 18},
        {sizes::CaptionText, 11},   {sizes::Padding, 6},         {sizes::InnerPadding, 7},
        {sizes::LineSpacing, 4},    {sizes::InputBorder, 1},     {sizes::InputRadius, 4},
        {sizes::SelectionRadius, 3}, {sizes::SeparatorThickness, 1}, {sizes::ScrollBar, 12},
        {sizes::InlineIcon, 18},
    };
    return s;
}

// Stops the process when the resource is absent or empty, so callers never get empty font bytes.
std::string_view embeddedFont(const char* path) {
    auto f = resources::Find(path);
    if (!f || f->empty()) {
        // Only a broken build can lose its fonts.
        std::fprintf(stderr, "embedded %s is missing\n", path);
        std::abort();
    }
    return *f;
}

// Holds no state of its own and reads only static tables, so its answers never change while it is
// installed.
class defaultTheme final : public Theme {
public:
    RGBA Color(std::string_view name, Variant variant) const override {
        auto& p = palette();
        auto it = p.find(name);
        // An unknown name falls back to the foreground entry. For example, Color("nope", Dark)
        // gives 0xf3f3f3.
        if (it == p.end()) it = p.find(colors::Foreground);
        return variant == Variant::Dark ? it->second.dark : it->second.light;
    }
    std::string_view Font(TextStyle style) const override {
        // All four statics sit before the first return, so the first Font call loads every face. A
        // missing face therefore aborts on that first call, whichever style was asked for.
        static const std::string_view regular = embeddedFont("fonts/DejaVuSans.ttf");
        static const std::string_view bold = embeddedFont("fonts/DejaVuSans-Bold.ttf");
        static const std::string_view italic = embeddedFont("fonts/DejaVuSans-Oblique.ttf");
        static const std::string_view boldItalic = embeddedFont("fonts/DejaVuSans-BoldOblique.ttf");
        // Bold and Italic together give boldItalic. Bold alone gives bold, and Italic alone gives
        // italic.
        if (style.Bold) return style.Italic ? boldItalic : bold;
        return style.Italic ? italic : regular;
    }
    // The Image is always empty, so the toolkit draws the named icon itself.
    IconResource Icon(std::string_view name) const override { return IconResource{std::string(name), {}}; }
    float Size(std::string_view name) const override {
        auto& s = sizeTable();
        auto it = s.find(name);
        // An unknown size name gives 0.
        return it == s.end() ? 0.0f : it->second;
    }
};

}  // namespace

// One instance for the process: every call returns the same pointer.
std::shared_ptr<const Theme> DefaultTheme() {
    static const std::shared_ptr<const Theme> theme = std::make_shared<defaultTheme>();
    return theme;
}

}  // namespace tidewell::toolkit
