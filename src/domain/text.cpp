// Small text jobs shared by the program: blanks trimmed, ASCII lower case,
// UTF-8 checked.
#include "domain/text.h"

#include <cstddef>

namespace tidewell::domain {

namespace {

// Unicode White_Space code points.
bool isBlank(char32_t c) {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

// Decodes the code point that starts at s[i]; returns its length, 0 if invalid.
size_t decodeAt(std::string_view s, size_t i, char32_t& out) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t len;
    char32_t cp;
    if (b < 0x80) { out = b; return 1; }
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    out = cp;
    return len;
}

// Length of the blank code point that ends at s[end-1], 0 if none.
size_t blankEndingAt(std::string_view s, size_t end) {
    // A code point is at most four bytes: find its first byte.
    for (size_t len = 1; len <= 4 && len <= end; ++len) {
        size_t start = end - len;
        auto b = static_cast<unsigned char>(s[start]);
        if ((b & 0xC0) == 0x80) continue;  // continuation byte: look further back
        char32_t cp;
        size_t n = decodeAt(s, start, cp);
        return (n == len && isBlank(cp)) ? len : 0;
    }
    return 0;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        char32_t cp;
        size_t n = decodeAt(text, begin, cp);
        if (n == 0 || !isBlank(cp)) break;
        begin += n;
    }
    size_t end = text.size();
    while (end > begin) {
        size_t n = blankEndingAt(text.substr(begin), end - begin);
        if (n == 0) break;
        end -= n;
    }
    return text.substr(begin, end - begin);
}

std::string LowerASCII(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::size_t FirstNonUTF8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t n = decodeAt(text, i, cp);
        // The shortest form only, and no surrogate or code point past Unicode.
        const bool wellFormed = (n == 1) || (n == 2 && cp >= 0x80) ||
                                (n == 3 && cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) ||
                                (n == 4 && cp >= 0x10000 && cp <= 0x10FFFF);
        if (!wellFormed) return i;
        i += n;
    }
    return std::string_view::npos;
}

}  // namespace tidewell::domain
