// The update check seen by the user: the daily schedule, the request in the
// background, and the banner (or, for a check by hand, a dialog) it leads to.
#include <thread>
#include <vector>

#include "ui/app.h"

namespace tidewell::ui {

update::FetchResult defaultFetchUpdate(const std::string& userAgent, std::stop_token stop) {
    auto deadline = std::chrono::steady_clock::now() + update::kFetchTimeout;
    update::HTTPClient client;
    client.Timeout = update::kFetchTimeout;
    return update::Fetch(deadline, client, update::FeedEndpoint(), userAgent, std::move(stop));
}

namespace detail {

UpdateChecks::~UpdateChecks() {
    // Every request is told first, so that they end together.
    for (auto& r : running) r.thread.request_stop();
    for (auto& r : running) r.thread.join();
}

void UpdateChecks::Start(std::function<void(std::stop_token)> task) {
    // Threads that have finished are waited for now (at once) and forgotten.
    std::erase_if(running, [](Running& r) {
        if (!r.done->load()) return false;
        r.thread.join();
        return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([task = std::move(task), done](std::stop_token stop) {
        task(std::move(stop));
        done->store(true);
    });
    running.push_back({std::move(done), std::move(thread)});
}

}  // namespace detail

bool App::checkForUpdate(bool manual) {
    if (!manual) {
        auto last = std::chrono::time_point_cast<std::chrono::system_clock::duration>(set.LastUpdateCheck);
        if (!update::Due(last, std::chrono::system_clock::now())) return false;
    }
    std::string agent = update::UserAgent(version(), set.Language);
    // The task sees only the agent text and the fetch function, never App.
    checks_->Start([fetch = fetchUpdate, agent = std::move(agent), post = post_, manual](std::stop_token stop) {
        update::FetchResult result = fetch(agent, stop);
        if (stop.stop_requested()) return;  // the program is closing
        post->Do([result = std::move(result), manual](App& app) {
            app.applyUpdate(result.info, result.error, manual);
        });
    });
    return true;
}

void App::applyUpdate(const update::Info& info, const std::optional<std::string>& err, bool manual) {
    if (err) {
        // An automatic check stays silent and saves nothing: the next start tries again.
        if (manual) ShowInfo(cat.T("update.title"), cat.T("update.failed"));
        return;
    }
    set.LastUpdateCheck = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
    SaveSettings();

    std::string current = version();
    if (update::Newer(current, info.Latest) && (manual || info.Latest != set.SkippedVersion)) {
        updateInfo = info;
        updateTop();
        return;
    }
    if (manual) {
        ShowInfo(cat.T("update.title"), cat.Tp("update.current", {{"version", current}}));
    }
}

toolkit::WidgetPtr App::updateBanner() {
    const update::Info info = *updateInfo;
    const std::string& note = cat.Lang() == "hr-HR" ? info.NotesHR : info.NotesEN;
    std::string text = cat.Tp("update.available", {{"version", info.Latest}});
    if (!note.empty()) text += ": " + note;

    auto message = Wrapped(text);
    message->SetBold(true);

    auto download = toolkit::NewButton(cat.T("update.download"), [this, url = info.URL] {
        // The banner stays: the user may come back to it.
        OpenURLOr(url, [this, url] { ShowInfo(cat.T("update.title"), url); });
    });
    download->SetImportance(toolkit::Importance::High);
    auto skip = toolkit::NewButton(cat.T("update.skip"), [this, latest = info.Latest] {
        set.SkippedVersion = latest;
        updateInfo.reset();
        SaveSettings();
        updateTop();
    });
    auto buttons = toolkit::NewHBox({download, skip});
    return toolkit::NewPadded(toolkit::NewBorder(nullptr, nullptr, nullptr, buttons, {message}));
}

}  // namespace tidewell::ui
