// The application object that every page receives: the catalogue, the
// settings and their saving, dialogs, the help page, the palette, the change
// hooks and the shared widget builders; and the start of the program.
//
// Sections: pages (Tab) · App fields · services · window frame · update check ·
// widget builders · start-up.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "diary/store.h"
#include "domain/errors.h"
#include "i18n/i18n.h"
#include "settings/settings.h"
#include "settings/store.h"
#include "toolkit/toolkit.h"
#include "ui/palette.h"
#include "ui/widgets.h"
#include "update/fetch.h"
#include "update/update.h"
#include "vm/tank.h"

namespace tidewell::ui {

class App;

// The product's name and the fixed English subtitle of the header, the same in
// both languages.
inline constexpr std::string_view kProductName = "Tidewell";
inline constexpr std::string_view kSubtitle = "Planted Aquarium Calculator";

// One page of the window. Records live for the whole run; Build makes the
// page's widgets anew on every rebuild and registers the page's hooks again.
class Tab {
public:
    virtual ~Tab() = default;
    virtual toolkit::WidgetPtr Build(App& app) = 0;
    virtual std::string TitleKey() const = 0;
};

// Performs one request of the version feed with the user agent text; gives
// up soon once stop is requested (the program is closing).
using FetchUpdateFunc = std::function<update::FetchResult(const std::string& userAgent, std::stop_token stop)>;
// Opens an address in the browser; gives the reason when it cannot. A
// browser that gives up only after the call returned runs lateFailure on the
// event thread instead.
using OpenURLFunc = std::function<std::optional<std::string>(const std::string& url, std::function<void()> lateFailure)>;

namespace detail {
// Lets a background task hand work to the event thread for as long as the
// App exists, and drops it quietly afterwards (a check still running when
// the window closes).
struct EventPost : std::enable_shared_from_this<EventPost> {
    void Do(std::function<void(App&)> fn);
    void detach();

    std::mutex m;
    App* app = nullptr;
    toolkit::Application* fa = nullptr;
};

// The update checks of the run, each on a thread of its own. Whoever lets go
// of the last owner (after the window is gone) stops the requests still out
// and waits for their threads, so that the program never ends while one is
// inside the HTTP library.
class UpdateChecks {
public:
    UpdateChecks() = default;
    ~UpdateChecks();
    UpdateChecks(const UpdateChecks&) = delete;
    UpdateChecks& operator=(const UpdateChecks&) = delete;

    // Runs task on a new thread (event thread only).
    void Start(std::function<void(std::stop_token)> task);

private:
    struct Running {
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };
    std::vector<Running> running;
};
}  // namespace detail

class App {
public:
    App(toolkit::Application& fa, settings::Store& store, settings::LoadReport report, settings::Settings set);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // --- fields ---------------------------------------------------------------
    toolkit::Application* fa;
    std::shared_ptr<toolkit::Window> win;
    settings::Store* store;
    settings::Settings set;
    settings::LoadReport report;
    i18n::Catalog cat;                            // replaced on every rebuild
    std::shared_ptr<toolkit::Tabs> tabs;          // null before the first build
    std::vector<std::unique_ptr<Tab>> tabList;    // display order
    std::shared_ptr<toolkit::Box> top;            // header, banner, tank bar
    Palette built;                                // palette of the current build
    std::atomic<bool> busy{false};                // true while Rebuild runs
    std::set<int> dosingTabs;                     // pages that show the tank bar
    std::function<toolkit::WidgetPtr()> tankBar;  // builds the tank bar, when there is one
    OpenURLFunc openURL;
    std::optional<update::Info> updateInfo;       // a newer version to announce
    FetchUpdateFunc fetchUpdate;
    std::string appVersion;                       // overrides the metadata's version when set
    int64_t saveErrorsShown = 0;
    std::vector<std::shared_ptr<Entry>> tankEntries;  // litres, gallons of the tank bar
    vm::TankVM Tank;
    // The dosing diary: the file beside the settings, or memory when the
    // settings live in memory; how opening it went.
    std::unique_ptr<diary::Store> diary = diary::Store::InMemory();
    diary::OpenReport diaryReport;
    domain::Err diaryErr;
    std::vector<std::function<void()>> onTank;
    std::vector<std::function<void()>> onSettings;
    std::vector<std::function<void()>> onDiary;

    // --- services for pages ---------------------------------------------------
    const i18n::Catalog& Cat() const { return cat; }
    settings::Settings& Settings() { return set; }
    const std::shared_ptr<toolkit::Window>& Window() const { return win; }
    const Palette& Pal() const;

