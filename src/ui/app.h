// The window with its page tabs, which owns the services of the run and
// hands them to the pages; and the start of the program.
//
// Sections: App · start-up.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "diary/store.h"
#include "domain/errors.h"
#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/toolkit.h"
#include "ui/services.h"

namespace tidewell::ui {

// The smallest window (units) the user can make: every page shows whole at
// it in both languages, nothing cut at the right edge.
inline constexpr toolkit::Size kSmallestWindow{720, 540};

class App final : public Shell {
public:
    // The main window (1220 × 760, no smaller than kSmallestWindow) over the
    // loaded settings, with the
    // services and the listener that rebuilds when the desktop's palette
    // changes; no pages until they are added.
    App(toolkit::Application& fa, settings::Store& store, settings::LoadReport report, settings::Settings record);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // --- the window (Shell) ---------------------------------------------------
    void Rebuild() override;
    void RefreshTop() override;
    void Later(std::function<void()> fn) override;
    const std::shared_ptr<toolkit::Window>& Window() const override { return window_; }
    void ShowHelp() override;
    void ShowPage(std::string_view titleKey) override;

    // The services of the run, as every page receives them.
    const ui::Services& Services() const { return services_; }

    // The pages in display order, and where the page with a title key is
    // (-1 when there is none).
    const std::vector<std::unique_ptr<Tab>>& Pages() const { return pages_; }
    int PageIndex(std::string_view titleKey) const;
    // Adds a page at the end of the row; it shows from the next build.
    void AddPage(std::unique_ptr<Tab> page) { pages_.push_back(std::move(page)); }

    // The window's place as the user left it: opens the window so in the
    // next run (RestorePlacement, before it is shown), and keeps it in the
    // settings when the window is closed (RememberPlacement saves the record
    // when the place differs from the stored one).
    void RestorePlacement();
    void RememberPlacement();

    // Reports how loading went at the start: the settings' report in one
    // dialog and then, in a second one, the diary's.
    void ReportLoad(const domain::Err& settingsErr);

private:
    toolkit::Application& fa_;
    std::shared_ptr<toolkit::Window> window_;
    std::shared_ptr<detail::EventPost> post_;
    SettingsService settings_;
    Language language_;
    Dialogs dialogs_;
    Look look_;
    TankService tank_;
    DiaryService diary_;
    UpdateService update_;
    ui::Services services_;

    std::vector<std::unique_ptr<Tab>> pages_;  // display order
    int shownPage_ = -1;                       // the page last told it is shown
    void tellShown();
    std::shared_ptr<toolkit::Tabs> tabs_;      // null before the first build
    std::shared_ptr<toolkit::Box> top_;        // header, banner, tank bar
    std::atomic<bool> busy_{false};            // true while Rebuild runs
};

// --- start-up ---------------------------------------------------------------------

// The application metadata registered before anything else runs.
toolkit::Metadata AppMetadata();

// Makes the App for a loaded store with every page of the program.
std::unique_ptr<App> NewApp(toolkit::Application& fa, settings::Store& store, const std::string& backupPath,
                            bool readOnly, settings::Settings record);

// The settings store of the run: the file in the user's configuration folder,
// or memory seeded with the defaults of the locale when there is no such folder.
std::unique_ptr<settings::Store> OpenStore(const std::string& locale);

// The diary of the run: "diary.db" beside the settings file of a file store,
// else a diary in memory.
diary::Opened OpenDiary(const settings::Store& store);

// The program up to its shown window: the toolkit application, the loaded
// settings, the App with its first build, the window open and the load
// report on it. `app` is null when no window could open.
struct Started {
    std::shared_ptr<detail::UpdateChecks> checks;  // waited for last, once the window is gone
    std::shared_ptr<toolkit::Application> fa;
    std::unique_ptr<App> app;  // destroyed before fa
};
Started StartApp(settings::Store& store);

// Runs the program over the store until the window is closed; gives the exit
// status.
int Run(settings::Store& store);

}  // namespace tidewell::ui
