#include "ui/app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "dosing_fixture.h"
#include "ui/tabs.h"
#include "ui/theme.h"
#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::AppTest;

// A page that counts how often its hooks run, as a calculator page registers
// them in every build.
struct CountingTab : Tab {
    explicit CountingTab(const Services& s) : s(s) {}
    int builds = 0, tankRuns = 0, settingsRuns = 0;
    toolkit::WidgetPtr Build() override {
        ++builds;
        s.tank.OnChanged([this] { ++tankRuns; });
        s.settings.OnChanged([this] { ++settingsRuns; });
        return toolkit::NewLabel("counting");
    }
    std::string TitleKey() const override { return "tab.settings"; }
    Services s;
};

// A page that asks for the tank bar above it.
struct BarTab : Tab {
    toolkit::WidgetPtr Build() override { return toolkit::NewLabel("under the bar"); }
    std::string TitleKey() const override { return "tab.links"; }
    bool ShowsTankBar() const override { return true; }
};

TEST_F(AppTest, OpensOnTheAboutPageWithTitleAndTabsInTheStoredLanguage) {
    Start();
    EXPECT_EQ(SelectedPage(), app->PageIndex("tab.about"));
    EXPECT_EQ(Tabs()->Location(), toolkit::TabLocation::Bottom);
    EXPECT_EQ(driver->Win()->Title(), "Tidewell - Planted Aquarium Calculator");
    // The information pages close the row of tabs.
    auto titles = TabTitles();
    ASSERT_GE(titles.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(titles.end() - 3, titles.end()), ElementsAre("About", "Useful links", "Help"));
    EXPECT_EQ(driver->Win()->CanvasSize(), (toolkit::Size{1220, 760}));
    // The frame: the header above the tabs, no banner, no tank bar.
    auto border = std::dynamic_pointer_cast<toolkit::Border>(Content());
    ASSERT_TRUE(border);
    ASSERT_TRUE(Top());
    EXPECT_EQ(border->Top(), Top());
    EXPECT_EQ(Top()->Objects().size(), 1u);
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::CanvasText>(Page(), "Version 1.0.0") ||
                toolkit::Driver::Find<toolkit::Label>(Page(), "Version 1.0.0"));
}

// The window opens at the place kept in the settings, and closing keeps
// its place again, saving the settings only when it moved or changed size.
TEST_F(AppTest, TheWindowsPlaceIsRestoredAndKeptWhenItChanged) {
    Make();
    app->Services().settings.Record().Window = settings::WindowPlace{-900, 40, 1000.5, 640, true};
    app->RestorePlacement();
    app->Rebuild();
    driver->Frame();
    EXPECT_EQ(driver->Win()->CanvasSize(), (toolkit::Size{1000.5f, 640}));

    app->RememberPlacement();
    EXPECT_TRUE(store.saves.empty()) << "saved a place that had not changed";

    // A size of a 125 % screen keeps two decimals.
    driver->Win()->Resize({900.3333f, 600});
    app->RememberPlacement();
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves.back().Window, (settings::WindowPlace{-900, 40, 900.33, 600, true}));
}

TEST_F(AppTest, EveryRebuildLeavesEachPageHookRegisteredOnce) {
    Make();
    auto tab = std::make_unique<CountingTab>(app->Services());
    CountingTab* counting = tab.get();
    app->AddPage(std::move(tab));
    app->Rebuild();
    const std::size_t tankHooks = app->Services().tank.HookCount(),
                      settingsHooks = app->Services().settings.HookCount();
    app->Services().language.Set("hr-HR");
    app->Services().look.SetMode(settings::ThemeMode::Night);
    EXPECT_EQ(counting->builds, 3);
    app->Services().tank.Changed();
    app->Services().settings.Changed();
    EXPECT_EQ(counting->tankRuns, 1);
    EXPECT_EQ(counting->settingsRuns, 1);
    EXPECT_EQ(app->Services().tank.HookCount(), tankHooks);
    EXPECT_EQ(app->Services().settings.HookCount(), settingsHooks);
}

