// The ways a Linux window draws: OpenGL 3.3.
#include "toolkit/gpu.h"

namespace tidewell::toolkit::detail {

std::vector<GpuChoice> GpuChoices() { return {{"OpenGL 3.3", true, &StartOpenGL}}; }

}  // namespace tidewell::toolkit::detail
