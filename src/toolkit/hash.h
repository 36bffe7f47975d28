// A fast 64-bit hash of bytes, for telling apart what the toolkit draws and
// keeps (frames, cached font atlases); not for anything an attacker chooses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tidewell::toolkit::detail {

inline constexpr std::uint64_t kHashSeed = 0x9E3779B97F4A7C15ull;

// The hash of n bytes at p, continuing from h (chain calls to hash several
// pieces as one).
inline std::uint64_t HashBytes(const void* p, std::size_t n, std::uint64_t h = kHashSeed) {
    const auto* b = static_cast<const unsigned char*>(p);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, b + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    std::uint64_t w = 0;
    std::memcpy(&w, b + i, n - i);
    h = (h ^ w ^ n) * 0x100000001B3ull;
    h ^= h >> 29;
    return h;
}

}  // namespace tidewell::toolkit::detail
