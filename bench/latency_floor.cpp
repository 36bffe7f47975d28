// The floor for the program's answer to input: the smallest GLFW + Dear ImGui
// (OpenGL 3.3) window that sleeps until an event and draws a frame for each,
// with one button whose click turns a square from grey to green and back.
// Prints {"origin": [x, y], "button": [x, y, width, height]} once its first
// frame is shown: where its drawing area is on the screen and where the
// button is in it.
// Ends when its standard input closes or says "quit".
#include "floor_window.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main() {
    GLFWwindow* window = OpenFloorWindow("floor");
    if (!window) return 1;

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
        PresentFloorFrame(window);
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
    CloseFloorWindow(window);
    std::_Exit(0);
}
