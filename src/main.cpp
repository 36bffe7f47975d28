// Entry point: registers the program with the toolkit, picks the settings
// store (the file in the configuration folder, or memory when there is none)
// and runs the window until it is closed or the system asks it to end.
#include "platform/platform.h"
#include "toolkit/app.h"
#include "ui/app.h"

int main() {
    using namespace tidewell;
    // Before any thread starts: the requests to end from outside the window
    // are taken by a thread of their own, and DLLs come from the system only.
    platform::LoadLibrariesFromSystemOnly();
    // The installer waits while it is set.
    platform::MarkRunning();
    platform::CatchEndRequests();
    toolkit::SetMetadata(ui::AppMetadata());
    auto store = ui::OpenStore(platform::SystemLocale());
    return ui::Run(*store);
}
