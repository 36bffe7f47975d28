// Strict version numbers, the download-address filter, the daily schedule and
// the user agent of the version feed.
#include "update/update.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <optional>

#include "build_info.h"
#include "domain/text.h"
#include "platform/curl_api.h"
#include "platform/platform.h"

namespace tidewell::update {
namespace {

// One part of a version: the number must print back to exactly the part, which
// rules out signs, leading zeros, blanks and overflow in one test.
bool readPart(std::string_view part, int64_t& out) {
    if (part.empty()) return false;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (ec != std::errc() || end != part.data() + part.size() || v < 0) return false;
    std::array<char, 24> buf{};
    const auto back = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    if (std::string_view(buf.data(), back.ptr - buf.data()) != part) return false;
    out = v;
    return true;
}

struct UrlDeleter {
    const platform::CurlAPI* api;
    void operator()(CURLU* u) const { api->url_cleanup(u); }
};

// The part of the parsed address, or nothing when the address has none.
std::optional<std::string> urlPart(const platform::CurlAPI& api, CURLU* u, CURLUPart what) {
    char* raw = nullptr;
    if (api.url_get(u, what, &raw, 0) != CURLUE_OK || raw == nullptr) return std::nullopt;
    std::unique_ptr<char, void (*)(void*)> owned(raw, api.free);
    return std::string(raw);
}

}  // namespace

Version parse(std::string_view text) {
    text = domain::TrimBlanks(text);
    std::array<int64_t, 3> nums{};
    size_t i = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (i >= nums.size() || !readPart(part, nums[i])) return {};
        ++i;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (i != nums.size()) return {};
    return {true, nums[0], nums[1], nums[2]};
}

bool Newer(std::string_view current, std::string_view latest) {
    const Version c = parse(current);
    const Version l = parse(latest);
    if (!c.valid || !l.valid) return false;
    if (c.major != l.major) return c.major < l.major;
    if (c.minor != l.minor) return c.minor < l.minor;
    return c.patch < l.patch;
}

std::string FeedEndpoint() { return std::string("https://") + build::kHost + "/app/tidecalc/version.php"; }

std::string DefaultDownloadPage() { return std::string("https://www.") + build::kHost + "/tidecalc"; }

std::string SafeURL(const std::string& address) {
    // Without the address parser nothing can be vouched for.
    const platform::CurlAPI& api = platform::Curl();
    if (api.error) return DefaultDownloadPage();
    std::unique_ptr<CURLU, UrlDeleter> u(api.url(), UrlDeleter{&api});
    if (!u || api.url_set(u.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
        return DefaultDownloadPage();
    }
    // The parser gives the scheme in lower case; the host keeps the case it was written in.
    const auto scheme = urlPart(api, u.get(), CURLUPART_SCHEME);
    const auto host = urlPart(api, u.get(), CURLUPART_HOST);
    const bool hasUser = urlPart(api, u.get(), CURLUPART_USER) || urlPart(api, u.get(), CURLUPART_PASSWORD) ||
                         urlPart(api, u.get(), CURLUPART_OPTIONS);
    const bool hasPort = urlPart(api, u.get(), CURLUPART_PORT).has_value();
    if (!scheme || *scheme != "https" || !host || hasUser || hasPort) return DefaultDownloadPage();
    const std::string bare = domain::LowerASCII(build::kHost);
    const std::string h = domain::LowerASCII(*host);
    if (h != bare && h != "www." + bare) return DefaultDownloadPage();
    return address;
}

bool Due(std::chrono::system_clock::time_point last, std::chrono::system_clock::time_point now) {
    if (last.time_since_epoch().count() == 0) return true;
    if (now - last >= std::chrono::hours(24)) return true;
    return last > now;
}

OSInfo osVersion() { return {platform::OSName(), platform::OSVersion()}; }

std::string UserAgent(std::string_view version, std::string_view language) {
    const OSInfo os = osVersion();
    std::string ua = "Tidewell/";
    ua.append(version).append(" (").append(os.name).append("; ").append(os.version).append("; ");
    ua.append(language).append(")");
    return ua;
}

}  // namespace tidewell::update
