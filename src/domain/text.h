// Small text jobs shared by the program: blanks trimmed from both ends, and
// ASCII letters in lower case.
#pragma once

#include <string>
#include <string_view>

namespace tidewell::domain {

// The text with Unicode blanks removed from both ends.
std::string_view TrimBlanks(std::string_view text);

// The text with the letters A-Z in lower case and every other byte as it is
// (for keys, hosts and language tags; the locale plays no part).
std::string LowerASCII(std::string_view text);

}  // namespace tidewell::domain
