// Start-up, and the main window with its page tabs: the area above them
// (header, update banner, tank bar) and every build in the stored language
// and theme.
#include "ui/app.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "build_info.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "resources.h"
#include "ui/header.h"
#include "ui/tabs.h"
#include "ui/tankbar.h"

namespace tidewell::ui {
namespace {

// A reverse-domain identifier from the maker's host: "tidewell.example"
// gives "example.tidewell.tidecalc".
std::string appID() {
    std::string_view host = build::kHost;
    std::string id;
    while (!host.empty()) {
        auto dot = host.rfind('.');
        std::string_view label = dot == std::string_view::npos ? host : host.substr(dot + 1);
        if (!id.empty()) id += '.';
        id += label;
        host = dot == std::string_view::npos ? std::string_view{} : host.substr(0, dot);
    }
    return id + ".tidecalc";
}

toolkit::WindowPlacement placementOf(const settings::WindowPlace& w) {
    return {static_cast<int>(w.X), static_cast<int>(w.Y),
            {static_cast<float>(w.Width), static_cast<float>(w.Height)}, w.Maximised};
}

// Sizes to a hundredth of a unit: a scale such as 1.25 leaves no
// long fraction in the file.
settings::WindowPlace placeOf(const toolkit::WindowPlacement& p) {
    auto round = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
    return {p.X, p.Y, round(p.Content.Width), round(p.Content.Height), p.Maximised};
}

}  // namespace

namespace detail {

void EventPost::Do(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_);
    if (!fa_) return;
    fa_->Do([self = shared_from_this(), fn = std::move(fn)] {
        // Runs on the event thread, where the window is also destroyed: the
        // check and the call cannot be separated by its end.
        bool alive = false;
        {
            std::lock_guard<std::mutex> l(self->m_);
            alive = self->fa_ != nullptr;
        }
        if (alive) fn();
    });
}

void EventPost::Detach() {
    std::lock_guard<std::mutex> lock(m_);
    fa_ = nullptr;
}

}  // namespace detail

toolkit::Metadata AppMetadata() {
    toolkit::Metadata m;
    m.ID = appID();
    m.Name = "Tidewell";
    m.Version = build::kVersion;
    m.Build = 1;
    m.Icon = resources::Find("images/icon.png").value_or(std::string_view{});
    m.Release = true;
    return m;
}

App::App(toolkit::Application& fa, settings::Store& store, settings::LoadReport report, settings::Settings record)
    : fa_(fa),
      window_(fa.NewWindow("")),
      post_(std::make_shared<detail::EventPost>(fa)),
      settings_(store, std::move(record), std::move(report), language_, dialogs_),
      language_(settings_, *this),
      dialogs_(fa, language_, *this, post_),
      look_(fa, settings_, language_, dialogs_, *this),
      tank_(settings_, language_, *this),
      diary_(language_, dialogs_),
      update_(settings_, language_, dialogs_, *this, post_),
      services_{*this, settings_, language_, look_, dialogs_, tank_, diary_, update_} {
    window_->Resize({1220, 760});
    window_->SetMinimumSize(kSmallestWindow);
    // May be called off the event thread: compares two palettes and hands
    // the rebuild to the event thread.
    fa.AddSettingsListener([this] {
        if (busy_) return;
        if (look_.Pal() == look_.Built()) return;
        Later([this] { Rebuild(); });
    });
}

App::~App() { post_->Detach(); }

std::unique_ptr<App> NewApp(toolkit::Application& fa, settings::Store& store, const std::string& backupPath,
                            bool readOnly, settings::Settings record) {
    settings::LoadReport report{backupPath, readOnly};
    auto app = std::make_unique<App>(fa, store, report, std::move(record));
    for (auto& page : MakeTabs(app->Services())) app->AddPage(std::move(page));
    return app;
}

int App::PageIndex(std::string_view titleKey) const {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i]->TitleKey() == titleKey) return static_cast<int>(i);
    }
    return -1;
}

void App::Later(std::function<void()> fn) { post_->Do(std::move(fn)); }

void App::RestorePlacement() {
    const auto& kept = settings_.Record().Window;
    window_->RestorePlacement(kept ? std::optional(placementOf(*kept)) : std::nullopt);
}

void App::RememberPlacement() {
    auto placement = window_->Placement();
    if (!placement || placement->Content.Width <= 0 || placement->Content.Height <= 0) return;
    auto place = placeOf(*placement);
    if (settings_.Record().Window == place) return;
    settings_.Record().Window = place;
    settings_.Save();
}

void App::ReportLoad(const domain::Err& settingsErr) {
    // A dialog shown later goes on top: the diary's report is shown first so
    // that the settings' is read first and the diary's comes up after it.
    diary_.ReportOpening();
    settings_.ReportLoad(settingsErr);
}

