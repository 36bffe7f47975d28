// Linux: the AT-SPI2 bridge. Until it is served, no tool is told anything.
#include "platform/access.h"

namespace tidewell::platform {

std::unique_ptr<AccessBridge> AccessBridge::Start(void*, AccessActions&) { return nullptr; }

}  // namespace tidewell::platform
