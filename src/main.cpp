// Entry point: registers the program with the toolkit, picks the settings
// store (the file in the configuration folder, or memory when there is none)
// and runs the window until it is closed.
#include "platform/platform.h"
#include "toolkit/app.h"
#include "ui/app.h"

int main() {
    using namespace tidewell;
    toolkit::SetMetadata(ui::AppMetadata());
    auto store = ui::OpenStore(platform::SystemLocale());
    return ui::Run(*store);
}