void App::Rebuild() {
    int select = -1;
    if (!tabs_) {
        select = PageIndex("tab.about");
    } else if (!tabs_->Items().empty()) {
        select = tabs_->SelectedIndex();
    }

    struct BusyGuard {
        std::atomic<bool>& b;
        explicit BusyGuard(std::atomic<bool>& flag) : b(flag) { b = true; }
        ~BusyGuard() { b = false; }
    } guard(busy_);

    language_.Load();
    look_.Install();
    const auto& cat = language_.Cat();
    window_->SetTitle(cat.T("app.title"));

    tank_.ForgetHooks();
    settings_.ForgetHooks();
    diary_.ForgetHooks();

    std::vector<toolkit::TabItem> items;
    items.reserve(pages_.size());
    for (auto& page : pages_) items.push_back({cat.T(page->TitleKey()), page->Build()});
    tabs_ = toolkit::NewTabs(std::move(items));
    tabs_->SetLocation(toolkit::TabLocation::Bottom);
    if (select >= 0 && select < static_cast<int>(tabs_->Items().size())) tabs_->SelectIndex(select);

    top_ = toolkit::NewVBox();
    tabs_->OnSelected = [this](int) {
        RefreshTop();
        tellShown();
    };
    RefreshTop();
    // The pages were built anew: the selected one is shown again.
    shownPage_ = -1;
    tellShown();

    window_->SetContent(toolkit::NewBorder(top_, nullptr, nullptr, nullptr, {tabs_}));
    window_->OnTypedKey = [this](toolkit::Key key) {
        if (key == toolkit::Key::F1) dialogs_.OpenHelp();
    };
}

void App::tellShown() {
    const int at = tabs_ ? tabs_->SelectedIndex() : -1;
    if (at == shownPage_) return;
    const auto page = [this](int i) -> Tab* {
        return i >= 0 && i < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(i)].get() : nullptr;
    };
    if (Tab* before = page(shownPage_)) before->SetShown(false);
    shownPage_ = at;
    if (Tab* now = page(at)) now->SetShown(true);
}

void App::RefreshTop() {
    if (!top_) return;
    std::vector<toolkit::WidgetPtr> objects{Header(look_, dialogs_, language_)};
    if (auto banner = update_.Banner()) objects.push_back(banner);
    const int at = tabs_ ? tabs_->SelectedIndex() : -1;
    if (at >= 0 && at < static_cast<int>(pages_.size()) && pages_[static_cast<std::size_t>(at)]->ShowsTankBar())
        objects.push_back(BuildTankBar(services_));
    top_->SetObjects(std::move(objects));
    top_->Refresh();
}

std::unique_ptr<settings::Store> OpenStore(const std::string& locale) {
    auto path = settings::DefaultPath();
    if (path.error) return std::make_unique<settings::MemStore>(settings::Defaults(locale));
    return settings::NewJSONStore(path.path, locale);
}

diary::Opened OpenDiary(const settings::Store& store) {
    if (const auto* file = dynamic_cast<const settings::JSONStore*>(&store)) {
        return diary::Store::Open(diary::PathBeside(file->Path()));
    }
    return diary::Opened{diary::Store::InMemory(), {}, std::nullopt};
}

Started StartApp(settings::Store& store) {
    Started s;
    // Later starts read the fonts back instead of rasterising them; a
    // portable copy keeps them in its data folder with its other files.
    if (auto portable = platform::PortableDataDir())
        toolkit::KeepFontsIn(platform::PathFromUTF8(*portable) / u8"fonts");
    else if (auto cache = platform::CacheDir(); !cache.error)
        toolkit::KeepFontsIn(platform::PathFromUTF8(cache.path) / u8"Tidewell" / u8"fonts");
    s.fa = toolkit::Application::New(toolkit::CurrentMetadata().ID);
    auto loaded = store.Load();
    s.app = NewApp(*s.fa, store, loaded.report.BackupPath, loaded.report.ReadOnly, loaded.settings);
    s.app->Services().diary.Open(OpenDiary(store));
    s.checks = s.app->Services().update.Checks();
    s.app->Rebuild();
    s.app->RestorePlacement();
    s.app->Window()->Show();
    // The toolkit has said why a window could not open.
    if (!s.app->Window()->Shown()) {
        const auto& cat = s.app->Services().language.Cat();
        const std::string& why = s.fa->OpenError();
        platform::ShowStartError(cat.T("app.no_window_title"),
                                 cat.Tp(s.fa->NoDisplay() ? "app.no_display" : "app.no_window",
                                        {{"reason", why.empty() ? "-" : why}}));
        s.app.reset();
        return s;
    }
    s.app->ReportLoad(loaded.err);
    return s;
}

int Run(settings::Store& store) {
    // Asked to end from outside (a signal, the end of the session) at any
    // moment from here on: the loop quits, or is never entered, and
    // everything is closed below as after a closed window. When the process
    // ends as soon as the handler returns, the diary is closed there and
    // then; settings are saved at each change already.
    std::atomic<bool> asked{false};
    std::atomic<toolkit::Application*> running{nullptr};
    std::atomic<DiaryService*> shown{nullptr};
    platform::SetEndHandler([&asked, &running, &shown](bool now) {
        asked = true;
        if (now) {
            if (DiaryService* diary = shown.load()) diary->CloseAtOnce();
        } else if (toolkit::Application* fa = running.load()) {
            fa->Do([fa] { fa->Quit(); });
        }
    });
    auto s = StartApp(store);
    // Let go of before the window and the application go.
    struct Forget {
        ~Forget() { platform::SetEndHandler(nullptr); }
    } forget;
    if (!s.app) return 1;
    // The first frame comes first; the update check starts once it is shown.
    s.fa->RenderFrame();
    shown = &s.app->Services().diary;
    running = s.fa.get();
    if (asked) return 0;
    platform::WatchSessionEnd();
    s.app->Services().update.Check(false);
    s.fa->Run();
    // Closed by the user: the next run opens the window where it was left.
    // Asked to end from outside, the program leaves its files as they were.
    if (!asked) s.app->RememberPlacement();
    // The window goes first; a check still out is then stopped and waited
    // for (Started's order), so the process never ends under it.
    return 0;
}

}  // namespace tidewell::ui
