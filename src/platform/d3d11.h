// A Direct3D 11 device that draws into a window's swap chain (Windows only:
// d3d11_windows.cpp). Direct3D 11 is there on every Windows from 7 on, with
// the WARP software rasteriser where no graphics driver offers it, so it is
// the first way the Windows program draws; d3d11.dll and the shader compiler
// are loaded when asked for, so that a system without them still starts and
// draws another way.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tidewell::platform {

class D3D11Surface {
public:
    enum class Driver { Hardware, Warp };

    // A device of the driver and a swap chain for the window (an HWND);
    // null with the reason in *error when there is none.
    static std::unique_ptr<D3D11Surface> Create(void* window, Driver driver, std::string* error);

    virtual ~D3D11Surface() = default;

    // The device and its immediate context (ID3D11Device*,
    // ID3D11DeviceContext*), for the renderer that draws with them.
    virtual void* Device() const = 0;
    virtual void* Context() const = 0;

    // Binds the back buffer, first resized to width × height pixels if it
    // has another size, and clears it to the colour (0–1 each).
    virtual bool BeginFrame(int width, int height, const float colour[3]) = 0;
    // Shows the back buffer, waiting for the screen's refresh.
    virtual void Present() = 0;

    // A texture of RGBA pixels as a shader resource view (an
    // ID3D11ShaderResourceView*), 0 when it cannot be made.
    virtual std::uintptr_t CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual void DestroyTexture(std::uintptr_t texture) = 0;

    // The back buffer's pixels as RGBA, first row at the top.
    virtual std::optional<std::vector<std::uint8_t>> ReadBackBuffer(int* width, int* height) = 0;
};

}  // namespace tidewell::platform
