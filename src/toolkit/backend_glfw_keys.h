// The real back-end's key translation, open to the test of its table: GLFW's
// key numbers stay inside backend_glfw.cpp, this only hands them out as
// plain numbers.
#pragma once

#include <span>

#include "toolkit/input_queue.h"

namespace tidewell::toolkit::detail {

struct GlfwKey {
    int code;
    PhysicalKey key;
};

// The keys translated one by one (the keys that type characters are
// translated from their number instead).
std::span<const GlfwKey> GlfwKeyTable();
// The toolkit's key for a GLFW key number; none for a key it does not know.
PhysicalKey TranslateGlfwKey(int code);

}  // namespace tidewell::toolkit::detail
