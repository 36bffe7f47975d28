// Files compiled into the program from resources/, looked up by their path
// relative to that folder, e.g. "chemistry/compounds.json".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tidewell::resources {

// The bytes of an embedded file, or nothing when no such file was embedded.
std::optional<std::string_view> Find(std::string_view path);

// Every embedded path, in sorted order.
std::vector<std::string_view> List();

}  // namespace tidewell::resources
