// The floor for the program's start-up time: the smallest GLFW + Dear ImGui
// (OpenGL 3.3) window that shows one frame, in a fresh process. Prints the
// wall-clock time (nanoseconds since the epoch) at which its first frame was
// presented; bench/startup_pair.py compares it with the program's own start.
// It calls ImGui and GLFW directly on purpose: it is the reference, not the program.
#include "floor_window.h"

#include <chrono>
#include <cstdio>

int main() {
    GLFWwindow* window = OpenFloorWindow("floor");
    if (!window) return 1;

    glfwPollEvents();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    // A window without a size is hidden in its first frame while ImGui
    // measures it; with one, the frame shows the window and its text.
    ImGui::SetNextWindowSize(ImVec2(320, 80));
    ImGui::Begin("Floor");
    ImGui::TextUnformatted("One frame of a minimal window.");
    ImGui::End();
    PresentFloorFrame(window);
    auto shown = std::chrono::system_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));

    CloseFloorWindow(window);
    return 0;
}
