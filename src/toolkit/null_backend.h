// The null back-end's class, for the headless driver: besides running ImGui
// without a display it feeds ImGui the input the driver queues, through the
// same queue as the real back-end.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "toolkit/backend.h"
#include "toolkit/input_queue.h"

struct ImGuiIO;

namespace tidewell::toolkit::detail {

class NullBackend final : public Backend {
public:
    explicit NullBackend(Size size) : size_(size) {}

    bool Open(const std::string& title, Size size, std::string* error) override;
    void SetIcon(const ImageData&) override {}
    void SetTitle(const std::string& title) override { title_ = title; }
    // As a window system with size limits: never smaller than the minimum.
    void Resize(Size size) override { size_ = {std::max(size.Width, min_.Width), std::max(size.Height, min_.Height)}; }
    void SetMinimumSize(Size size) override {
        min_ = size;
        Resize(size_);
    }
    // No screen: a remembered placement gives the window its size, and the
    // placement reported is the remembered one at the current size.
    void RestorePlacement(std::optional<WindowPlacement> p) override { remembered_ = p; }
    std::optional<WindowPlacement> Placement() const override;
    Size WindowSize() const override { return size_; }
    float ContentScale() const override { return scale_; }
    float ExpectedContentScale() override { return scale_; }
    bool ShouldClose() const override { return closeRequested_; }
    void RequestClose() override { closeRequested_ = true; }
    void WaitEvents(double timeout) override;
    void Wake() override;
    void InitImGui() override;
    void ShutdownImGui() override {}
    void NewFrame() override;
    void HoldInput() override { hold_ = true; }
    void Present() override {}
    std::uintptr_t CreateTexture(const ImageData&) override { return nextTexture_++; }
    std::uintptr_t CreateAlphaTexture(int, int, const std::uint8_t*) override { return nextTexture_++; }
    bool UploadsTextures() const override { return false; }
    void DestroyTexture(std::uintptr_t) override {}
    void SetCursor(Cursor cursor) override { cursor_ = cursor; }
    void MovePointer(Position pixels) override { input_.MouseMove(pixels.X, pixels.Y); }
    std::string Clipboard() const override { return clipboard_; }
    void SetClipboard(const std::string& text) override { clipboard_ = text; }
    const std::string& ClipboardText() const { return clipboard_; }

    // Input for the next frames, as a window system would deliver it.
    InputQueue& Input() { return input_; }
    bool InputPending() const { return !input_.Empty(); }
    bool InputArrived() override { return !input_.Empty(); }
    bool InputQueued() const override { return !input_.Empty(); }
    Cursor CurrentCursor() const { return cursor_; }
    int FramesDrawn() const { return frames_; }
    // The timeout of the last wait (seconds; negative: none).
    double LastWaitTimeout() const { return lastTimeout_; }
    void SetContentScale(float scale) { scale_ = scale; }
    const std::string& Title() const { return title_; }

private:
    Size size_;
    Size min_;
    std::optional<WindowPlacement> remembered_;
    bool open_ = false;
    float scale_ = 1;
    std::string title_;
    bool closeRequested_ = false;
    std::string clipboard_;
    Cursor cursor_ = Cursor::Arrow;
    std::uintptr_t nextTexture_ = 1;
    int frames_ = 0;
    double lastTimeout_ = -1;
    std::mutex mu_;
    std::condition_variable cv_;
    bool woken_ = false;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    InputQueue input_;
    bool hold_ = false;
};

}  // namespace tidewell::toolkit::detail
