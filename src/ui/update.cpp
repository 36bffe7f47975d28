// The update check seen by the user: the daily schedule, the request in the
// background, and the banner (or, for a check by hand, a dialog) it leads to.
#include <thread>

#include "ui/app.h"

namespace tidewell::ui {

update::FetchResult defaultFetchUpdate(const std::string& userAgent) {
    auto deadline = std::chrono::steady_clock::now() + update::kFetchTimeout;
    update::HTTPClient client;
    client.Timeout = update::kFetchTimeout;
    return update::Fetch(deadline, client, update::FeedEndpoint(), userAgent);
}

bool App::checkForUpdate(bool manual) {
    if (!manual) {
        auto last = std::chrono::time_point_cast<std::chrono::system_clock::duration>(set.LastUpdateCheck);
        if (!update::Due(last, std::chrono::system_clock::now())) return false;
    }
    std::string agent = update::UserAgent(version(), set.Language);
    // The task sees only the agent text and the fetch function, never App.
    std::thread([fetch = fetchUpdate, agent = std::move(agent), post = post_, manual] {
        update::FetchResult result = fetch(agent);
        post->Do([result = std::move(result), manual](App& app) {
            app.applyUpdate(result.info, result.error, manual);
        });
    }).detach();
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
        if (openURL(url)) ShowInfo(cat.T("update.title"), url);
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
