// Platform helpers that do not depend on the operating system: the mapping
// from POSIX locale names to language tags and the check of web addresses.
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tidewell::platform {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string LocaleTag(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* chosen = nullptr;
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (v && v[0] != '\0') {
            chosen = v;
            break;
        }
    }
    if (!chosen) return "en-GB";
    std::string name(chosen);
    // "hr_HR.UTF-8@euro": the codeset and the modifier say nothing of the language.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "en-GB";
    for (char& c : name)
        if (c == '_') c = '-';
    return name;
}

std::optional<std::string> CheckWebURL(const std::string& url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = std::string_view(url).substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = std::string_view(url).substr(7);
    else
        return "only http and https addresses are opened: " + url;
    if (rest.empty() || rest[0] == '/') return "the address names no host: " + url;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return "the address contains blanks or control characters";
    }
    return std::nullopt;
}

CaretBlinking CaretBlinkFromDesktop(bool blinks, int cycleMs, int timeoutSeconds) {
    CaretBlinking b;
    if (!blinks) {
        b.On = 0;
        return b;
    }
    // Shorter than 100 ms would flicker; longer than 10 s is no blink.
    if (cycleMs >= 100 && cycleMs <= 10000) {
        b.On = cycleMs * 2 / 3 / 1000.0;
        b.Off = cycleMs / 1000.0 - b.On;
    }
    if (timeoutSeconds > 0) b.StopAfter = timeoutSeconds;
    return b;
}

}  // namespace tidewell::platform
