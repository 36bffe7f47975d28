// Loading and lookup of the two built-in message catalogues.
#include "i18n/i18n.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "build_info.h"
#include "i18n/format.h"
#include "resources.h"

namespace tidewell::i18n {
namespace {

[[noreturn]] void dieEmbedded(std::string_view tag, const std::string& cause) {
    std::fprintf(stderr, "embedded locale %.*s: %s\n", static_cast<int>(tag.size()), tag.data(),
                 cause.c_str());
    std::abort();
}

// Replaces every occurrence of needle; the scan continues after each
// replacement so a value that contains its own placeholder cannot loop.
void replaceAll(std::string& text, std::string_view needle, std::string_view value) {
    if (needle.empty()) return;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + value.size())) {
        text.replace(at, needle.size(), value);
    }
}

struct Builtin {
    Messages hr;
    Messages en;
};

const Builtin& builtin() {
    // Croatian first, then English; a function-local static runs this once
    // even when several threads ask at the same moment.
    static const Builtin all = [] {
        Builtin b;
        for (auto [tag, target] : {std::pair{kCroatian, &b.hr}, std::pair{kEnglish, &b.en}}) {
            const std::string path = "i18n/" + std::string(tag) + ".json";
            auto bytes = resources::Find(path);
            if (!bytes) dieEmbedded(tag, "resource " + path + " is not in the build");
            *target = detail::parseCatalogueOrDie(tag, *bytes);
        }
        return b;
    }();
    return all;
}

}  // namespace

namespace detail {

Messages parseCatalogueOrDie(std::string_view tag, std::string_view json) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        dieEmbedded(tag, e.what());
    }
    if (!doc.is_object()) dieEmbedded(tag, "the document is not an object");
    Messages out;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) dieEmbedded(tag, "member \"" + key + "\" is not a string");
        std::string text = value.get<std::string>();
        // The maker's host is a build setting, so the texts that name it
        // carry a placeholder instead of a fixed address.
        replaceAll(text, "{host}", build::kHost);
        out.emplace(key, std::move(text));
    }
    return out;
}

}  // namespace detail

Catalog Load(std::string_view tag) {
    const Builtin& b = builtin();
    if (tag == kCroatian) return Catalog{Lang(kCroatian), b.hr};
    return Catalog{Lang(kEnglish), b.en};
}

std::string Catalog::T(std::string_view key) const {
    if (auto it = m.find(key); it != m.end()) return it->second;
    std::string missing;
    missing.reserve(key.size() + 2);
    missing.append("!").append(key).append("!");
    return missing;
}

std::string Catalog::Tp(std::string_view key, const Params& params) const {
    std::string text = T(key);
    for (const auto& [name, value] : params) replaceAll(text, "{" + name + "}", value);
    return text;
}

std::string Catalog::ErrorText(const domain::Error& err) const {
    Params params;
    for (const auto& [name, value] : err.Params) params.emplace(name, FormatAuto(lang, value).text);
    std::string text = Tp("error." + err.Code, params);
    // A second line that names the file and the cause. The first line stays
    // as it always was: stored catalogues and callers compare it.
    if (err.Code == domain::codes::STORAGE_UNAVAILABLE && !err.Field.empty() && !err.Path.empty()) {
        const std::string key = "storage.why_" + err.Field;
        if (m.count(key)) text += "\n" + Tp(key, {{"file", err.Path}});
    }
    return text;
}

}  // namespace tidewell::i18n
