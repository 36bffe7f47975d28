// Start-up, the main window with its page tabs, and the services App gives
// the pages (saving, dialogs, language and theme changes, hooks).
#include "ui/app.h"

#include <atomic>
#include <cstdio>

#include "build_info.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "resources.h"
#include "ui/tabs.h"
#include "ui/tankbar.h"
#include "ui/theme.h"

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

}  // namespace

namespace detail {

void EventPost::Do(std::function<void(App&)> fn) {
    std::lock_guard<std::mutex> lock(m);
    if (!fa) return;
    fa->Do([self = shared_from_this(), fn = std::move(fn)] {
        // Runs on the event thread, where the App is also destroyed: the check
        // and the call cannot be separated by its end.
        App* target = nullptr;
        {
            std::lock_guard<std::mutex> l(self->m);
            target = self->app;
        }
        if (target) fn(*target);
    });
}

void EventPost::detach() {
    std::lock_guard<std::mutex> lock(m);
    app = nullptr;
    fa = nullptr;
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

App::App(toolkit::Application& application, settings::Store& st, settings::LoadReport rep, settings::Settings s)
    : fa(&application),
      store(&st),
      set(std::move(s)),
      report(std::move(rep)),
      Tank(vm::NewTankVM(vm::GallonUnit(set.Gallon))),
      post_(std::make_shared<detail::EventPost>()),
      checks_(std::make_shared<detail::UpdateChecks>()) {
    post_->app = this;
    post_->fa = fa;
}

App::~App() { post_->detach(); }

std::unique_ptr<App> newApp(toolkit::Application& fa, settings::Store& store, const std::string& backupPath,
                            bool readOnly, settings::Settings set) {
    settings::LoadReport report{backupPath, readOnly};
    auto app = std::make_unique<App>(fa, store, report, std::move(set));
    App* a = app.get();
    a->tankBar = [a] { return buildTankBar(*a); };
    a->openURL = [a](const std::string& url, std::function<void()> lateFailure) {
        toolkit::Application::LateFailure late;
        if (lateFailure) {
            late = [post = a->eventPost(), lateFailure](const std::string&) {
                post->Do([lateFailure](App&) { lateFailure(); });
            };
        }
        return a->fa->OpenURL(url, std::move(late));
    };
    a->fetchUpdate = defaultFetchUpdate;
    a->win = fa.NewWindow("");
    a->win->Resize({1220, 760});
    a->tabList = makeTabs(*a);
    // The tank bar belongs to the two dosing pages, wherever they sit.
    for (int i = 0; i < static_cast<int>(a->tabList.size()); ++i) {
        auto key = a->tabList[i]->TitleKey();
        if (key == "tab.nutrients" || key == "tab.liquid") a->dosingTabs.insert(i);
    }
    // May be called off the event thread: reads two fields and hands the
    // rebuild to the event thread.
    fa.AddSettingsListener([a] {
        if (a->busy) return;
        if (current(a->set.Theme) == a->built) return;
        a->eventPost()->Do([](App& app) { app.Rebuild(); });
    });
    return app;
}

const Palette& App::Pal() const { return current(set.Theme); }

void App::SaveSettings() {
    if (report.ReadOnly) return;
    if (auto err = store->Save(set)) {
        if (saveErrorsShown == 0) {
            saveErrorsShown = 1;
            showError(*err);
        }
    }
}

void App::showError(const domain::Error& err) { ShowInfo(cat.T("dialog.error_title"), cat.ErrorText(err)); }

void App::showError(const std::string& message) {
    toolkit::ShowError(cat.T("dialog.error_title"), message, cat.T("dialog.ok"), win);
}

void App::ShowInfo(const std::string& title, const std::string& message) {
    toolkit::ShowInformation(title, message, cat.T("dialog.ok"), win);
}

void App::ShowConfirm(const std::string& title, const std::string& message, const std::string& confirmText,
                      std::function<void(bool)> answer) {
    toolkit::ShowConfirm(title, message, confirmText, cat.T("action.cancel"), std::move(answer), win);
}

void App::reportLoad(const domain::Err& err) {
    // A dialog shown later goes on top: the diary's report is shown first so
    // that the settings' is read first and the diary's comes up after it.
    // The diary's report says the same as the settings' for the same cases.
    if (diaryReport.Busy) {
        ShowInfo(cat.T("app.title"), cat.T("diary.load_in_use"));
    } else if (diaryReport.ReadOnly && !diaryReport.ReadOnlyFolder.empty()) {
        // Shown, not changed: the folder (or the file) cannot be written.
        ShowInfo(cat.T("app.title"), cat.Tp("diary.load_readonly_folder", {{"folder", diaryReport.ReadOnlyFolder}}));
    } else if (diaryErr) {
        ShowInfo(cat.T("dialog.error_title"), cat.T("diary.load_unavailable"));
    } else if (!diaryReport.BackupPath.empty()) {
        ShowInfo(cat.T("app.title"), cat.Tp("diary.load_backup", {{"path", diaryReport.BackupPath}}));
    } else if (diaryReport.ReadOnly) {
        ShowInfo(cat.T("app.title"), cat.T("diary.load_readonly"));
    }
    if (err) {
        showError(*err);
    } else if (!report.BackupPath.empty()) {
        ShowInfo(cat.T("app.title"), cat.Tp("settings.load_backup", {{"path", report.BackupPath}}));
    } else if (report.ReadOnly) {
        ShowInfo(cat.T("app.title"), cat.T("settings.load_readonly"));
    }
}

void App::SetLanguage(const std::string& tag) {
    set.Language = tag;
    SaveSettings();
    Rebuild();
}

void App::SetThemeMode(const ThemeMode& mode) {
    set.Theme = mode;
    SaveSettings();
    Rebuild();
}

void App::setGallonKind(settings::GallonKind kind) {
    set.Gallon = kind;
    Tank.SetUnit(vm::GallonUnit(kind), [this](double liters) { return formatPlain(cat.Lang(), liters); });
    settingsChanged();
    if (top) updateTop();
}

void App::tankChanged() {
    // A hook may register or rebuild; run over a copy.
    auto hooks = onTank;
    for (auto& fn : hooks) fn();
}

void App::diaryChanged() {
    auto hooks = onDiary;
    for (auto& fn : hooks) fn();
}

void App::settingsChanged() {
    SaveSettings();
    auto hooks = onSettings;
    for (auto& fn : hooks) fn();
}

std::string App::version() const {
    if (!appVersion.empty()) return appVersion;
    if (!fa->Meta().Version.empty()) return fa->Meta().Version;
    return "dev";
}

void App::Rebuild() {
    int select = -1;
    if (!tabs) {
        select = tabIndex(tabList, "tab.about");
    } else if (!tabs->Items().empty()) {
        select = tabs->SelectedIndex();
    }

    struct BusyGuard {
        std::atomic<bool>& b;
        explicit BusyGuard(std::atomic<bool>& flag) : b(flag) { b = true; }
        ~BusyGuard() { b = false; }
    } guard(busy);

    cat = i18n::Load(set.Language);
    fa->SetTheme(NewTheme(set.Theme));
    built = current(set.Theme);
    win->SetTitle(cat.T("app.title"));

    onTank.clear();
    onSettings.clear();
    onDiary.clear();

    std::vector<toolkit::TabItem> items;
    items.reserve(tabList.size());
    for (auto& tab : tabList) items.push_back({cat.T(tab->TitleKey()), tab->Build(*this)});
    tabs = toolkit::NewTabs(std::move(items));
    tabs->SetLocation(toolkit::TabLocation::Bottom);
    if (select >= 0 && select < static_cast<int>(tabs->Items().size())) tabs->SelectIndex(select);

    top = toolkit::NewVBox();
    tabs->OnSelected = [this](int) { updateTop(); };
    updateTop();

    win->SetContent(toolkit::NewBorder(top, nullptr, nullptr, nullptr, {tabs}));
    win->OnTypedKey = [this](toolkit::Key key) {
        if (key == toolkit::Key::F1) OpenHelp();
    };
}

void App::updateTop() {
    std::vector<toolkit::WidgetPtr> objects{header()};
    if (updateInfo) objects.push_back(updateBanner());
    if (tankBar && tabs && dosingTabs.count(tabs->SelectedIndex())) objects.push_back(tankBar());
    top->SetObjects(std::move(objects));
    top->Refresh();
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

Started startApp(settings::Store& store) {
    Started s;
    // Later starts read the fonts back instead of rasterising them.
    if (auto cache = platform::CacheDir(); !cache.error)
        toolkit::KeepFontsIn(platform::PathFromUTF8(cache.path) / u8"Tidewell" / u8"fonts");
    s.fa = toolkit::Application::New(toolkit::CurrentMetadata().ID);
    auto loaded = store.Load();
    s.app = newApp(*s.fa, store, loaded.report.BackupPath, loaded.report.ReadOnly, loaded.settings);
    diary::Opened diary = OpenDiary(store);
    s.app->diary = std::move(diary.store);
    s.app->diaryReport = diary.report;
    s.app->diaryErr = diary.err;
    s.checks = s.app->updateChecks();
    s.app->Rebuild();
    s.app->win->Show();
    // The toolkit has said why a window could not open.
    if (!s.app->win->Shown()) {
        std::fprintf(stderr, "Tidewell needs a graphical display and could not open its window.\n");
        s.app.reset();
        return s;
    }
    s.app->reportLoad(loaded.err);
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
    std::atomic<App*> shown{nullptr};
    platform::SetEndHandler([&asked, &running, &shown](bool now) {
        asked = true;
        if (now) {
            if (App* app = shown.load()) app->diary = diary::Store::InMemory();
        } else if (toolkit::Application* fa = running.load()) {
            fa->Do([fa] { fa->Quit(); });
        }
    });
    auto s = startApp(store);
    // Let go of before the window and the application go.
    struct Forget {
        ~Forget() { platform::SetEndHandler(nullptr); }
    } forget;
    if (!s.app) return 1;
    // The first frame comes first; the update check starts once it is shown.
    s.fa->RenderFrame();
    shown = s.app.get();
    running = s.fa.get();
    if (asked) return 0;
    platform::WatchSessionEnd();
    s.app->checkForUpdate(false);
    s.fa->Run();
    // The window goes first; a check still out is then stopped and waited
    // for (Started's order), so the process never ends under it.
    return 0;
}

}  // namespace tidewell::ui
