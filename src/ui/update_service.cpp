// The daily schedule of the update check, the request on a thread of its
// own, and the banner or dialog its answer leads to.
#include "ui/update_service.h"

#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/settings_service.h"
#include "ui/widgets.h"

namespace tidewell::ui {

update::FetchResult DefaultFetchUpdate(const std::string& userAgent, std::stop_token stop) {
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

UpdateService::UpdateService(SettingsService& settings, const Language& language, Dialogs& dialogs, Shell& shell,
                             std::shared_ptr<detail::EventPost> post)
    : settings_(settings), language_(language), dialogs_(dialogs), shell_(shell), post_(std::move(post)) {}

std::string UpdateService::Version() const {
    if (!versionOverride_.empty()) return versionOverride_;
    if (!toolkit::CurrentMetadata().Version.empty()) return toolkit::CurrentMetadata().Version;
    return "dev";
}

bool UpdateService::Check(bool manual) {
    const settings::Settings& s = settings_.Record();
    if (!manual) {
        auto last = std::chrono::time_point_cast<std::chrono::system_clock::duration>(s.LastUpdateCheck);
        if (!update::Due(last, std::chrono::system_clock::now())) return false;
    }
    std::string agent = update::UserAgent(Version(), s.Language);
    // The task sees only the agent text and the fetch function, never the
    // window; its answer is applied on the event thread while the window lives.
    checks_->Start([this, fetch = fetch_, agent = std::move(agent), post = post_, manual](std::stop_token stop) {
        update::FetchResult result = fetch(agent, stop);
        if (stop.stop_requested()) return;  // the program is closing
        post->Do([this, result = std::move(result), manual] { Apply(result.info, result.error, manual); });
    });
    return true;
}

void UpdateService::Apply(const update::Info& info, const std::optional<std::string>& err, bool manual) {
    const auto& cat = language_.Cat();
    if (err) {
        // An automatic check stays silent and saves nothing: the next start tries again.
        if (manual) dialogs_.ShowInfo(cat.T("update.title"), cat.T("update.failed"));
        return;
    }
    settings::Settings& s = settings_.Record();
    s.LastUpdateCheck = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
    settings_.Save();

    std::string current = Version();
    if (update::Newer(current, info.Latest) && (manual || info.Latest != s.SkippedVersion)) {
        available_ = info;
        shell_.RefreshTop();
        return;
    }
    if (manual) dialogs_.ShowInfo(cat.T("update.title"), cat.Tp("update.current", {{"version", current}}));
}

toolkit::WidgetPtr UpdateService::Banner() {
    if (!available_) return nullptr;
    const update::Info info = *available_;
    const auto& cat = language_.Cat();
    const std::string& note = cat.Lang() == "hr-HR" ? info.NotesHR : info.NotesEN;
    std::string text = cat.Tp("update.available", {{"version", info.Latest}});
    if (!note.empty()) text += ": " + note;

    auto message = Wrapped(text);
    message->SetBold(true);

    auto download = toolkit::NewButton(cat.T("update.download"), [this, url = info.URL] {
        // The banner stays: the user may come back to it.
        dialogs_.OpenURLOrOffer(url, language_.Cat().T("update.title"));
    });
    download->SetImportance(toolkit::Importance::High);
    auto skip = toolkit::NewButton(cat.T("update.skip"), [this, latest = info.Latest] {
        settings_.Record().SkippedVersion = latest;
        available_.reset();
        settings_.Save();
        shell_.RefreshTop();
    });
    auto buttons = toolkit::NewHBox({download, skip});
    return toolkit::NewPadded(toolkit::NewBorder(nullptr, nullptr, nullptr, buttons, {message}));
}

}  // namespace tidewell::ui
