// The whole App over the headless driver, opened on one page, for benchmarks
// that type into a page as a user does.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "../tests/ui/app_view.h"
#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/testing.h"
#include "ui/app.h"
#include "ui/tabs.h"

namespace tidewell::bench {

struct PageSession {
    settings::MemStore store{settings::Defaults("en-GB")};
    std::unique_ptr<toolkit::Driver> driver = std::make_unique<toolkit::Driver>();
    std::unique_ptr<ui::App> app;
    int at = -1;  // the page's position

    PageSession(const settings::Settings& s, std::string_view titleKey) {
        app = ui::NewApp(driver->App(), store, "", false, s);
        at = app->PageIndex(titleKey);
    }

    // The page's record, to set its model up before Show.
    template <typename T>
    T& Tab() {
        return ui::testing::PageOf<T>(*app);
    }

    // Builds the window on the page and draws its first frames.
    void Show() {
        app->Rebuild();
        driver->SelectTab(*ui::testing::TabsOf(*app), at);
        driver->Frame(3);
    }

    // Types a digit, or takes it back, so that the text stays short.
    void Keystroke(toolkit::Entry& entry, std::int64_t n) {
        if (n % 2 == 0)
            driver->Type(entry, "5");
        else
            driver->Backspace(entry);
    }
};

}  // namespace tidewell::bench
