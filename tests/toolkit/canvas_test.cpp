// Decoding of embedded PNG and JPEG images, and images decoded only once
// they are shown.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>

#include "toolkit/canvas.h"
#include "toolkit/layout.h"
#include "toolkit/testing.h"
#include "toolkit/widgets.h"

namespace tidewell::toolkit {
namespace {

// A write callback for stb_image_write. It appends each chunk of encoded bytes to the std::string
// passed as ctx, so the whole file is built in memory.
void append(void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); }

// A 4 × 2 image: red, green, blue, white on top, half-transparent black below.
std::vector<std::uint8_t> samplePixels() {
    // Pixels are RGBA, 4 bytes each, so each row of 4 pixels is 16 bytes. The second row's alpha
    // of 128 checks that PNG keeps partial transparency.
    std::vector<std::uint8_t> p = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
                                   0,   0,   0,   128, 0, 0,   0, 128, 0, 0, 0,   128, 0,   0,   0,   128};
    return p;
}

TEST(DecodeImage, PNGKeepsEveryPixelAndAlpha) {
    auto pixels = samplePixels();
    std::string png;
    // The arguments are 4 channels and a row stride of 16 bytes, which is 4 pixels × 4 bytes.
    ASSERT_TRUE(stbi_write_png_to_func(append, &png, 4, 2, 4, pixels.data(), 16));
    auto r = DecodeImage(png);
    ASSERT_EQ(r.Error, std::nullopt);
    EXPECT_EQ(r.Image->Width, 4);
    EXPECT_EQ(r.Image->Height, 2);
    EXPECT_EQ(r.Image->Pixels, pixels);
}

TEST(DecodeImage, JPEGBecomesOpaqueRGBA) {
    // A 16 × 16 flat grey RGB image. JPEG is lossy, so the red channel is compared within 3 of
    // 200, and the decoder must add an opaque alpha of 255.
    std::vector<std::uint8_t> rgb(16 * 16 * 3, 200);
    std::string jpg;
    ASSERT_TRUE(stbi_write_jpg_to_func(append, &jpg, 16, 16, 3, rgb.data(), 95));
    auto r = DecodeImage(jpg);
    ASSERT_EQ(r.Error, std::nullopt);
    EXPECT_EQ(r.Image->Width, 16);
    ASSERT_EQ(r.Image->Pixels.size(), 16u * 16 * 4);
    EXPECT_NEAR(r.Image->Pixels[0], 200, 3);
    EXPECT_EQ(r.Image->Pixels[3], 255);
}

// The bad inputs are an empty view, plain text, and 12 bytes with a PNG signature and no image
// after it. The explicit length keeps the embedded zero bytes that a C string would stop at.
TEST(DecodeImage, BrokenOrMissingDataIsAnError) {
    for (std::string_view bad : {std::string_view(), std::string_view("not an image"),
                                 std::string_view("\x89PNG\r\n\x1a\n\0\0\0\0", 12)}) {
        auto r = DecodeImage(bad);
        EXPECT_EQ(r.Image, nullptr);
        EXPECT_NE(r.Error, std::nullopt);
    }
    // A missing resource still gives an image object, but its Data is null.
    EXPECT_EQ(NewImageFromResource("no/such/image.png")->Data(), nullptr);
}

TEST(LazyImage, PixelsAreMadeOnceWhenTheImageIsFirstShown) {
    int loads = 0;
    // The loader counts its calls, so the test can tell when and how often the pixels are made.
    auto image = NewLazyImage([&loads] {
        ++loads;
        auto data = std::make_shared<ImageData>();
        data->Width = data->Height = 2;
        data->Pixels.assign(16, 200);
        return std::shared_ptr<const ImageData>(data);
    });
    auto tabs = NewTabs({{"Start", NewLabel("first page")}, {"About", image}});
    Driver d;
    d.Win()->SetContent(tabs);
    d.Frame(3);
    EXPECT_EQ(loads, 0) << "an image on a page not shown is not decoded";
    tabs->SelectIndex(1);
    d.Frame(3);
    EXPECT_EQ(loads, 1);
    ASSERT_NE(image->Data(), nullptr);
    EXPECT_EQ(image->Data()->Width, 2);
    tabs->SelectIndex(0);
    // Leaving the page and coming back shows the image again without a second load, so the decoded
    // pixels are kept.
    tabs->SelectIndex(1);
    d.Frame(2);
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace tidewell::toolkit
