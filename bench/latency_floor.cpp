// The floor for the program's answer to input: the smallest GLFW + Dear ImGui
// (OpenGL 3.3) window that sleeps until an event and draws a frame for each,
// with one button whose click turns a square from grey to green and back.
// Prints {"origin": [x, y], "button": [x, y, width, height]} once its first
// frame is shown: where its drawing area is on the screen and where the
// button is in it.
// It calls ImGui and GLFW directly on purpose: it is the reference, not the
// program. Ends when its standard input closes or says "quit".
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(1220, 760, "floor", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 330");

    std::atomic<bool> quit{false};
    std::thread reader([&quit] {
        std::string line;
        while (std::getline(std::cin, line) && line != "quit") {
        }
        quit = true;
        glfwPostEmptyEvent();
    });

    bool green = false, announced = false;
    ImVec2 buttonMin, buttonMax;
    while (!quit && !glfwWindowShouldClose(window)) {
        glfwWaitEvents();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("Floor", nullptr, ImGuiWindowFlags_NoDecoration);
        if (ImGui::Button("Change", ImVec2(200, 60))) green = !green;
        buttonMin = ImGui::GetItemRectMin();
        buttonMax = ImGui::GetItemRectMax();
        ImVec2 p = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddRectFilled(p, ImVec2(p.x + 200, p.y + 200),
                                                  green ? IM_COL32(40, 160, 80, 255) : IM_COL32(128, 128, 128, 255));
        ImGui::End();
        ImGui::Render();
        int w = 0, h = 0;
        glfwGetFramebufferSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.93f, 0.95f, 0.94f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(window);
        if (!announced) {
            int x = 0, y = 0;
            glfwGetWindowPos(window, &x, &y);
            std::printf("{\"origin\": [%d, %d], \"button\": [%d, %d, %d, %d]}\n", x, y, static_cast<int>(buttonMin.x),
                        static_cast<int>(buttonMin.y), static_cast<int>(buttonMax.x - buttonMin.x),
                        static_cast<int>(buttonMax.y - buttonMin.y));
            std::fflush(stdout);
            announced = true;
        }
    }
    reader.detach();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    std::_Exit(0);
}
