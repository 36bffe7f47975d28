// Opening the window: the fonts for the screen's scale are built on a worker
// while the window is being made and the first frame draws with them; a
// screen whose scale differs from the expected one still gets fonts of its
// own; no worker builds while an ImGui context exists; the icon reaches the
// window once the first frame is up.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "resources.h"
#include "toolkit/backend.h"
#include "toolkit/imgui_setup.h"
#include "toolkit/render.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"

namespace tidewell::toolkit {
namespace {

// The null back-end, with the content scale it reports before and after the
// window opens set apart, and a log of what the application asked of it.
class RecordingBackend final : public Backend {
public:
    RecordingBackend(float expectedScale, float scale, std::vector<std::string>& log)
        : inner_(NewNullBackend({800, 600})), expected_(expectedScale), scale_(scale), log_(log) {}

    bool Open(const std::string& title, Size size, std::string* error) override {
        log_.push_back("open");
        return inner_->Open(title, size, error);
    }
    void SetIcon(const ImageData& icon) override {
        log_.push_back("icon " + std::to_string(icon.Width) + "x" + std::to_string(icon.Height));
    }
    void SetTitle(const std::string& title) override { inner_->SetTitle(title); }
    void Resize(Size size) override { inner_->Resize(size); }
    Size WindowSize() const override { return inner_->WindowSize(); }
    float ContentScale() const override { return scale_; }
    float ExpectedContentScale() override { return expected_; }
    bool ShouldClose() const override { return inner_->ShouldClose(); }
    void RequestClose() override { inner_->RequestClose(); }
    void WaitEvents(double timeout) override { inner_->WaitEvents(timeout); }
    void Wake() override { inner_->Wake(); }
    void InitImGui() override { inner_->InitImGui(); }
    void ShutdownImGui() override { inner_->ShutdownImGui(); }
    void NewFrame() override {
        inner_->NewFrame();
        ImGui::GetIO().DisplaySize = ImVec2(800 * scale_, 600 * scale_);
    }
    void Present() override { log_.push_back("present"); }
    void FontsChanged() override { inner_->FontsChanged(); }
    std::uintptr_t CreateTexture(const ImageData& image) override { return inner_->CreateTexture(image); }
    void DestroyTexture(std::uintptr_t texture) override { inner_->DestroyTexture(texture); }
    void SetCursor(Cursor cursor) override { inner_->SetCursor(cursor); }
    std::string Clipboard() const override { return inner_->Clipboard(); }
    void SetClipboard(const std::string& text) override { inner_->SetClipboard(text); }

private:
    std::unique_ptr<Backend> inner_;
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
    EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 22);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 16);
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
    EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 25);
    std::set<float> sizes;
    for (ImFont* f : ImGui::GetIO().Fonts->Fonts) sizes.insert(f->FontSize);
    EXPECT_EQ(sizes, (std::set<float>{21, 25, 38, 50}));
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
    EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 31);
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
        EXPECT_EQ(log, (std::vector<std::string>{"open", "present"}));
        app->RenderFrame();
        EXPECT_EQ(log, (std::vector<std::string>{"open", "present", "icon 512x512", "present"}));
    }
    SetMetadata(saved);
}

}  // namespace
}  // namespace tidewell::toolkit
