// Drawing with OpenGL 3.3 core through Dear ImGui's OpenGL 3 back-end.
#include "toolkit/imgui_setup.h"

#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#if defined(_WIN32)
#include <windows.h>
#endif
#include <GL/gl.h>

#include <cstring>

#include "toolkit/gpu.h"

namespace tidewell::toolkit::detail {

namespace {

class OpenGLGpu final : public Gpu {
public:
    void InitImGui(GLFWwindow* window) override {
        ImGui_ImplGlfw_InitForOpenGL(window, false);
        ImGui_ImplOpenGL3_Init("#version 330 core");
        CreateWithoutFontAtlas(&ImGui_ImplOpenGL3_CreateDeviceObjects, &ImGui_ImplOpenGL3_DestroyFontsTexture);
    }

    void ShutdownImGui() override {
        // The renderer back-end shuts down first, then the GLFW one, the reverse of the order
        // InitImGui sets them up in.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
    }

    void NewFrame() override {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
    }

    void Render(int width, int height, RGBA clear) override {
        // The viewport is set on every frame to the size given, so that a resized window is drawn
        // over all of its pixels.
        glViewport(0, 0, width, height);
        // Channels of 0 to 255 become 0 to 1 (128 gives about 0.502), and alpha is 1 so the
        // cleared area is opaque.
        glClearColor(clear.R / 255.0f, clear.G / 255.0f, clear.B / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    void Present(GLFWwindow* window) override { glfwSwapBuffers(window); }

    std::uintptr_t CreateTexture(const ImageData& image) override {
        GLuint id = newTexture();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.Width, image.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.Pixels.data());
        return id;
    }

    // One byte per pixel, read as white with that alpha.
    std::uintptr_t CreateAlphaTexture(int width, int height, const std::uint8_t* alpha) override {
        constexpr GLenum kR8 = 0x8229, kRed = 0x1903, kSwizzleRGBA = 0x8E46;  // GL 3.3 core
        GLuint id = newTexture();
        // Red, green and blue read as 1, and alpha reads the stored byte: a coverage byte of 128
        // samples as white at about half alpha.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, static_cast<GLint>(kRed)};
        glTexParameteriv(GL_TEXTURE_2D, kSwizzleRGBA, swizzle);
        // The rows are one byte per pixel: a width of 13 gives 13-byte rows, which the default
        // alignment of 4 would read as 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, kR8, width, height, 0, kRed, GL_UNSIGNED_BYTE, alpha);
        return id;
    }

    void DestroyTexture(std::uintptr_t texture) override {
        auto id = static_cast<GLuint>(texture);
        // An id of 0 names no texture, so nothing is deleted for it.
        if (id) glDeleteTextures(1, &id);
    }

    std::optional<ImageData> ReadBack(int w, int h) override {
        // A zero or negative size gives no image rather than an empty one.
        if (w <= 0 || h <= 0) return std::nullopt;
        ImageData img;
        img.Width = w;
        img.Height = h;
        img.Pixels.resize(static_cast<std::size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels.data());
        // OpenGL's first row is the bottom one.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4);
        // Rows are swapped in pairs up to h / 2: with h = 5, rows 0 and 4 swap, rows 1 and 3 swap,
        // and the middle row 2 stays.
        for (int y = 0; y < h / 2; ++y) {
            auto* a = img.Pixels.data() + static_cast<std::size_t>(y) * w * 4;
            auto* b = img.Pixels.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
            std::memcpy(row.data(), a, row.size());
            std::memcpy(a, b, row.size());
            std::memcpy(b, row.data(), row.size());
        }
        return img;
    }

private:
    // A texture bound for filling: smooth scaling, edges not repeated.
    static GLuint newTexture() {
        GLuint id = 0;
        glGenTextures(1, &id);
        // The texture is bound so that the parameters here and the caller's glTexImage2D act on
        // it; it is left bound.
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 0x812F);  // GL_CLAMP_TO_EDGE
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 0x812F);
        return id;
    }
};

}  // namespace

// For the length of create(), io.Fonts points at a local 1×1 atlas of one white pixel, so the
// back-end uploads that instead of the real atlas. The real pointer is put back before returning.
// The pixel is allocated with IM_ALLOC so that the atlas's own clearing can free it when standIn
// goes out of scope.
void CreateWithoutFontAtlas(bool (*create)(), void (*dropFontTexture)()) {
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas standIn;
    standIn.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(sizeof(unsigned int)));
    *standIn.TexPixelsRGBA32 = 0xFFFFFFFF;
    standIn.TexWidth = standIn.TexHeight = 1;
    ImFontAtlas* fonts = io.Fonts;
    io.Fonts = &standIn;
    create();
    if (dropFontTexture) dropFontTexture();
    io.Fonts = fonts;
}

// The window was made with an OpenGL 3.3 core context, or not at all.
std::unique_ptr<Gpu> StartOpenGL(GLFWwindow* window, std::string*) {
    // The context is made current first, since the swap interval applies to the current context; 1
    // waits for one vertical refresh on each swap.
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    return std::make_unique<OpenGLGpu>();
}

}  // namespace tidewell::toolkit::detail
