// Canvas objects' state, and decoding of embedded PNG and JPEG images.
#include "toolkit/canvas.h"

#include <stb_image.h>

#include <cstring>

#include "resources.h"

namespace tidewell::toolkit {

// Unchanged text is not reported. The other setters here report a change even when the value is
// the same.
void CanvasText::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    changed();
}
void CanvasText::SetColor(RGBA color) {
    color_ = color;
    hasColor_ = true;
    changed();
}
// Only the flag is cleared. Color() still returns the last colour set, and HasColor() becomes
// false.
void CanvasText::UseThemeColor() {
    hasColor_ = false;
    changed();
}
void CanvasText::SetTextSize(float size) {
    size_ = size;
    changed();
}
void CanvasText::SetStyle(TextStyle style) {
    style_ = style;
    changed();
}
void CanvasText::SetAlignment(Align align) {
    align_ = align;
    changed();
}
void CanvasText::SetWrapping(Wrapping wrapping) {
    if (wrapping_ == wrapping) return;
    wrapping_ = wrapping;
    changed();
}

void Rectangle::SetFillColor(RGBA color) {
    fill_ = color;
    changed();
}
void Rectangle::SetStrokeColor(RGBA color) {
    stroke_ = color;
    changed();
}
void Rectangle::SetStrokeWidth(float width) {
    strokeWidth_ = width;
    changed();
}
void Rectangle::SetCornerRadius(float radius) {
    radius_ = radius;
    changed();
}

void LinearGradient::SetColors(RGBA start, RGBA end) {
    start_ = start;
    end_ = end;
    changed();
}

void RadialGradient::SetColors(RGBA start, RGBA end) {
    start_ = start;
    end_ = end;
    changed();
}
void RadialGradient::SetCenterOffset(float dx, float dy) {
    dx_ = dx;
    dy_ = dy;
    changed();
}

// The loader runs at most once, on the first call. It is moved out and emptied before it runs, so
// a moved-from function is never kept. A loader that returns null leaves the image empty for good.
const std::shared_ptr<const ImageData>& Image::Data() const {
    if (load_) {
        auto load = std::move(load_);
        load_ = nullptr;
        data_ = load();
    }
    return data_;
}

void Image::SetData(std::shared_ptr<const ImageData> data) {
    // A pending loader is dropped so that a later Data() cannot replace these pixels.
    load_ = nullptr;
    data_ = std::move(data);
    changed();
}
void Image::SetFill(ImageFill fill) {
    fill_ = fill;
    changed();
}

DecodeResult DecodeImage(std::string_view bytes) {
    if (bytes.empty()) return {nullptr, "no image data"};
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb_image convert any source to RGBA, so the copy below is
    // exactly w × h × 4 bytes. channels only receives the source's own count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        // Uses stb_image's own reason when it has one, else a fixed message.
        return {nullptr, why ? why : "cannot decode the image"};
    }
    auto img = std::make_shared<ImageData>();
    img->Width = w;
    img->Height = h;
    img->Pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // The pixels are copied into memory the ImageData owns before the stb buffer is freed.
    std::memcpy(img->Pixels.data(), pixels, img->Pixels.size());
    stbi_image_free(pixels);
    return {std::move(img), std::nullopt};
}

std::shared_ptr<CanvasText> NewText(std::string text, RGBA color) {
    return std::make_shared<CanvasText>(std::move(text), color);
}
std::shared_ptr<Rectangle> NewRectangle(RGBA fill) { return std::make_shared<Rectangle>(fill); }
std::shared_ptr<LinearGradient> NewHorizontalGradient(RGBA start, RGBA end) {
    // false makes the gradient run left to right; true makes it run top to bottom.
    return std::make_shared<LinearGradient>(start, end, false);
}
std::shared_ptr<LinearGradient> NewVerticalGradient(RGBA start, RGBA end) {
    return std::make_shared<LinearGradient>(start, end, true);
}
std::shared_ptr<RadialGradient> NewRadialGradient(RGBA start, RGBA end) {
    return std::make_shared<RadialGradient>(start, end);
}
std::shared_ptr<Image> NewImage(std::shared_ptr<const ImageData> data) {
    return std::make_shared<Image>(std::move(data));
}
std::shared_ptr<Image> NewLazyImage(std::function<std::shared_ptr<const ImageData>()> load) {
    return std::make_shared<Image>(std::move(load));
}
std::shared_ptr<Image> NewImageFromResource(std::string_view path) {
    auto bytes = resources::Find(path);
    // A missing resource gives an image with no data at once. A decoding failure later gives the
    // same, because the error is dropped.
    if (!bytes) return std::make_shared<Image>(std::shared_ptr<const ImageData>());
    return NewLazyImage([bytes = *bytes] { return DecodeImage(bytes).Image; });
}

}  // namespace tidewell::toolkit
