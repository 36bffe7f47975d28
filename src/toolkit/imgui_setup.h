// Included before imgui.h in the toolkit: ImGui's assertions stay active in
// optimised builds, so a misuse stops the program (and fails the tests)
// instead of drawing garbage.
#pragma once

namespace tidewell::toolkit::detail {
[[noreturn]] void ImGuiAssertFailed(const char* expr, const char* file, int line);
}

#define IM_ASSERT(_EXPR) \
    ((_EXPR) ? (void)0 : ::tidewell::toolkit::detail::ImGuiAssertFailed(#_EXPR, __FILE__, __LINE__))

#include <imgui.h>
