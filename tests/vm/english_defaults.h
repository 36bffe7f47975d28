// The settings the page models are tested with: the defaults of an English
// system.
#pragma once

#include "settings/settings.h"

namespace tidewell::vm::testing {

inline settings::Settings defaults() { return settings::Defaults("en-GB"); }

}  // namespace tidewell::vm::testing
