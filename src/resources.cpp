// Lookup over the table that the build generates from resources/.
#include "resources.h"

#include "resources_table.h"

namespace tidewell::resources {

// Scans every entry in table order and compares whole paths exactly, so lookup cost grows with the
// table; the first matching entry wins.
std::optional<std::string_view> Find(std::string_view path) {
    for (std::size_t i = 0; i < detail::kEntryCount; ++i) {
        const auto& e = detail::kEntries[i];
        if (path == e.path) {
            // The view points into the table's bytes without copying them.
            return std::string_view(reinterpret_cast<const char*>(e.data), e.size);
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> List() {
    std::vector<std::string_view> out;
    out.reserve(detail::kEntryCount);
    // Paths come out in the table's own order.
    for (std::size_t i = 0; i < detail::kEntryCount; ++i) out.emplace_back(detail::kEntries[i].path);
    return out;
}

}  // namespace tidewell::resources
