// A back-end that hands every call to another one: tests derive from it and
// override only the calls they count, log or change.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "toolkit/backend.h"

namespace tidewell::toolkit {

// The Inner parameter fixes the static type of the wrapped back-end, so a subclass such as the
// counting back-end in the frames test can reach calls that Backend lacks (Input(),
// InputPending()) through inner() without a cast.
template <class Inner = Backend>
class ForwardingBackend : public Backend {
public:
    // Takes sole ownership of the wrapped back-end; every forwarding call dereferences inner_
    // unchecked, so a non-null pointer is a precondition.
    explicit ForwardingBackend(std::unique_ptr<Inner> inner) : inner_(std::move(inner)) {}

    // The error out-pointer is handed through as given, so any message the inner back-end writes
    // reaches the caller of the wrapper.
    bool Open(const std::string& title, Size size, std::string* error) override { return inner_->Open(title, size, error); }
    void SetIcon(const ImageData& icon) override { inner_->SetIcon(icon); }
    void SetTitle(const std::string& title) override { inner_->SetTitle(title); }
    void Resize(Size size) override { inner_->Resize(size); }
    void RestorePlacement(std::optional<WindowPlacement> p) override { inner_->RestorePlacement(p); }
    std::optional<WindowPlacement> Placement() const override { return inner_->Placement(); }
    Size WindowSize() const override { return inner_->WindowSize(); }
    std::optional<Position> ScreenPosition() const override { return inner_->ScreenPosition(); }
    float ContentScale() const override { return inner_->ContentScale(); }
    float ExpectedContentScale() override { return inner_->ExpectedContentScale(); }
    bool ShouldClose() const override { return inner_->ShouldClose(); }
    void RequestClose() override { inner_->RequestClose(); }
    void WaitEvents(double timeout) override { inner_->WaitEvents(timeout); }
    void Wake() override { inner_->Wake(); }
    void InitImGui() override { inner_->InitImGui(); }
    void ShutdownImGui() override { inner_->ShutdownImGui(); }
    // A subclass that overrides a call and wants the inner back-end to keep working must call the
    // base version itself, as CountingBackend::NewFrame does; an override that skips it withholds
    // that call from the inner back-end.
    void NewFrame() override { inner_->NewFrame(); }
    void HoldInput() override { inner_->HoldInput(); }
    void Present() override { inner_->Present(); }
    void SetClearColor(RGBA colour) override { inner_->SetClearColor(colour); }
    std::uintptr_t CreateTexture(const ImageData& image) override { return inner_->CreateTexture(image); }
    void DestroyTexture(std::uintptr_t texture) override { inner_->DestroyTexture(texture); }
    std::uintptr_t CreateAlphaTexture(int w, int h, const std::uint8_t* alpha) override {
        return inner_->CreateAlphaTexture(w, h, alpha);
    }
    bool UploadsTextures() const override { return inner_->UploadsTextures(); }
    void SetCursor(Cursor cursor) override { inner_->SetCursor(cursor); }
    std::string Clipboard() const override { return inner_->Clipboard(); }
    void SetClipboard(const std::string& text) override { inner_->SetClipboard(text); }
    void MovePointer(Position pixels) override { inner_->MovePointer(pixels); }
    std::optional<ImageData> ReadFramebuffer() override { return inner_->ReadFramebuffer(); }
    // InputArrived and TakeExposed are the hooks a test replaces to report input or a lost window
    // to the event loop, as the counting back-end does with its atomic flags.
    bool InputArrived() override { return inner_->InputArrived(); }
    bool InputQueued() const override { return inner_->InputQueued(); }
    bool TakeExposed() override { return inner_->TakeExposed(); }

protected:
    // Both overloads return the concrete Inner type rather than Backend, which is what lets
    // derived tests feed input straight into the wrapped back-end.
    Inner& inner() { return *inner_; }
    const Inner& inner() const { return *inner_; }

private:
    std::unique_ptr<Inner> inner_;
};

}  // namespace tidewell::toolkit
