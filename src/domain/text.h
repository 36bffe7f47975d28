// Small text jobs shared by the program: blanks trimmed from both ends,
// ASCII letters in lower case, and where bytes stop being UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tidewell::domain {

// The text with Unicode blanks removed from both ends.
std::string_view TrimBlanks(std::string_view text);

// The text with the letters A-Z in lower case and every other byte as it is
// (for keys, hosts and language tags; the locale plays no part).
std::string LowerASCII(std::string_view text);

// The offset of the first byte that does not start well-formed UTF-8 (a
// stray or missing continuation byte, a sequence cut short, an overlong
// form, a surrogate, a code point past U+10FFFF), or npos when all of it is.
std::size_t FirstNonUTF8(std::string_view text);

}  // namespace tidewell::domain
