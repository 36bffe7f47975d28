// The update check seen by the user: the daily schedule, the request in the
// background, and the banner (or, for a check by hand, a dialog) it leads to.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/toolkit.h"
#include "ui/shell.h"
#include "update/fetch.h"
#include "update/update.h"

namespace tidewell::ui {

class Dialogs;
class Language;
class SettingsService;

// Performs one request of the version feed with the user agent text; gives
// up soon once stop is requested (the program is closing).
using FetchUpdateFunc = std::function<update::FetchResult(const std::string& userAgent, std::stop_token stop)>;

// One request of the version feed with the program's limits (5 seconds).
update::FetchResult DefaultFetchUpdate(const std::string& userAgent, std::stop_token stop);

namespace detail {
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

class UpdateService {
public:
    UpdateService(SettingsService& settings, const Language& language, Dialogs& dialogs, Shell& shell,
                  std::shared_ptr<detail::EventPost> post);
    UpdateService(const UpdateService&) = delete;
    UpdateService& operator=(const UpdateService&) = delete;

    // Starts a request in the background unless an automatic check is not
    // due; true when one was started.
    bool Check(bool manual);
    // Applies a finished request (event thread).
    void Apply(const update::Info& info, const std::optional<std::string>& err, bool manual);
    // The newer version announced, if any.
    const std::optional<update::Info>& Available() const { return available_; }
    // The banner that announces it under the header; null when there is none.
    toolkit::WidgetPtr Banner();

    // The program's version: the override, the metadata's, or "dev".
    std::string Version() const;
    void OverrideVersion(std::string version) { versionOverride_ = std::move(version); }
    // Where the requests go (the version feed unless replaced).
    void SetFetch(FetchUpdateFunc fetch) { fetch_ = std::move(fetch); }
    // The checks started; shared with whoever must wait for them beyond the
    // window's end.
    const std::shared_ptr<detail::UpdateChecks>& Checks() const { return checks_; }

private:
    SettingsService& settings_;
    const Language& language_;
    Dialogs& dialogs_;
    Shell& shell_;
    std::shared_ptr<detail::EventPost> post_;
    std::shared_ptr<detail::UpdateChecks> checks_ = std::make_shared<detail::UpdateChecks>();
    FetchUpdateFunc fetch_ = DefaultFetchUpdate;
    std::optional<update::Info> available_;
    std::string versionOverride_;
};

}  // namespace tidewell::ui
