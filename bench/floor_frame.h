// What the floor windows of the start-up benchmarks draw in their one
// frame, and how every start-up program says when its frame was shown:
// the wall-clock time in nanoseconds since the epoch on standard output.
#pragma once

#include <imgui.h>

#include <chrono>
#include <cstdio>

// A window with a size of its own: without one ImGui hides a window in its
// first frame while it measures it.
inline void DrawFloorWindow() {
    ImGui::SetNextWindowSize(ImVec2(320, 80));
    ImGui::Begin("Floor");
    ImGui::TextUnformatted("One frame of a minimal window.");
    ImGui::End();
}

inline void PrintShownNow() {
    auto shown = std::chrono::system_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
}
