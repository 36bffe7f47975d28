// The floor for the Windows program's start-up with Direct3D 11: the
// smallest GLFW + Dear ImGui window drawn with ImGui's DirectX 11 back-end,
// on the same device and swap chain the program makes, showing one frame in
// a fresh process. Prints the wall-clock time (nanoseconds since the epoch)
// at which the frame was presented, as startup_floor_bench does for OpenGL.
// It calls ImGui and GLFW directly on purpose: it is the reference, not the
// program.
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_dx11.h>
#include <backends/imgui_impl_glfw.h>
#include <imgui.h>

#include <cstdio>
#include <string>

#include "../floor_frame.h"
#include "platform/d3d11.h"

extern "C" void* glfwGetWin32Window(GLFWwindow* window);  // the HWND

int main() {
    using tidewell::platform::D3D11Surface;
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    GLFWwindow* window = glfwCreateWindow(1220, 760, "floor", nullptr, nullptr);
    if (!window) return 1;
    std::string error;
    auto surface = D3D11Surface::Create(glfwGetWin32Window(window), D3D11Surface::Driver::Hardware, &error);
    if (!surface) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplGlfw_InitForOther(window, true);
    ImGui_ImplDX11_Init(static_cast<ID3D11Device*>(surface->Device()),
                        static_cast<ID3D11DeviceContext*>(surface->Context()));

    glfwPollEvents();
    ImGui_ImplDX11_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    DrawFloorWindow();
    ImGui::Render();
    int w = 0, h = 0;
    glfwGetFramebufferSize(window, &w, &h);
    const float background[3] = {0.93f, 0.95f, 0.94f};
    surface->BeginFrame(w, h, background);
    ImGui_ImplDX11_RenderDrawData(ImGui::GetDrawData());
    surface->Present();
    PrintShownNow();

    ImGui_ImplDX11_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    surface.reset();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
