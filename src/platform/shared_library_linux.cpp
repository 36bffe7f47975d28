// Linux side of the run-time library loader: dlopen and dlsym.
#include <dlfcn.h>

#include "platform/shared_library.h"

namespace tidewell::platform {

SharedLibrary OpenSharedLibrary(const std::string& name) {
    // RTLD_LOCAL: its symbols stay out of the global scope, where they could
    // bind the calls of libraries loaded later.
    void* h = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h) return {h, std::nullopt};
    const char* why = dlerror();
    return {nullptr, why ? std::string(why) : name + ": cannot be loaded"};
}

void* SharedLibrarySymbol(const SharedLibrary& library, const char* name) {
    if (!library.handle) return nullptr;
    return dlsym(library.handle, name);
}

}  // namespace tidewell::platform
