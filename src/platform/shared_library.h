// Shared libraries opened while the program runs, so that a library needed
// only by a later feature costs nothing at start-up.
#pragma once

#include <optional>
#include <string>

namespace tidewell::platform {

// A library opened by file name, kept loaded until the process ends.
struct SharedLibrary {
    void* handle = nullptr;            // null when it could not be opened
    std::optional<std::string> error;  // the system's reason, naming the library
};

// Opens the library by its file name, searched where the system looks for
// libraries ("libcurl.so.4", "winhttp.dll").
SharedLibrary OpenSharedLibrary(const std::string& name);

// The address of the named function of an opened library, or null.
void* SharedLibrarySymbol(const SharedLibrary& library, const char* name);

// Fills fn with the named function of the library; on failure leaves it null
// and, when missing is still empty, names the function there.
template <class Fn>
void BindSymbol(const SharedLibrary& library, Fn& fn, const char* name, std::string& missing) {
    fn = reinterpret_cast<Fn>(SharedLibrarySymbol(library, name));
    if (!fn && missing.empty()) missing = name;
}

}  // namespace tidewell::platform
