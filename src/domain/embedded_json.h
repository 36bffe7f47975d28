// Reading helpers for the embedded chemistry documents (internal to the core):
// absent members take their zero value, members of the wrong type stop the
// program, as an unparsable document does.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tidewell::domain::internal {

// The member's value, or the fallback when it is absent or null. Throws
// nlohmann's type_error when it has another type.
template <typename T>
T member(const nlohmann::json& object, const char* key, T fallback) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    return it->get<T>();
}

// The member when it is present and not null, else an empty value of its kind.
const nlohmann::json& memberOrEmpty(const nlohmann::json& object, const char* key);

// The embedded file "chemistry/<name>"; a missing one stops the program.
std::string_view embeddedText(const std::string& name);

// The document parsed as a JSON object; anything else stops the program with
// "embedded <name>: " and the reader's message.
nlohmann::json parseEmbedded(const std::string& name, std::string_view text);

}  // namespace tidewell::domain::internal
