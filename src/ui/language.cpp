// Switching the window's language.
#include "ui/language.h"

#include "ui/settings_service.h"

namespace tidewell::ui {

// The tag is saved before the rebuild, so the Load that runs at the start of the build reads the
// new tag.
void Language::Set(const std::string& tag) {
    settings_.Record().Language = tag;
    settings_.Save();
    shell_.Rebuild();
}

void Language::Load() { cat_ = i18n::Load(settings_.Record().Language); }

}  // namespace tidewell::ui
