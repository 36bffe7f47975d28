// The catalogue of the window's language: loaded from the settings at every
// build; a change of language is saved and builds the window again.
#pragma once

#include <string>

#include "i18n/i18n.h"
#include "ui/shell.h"

namespace tidewell::ui {

class SettingsService;

class Language {
public:
    Language(SettingsService& settings, Shell& shell) : settings_(settings), shell_(shell) {}
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // The catalogue of the current build.
    const i18n::Catalog& Cat() const { return cat_; }
    // The tag of its texts ("en-GB", "hr-HR"), which the pages branch on.
    const std::string& Lang() const { return cat_.Lang(); }

    // Stores the tag, saves the settings and builds the window in it.
    void Set(const std::string& tag);
    // Loads the catalogue of the stored language (at the start of a build).
    void Load();

private:
    SettingsService& settings_;
    Shell& shell_;
    i18n::Catalog cat_;  // replaced on every build
};

}  // namespace tidewell::ui
