// The floor for the program's start-up time: the smallest GLFW + Dear ImGui
// (OpenGL 3.3) window that shows one frame, in a fresh process. Prints the
// wall-clock time (nanoseconds since the epoch) at which its first frame was
// presented; bench/startup_pair.py compares it with the program's own start.
// It calls ImGui and GLFW directly on purpose: it is the reference, not the program.
#include "floor_frame.h"
#include "floor_window.h"

int main() {
    GLFWwindow* window = OpenFloorWindow("floor");
    if (!window) return 1;

    glfwPollEvents();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    DrawFloorWindow();
    PresentFloorFrame(window);
    PrintShownNow();

    CloseFloorWindow(window);
    return 0;
}
