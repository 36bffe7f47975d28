// The libcurl functions the update client calls, reached through a table:
// on Linux the library is loaded when first needed, so start-up does not pay
// for it and its dependencies; on Windows it is linked into the program.
#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

namespace tidewell::platform {

// Each name stands for curl_<name>.
#define TIDEWELL_CURL_FUNCTIONS(X)                                                              \
    X(global_init)                                                                              \
    X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_perform) X(easy_strerror) \
    X(slist_append) X(slist_free_all)                                                           \
    X(url) X(url_cleanup) X(url_set) X(url_get)                                                 \
    X(free)

struct CurlAPI {
    // Why the library cannot be used ("update: ..." text); every function
    // below is null while this is set.
    std::optional<std::string> error;
#define TIDEWELL_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    TIDEWELL_CURL_FUNCTIONS(TIDEWELL_CURL_MEMBER)
#undef TIDEWELL_CURL_MEMBER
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