    // Writes the whole record unless the store is read-only; only the first
    // failure of the run is shown. The record in memory keeps every change.
    void SaveSettings();
    // A calculation error in the program's own words; any other in the
    // toolkit's error dialog.
    void showError(const domain::Error& err);
    void showError(const std::string& message);
    // An information dialog whose button is the catalogue's OK.
    void ShowInfo(const std::string& title, const std::string& message);
    // A question whose buttons say what they do: confirmText and Cancel; the
    // answer is true for confirmText.
    void ShowConfirm(const std::string& title, const std::string& message, const std::string& confirmText,
                     std::function<void(bool)> answer);
    // Reports how loading the settings went: an error, a kept damaged file or
    // a read-only file, in one dialog; then, in a second one, how opening the
    // diary went.
    void reportLoad(const domain::Err& err);
    diary::Store& Diary() { return *diary; }

    void SetLanguage(const std::string& tag);
    void SetThemeMode(const ThemeMode& mode);
    // "US" or "Imperial": the tank model reads and shows gallons of that
    // kind (a volume typed in gallons keeps its size), the settings are saved
    // and announced, and the tank bar is built again.
    void setGallonKind(settings::GallonKind kind);

    void OnTankChanged(std::function<void()> fn) { onTank.push_back(std::move(fn)); }
    void tankChanged();
    void OnSettingsChanged(std::function<void()> fn) { onSettings.push_back(std::move(fn)); }
    void settingsChanged();
    // After an event was recorded, changed or removed in the diary; emptied
    // with the other hooks on every rebuild.
    void OnDiaryChanged(std::function<void()> fn) { onDiary.push_back(std::move(fn)); }
    void diaryChanged();

    // Opens the address in the browser; failed runs when it cannot, at once
    // or (on the event thread) once the launcher has given up.
    void OpenURLOr(const std::string& url, std::function<void()> failed);
    // Opens the web user guide of the catalogue's language.
    void OpenHelp();
    // Opens the maker's home page (a tap on the header logo).
    void openSite();

    // --- window frame ---------------------------------------------------------
    // Builds the whole window again in the stored language and theme, keeping
    // the selected page.
    void Rebuild();
    // Refills the area above the tabs: header, update banner, tank bar.
    void updateTop();
    toolkit::WidgetPtr header();
    // The program's version: the override, the metadata's, or "dev".
    std::string version() const;

    // --- update check ---------------------------------------------------------
    // Starts a request in the background unless an automatic check is not due;
    // true when one was started.
    bool checkForUpdate(bool manual);
    // Applies a finished request (event thread).
    void applyUpdate(const update::Info& info, const std::optional<std::string>& err, bool manual);
    toolkit::WidgetPtr updateBanner();

    // --- widget builders ------------------------------------------------------
    std::shared_ptr<Entry> NewEntry(std::function<void(const std::string&)> onChanged);
    std::shared_ptr<Entry> NumEntry(const std::string& initial, std::function<void(const std::string&)> onChanged);
    // The entry and the object to place: the entry at least 90 wide, its hint under it.
    std::pair<std::shared_ptr<Entry>, toolkit::WidgetPtr> Num(const std::string& initial,
                                                              std::function<void(const std::string&)> onChanged);
    toolkit::WidgetPtr Fieldset(const std::string& title, toolkit::WidgetPtr content);
    toolkit::WidgetPtr ResultCard(const std::string& title, toolkit::WidgetPtr content);
    toolkit::WidgetPtr groupBox(const std::string& title, toolkit::WidgetPtr content, Color fill);
    std::shared_ptr<toolkit::CanvasText> BigNumber(const std::string& text);
    std::shared_ptr<toolkit::Box> NutrientTable(const std::vector<amountRow>& rows);
    std::shared_ptr<toolkit::CanvasText> ErrorLine();

    // Hands work from background tasks to the event thread while the App lives.
    const std::shared_ptr<detail::EventPost>& eventPost() const { return post_; }
    // The update checks started by this App; shared with whoever must wait
    // for them beyond the App's end.
    const std::shared_ptr<detail::UpdateChecks>& updateChecks() const { return checks_; }

private:
    std::shared_ptr<detail::EventPost> post_;
    std::shared_ptr<detail::UpdateChecks> checks_;
};

// The application metadata registered before anything else runs.
toolkit::Metadata AppMetadata();

// Makes the App for a loaded store: the tank model, the pages, the main window
// (1220 × 760) and the listener that rebuilds when the palette changes.
std::unique_ptr<App> newApp(toolkit::Application& fa, settings::Store& store, const std::string& backupPath,
                            bool readOnly, settings::Settings set);

// One request of the version feed with the program's limits (5 seconds).
update::FetchResult defaultFetchUpdate(const std::string& userAgent, std::stop_token stop);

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
Started startApp(settings::Store& store);

// Runs the program over the store until the window is closed; gives the exit
// status.
int Run(settings::Store& store);

}  // namespace tidewell::ui
