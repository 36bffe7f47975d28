// Drawing with Direct3D 11 through Dear ImGui's DirectX 11 back-end, on a
// device of the platform's (hardware, or the WARP software rasteriser).
#include "toolkit/imgui_setup.h"

#include <backends/imgui_impl_dx11.h>
#include <backends/imgui_impl_glfw.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/d3d11.h"
#include "toolkit/gpu.h"

// GLFW's window handle of the system (an HWND), declared here rather than
// through glfw3native.h, which would bring windows.h into the toolkit.
extern "C" void* glfwGetWin32Window(GLFWwindow* window);

namespace tidewell::toolkit::detail {

namespace {

class D3D11Gpu final : public Gpu {
public:
    explicit D3D11Gpu(std::unique_ptr<platform::D3D11Surface> surface) : surface_(std::move(surface)) {}

    void InitImGui(GLFWwindow* window) override {
        ImGui_ImplGlfw_InitForOther(window, false);
        ImGui_ImplDX11_Init(static_cast<ID3D11Device*>(surface_->Device()),
                            static_cast<ID3D11DeviceContext*>(surface_->Context()));
        // The back-end keeps the stand-in's texture: its sampler, which it
        // uses for every texture, is made and freed with it.
        CreateWithoutFontAtlas(&ImGui_ImplDX11_CreateDeviceObjects, nullptr);
    }

    void ShutdownImGui() override {
        ImGui_ImplDX11_Shutdown();
        ImGui_ImplGlfw_Shutdown();
    }

    void NewFrame() override {
        ImGui_ImplDX11_NewFrame();
        ImGui_ImplGlfw_NewFrame();
    }

    void Render(int width, int height, RGBA clear) override {
        const float colour[3] = {clear.R / 255.0f, clear.G / 255.0f, clear.B / 255.0f};
        if (!surface_->BeginFrame(width, height, colour)) return;
        ImGui_ImplDX11_RenderDrawData(ImGui::GetDrawData());
    }

    void Present(GLFWwindow*) override { surface_->Present(); }

    std::uintptr_t CreateTexture(const ImageData& image) override {
        return surface_->CreateTexture(image.Width, image.Height, image.Pixels.data());
    }

    // Direct3D 11 cannot read a one-channel texture as white with alpha.
    std::uintptr_t CreateAlphaTexture(int, int, const std::uint8_t*) override { return 0; }

    void DestroyTexture(std::uintptr_t texture) override { surface_->DestroyTexture(texture); }

    std::optional<ImageData> ReadBack(int, int) override {
        ImageData image;
        auto pixels = surface_->ReadBackBuffer(&image.Width, &image.Height);
        if (!pixels) return std::nullopt;
        image.Pixels = std::move(*pixels);
        return image;
    }

private:
    std::unique_ptr<platform::D3D11Surface> surface_;
};

template <platform::D3D11Surface::Driver driver>
std::unique_ptr<Gpu> startD3D11(GLFWwindow* window, std::string* error) {
    auto surface = platform::D3D11Surface::Create(glfwGetWin32Window(window), driver, error);
    if (!surface) return nullptr;
    return std::make_unique<D3D11Gpu>(std::move(surface));
}

}  // namespace

// Direct3D 11 first, on the graphics driver and then on WARP, which every
// Windows has; OpenGL 3.3 last, for a system whose Direct3D is broken.
std::vector<GpuChoice> GpuChoices() {
    using Driver = platform::D3D11Surface::Driver;
    return {{"Direct3D 11 (hardware)", false, &startD3D11<Driver::Hardware>},
            {"Direct3D 11 (WARP)", false, &startD3D11<Driver::Warp>},
            {"OpenGL 3.3", true, &StartOpenGL}};
}

}  // namespace tidewell::toolkit::detail
