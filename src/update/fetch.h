// The one network request of the program: an HTTPS GET of the version feed,
// bounded in time and size, read strictly.
#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>

#include "update/update.h"

namespace tidewell::platform {
struct CurlAPI;
}

namespace tidewell::update {

// Limits of the program's own fetch of the feed.
inline constexpr std::chrono::seconds kFetchTimeout{5};

// What Fetch needs of the HTTP client beside the request itself.
struct HTTPClient {
    // Limit on the whole exchange, from connecting to the last byte; zero
    // means the deadline alone bounds it.
    std::chrono::milliseconds Timeout{0};
    // A PEM file of certificate authorities to trust instead of the system's;
    // empty in the program (the tests trust their own local server with it).
    std::string CAFile;
    // The libcurl to use; null means the system's, loaded on first use.
    const platform::CurlAPI* Library = nullptr;
};

struct FetchResult {
    Info info;                         // empty whenever error is set
    std::optional<std::string> error;  // "update: ..." or the transport's own text
};

// Asks the feed at endpoint (which must be https) with the user agent text,
// giving up at the deadline or after the client's timeout, whichever comes
// first, or soon after stop is requested ("update: cancelled"; the program is
// closing). The answer's download address has already been through SafeURL.
FetchResult Fetch(std::chrono::steady_clock::time_point deadline, const HTTPClient& client,
                  const std::string& endpoint, const std::string& userAgent, std::stop_token stop = {});

}  // namespace tidewell::update
