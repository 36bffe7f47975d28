// What the file dialogs of both systems share.
#include "platform/file_dialog.h"

#include <algorithm>

namespace tidewell::platform {

std::string PortalRequestPath(const std::string& uniqueName, const std::string& token) {
    std::string sender = uniqueName;
    if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
    std::replace(sender.begin(), sender.end(), '.', '_');
    return "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
}

}  // namespace tidewell::platform
