// HTTPS GET of the version feed on libcurl: https only (redirects too), two
// request headers and nothing else, a time bound, a size bound, strict JSON.
#include "update/fetch.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/curl_api.h"

namespace tidewell::update {
namespace {

constexpr size_t kMaxAnswer = 64 * 1024;  // one byte more is read only to detect the excess
constexpr long kMaxRedirects = 3;

struct EasyDeleter {
    const platform::CurlAPI* api;
    void operator()(CURL* c) const { api->easy_cleanup(c); }
};
struct ListDeleter {
    const platform::CurlAPI* api;
    void operator()(curl_slist* l) const { api->slist_free_all(l); }
};

// What the callbacks learn while the transfer runs.
struct Transfer {
    const platform::CurlAPI* api = nullptr;
    CURL* curl = nullptr;
    std::string body;
    bool tooLarge = false;
    long refusedStatus = 0;  // a final status other than 200, seen before its body
};

size_t onBody(char* data, size_t size, size_t count, void* userp) {
    auto* t = static_cast<Transfer*>(userp);
    const size_t n = size * count;
    const size_t room = kMaxAnswer + 1 - t->body.size();
    t->body.append(data, std::min(n, room));
    if (t->body.size() > kMaxAnswer) {
        t->tooLarge = true;
        return 0;  // stops the transfer: nothing past the limit is read
    }
    return n;
}

// Called by libcurl while the transfer runs, also while it waits (at least
// once a second); a non-zero answer aborts the transfer.
int onProgress(void* userp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::stop_token*>(userp)->stop_requested() ? 1 : 0;
}

// At the end of each response's header block: a final answer that is not 200
// is refused before its body is waited for. Redirects are left to libcurl.
size_t onHeader(char* data, size_t size, size_t count, void* userp) {
    auto* t = static_cast<Transfer*>(userp);
    const size_t n = size * count;
    const std::string_view line(data, n);
    if (line == "\r\n" || line == "\n") {
        long status = 0;
        t->api->easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
        const bool interim = status < 200;
        const bool redirect = status >= 300 && status < 400;
        if (!interim && !redirect && status != 200) {
            t->refusedStatus = status;
            return 0;
        }
    }
    return n;
}

// Members that are absent or null leave the field empty; a member of another
// type is a decoding error, as is anything but one object.
std::optional<std::string> decode(const std::string& body, Info& info) {
    try {
        const auto j = nlohmann::json::parse(body);
        if (j.is_null()) return std::nullopt;
        if (!j.is_object()) return "update: answer is not a JSON object";
        const auto take = [&j](const char* key, std::string& out) {
            const auto it = j.find(key);
            if (it != j.end() && !it->is_null()) out = it->get<std::string>();
        };
        take("latest", info.Latest);
        take("url", info.URL);
        take("notes_hr", info.NotesHR);
        take("notes_en", info.NotesEN);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        return std::string(e.what());
    }
}

FetchResult failure(std::string text) { return {Info{}, std::move(text)}; }

}  // namespace

FetchResult Fetch(std::chrono::steady_clock::time_point deadline, const HTTPClient& client,
                  const std::string& endpoint, const std::string& userAgent, std::stop_token stop) {
    if (endpoint.rfind("https://", 0) != 0) return failure("update: endpoint must be https");
    if (stop.stop_requested()) return failure("update: cancelled");

    using std::chrono::milliseconds;
    auto limit = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (limit <= milliseconds(0)) return failure("update: deadline exceeded");
    if (client.Timeout > milliseconds(0)) limit = std::min(limit, client.Timeout);

    const platform::CurlAPI& api = client.Library ? *client.Library : platform::Curl();
    if (api.error) return failure(*api.error);
    std::unique_ptr<CURL, EasyDeleter> curl(api.easy_init(), EasyDeleter{&api});
    if (!curl) return failure("update: cannot start the HTTP client");
    // curl_slist_append keeps the list's head, so the owner stays valid when it fails.
    std::unique_ptr<curl_slist, ListDeleter> headers(api.slist_append(nullptr, ("User-Agent: " + userAgent).c_str()),
                                                     ListDeleter{&api});
    if (!headers || !api.slist_append(headers.get(), "Accept: application/json")) {
        return failure("update: cannot start the HTTP client");
    }

    Transfer t;
    t.api = &api;
    t.curl = curl.get();
    char errbuf[CURL_ERROR_SIZE] = {0};
    CURL* c = curl.get();
    api.easy_setopt(c, CURLOPT_URL, endpoint.c_str());
    api.easy_setopt(c, CURLOPT_HTTPGET, 1L);
    api.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // The library is found at run time and may be older than the headers:
    // without the https-only limit nothing is asked.
#if LIBCURL_VERSION_NUM >= 0x075500
    const bool httpsOnly = api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
                           api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
#else
    const bool httpsOnly =
        api.easy_setopt(c, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTPS)) == CURLE_OK &&
        api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTPS)) == CURLE_OK;
#endif
    if (!httpsOnly) return failure("update: the HTTP client cannot be limited to https");
    api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    api.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // runs on a background thread
    api.easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    api.easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    api.easy_setopt(c, CURLOPT_WRITEDATA, &t);
    api.easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    api.easy_setopt(c, CURLOPT_HEADERDATA, &t);
    api.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    api.easy_setopt(c, CURLOPT_XFERINFODATA, &stop);
    api.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    if (!client.CAFile.empty()) api.easy_setopt(c, CURLOPT_CAINFO, client.CAFile.c_str());

    const CURLcode rc = api.easy_perform(c);
    if (rc == CURLE_ABORTED_BY_CALLBACK) return failure("update: cancelled");
    if (t.refusedStatus != 0) return failure("update: status " + std::to_string(t.refusedStatus));
    if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && t.tooLarge)) {
        return failure(errbuf[0] != '\0' ? std::string(errbuf) : std::string(api.easy_strerror(rc)));
    }
    long status = 0;
    api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) return failure("update: status " + std::to_string(status));
    if (t.tooLarge) return failure("update: answer too large");

    Info info;
    if (auto err = decode(t.body, info)) return failure(std::move(*err));
    if (!parse(info.Latest).valid) return failure("update: bad version");
    info.URL = SafeURL(info.URL);
    return {std::move(info), std::nullopt};
}

}  // namespace tidewell::update
