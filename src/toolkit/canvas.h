// Canvas objects: text, rectangles, gradients and images. They draw in the
// area their container gives them; their minimum size is set by the caller
// (text and images also have a natural size).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/types.h"
#include "toolkit/widget.h"

namespace tidewell::toolkit {

// Text in a colour, at a size, bold and/or italic, aligned in its area, on
// one line or wrapped to the width it gets (a word too long for a line is
// broken between characters). TextSize 0 means the theme's text size.
class CanvasText : public Widget {
public:
    CanvasText(std::string text, RGBA color)
        : Widget(WidgetKind::Text), text_(std::move(text)), color_(color) {}

    void SetText(std::string text);
    const std::string& Text() const { return text_; }
    void SetColor(RGBA color);
    RGBA Color() const { return color_; }
    // Clears the colour set in code: the theme's foreground is used.
    void UseThemeColor();
    bool HasColor() const { return hasColor_; }
    void SetTextSize(float size);
    float TextSize() const { return size_; }
    void SetStyle(TextStyle style);
    TextStyle Style() const { return style_; }
    void SetAlignment(Align align);
    Align Alignment() const { return align_; }
    void SetWrapping(Wrapping wrapping);
    Wrapping GetWrapping() const { return wrapping_; }

    std::string DumpText() const override { return text_; }

private:
    std::string text_;
    Wrapping wrapping_ = Wrapping::Off;
    RGBA color_;
    bool hasColor_ = true;
    float size_ = 0;
    TextStyle style_;
    Align align_ = Align::Leading;
};

class Rectangle : public Widget {
public:
    explicit Rectangle(RGBA fill) : Widget(WidgetKind::Rectangle), fill_(fill) {}

    void SetFillColor(RGBA color);
    RGBA FillColor() const { return fill_; }
    void SetStrokeColor(RGBA color);
    RGBA StrokeColor() const { return stroke_; }
    void SetStrokeWidth(float width);
    float StrokeWidth() const { return strokeWidth_; }
    void SetCornerRadius(float radius);
    float CornerRadius() const { return radius_; }

private:
    RGBA fill_;
    RGBA stroke_{0, 0, 0, 0};
    float strokeWidth_ = 0;
    float radius_ = 0;
};

// Start colour at the left edge (or top, when vertical), end colour at the
// opposite edge.
class LinearGradient : public Widget {
public:
    LinearGradient(RGBA start, RGBA end, bool vertical = false)
        : Widget(WidgetKind::LinearGradient), start_(start), end_(end), vertical_(vertical) {}

    void SetColors(RGBA start, RGBA end);
    RGBA StartColor() const { return start_; }
    RGBA EndColor() const { return end_; }
    bool Vertical() const { return vertical_; }

private:
    RGBA start_;
    RGBA end_;
    bool vertical_;
};

// Start colour at the centre fading to the end colour at the farthest
// corner. The centre sits in the middle of the area moved by
// (CenterOffsetX × width, CenterOffsetY × height).
class RadialGradient : public Widget {
public:
    RadialGradient(RGBA start, RGBA end) : Widget(WidgetKind::RadialGradient), start_(start), end_(end) {}

    void SetColors(RGBA start, RGBA end);
    RGBA StartColor() const { return start_; }
    RGBA EndColor() const { return end_; }
    void SetCenterOffset(float dx, float dy);
    float CenterOffsetX() const { return dx_; }
    float CenterOffsetY() const { return dy_; }

private:
    RGBA start_;
    RGBA end_;
    float dx_ = 0;
    float dy_ = 0;
};

// Decoded pixels: 8-bit RGBA rows, not premultiplied, top row first.
struct ImageData {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

struct DecodeResult {
    std::shared_ptr<const ImageData> Image;
    std::optional<std::string> Error;
};

// Decodes PNG or JPEG bytes.
DecodeResult DecodeImage(std::string_view bytes);

enum class ImageFill {
    Contain,  // as large as fits without distortion, centred
    Stretch,  // fills the area
    Original  // natural pixel size, centred
};

// An image scaled into its area. With OnTapped set it reacts to clicks and
// shows the pointing-hand cursor.
class Image : public Widget {
public:
    explicit Image(std::shared_ptr<const ImageData> data)
        : Widget(WidgetKind::Image), data_(std::move(data)) {}
    // Pixels made by `load` when the image is first measured or drawn (an
    // image off screen at start costs nothing until it is shown).
    explicit Image(std::function<std::shared_ptr<const ImageData>()> load)
        : Widget(WidgetKind::Image), load_(std::move(load)) {}

    void SetData(std::shared_ptr<const ImageData> data);
    const std::shared_ptr<const ImageData>& Data() const;
    void SetFill(ImageFill fill);
    ImageFill Fill() const { return fill_; }

    std::function<void()> OnTapped;

private:
    mutable std::shared_ptr<const ImageData> data_;
    mutable std::function<std::shared_ptr<const ImageData>()> load_;
    ImageFill fill_ = ImageFill::Contain;
};

std::shared_ptr<CanvasText> NewText(std::string text, RGBA color);
std::shared_ptr<Rectangle> NewRectangle(RGBA fill);
std::shared_ptr<LinearGradient> NewHorizontalGradient(RGBA start, RGBA end);
std::shared_ptr<LinearGradient> NewVerticalGradient(RGBA start, RGBA end);
std::shared_ptr<RadialGradient> NewRadialGradient(RGBA start, RGBA end);
std::shared_ptr<Image> NewImage(std::shared_ptr<const ImageData> data);
// An image whose pixels `load` makes when it is first measured or drawn.
std::shared_ptr<Image> NewLazyImage(std::function<std::shared_ptr<const ImageData>()> load);
// An image from an embedded resource path ("about.jpg"), decoded when first
// measured or drawn; an empty image when the resource is missing or does
// not decode.
std::shared_ptr<Image> NewImageFromResource(std::string_view path);

}  // namespace tidewell::toolkit
