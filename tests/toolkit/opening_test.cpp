// Opening the window: the body text faces for the screen's scale are built
// on a worker while the window is being made and the first frame draws with
// them; a screen whose scale differs from the expected one still gets fonts
// of its own; faces are rasterised only once drawn, each into a texture of one
// channel whose pixels are let go of once uploaded; no worker builds while an
// ImGui context exists; the icon reaches the window once the first frame is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "resources.h"
#include "toolkit/backend.h"
#include "toolkit/fonts.h"
#include "toolkit/null_backend.h"
#include "toolkit/render.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "forwarding_backend.h"

namespace tidewell::toolkit {
namespace {

// The null back-end, with the content scale it reports before and after the
// window opens set apart, and a log of what the application asked of it.
class RecordingBackend final : public ForwardingBackend<detail::NullBackend> {
public:
    RecordingBackend(float expectedScale, float scale, std::vector<std::string>& log)
        : ForwardingBackend(std::make_unique<detail::NullBackend>(Size{800, 600})), expected_(expectedScale),
          scale_(scale), log_(log) {
        inner().SetContentScale(scale);  // the display's size in pixels
    }

    bool Open(const std::string& title, Size size, std::string* error) override {
        log_.push_back("open");
        return ForwardingBackend::Open(title, size, error);
    }
    void SetIcon(const ImageData& icon) override {
        log_.push_back("icon " + std::to_string(icon.Width) + "x" + std::to_string(icon.Height));
    }
    float ContentScale() const override { return scale_; }
    float ExpectedContentScale() override { return expected_; }
    void Present() override { log_.push_back("present"); }
    // Uploads as a real back-end does: one byte per pixel of a font atlas.
    bool UploadsTextures() const override { return true; }
    std::uintptr_t CreateAlphaTexture(int width, int height, const std::uint8_t* alpha) override {
        log_.push_back(alpha && width > 0 && height > 0 ? "alpha texture" : "empty alpha texture");
        return ForwardingBackend::CreateAlphaTexture(width, height, alpha);
    }

private:
    float expected_, scale_;
    std::vector<std::string>& log_;
};

int builtOnEventThread(detail::FontBuildCounts c) { return c.total - c.onWorkers; }

TEST(Opening, FontsForTheScreensScaleAreBuiltOnAWorkerAndTheFirstFrameUsesThem) {
    Driver d({600, 400});
    d.Win()->SetContent(NewLabel("Net volume: 54 L"));
    d.SetContentScale(1.6f);  // a scale no other test draws at: 22 px text
    auto before = detail::FontBuilds();
    d.Frame(1);
    auto after = detail::FontBuilds();
    EXPECT_FLOAT_EQ(DrawnTextPixels(), 22);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1);  // one face to an atlas
    // The first frame waited for the worker's set instead of building one.
    EXPECT_EQ(builtOnEventThread(after), builtOnEventThread(before));
    EXPECT_GE(after.onWorkers, 1);
}

TEST(Opening, AWindowOnAnotherScaleThanExpectedDrawsWithFontsOfItsOwnScale) {
    std::vector<std::string> log;
    auto app = Application::NewWithBackend("test.tidewell.opening", std::make_unique<RecordingBackend>(1, 1.8f, log));
    auto win = app->NewWindow("Tidewell");
    auto label = NewLabel("Net volume: 54 L");
    win->SetContent(NewVBox({label}));
    app->RenderFrame();
    // 14 units at 1.8 pixels each, rasterised at that size rather than scaled.
    EXPECT_FLOAT_EQ(DrawnTextPixels(), 25);
    auto& set = detail::FontSetFor(*DefaultTheme(), 25);
    std::set<float> sizes(std::begin(set.px), std::end(set.px));
    EXPECT_EQ(sizes, (std::set<float>{21, 25, 38, 50}));
}

TEST(Opening, OnlyTheFacesDrawnAreRasterisedEachIntoAOneChannelTextureWhosePixelsAreThenFreed) {
    std::vector<std::string> log;
    // 1.3 pixels a unit: 18 px text, drawn by no other test.
    auto app = Application::NewWithBackend("test.tidewell.opening", std::make_unique<RecordingBackend>(1, 1.3f, log));
    auto win = app->NewWindow("Tidewell");
    auto bold = NewText("Σ 12 mg/L ≥ 10 – “čćđšž”", RGBA{0, 0, 0, 255});
    bold->SetStyle({.Bold = true});
    bold->SetTextSize(28);  // twice the text size
    bold->Hide();
    win->SetContent(NewVBox({NewLabel("Net volume: 54 L"), bold}));
    app->RenderFrame();
    auto& set = detail::FontSetFor(*DefaultTheme(), 18);
    const int regular = detail::StyleIndex({}), boldStyle = detail::StyleIndex({.Bold = true});
    EXPECT_TRUE(set.IsBuilt(regular, 0));
    EXPECT_FALSE(set.IsBuilt(boldStyle, 3));
    EXPECT_FALSE(set.IsBuilt(detail::StyleIndex({.Italic = true}), 0));
    EXPECT_EQ(std::count(log.begin(), log.end(), "alpha texture"), 1);

    bold->Show();
    app->RenderFrame();
    ASSERT_TRUE(set.IsBuilt(boldStyle, 3));
    ImFont* big = set.Get(boldStyle, 3);
    EXPECT_FLOAT_EQ(big->FontSize, 36);
    EXPECT_EQ(std::count(log.begin(), log.end(), "alpha texture"), 2);
    // The uploaded atlas keeps no pixels, and reads the embedded face in place.
    EXPECT_EQ(big->ContainerAtlas->TexPixelsAlpha8, nullptr);
    EXPECT_EQ(big->ContainerAtlas->TexPixelsRGBA32, nullptr);
    EXPECT_EQ(big->ContainerAtlas->ConfigData[0].FontData, DefaultTheme()->Font({.Bold = true}).data());
    // The big text was drawn from its own atlas's texture.
    bool drawnFromBig = false;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i)
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
            if (cmd.TextureId == big->ContainerAtlas->TexID && cmd.ElemCount > 0) drawnFromBig = true;
    EXPECT_TRUE(drawnFromBig);
    for (const char32_t c : {U'Σ', U'≥', U'–', U'“', U'č', U'đ'})
        EXPECT_NE(big->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << static_cast<unsigned>(c);
}

TEST(Opening, NoFontsAreBuiltOnAWorkerWhileAnImGuiContextExists) {
    Driver d({600, 400});
    d.Win()->SetContent(NewLabel("x"));
    d.Frame(1);
    auto before = detail::FontBuilds();
    detail::PrepareFonts(*DefaultTheme(), 2.2f);  // 31 px text
    EXPECT_EQ(detail::FontBuilds().onWorkers, before.onWorkers);
    // The window moved to such a screen builds them itself.
    d.SetContentScale(2.2f);
    d.Frame(1);
    EXPECT_EQ(detail::FontBuilds().onWorkers, before.onWorkers);
    EXPECT_FLOAT_EQ(DrawnTextPixels(), 31);
}

TEST(Opening, TheIconReachesTheWindowAfterTheFirstFrame) {
    Metadata saved = CurrentMetadata();
    Metadata m = saved;
    auto icon = resources::Find("images/icon.png");
    ASSERT_TRUE(icon && !icon->empty());
    m.Icon = *icon;
    SetMetadata(m);
    {
        std::vector<std::string> log;
        auto app = Application::NewWithBackend("test.tidewell.opening", std::make_unique<RecordingBackend>(1, 1, log));
        app->NewWindow("Tidewell")->SetContent(NewLabel("x"));
        app->RenderFrame();
        EXPECT_EQ(log, (std::vector<std::string>{"open", "alpha texture", "present"}));
        app->RenderFrame();
        // Decoded once the first frame is shown; the next frame looks the
        // same and is not presented again.
        EXPECT_EQ(log, (std::vector<std::string>{"open", "alpha texture", "present", "icon 512x512"}));
    }
    SetMetadata(saved);
}

}  // namespace
}  // namespace tidewell::toolkit