TEST_F(AppTest, OnlyTheSystemModeRebuildsWhenTheDesktopTurnsDark) {
    struct Case { const char* mode; bool rebuilds; const Palette* after; };
    for (const Case& c : {Case{"system", true, &NightPalette()}, Case{"day", false, &DayPalette()},
                          Case{"night", false, &NightPalette()}}) {
        SCOPED_TRACE(c.mode);
        Start("en-GB", c.mode);
        SelectTab("tab.links");
        auto before = Tabs();
        driver->SetVariant(toolkit::Variant::Dark);
        Drain();
        EXPECT_EQ(Tabs() != before, c.rebuilds);
        EXPECT_EQ(app->Services().look.Built(), *c.after);
        EXPECT_EQ(SelectedPage(), app->PageIndex("tab.links"));
        // Back to light: the system mode follows again, the fixed ones stay.
        before = Tabs();
        driver->SetVariant(toolkit::Variant::Light);
        Drain();
        EXPECT_EQ(Tabs() != before, c.rebuilds);
        TearDown();
    }
}

TEST_F(AppTest, TheDiaryBesideTheSettingsFileReportsItsDamageAfterTheSettings) {
    testing::TempFolder dir("tidewell-diary-app-");
    {
        std::ofstream damaged(dir.File("diary.db"), std::ios::binary);
        damaged << "not a database";
    }
    settings::JSONStore file(dir.File("settings.json"), "en-GB");
    diary::Opened opened = OpenDiary(file);
    ASSERT_FALSE(opened.err);
    const std::string backup = opened.report.BackupPath;
    ASSERT_EQ(backup.rfind(dir.File("diary.db.corrupt-"), 0), 0u) << backup;

    toolkit::SetMetadata({});
    driver = std::make_unique<toolkit::Driver>();
    app =
        NewApp(driver->App(), store, "/cfg/settings.json.corrupt-20261214-154502", false, settings::Defaults("en-GB"));
    app->Services().diary.Open(std::move(opened));
    app->Rebuild();
    app->ReportLoad(std::nullopt);
    ASSERT_TRUE(driver->OpenDialog());
    EXPECT_THAT(driver->OpenDialog()->Message(), ::testing::StartsWith("The settings file was damaged."));
    driver->Dismiss();
    ASSERT_TRUE(driver->OpenDialog());
    EXPECT_EQ(driver->OpenDialog()->Message(),
              "The diary database was damaged. It has been kept as:\n" + backup + "\nA new diary has been started.");
    driver->Dismiss();
    EXPECT_EQ(driver->OpenDialog(), nullptr);

    // The next entry starts the new diary in the same place.
    ASSERT_FALSE(DiaryStore().Add({0, "sample", diary::Kind::Dose, 1, "", 0, {{"NO3", 1}}}).err);
    EXPECT_EQ(diary::Store::Open(dir.File("diary.db")).store->Events("sample").events.size(), 1u);

    // Settings kept in memory keep the diary in memory too.
    settings::MemStore mem;
    diary::Opened inMemory = OpenDiary(mem);
    EXPECT_EQ(inMemory.store->Path(), "");
    EXPECT_FALSE(inMemory.err);
}

