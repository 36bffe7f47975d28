// Windows only: the UI Automation provider of a bridge's root, for tests
// that walk the provider's tree in process as a client's requests would.
#pragma once

#include "platform/access.h"

struct IRawElementProviderSimple;

namespace tidewell::platform::detail {

// The root's provider (one reference for the caller), or null before the
// bridge was given a tree.
IRawElementProviderSimple* AccessRootProvider(AccessBridge& bridge);

}  // namespace tidewell::platform::detail
