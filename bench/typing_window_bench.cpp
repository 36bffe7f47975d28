// The program's real window on the nutrient page with fifteen salt rows and
// the backward dose on, its last mass entry focused, for bench/typing.sh to
// type into as a user does (through the window system). Reads commands on
// stdin, one a line, and answers each on stdout:
//   mark   frames drawn, frames presented, CPU milliseconds of the process
//          (all threads) and of the event thread, on one line
//   about  shows the About page (nothing focused)
// The program ends at the end of its input.
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "../tests/ui/app_view.h"
#include "domain/catalog.h"
#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/app.h"
#include "toolkit/testing.h"
#include "ui/app.h"
#include "ui/tab_nutrients.h"
#include "ui/tabs.h"

namespace {

using namespace tidewell;

double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main() {
    toolkit::SetMetadata(ui::AppMetadata());
    // Settings of its own: nothing is read from or written to the user's.
    settings::MemStore store(settings::Defaults("en-GB"));
    auto started = ui::StartApp(store);
    if (!started.app) return 1;
    ui::App& app = *started.app;
    toolkit::Application& fa = *started.fa;

    int page = app.PageIndex("tab.nutrients");
    auto& tab = ui::testing::PageOf<ui::NutrientsTab>(app);
    tab.m.Rows.clear();
    int i = 0;
    for (const auto& c : domain::Compounds()) {
        tab.m.Rows.push_back({c.ID, std::to_string(1 + i) + ",5", i % 2 ? "99,5" : ""});
        ++i;
    }
    tab.m.Solution = true;
    tab.m.Reverse = {true, "NO3", true, "5", "15", ""};
    app.Rebuild();
    ui::testing::TabsOf(app)->SelectIndex(page);
    auto entries = toolkit::Driver::FindAll<toolkit::Entry>(tab.root);
    if (entries.size() < 2 * tab.m.Rows.size()) return 1;
    app.Window()->Focus(entries.at(2 * (tab.m.Rows.size() - 1)));

    fa.Do([] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    std::atomic<bool> inputEnded{false};
    std::thread commands([&] {
        std::string line;
        while (std::getline(std::cin, line)) {
            fa.Do([&, line] {
                if (line == "mark") {
                    auto frames = fa.Frames();
                    std::printf("%ld %ld %.3f %.3f\n", frames.Drawn, frames.Presented,
                                cpuMs(CLOCK_PROCESS_CPUTIME_ID), cpuMs(CLOCK_THREAD_CPUTIME_ID));
                } else if (line == "about") {
                    ui::testing::TabsOf(app)->SelectIndex(app.PageIndex("tab.about"));
                    app.Window()->Focus(nullptr);
                    std::printf("ok\n");
                } else {
                    std::printf("unknown command\n");
                }
                std::fflush(stdout);
            });
        }
        inputEnded = true;
        fa.Do([&fa] { fa.Quit(); });
    });
    fa.Run();
    // A window closed by the window system leaves the reader waiting.
    if (!inputEnded) std::quick_exit(0);
    commands.join();
    return 0;
}
