// The toolkit theme built from the palette, and the logo tinted with it.
#include "ui/theme.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "resources.h"
#include "toolkit/app.h"

namespace tidewell::ui {
namespace {

using PaletteColor = Color Palette::*;

// The toolkit colour names the shell styles, and where each comes from.
const std::unordered_map<std::string_view, PaletteColor>& colourMap() {
    static const std::unordered_map<std::string_view, PaletteColor> map = {
        {toolkit::colors::Background, &Palette::Bg},
        {toolkit::colors::Foreground, &Palette::Fg},
        {toolkit::colors::Placeholder, &Palette::Muted},
        {toolkit::colors::InputBackground, &Palette::InputBg},
        {toolkit::colors::InputBorder, &Palette::InputBorder},
        {toolkit::colors::Primary, &Palette::Primary},
        {toolkit::colors::ForegroundOnPrimary, &Palette::OnPrimary},
        {toolkit::colors::Focus, &Palette::Focus},
        {toolkit::colors::Hyperlink, &Palette::Legend},
        {toolkit::colors::Selection, &Palette::ChipBg},
        {toolkit::colors::HeaderBackground, &Palette::TabBarBg},
        {toolkit::colors::MenuBackground, &Palette::FieldsetBg},
        {toolkit::colors::OverlayBackground, &Palette::FieldsetBg},
        {toolkit::colors::Error, &Palette::ErrorFg},
        {toolkit::colors::Separator, &Palette::Separator},
        {toolkit::colors::Hover, &Palette::HoverBg},
        {toolkit::colors::Warning, &Palette::WarningFg},
        {toolkit::colors::Button, &Palette::ButtonBg},
        // The diary's chart: the estimate in the accent, tests in the error
        // colour so they stand apart from it, doses in the warning colour,
        // water changes muted.
        {toolkit::colors::ChartGrid, &Palette::Separator},
        {toolkit::colors::ChartLine, &Palette::Primary},
        {toolkit::colors::ChartPoint, &Palette::ErrorFg},
        {toolkit::colors::ChartMark, &Palette::WarningFg},
        {toolkit::colors::ChartMarkAlt, &Palette::Muted},
    };
    return map;
}

[[noreturn]] void dieEmbeddedLogo(const std::string& cause) {
    std::fprintf(stderr, "embedded logo.png: %s\n", cause.c_str());
    std::abort();
}

// Decoded on first use, once, even when two threads ask together.
const toolkit::ImageData& builtinLogo() {
    static const std::shared_ptr<const toolkit::ImageData> image = [] {
        auto bytes = resources::Find("images/logo.png");
        if (!bytes) dieEmbeddedLogo("not in the program's resources");
        auto decoded = toolkit::DecodeImage(*bytes);
        if (decoded.Error) dieEmbeddedLogo(*decoded.Error);
        if (!decoded.Image || decoded.Image->Width <= 0 || decoded.Image->Height <= 0)
            dieEmbeddedLogo("empty image");
        return decoded.Image;
    }();
    return *image;
}

}  // namespace

toolkit::RGBA AquaTheme::Color(std::string_view name, toolkit::Variant variant) const {
    const Palette& p = PaletteFor(mode, variant);
    const auto& map = colourMap();
    if (auto it = map.find(name); it != map.end()) return p.*(it->second);
    // The toolkit's own colours for names the palette does not cover, in the
    // variant that matches the palette actually drawn.
    auto fallback = p == NightPalette() ? toolkit::Variant::Dark : toolkit::Variant::Light;
    return toolkit::DefaultTheme()->Color(name, fallback);
}

std::string_view AquaTheme::Font(toolkit::TextStyle style) const { return toolkit::DefaultTheme()->Font(style); }

toolkit::IconResource AquaTheme::Icon(std::string_view name) const { return toolkit::DefaultTheme()->Icon(name); }

float AquaTheme::Size(std::string_view name) const {
    // Square corners on entries and selections.
    if (name == toolkit::sizes::InputRadius || name == toolkit::sizes::SelectionRadius) return 0;
    return toolkit::DefaultTheme()->Size(name);
}

std::shared_ptr<AquaTheme> NewTheme(ThemeMode mode) { return std::make_shared<AquaTheme>(mode); }

const Palette& CurrentPalette(ThemeMode mode) {
    auto* app = toolkit::Application::Current();
    return PaletteFor(mode, app ? app->ThemeVariant() : Variant::Light);
}

std::shared_ptr<const toolkit::ImageData> TintLogo(Color color) {
    const toolkit::ImageData& src = builtinLogo();
    auto out = std::make_shared<toolkit::ImageData>();
    out->Width = src.Width;
    out->Height = src.Height;
    out->Pixels.resize(src.Pixels.size());
    for (std::size_t i = 0; i + 3 < src.Pixels.size(); i += 4) {
        unsigned e = src.Pixels[i];
        out->Pixels[i] = static_cast<uint8_t>(e * color.R / 255);
        out->Pixels[i + 1] = static_cast<uint8_t>(e * color.G / 255);
        out->Pixels[i + 2] = static_cast<uint8_t>(e * color.B / 255);
        out->Pixels[i + 3] = src.Pixels[i + 3];
    }
    return out;
}

std::shared_ptr<toolkit::Image> Logo(Color color, float height) {
    auto data = TintLogo(color);
    auto img = toolkit::NewImage(data);
    img->SetFill(toolkit::ImageFill::Contain);
    img->SetMinSize({height * static_cast<float>(data->Width) / static_cast<float>(data->Height), height});
    return img;
}

}  // namespace tidewell::ui
