// Texts a user (or a pasted clipboard) can put into any entry, with what the
// decimal reader makes of them. Every model's test walks its fields with them.
#pragma once

#include <string>
#include <vector>

#include "domain/errors.h"

namespace tidewell::vm::testing {

struct HostileText {
    std::string name;  // for the failure message; the text itself may be a megabyte
    std::string text;
    bool blank;         // nothing but blanks: each field decides what that means
    domain::Code code;  // the reader's error when not blank
};

inline const std::vector<HostileText>& HostileTexts() {
    namespace codes = domain::codes;
    static const std::vector<HostileText> texts = {
        {"empty", "", true, ""},
        {"spaces", "   ", true, ""},
        {"tabs and line breaks", "\t\r\n ", true, ""},
        {"no-break and ideographic spaces", "\xC2\xA0\xE3\x80\x80", true, ""},
        {"two commas", "1,,5", false, codes::AMBIGUOUS_NUMBER},
        {"comma and point", "1.234,5", false, codes::AMBIGUOUS_NUMBER},
        {"three groups", "1,2,3", false, codes::AMBIGUOUS_NUMBER},
        {"letters", "abc", false, codes::INVALID_NUMBER},
        {"number with unit", "12 mg", false, codes::INVALID_NUMBER},
        {"exponent", "1e3", false, codes::INVALID_NUMBER},
        {"infinity", "inf", false, codes::INVALID_NUMBER},
        {"not a number", "NaN", false, codes::INVALID_NUMBER},
        {"sign alone", "-", false, codes::INVALID_NUMBER},
        {"fullwidth digit", "\xEF\xBC\x95", false, codes::INVALID_NUMBER},
        {"invalid UTF-8", "\xFF\xFE" "5", false, codes::INVALID_NUMBER},
        {"truncated UTF-8 after a digit", "5\xC3", false, codes::INVALID_NUMBER},
        {"embedded NUL", std::string("5\0" "1", 3), false, codes::INVALID_NUMBER},
        {"400 digits", std::string(400, '9'), false, codes::INVALID_NUMBER},
        {"megabyte of digits", std::string(1 << 20, '7'), false, codes::INVALID_NUMBER},
        {"megabyte of letters", std::string(1 << 20, 'x'), false, codes::INVALID_NUMBER},
        {"megabyte of separators", std::string(1 << 20, ','), false, codes::AMBIGUOUS_NUMBER},
    };
    return texts;
}

}  // namespace tidewell::vm::testing