// F1 shows the built-in help, never the browser: from the window and from
// an entry, whose text and handler it leaves alone.
TEST_F(AppTest, F1OpensTheHelpPageInsideAnEntryAndOutside) {
    Start();
    const int help = app->PageIndex("tab.help");
    driver->PressKey(toolkit::Key::F1);
    EXPECT_EQ(SelectedPage(), help);

    SelectTab("tab.about");
    int changes = 0;
    auto entry = app->Services().look.NumEntry("12", [&](const std::string&) { ++changes; });
    driver->PressKey(toolkit::Key::F1, entry.get());
    EXPECT_EQ(SelectedPage(), help);
    EXPECT_EQ(entry->Text(), "12");
    EXPECT_EQ(changes, 0);

    app->Services().language.Set("hr-HR");
    SelectTab("tab.about");
    auto croatian = app->Services().look.NumEntry("", nullptr);
    driver->PressKey(toolkit::Key::F1, croatian.get());
    EXPECT_EQ(SelectedPage(), help);
    // A page without a topic of its own leaves the first one shown.
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::CanvasText>(Page(), "Kalkulator hranjiva"));
    EXPECT_TRUE(driver->OpenedURLs().empty());

    // Under a dialog the page stays as it is and the web guide opens.
    SelectTab("tab.about");
    app->Services().dialogs.ShowInfo("Tidewell", "…");
    auto inDialog = app->Services().look.NumEntry("", nullptr);
    driver->PressKey(toolkit::Key::F1, inDialog.get());
    EXPECT_EQ(SelectedPage(), app->PageIndex("tab.about"));
    EXPECT_THAT(driver->OpenedURLs(), ElementsAre(testing::site("/tidecalc")));
}

TEST_F(AppTest, TheTankBarShowsOnlyOnTheDosingPages) {
    Make();
    app->AddPage(std::make_unique<BarTab>());
    app->Rebuild();
    const int own = static_cast<int>(app->Pages().size()) - 1;
    // The bar's choice of aquarium is the only select above the tabs.
    auto bar = [&] { return toolkit::Driver::Find<toolkit::Select>(Top()); };
    driver->SelectTab(*Tabs(), own);
    EXPECT_TRUE(bar());
    EXPECT_EQ(Top()->Objects().size(), 2u);  // the header and the bar
    SelectTab("tab.help");
    EXPECT_FALSE(bar());
    EXPECT_EQ(Top()->Objects().size(), 1u);
    driver->SelectTab(*Tabs(), own);
    EXPECT_TRUE(bar());
}

TEST_F(AppTest, TheDosingPagesAreTheNutrientAndLiquidPages) {
    Start();
    for (const auto& page : app->Pages()) {
        auto key = page->TitleKey();
        EXPECT_EQ(page->ShowsTankBar(), key == "tab.nutrients" || key == "tab.liquid") << key;
    }
}

// Every page in both languages and both palettes draws through ImGui without
// an assertion and gives it something to draw.
TEST_F(AppTest, EveryPageRendersInBothLanguagesAndSchemes) {
    for (const char* lang : {"en-GB", "hr-HR"}) {
        for (const char* theme : {"day", "night"}) {
            SCOPED_TRACE(std::string(lang) + " " + theme);
            Start(lang, theme);
            for (int i = 0; i < static_cast<int>(Tabs()->Items().size()); ++i) {
                Tabs()->SelectIndex(i);
                auto stats = toolkit::RenderCheck(Content());
                EXPECT_GT(stats.WidgetsDrawn, 10);
                EXPECT_GT(stats.Vertices, 100);
            }
            TearDown();
        }
    }
}

TEST(AppMetadata, NamesTheProgramWithItsIconAndAReverseDomainIdentifier) {
    auto m = AppMetadata();
    EXPECT_EQ(m.Name, "Tidewell");
    EXPECT_EQ(m.Version, "1.0.0");
    EXPECT_EQ(m.Build, 1);
    EXPECT_TRUE(m.Release);
    auto icon = toolkit::DecodeImage(m.Icon);
    ASSERT_TRUE(icon.Image) << icon.Error.value_or("");
    EXPECT_EQ(icon.Image->Width, 512);
    EXPECT_EQ(icon.Image->Height, 512);
    // tidewell.example -> example.tidewell.tidecalc
    std::string host = build::kHost;
    auto dot = host.rfind('.');
    ASSERT_NE(dot, std::string::npos);
    EXPECT_THAT(m.ID, ::testing::StartsWith(host.substr(dot + 1) + "."));
    EXPECT_THAT(m.ID, ::testing::EndsWith(".tidecalc"));
}

}  // namespace
}  // namespace tidewell::ui
