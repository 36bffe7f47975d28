// Version reading and order, the download-address filter, the daily schedule
// and the user agent.
#include "update/update.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "build_info.h"
#include "platform/platform.h"

namespace tidewell::update {
namespace {

struct ParseCase {
    std::string text;
    bool valid;
    int64_t major, minor, patch;
};

// The table fixes the one accepted form. It has three dot-separated decimal parts. There are no
// leading zeros except a lone 0, no sign, and no prefix or suffix. Whitespace is trimmed only
// around the whole text. Each part must fit in int64_t: 9223372036854775807 (INT64_MAX) is read,
// and one more is refused.
TEST(Parse, CanonicalFormOnly) {
    const ParseCase cases[] = {
        {"1.0.0", true, 1, 0, 0},
        {"1.2.0", true, 1, 2, 0},
        {" 1.2.3 ", true, 1, 2, 3},
        {"\t2.10.3\n", true, 2, 10, 3},
        {"0.0.0", true, 0, 0, 0},
        {"9223372036854775807.0.1", true, 9223372036854775807LL, 0, 1},
        {"9223372036854775808.0.0", false, 0, 0, 0},  // beyond 64 bits
        {"1.99999999999999999999.0", false, 0, 0, 0},
        {"01.2.3", false, 0, 0, 0},
        {"1.02.3", false, 0, 0, 0},
        {"1.2.00", false, 0, 0, 0},
        {"1.2", false, 0, 0, 0},
        {"1.2.3.4", false, 0, 0, 0},
        {"+1.2.3", false, 0, 0, 0},
        {"-1.2.3", false, 0, 0, 0},
        {"1.-2.3", false, 0, 0, 0},
        {"1.-0.3", false, 0, 0, 0},
        {"1. 2.3", false, 0, 0, 0},
        {"1 .2.3", false, 0, 0, 0},
        {"v1.2.3", false, 0, 0, 0},
        {"1.2.3-beta", false, 0, 0, 0},
        {"1..3", false, 0, 0, 0},
        {"1.2.", false, 0, 0, 0},
        {".1.2", false, 0, 0, 0},
        {"1.2.0x3", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"   ", false, 0, 0, 0},
        {"dev", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Version v = parse(c.text);
        // The text is quoted in the message so that failures of the whitespace-only cases are
        // still visible.
        EXPECT_EQ(v.valid, c.valid) << '"' << c.text << '"';
        // The expected parts are zero on invalid rows and carry no meaning, so they are checked
        // only when the version is valid.
        if (c.valid) {
            EXPECT_EQ(v.major, c.major) << c.text;
            EXPECT_EQ(v.minor, c.minor) << c.text;
            EXPECT_EQ(v.patch, c.patch) << c.text;
        }
    }
}

// Newer is true only when both texts read as versions and latest is greater, comparing major, then
// minor, then patch as numbers. So "1.9.9" to "1.10.0" is newer because 10 > 9. An unreadable
// current version such as "dev" or "" never reports an update, and neither does an unreadable
// latest.
TEST(Newer, ComparesPartByPartAndRefusesInvalidVersions) {
    struct Case {
        std::string current, latest;
        bool newer;
    };
    const Case cases[] = {
        {"1.0.0", "1.0.1", true},
        {"1.9.9", "1.10.0", true},
        {"1.9.9", "2.0.0", true},
        {"1.0.0", " 1.0.1 ", true},
        {"1.10.0", "1.9.9", false},
        {"2.0.0", "1.99.99", false},
        {"1.0.0", "1.0.0", false},
        {"1.0.1", "1.0.0", false},
        {"dev", "9.9.9", false},
        {"", "1.0.0", false},
        {"1.0.0", "1.1", false},
        {"1.0.0", "01.1.0", false},
        {"9223372036854775806.0.0", "9223372036854775807.0.0", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Newer(c.current, c.latest), c.newer) << c.current << " -> " << c.latest;
    }
}

TEST(Addresses, BuiltFromTheMakersHost) {
    const std::string host = build::kHost;
    EXPECT_EQ(FeedEndpoint(), "https://" + host + "/app/tidecalc/version.php");
    EXPECT_EQ(DefaultDownloadPage(), "https://www." + host + "/tidecalc");
}

TEST(SafeURL, KeepsOnlyHttpsAddressesOnTheMakersSite) {
    const std::string host = build::kHost;
    std::string upperHost = host;
    // The cast to unsigned char keeps std::toupper defined for bytes above 127.
    for (auto& ch : upperHost) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    struct Case {
        std::string address;
        bool kept;
    };
    const Case cases[] = {
        {"https://" + host + "/tidecalc/download", true},
        {"https://www." + host + "/tidecalc?v=1.2.0#top", true},
        {"https://" + host, true},
        {"HTTPS://WWW." + upperHost + "/Tidecalc", true},
        {"https://Www." + upperHost + "/x", true},
        {"http://www." + host + "/tidecalc", false},
        {"ftp://www." + host + "/tidecalc", false},
        {"https://www." + host + ":443/tidecalc", false},
        {"https://www." + host + ":8443/tidecalc", false},
        {"https://user@www." + host + "/tidecalc", false},
        {"https://user:secret@" + host + "/tidecalc", false},
        {"https://:secret@" + host + "/tidecalc", false},
        {"https://" + host + "@evil.test/tidecalc", false},
        {"https://evil.test/" + host, false},
        {"https://download." + host + "/tidecalc", false},
        {"https://www." + host + ".evil.test/tidecalc", false},
        {"https://evil" + host + "/tidecalc", false},
        {"https://www." + host + "./tidecalc", false},
        {"//www." + host + "/tidecalc", false},
        {"www." + host + "/tidecalc", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https://www." + host + "/tid ecalc", false},
    };
    for (const auto& c : cases) {
        // A refused address must be replaced by exactly the default page, not by an empty string.
        EXPECT_EQ(SafeURL(c.address), c.kept ? c.address : DefaultDownloadPage()) << c.address;
    }
}

// Due is true when the last check is the epoch (never checked) or at least 24 h old. It is also
// true when the last check lies after now, so a clock set back does not stop checks. The boundary
// is sharp: 24 h minus 1 s is not due, exactly 24 h is.
TEST(Due, OnceADayOrWhenTheClockWentBack) {
    using namespace std::chrono;
    // A fixed instant keeps every case independent of the real clock.
    const system_clock::time_point now = system_clock::time_point(seconds(1'900'000'000));
    struct Case {
        system_clock::time_point last;
        bool due;
        const char* what;
    };
    const Case cases[] = {
        {system_clock::time_point{}, true, "never checked"},
        {now, false, "just now"},
        {now - hours(23), false, "23 h ago"},
        {now - hours(23) - minutes(59), false, "23 h 59 min ago"},
        {now - hours(24) + seconds(1), false, "one second short of a day"},
        {now - hours(24), true, "exactly 24 h ago"},
        {now - hours(25), true, "25 h ago"},
        {now - hours(24 * 400), true, "long ago"},
        {now + hours(1), true, "an hour in the future: clock set back"},
        {now + seconds(1), true, "a second in the future"},
    };
    for (const auto& c : cases) EXPECT_EQ(Due(c.last, now), c.due) << c.what;
}

// osVersion must agree with the platform layer. The agent reads "Tidewell/<version> (<system>;
// <system version>; <language>)".
TEST(UserAgent, NamesVersionSystemAndLanguage) {
    const OSInfo os = osVersion();
    EXPECT_EQ(os.name, platform::OSName());
    EXPECT_EQ(os.version, platform::OSVersion());
    EXPECT_FALSE(os.name.empty());

    const std::string ua = UserAgent("1.0.0", "hr-HR");
    EXPECT_EQ(ua, "Tidewell/1.0.0 (" + os.name + "; " + os.version + "; hr-HR)");
    // The pattern refuses ';' and parentheses inside the system fields so they cannot run
    // together. It needs a non-empty system name but allows an empty version.
    EXPECT_THAT(ua, ::testing::MatchesRegex(R"(Tidewell/1\.0\.0 \([^;()]+; [^;()]*; hr-HR\))"));
    // The version is placed as given, even when it would not read as a version.
    EXPECT_THAT(UserAgent("dev", "en-GB"), ::testing::StartsWith("Tidewell/dev ("));
    EXPECT_THAT(UserAgent("dev", "en-GB"), ::testing::EndsWith("; en-GB)"));
}

}  // namespace
}  // namespace tidewell::update
