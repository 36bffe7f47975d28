// The pure platform helpers: locale names to language tags and the check of
// addresses handed to the browser.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace tidewell::platform {
namespace {

struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* tag;
};

// The cases show the order of precedence: LC_ALL, then LC_MESSAGES, then LANG, with an empty value
// counting as unset. From the winner, the part after '.' or '@' is dropped and '_' becomes '-'.
// "C", "C.UTF-8", "POSIX" or no value at all give en-GB, even when that "C" sits in LC_ALL above a
// usable LANG.
TEST(LocaleTag, FirstSetVariableWinsAndBecomesATag) {
    const LocaleCase cases[] = {
        {nullptr, nullptr, "hr_HR.UTF-8", "hr-HR"},
        {nullptr, nullptr, "en_US.UTF-8", "en-US"},
        {"de_AT.UTF-8", "hr_HR.UTF-8", "en_US.UTF-8", "de-AT"},
        {"", "hr_HR.UTF-8", "en_US.UTF-8", "hr-HR"},
        {nullptr, "", "hr_HR", "hr-HR"},
        {nullptr, nullptr, "sr_RS@latin", "sr-RS"},
        {nullptr, nullptr, "hr_HR.ISO-8859-2@euro", "hr-HR"},
        {nullptr, nullptr, "hr", "hr"},
        {nullptr, nullptr, "C", "en-GB"},
        {nullptr, nullptr, "C.UTF-8", "en-GB"},
        {nullptr, nullptr, "POSIX", "en-GB"},
        {"C", nullptr, "hr_HR.UTF-8", "en-GB"},
        {nullptr, nullptr, nullptr, "en-GB"},
        {"", "", "", "en-GB"},
    };
    for (const auto& c : cases) {
        // Null inputs print as "-", so a failure names the exact combination that produced it.
        EXPECT_EQ(LocaleTag(c.lcAll, c.lcMessages, c.lang), c.tag)
            << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-") << " / "
            << (c.lang ? c.lang : "-");
    }
}

// A result of nullopt means the address is accepted. The scheme is matched regardless of letter
// case, and shell-like text such as $(id) in the query is still accepted.
TEST(CheckWebURL, AcceptsHttpAndHttpsOnly) {
    for (const char* ok : {"https://tidewell.example/", "http://tidewell.example/a?b=c&d=e",
                           "HTTPS://tidewell.example/x", "https://tidewell.example/?q=$(id)"}) {
        EXPECT_EQ(CheckWebURL(ok), std::nullopt) << ok;
    }
    // Refused: any scheme other than http or https, a bare option or host, an empty text, a scheme
    // with no host, and any blank, tab or newline.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://tidewell.example/",
                            "mailto:a@tidewell.example", "-h", "tidewell.example", "", "https://",
                            "https:///path", "https://tidewell.example/a b", "https://tidewell.example/\n",
                            "https://tidewell.example/\t"}) {
        EXPECT_NE(CheckWebURL(bad), std::nullopt) << bad;
    }
}

// With blinking on and a valid cycle, On is two thirds and Off one third of the cycle in seconds:
// 1200 ms gives 0.8 and 0.4. A cycle of 50 or 60000 ms falls back to the 1200 ms values, and a
// timeout of 0 or -1 becomes 10.
TEST(CaretBlinkFromDesktop, ShownTwoThirdsOfEachBlinkStoppingAfterTheTimeout) {
    struct Case {
        bool blinks;
        int cycleMs, timeout;
        double on, off, stopAfter;
    } cases[] = {
        {true, 1200, 10, 0.8, 0.4, 10},   // GNOME's own values
        {true, 600, 3, 0.4, 0.2, 3},
        {false, 1200, 10, 0, 0.4, 10},    // no blinking: On 0
        {true, 50, 10, 0.8, 0.4, 10},     // out of range: the usual blinking
        {true, 60000, 0, 0.8, 0.4, 10},
        {true, 1500, -1, 1.0, 0.5, 10},
    };
    for (const auto& c : cases) {
        CaretBlinking b = CaretBlinkFromDesktop(c.blinks, c.cycleMs, c.timeout);
        EXPECT_DOUBLE_EQ(b.On, c.on) << c.cycleMs;
        // Off is checked only when the caret blinks; without blinking only On (0) and StopAfter
        // are fixed.
        if (c.blinks) {
            EXPECT_DOUBLE_EQ(b.Off, c.off) << c.cycleMs;
        }
        EXPECT_DOUBLE_EQ(b.StopAfter, c.stopAfter) << c.cycleMs;
    }
}

}  // namespace
}  // namespace tidewell::platform
