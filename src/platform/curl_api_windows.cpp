// The Windows program links libcurl (Schannel) into itself: the table holds
// its functions, ready from the start.
#include "platform/curl_api.h"

namespace tidewell::platform {

const char* const kCurlLibrary = "";

namespace {

CurlAPI linked() {
    CurlAPI api;
    api.global_init = &curl_global_init;
    api.easy_init = &curl_easy_init;
    api.easy_cleanup = &curl_easy_cleanup;
    api.easy_setopt = &curl_easy_setopt;
    api.easy_getinfo = &curl_easy_getinfo;
    api.easy_perform = &curl_easy_perform;
    api.easy_strerror = &curl_easy_strerror;
    api.slist_append = &curl_slist_append;
    api.slist_free_all = &curl_slist_free_all;
    api.url = &curl_url;
    api.url_cleanup = &curl_url_cleanup;
    api.url_set = &curl_url_set;
    api.url_get = &curl_url_get;
    api.free_string = &curl_free;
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
