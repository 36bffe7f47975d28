// The version feed's answer and the pure rules around it: strict version
// numbers, their order, the download-address filter, the daily schedule and
// the user agent.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tidewell::update {

// The feed's answer: one JSON object with these members, each optional.
struct Info {
    std::string Latest;   // "latest": newest version, major.minor.patch
    std::string URL;      // "url": download page for that version
    std::string NotesHR;  // "notes_hr": short release note in Croatian
    std::string NotesEN;  // "notes_en": short release note in English

    friend bool operator==(const Info&, const Info&) = default;
};

// A version read by parse: valid only in the canonical form major.minor.patch.
struct Version {
    bool valid = false;
    int64_t major = 0;
    int64_t minor = 0;
    int64_t patch = 0;
};

// Three dot-separated non-negative decimals with no sign, no leading zeros and
// no inner blanks; blanks around the whole text are ignored.
Version parse(std::string_view text);

// True when latest is a higher version than current; false when either is
// not a valid version.
bool Newer(std::string_view current, std::string_view latest);

// The address itself when it is an https address on the maker's bare or
// "www." host without port or user information, otherwise DefaultDownloadPage().
std::string SafeURL(const std::string& address);

// The feed endpoint on the maker's host.
std::string FeedEndpoint();

// The download page used when the feed's own address is refused.
std::string DefaultDownloadPage();

// Whether an automatic check should run: never checked (last at the clock's
// epoch), a day or more since the last answer, or the clock was set back.
bool Due(std::chrono::system_clock::time_point last, std::chrono::system_clock::time_point now);

// "Tidewell/<version> (<OS name>; <OS version>; <language>)".
std::string UserAgent(std::string_view version, std::string_view language);

struct OSInfo {
    std::string name;     // "Windows 11", "Linux", ...
    std::string version;  // "10.0.22631", a kernel release, ...
};

// The operating system's name and version text, as the user agent shows them.
OSInfo osVersion();

}  // namespace tidewell::update
