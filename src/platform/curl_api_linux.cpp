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
    BindSymbol(lib, api.global_init, "curl_global_init", missing);
    BindSymbol(lib, api.easy_init, "curl_easy_init", missing);
    BindSymbol(lib, api.easy_cleanup, "curl_easy_cleanup", missing);
    BindSymbol(lib, api.easy_setopt, "curl_easy_setopt", missing);
    BindSymbol(lib, api.easy_getinfo, "curl_easy_getinfo", missing);
    BindSymbol(lib, api.easy_perform, "curl_easy_perform", missing);
    BindSymbol(lib, api.easy_strerror, "curl_easy_strerror", missing);
    BindSymbol(lib, api.slist_append, "curl_slist_append", missing);
    BindSymbol(lib, api.slist_free_all, "curl_slist_free_all", missing);
    BindSymbol(lib, api.url, "curl_url", missing);
    BindSymbol(lib, api.url_cleanup, "curl_url_cleanup", missing);
    BindSymbol(lib, api.url_set, "curl_url_set", missing);
    BindSymbol(lib, api.url_get, "curl_url_get", missing);
    BindSymbol(lib, api.free_string, "curl_free", missing);
    if (!missing.empty()) {
        // An older library than the program needs: none of it is used.
        CurlAPI none;
        none.error = "update: cannot load the HTTP client: " + library + " has no " + missing;
        return none;
    }
    return api;
}

}  // namespace tidewell::platform
