// The program's own start in a fresh process, as the program starts: the
// metadata, the settings store, the App with its first build and the window
// shown, then its first frame. Prints the wall-clock time (nanoseconds since
// the epoch) at which that frame was presented; bench/startup_pair.py compares it
// with the floor of a minimal GLFW + Dear ImGui window.
#include <chrono>
#include <cstdio>

#include "platform/platform.h"
#include "toolkit/app.h"
#include "ui/app.h"

int main() {
    using namespace tidewell;
    toolkit::SetMetadata(ui::AppMetadata());
    auto store = ui::OpenStore(platform::SystemLocale());
    auto started = ui::StartApp(*store);
    if (!started.app) return 1;
    started.fa->RenderFrame();
    auto shown = std::chrono::system_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown).count()));
    return 0;
}
