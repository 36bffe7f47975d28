// Entry point: registers the program with the toolkit, picks the settings
// store (the file in the configuration folder, or memory when there is none)
// and runs the window until it is closed.
#include <memory>

#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/app.h"
#include "ui/app.h"

int main() {
    using namespace tidewell;
    toolkit::SetMetadata(ui::AppMetadata());

    std::string locale = platform::SystemLocale();
    std::unique_ptr<settings::Store> store;
    auto path = settings::DefaultPath();
    if (path.error) {
        store = std::make_unique<settings::MemStore>(settings::Defaults(locale));
    } else {
        store = settings::NewJSONStore(path.path, locale);
    }
    return ui::Run(*store);
}
