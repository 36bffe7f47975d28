// libcurl loaded at run time by its versioned name (the OpenSSL build of
// Debian's libcurl4), with every function the update client calls.
#include "platform/curl_api.h"
#include "platform/shared_library.h"

namespace tidewell::platform {

const char* const kCurlLibrary = "libcurl.so.4";

CurlAPI LoadCurl(const std::string& library) {
    CurlAPI api;
    const SharedLibrary lib = OpenSharedLibrary(library);
    if (lib.error) {
        api.error = "update: cannot load the HTTP client: " + *lib.error;
        return api;
    }
    std::string missing;
#define TIDEWELL_CURL_BIND(name) BindSymbol(lib, api.name, "curl_" #name, missing);
    TIDEWELL_CURL_FUNCTIONS(TIDEWELL_CURL_BIND)
#undef TIDEWELL_CURL_BIND
    if (!missing.empty()) {
        // An older library than the program needs: none of it is used.
        CurlAPI none;
        none.error = "update: cannot load the HTTP client: " + library + " has no " + missing;
        return none;
    }
    return api;
}

}  // namespace tidewell::platform
