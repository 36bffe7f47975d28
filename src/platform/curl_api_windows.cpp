// The Windows program links libcurl (Schannel) into itself: the table holds
// its functions, ready from the start.
#include "platform/curl_api.h"

namespace tidewell::platform {

const char* const kCurlLibrary = "";

namespace {

CurlAPI linked() {
    CurlAPI api;
#define TIDEWELL_CURL_LINK(name) api.name = &::curl_##name;
    TIDEWELL_CURL_FUNCTIONS(TIDEWELL_CURL_LINK)
#undef TIDEWELL_CURL_LINK
    return api;
}

}  // namespace

// Only the linked library exists here (the empty name); no other is looked for.
CurlAPI LoadCurl(const std::string& library) {
    if (library.empty()) return linked();
    CurlAPI none;
    none.error = "update: cannot load the HTTP client: " + library + " is not the linked libcurl";
    return none;
}

}  // namespace tidewell::platform
