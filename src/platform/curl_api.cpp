// The program's one libcurl table, made on first use from any thread.
#include <mutex>

#include "platform/curl_api.h"

namespace tidewell::platform {

const CurlAPI& Curl() {
    static CurlAPI api;
    static std::once_flag once;
    std::call_once(once, [] {
        api = LoadCurl(kCurlLibrary);
        if (!api.error && api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            api = CurlAPI{};
            api.error = "update: cannot start the HTTP client";
        }
    });
    return api;
}

}  // namespace tidewell::platform
