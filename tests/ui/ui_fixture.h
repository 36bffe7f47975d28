// A whole App over the toolkit's headless driver, with a settings store that
// records what it is asked and a version feed answered from the test.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app_view.h"
#include "build_info.h"
#include "settings/file_choices.h"
#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"
#include "ui/tabs.h"

namespace tidewell::ui::testing {

// Counts saves and can fail them.
class RecordingStore : public settings::Store {
public:
    settings::LoadResult Load() override { return {settings::Defaults("en-GB"), {}, {}}; }
    domain::Err Save(const settings::Settings& s) override {
        saves.push_back(s);
        if (fail) return domain::NewError(domain::codes::STORAGE_UNAVAILABLE, "");
        return std::nullopt;
    }
    std::vector<settings::Settings> saves;
    bool fail = false;
};

// The answer the fake feed gives, and what it was asked.
struct FakeFeed {
    std::mutex m;
    update::FetchResult answer;
    std::vector<std::string> agents;

    FetchUpdateFunc func() {
        return [this](const std::string& agent, std::stop_token) {
            std::lock_guard<std::mutex> lock(m);
            agents.push_back(agent);
            return answer;
        };
    }
    std::size_t calls() {
        std::lock_guard<std::mutex> lock(m);
        return agents.size();
    }
};

// The address of a page of the maker's site as the program opens it.
inline std::string site(const std::string& path) {
    return std::string("https://www.") + build::kHost + path +
           "?utm_source=tidecalcapp&utm_medium=app&utm_campaign=tidewell";
}

class AppTest : public ::testing::Test {
protected:
    // The App with settings in the language and theme; not built yet.
    void Make(const std::string& lang = "en-GB", const std::string& theme = "day", bool readOnly = false,
              const std::string& version = "1.0.0") {
        toolkit::Metadata meta;
        meta.ID = "example.tidewell.test";
        meta.Name = "Tidewell";
        meta.Version = version;
        toolkit::SetMetadata(meta);
        driver = std::make_unique<toolkit::Driver>();
        auto s = settings::Defaults(lang);
        s.Theme = settings::testutil::ThemeRead(theme);
        app = NewApp(driver->App(), store, "", readOnly, s);
        Update().SetFetch(feed.func());
    }
    void Start(const std::string& lang = "en-GB", const std::string& theme = "day") {
        Make(lang, theme);
        app->Rebuild();
    }

    // Runs queued event-thread work until `count` tasks have run (each
    // background check hands back exactly one), for at most five seconds.
    bool WaitForTasks(int count) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int ran = 0;
        while (ran < count) {
            if (std::chrono::steady_clock::now() > until) return false;
            int n = driver->DrainTasks();
            ran += n;
            if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs queued work until none is left.
    void Drain() {
        while (driver->DrainTasks() > 0) {
        }
    }

    // Makes the browser fail: not starting at all, or (late) starting and
    // giving up after the call has returned.
    void FailBrowser(bool late) {
        if (late)
            driver->FailOpenURLLater("xdg-open failed with status 3");
        else
            driver->FailOpenURL("no browser");
    }

    toolkit::WidgetPtr Content() { return driver->Win()->Content(); }
    // The row of page tabs and the area above it (header, banner, tank bar),
    // as the window shows them.
    std::shared_ptr<toolkit::Tabs> Tabs() { return TabsOf(*app); }
    std::shared_ptr<toolkit::Box> Top() { return TopOf(*app); }
    // The content of the selected page.
    toolkit::WidgetPtr Page() { return PageContent(*app, Tabs()->SelectedIndex()); }
    std::vector<std::string> TabTitles() {
        std::vector<std::string> out;
        for (const auto& item : Tabs()->Items()) out.push_back(item.Text);
        return out;
    }
    int SelectedPage() { return Tabs()->SelectedIndex(); }
    void SelectTab(const std::string& titleKey) { driver->SelectTab(*Tabs(), app->PageIndex(titleKey)); }
    // The page record of type T.
    template <typename T>
    T& PageOf() {
        return ui::testing::PageOf<T>(*app);
    }

    // The services the pages share.
    settings::Settings& Settings() { return app->Services().settings.Record(); }
    const i18n::Catalog& Cat() { return app->Services().language.Cat(); }
    const Palette& Pal() { return app->Services().look.Pal(); }
    vm::TankVM& Tank() { return app->Services().tank.Model(); }
    diary::Store& DiaryStore() { return app->Services().diary.Store(); }
    UpdateService& Update() { return app->Services().update; }

    void TearDown() override {
        // Background checks must have delivered before the App goes.
        app.reset();
        driver.reset();
    }

    RecordingStore store;
    FakeFeed feed;
    std::unique_ptr<toolkit::Driver> driver;
    std::unique_ptr<App> app;
};

}  // namespace tidewell::ui::testing
