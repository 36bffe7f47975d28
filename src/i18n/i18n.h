// The message catalogues: loading the built-in English and Croatian texts,
// lookup by key with named placeholders, and the user text of an Error.
//
// Keys in code: always write a key as one whole string literal at the place
// where it is named, e.g. cat.T("nutr.reverse"), Tp("dims.result", ...), or a
// table entry {"dims.length", "length", ...}; never assemble a key from
// pieces. The test over the sources (tests/i18n/key_usage_test.cpp) finds keys
// only in this form and fails when one is missing from either catalogue. The
// families that are built from data are the exception and are checked
// whole: "error." + code (every code of domain::AllCodes) and
// "rec." + nutrient + ".range"/".note".
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "domain/errors.h"

namespace tidewell::i18n {

// A language tag; "en-GB" and "hr-HR" have catalogues.
using Lang = std::string;

inline constexpr std::string_view kEnglish = "en-GB";
inline constexpr std::string_view kCroatian = "hr-HR";

// Placeholder name (without braces) to replacement text.
using Params = std::map<std::string, std::string, std::less<>>;

// Key to message.
using Messages = std::map<std::string, std::string, std::less<>>;

// The catalogue of one language. Each Catalog owns its copy of the texts.
struct Catalog {
    ::tidewell::i18n::Lang lang;  // the tag whose texts these are, after fallback
    Messages m;

    // The tag of the texts held, which callers branch on (never the tag asked for).
    const ::tidewell::i18n::Lang& Lang() const { return lang; }

    // The message of key, or "!key!" when the catalogue lacks it.
    std::string T(std::string_view key) const;

    // T with every "{name}" replaced by its entry; placeholders without an
    // entry stay as written, entries without a placeholder are ignored.
    std::string Tp(std::string_view key, const Params& params) const;

    // The user text of a calculation error: "error." + code with each of the
    // error's Params written by FormatAuto in this language.
    std::string ErrorText(const domain::Error& err) const;
};

// A new catalogue for the tag; a tag without built-in texts gives English.
// The built-in files are parsed once, on the first call, from any thread.
// Texts that name the maker's site are written with {host} in the files and
// hold the build's host (TIDEWELL_HOST) once loaded, so T() shows the address.
Catalog Load(std::string_view tag);

namespace detail {
// Parses one catalogue file (a flat JSON object of strings) and fills the
// maker's host into "{host}". Broken embedded data is a faulty build: the
// program stops with "embedded locale <tag>: <cause>".
Messages parseCatalogueOrDie(std::string_view tag, std::string_view json);
}  // namespace detail

}  // namespace tidewell::i18n
