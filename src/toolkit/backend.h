// The window system behind the toolkit: a real one (GLFW + OpenGL 3.3) and a
// null one for tests (no display, no GL). The toolkit's frame code talks to
// Dear ImGui; the back-end feeds ImGui its input and shows its output.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/canvas.h"
#include "toolkit/placement.h"
#include "toolkit/types.h"

namespace tidewell::toolkit {

enum class Cursor { Arrow, Hand, IBeam };

class Backend {
public:
    virtual ~Backend() = default;

    // Creates the window; false with the reason in *error when it cannot.
    virtual bool Open(const std::string& title, Size size, std::string* error) = 0;
    // After a failed Open: true when there was no display to open a window
    // on at all (rather than a display without the graphics needed).
    virtual bool NoDisplay() const { return false; }
    // The window's icon (after Open).
    virtual void SetIcon(const ImageData& icon) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void Resize(Size size) = 0;
    // The smallest drawing area (units) the user can make the window; also
    // before Open, for the window it opens. None when zero.
    virtual void SetMinimumSize(Size) {}
    // Where and how large the next Open makes the window: as the user left
    // it in an earlier run (placement.h); without it, at the size asked for,
    // centred on the primary monitor. Either way inside a monitor's work area.
    virtual void RestorePlacement(std::optional<WindowPlacement>) {}
    // Where the window is and how large as the user left it (the size it
    // had before it was maximised); none without a window.
    virtual std::optional<WindowPlacement> Placement() const { return std::nullopt; }
    // Size of the window's drawing area in units.
    virtual Size WindowSize() const = 0;
    // Where the window's drawing area is on the screen (pixels of the
    // desktop); none without a window on a screen.
    virtual std::optional<Position> ScreenPosition() const { return std::nullopt; }
    // The system's handle of the window for its assistive technology bridge
    // (Windows: the HWND); null where the bridge needs none.
    virtual void* NativeWindow() const { return nullptr; }
    // Pixels per unit (HiDPI screens report more than 1).
    virtual float ContentScale() const = 0;
    // The content scale that a window opened now will most likely have (the
    // primary monitor's), known before Open so that work sized by it can run
    // while the window is being made. May connect to the window system; 1
    // when it cannot tell.
    virtual float ExpectedContentScale() { return 1; }
    virtual bool ShouldClose() const = 0;
    virtual void RequestClose() = 0;

    // Sleeps until an event arrives or the timeout (seconds; negative means
    // none) passes. Wake ends the sleep from any thread.
    virtual void WaitEvents(double timeout) = 0;
    virtual void Wake() = 0;

    // Called after ImGui's context exists and before the first frame.
    virtual void InitImGui() = 0;
    virtual void ShutdownImGui() = 0;
    // Feeds input and the display size to ImGui before ImGui::NewFrame.
    virtual void NewFrame() = 0;
    // The next NewFrame hands ImGui none of the queued keys and characters;
    // they wait for the frame after. Asked for when an entry starts editing:
    // ImGui ignores what is typed into an entry in the frame it starts.
    virtual void HoldInput() {}
    // Draws ImGui's draw data after ImGui::Render, then presents.
    virtual void Present() = 0;
    // The colour the window is cleared to before a frame is drawn over it:
    // the window's background, which is then not drawn as a shape.
    virtual void SetClearColor(RGBA) {}

    // Textures for images; ids are opaque to the toolkit.
    virtual std::uintptr_t CreateTexture(const ImageData& image) = 0;
    virtual void DestroyTexture(std::uintptr_t texture) = 0;
    // A texture of coverage values (fonts): drawn white with that alpha.
    // Back-ends that keep one channel per pixel override it; this one
    // widens the pixels to RGBA.
    virtual std::uintptr_t CreateAlphaTexture(int width, int height, const std::uint8_t* alpha);
    // False when textures never reach a screen (their pixels are then not
    // needed: CreateAlphaTexture gets none).
    virtual bool UploadsTextures() const { return true; }

    virtual void SetCursor(Cursor cursor) = 0;
    virtual std::string Clipboard() const = 0;
    virtual void SetClipboard(const std::string& text) = 0;

    // Puts the pointer at a place of the window (pixels), as the user moving
    // the mouse there does: for programs that show the real window with the
    // pointer over something.
    virtual void MovePointer(Position) {}
    // The last presented frame as RGBA (real back-end only).
    virtual std::optional<ImageData> ReadFramebuffer() { return std::nullopt; }
    // True when user input arrived since the last call (the loop then draws
    // until the picture settles).
    virtual bool InputArrived() { return false; }
    // True while input waits in the queue for the frames that take it.
    virtual bool InputQueued() const { return false; }
    // True when the window system lost what was shown (exposed, resized)
    // since the last call: the next frame is presented even if unchanged.
    virtual bool TakeExposed() { return false; }
};

// GLFW 3.3 + OpenGL 3.3 core.
std::unique_ptr<Backend> NewGLFWBackend();
// No display and no GL: ImGui runs, builds its draw lists and nothing is
// shown. The clipboard lives in memory.
std::unique_ptr<Backend> NewNullBackend(Size windowSize);

}  // namespace tidewell::toolkit
