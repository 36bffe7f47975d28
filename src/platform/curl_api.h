// The libcurl functions the update client calls, reached through a table:
// on Linux the library is loaded when first needed, so start-up does not pay
// for it and its dependencies; on Windows it is linked into the program.
#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

namespace tidewell::platform {

struct CurlAPI {
    // Why the library cannot be used ("update: ..." text); every function
    // below is null while this is set.
    std::optional<std::string> error;

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_free) free_string = nullptr;
};

// The system's libcurl, loaded by the first call (from any thread) and kept
// for the life of the process; curl_global_init has run on it once.
const CurlAPI& Curl();

// A table of the library of that file name, loaded now; its error says why
// it cannot be used (the library or one of its functions is missing).
// Curl() is this for the program's own library name, with curl_global_init run.
CurlAPI LoadCurl(const std::string& library);

// The file name of the libcurl the program uses (empty: linked into it).
extern const char* const kCurlLibrary;

}  // namespace tidewell::platform
