// Table shared by the generated resource source and its lookup.
#pragma once

#include <cstddef>

namespace tidewell::resources::detail {

struct Entry {
    const char* path;
    const unsigned char* data;
    std::size_t size;
};

extern const Entry kEntries[];
extern const std::size_t kEntryCount;

}  // namespace tidewell::resources::detail
