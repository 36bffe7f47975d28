// How the window's frames reach the screen: the renderer half of Dear
// ImGui's back-ends behind one interface, with OpenGL 3.3 everywhere and
// Direct3D 11 on Windows. The GLFW back-end tries the ways of its system in
// order (GpuChoices) and keeps the first that works. Internal to the toolkit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/canvas.h"
#include "toolkit/types.h"

struct GLFWwindow;

namespace tidewell::toolkit::detail {

class Gpu {
public:
    virtual ~Gpu() = default;

    // Sets up ImGui's GLFW and renderer back-ends for the window.
    virtual void InitImGui(GLFWwindow* window) = 0;
    virtual void ShutdownImGui() = 0;
    virtual void NewFrame() = 0;
    // Clears the drawing area (pixels) to the colour and draws ImGui's
    // draw data over it; not shown until Present.
    virtual void Render(int width, int height, RGBA clear) = 0;
    virtual void Present(GLFWwindow* window) = 0;

    virtual std::uintptr_t CreateTexture(const ImageData& image) = 0;
    // A texture of coverage values, white with that alpha; 0 when the
    // renderer keeps no one-channel textures (the caller then widens the
    // pixels to RGBA).
    virtual std::uintptr_t CreateAlphaTexture(int width, int height, const std::uint8_t* alpha) = 0;
    virtual void DestroyTexture(std::uintptr_t texture) = 0;
    // What Render drew last, RGBA with the top row first.
    virtual std::optional<ImageData> ReadBack(int width, int height) = 0;
};

// One way to draw: the window it needs (made with or without an OpenGL
// context) and how to start it on such a window.
struct GpuChoice {
    std::string Name;  // "Direct3D 11 (hardware)", for messages
    bool OpenGL = true;  // the window is made with an OpenGL 3.3 context
    // Null with the reason in *error when it cannot draw on this window.
    std::unique_ptr<Gpu> (*Start)(GLFWwindow* window, std::string* error) = nullptr;
};

// The ways of this system, in the order they are tried.
std::vector<GpuChoice> GpuChoices();

std::unique_ptr<Gpu> StartOpenGL(GLFWwindow* window, std::string* error);

// Has ImGui's renderer back-end make its shaders, buffers and states now
// (`create`), with a one-pixel stand-in for the font atlas: the fonts'
// textures are the toolkit's own, of one channel, where the back-end would
// widen the whole atlas to RGBA. `dropFontTexture` (may be null) then frees
// the stand-in's texture where the back-end allows it.
void CreateWithoutFontAtlas(bool (*create)(), void (*dropFontTexture)());

}  // namespace tidewell::toolkit::detail
