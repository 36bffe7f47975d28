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
struct countingTab : Tab {
    int builds = 0, tankRuns = 0, settingsRuns = 0;
    toolkit::WidgetPtr Build(App& app) override {
        ++builds;
        app.OnTankChanged([this] { ++tankRuns; });
        app.OnSettingsChanged([this] { ++settingsRuns; });
        return toolkit::NewLabel("counting");
    }
    std::string TitleKey() const override { return "tab.settings"; }
};

TEST_F(AppTest, OpensOnTheAboutPageWithTitleAndTabsInTheStoredLanguage) {
    Start();
    EXPECT_EQ(app->tabs->SelectedIndex(), tabIndex(app->tabList, "tab.about"));
    EXPECT_EQ(app->tabs->Location(), toolkit::TabLocation::Bottom);
    EXPECT_EQ(driver->Win()->Title(), "Tidewell - Planted Aquarium Calculator");
    // The information pages close the row of tabs.
    auto titles = TabTitles();
    ASSERT_GE(titles.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(titles.end() - 3, titles.end()), ElementsAre("About", "Useful links", "Help"));
    EXPECT_EQ(driver->Win()->CanvasSize(), (toolkit::Size{1220, 760}));
    // The frame: the header above the tabs, no banner, no tank bar.
    auto border = std::dynamic_pointer_cast<toolkit::Border>(Content());
    ASSERT_TRUE(border);
    EXPECT_EQ(border->Top(), app->top);
    EXPECT_EQ(app->top->Objects().size(), 1u);
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::CanvasText>(Page(), "Version 1.0.0") ||
                toolkit::Driver::Find<toolkit::Label>(Page(), "Version 1.0.0"));
}

TEST_F(AppTest, LanguageChangeKeepsThePageRebuildsInTheNewLanguageAndSaves) {
    Start();
    SelectTab("tab.help");
    auto oldTabs = app->tabs;
    app->SetLanguage("hr-HR");
    EXPECT_NE(app->tabs, oldTabs);
    EXPECT_EQ(app->tabs->SelectedIndex(), tabIndex(app->tabList, "tab.help"));
    auto titles = TabTitles();
    ASSERT_GE(titles.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(titles.end() - 3, titles.end()),
                ElementsAre("O programu", "Korisne poveznice", "Pomoć"));
    EXPECT_EQ(app->Cat().Lang(), "hr-HR");
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves.back().Language, "hr-HR");
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Hyperlink>(Page(), "")->URL() == testing::site("/tidecalc"));
}

TEST_F(AppTest, EveryRebuildLeavesEachPageHookRegisteredOnce) {
    Make();
    auto tab = std::make_unique<countingTab>();
    countingTab* counting = tab.get();
    app->tabList.push_back(std::move(tab));
    app->Rebuild();
    const std::size_t tankHooks = app->onTank.size(), settingsHooks = app->onSettings.size();
    app->SetLanguage("hr-HR");
    app->SetThemeMode(settings::ThemeMode::Night);
    EXPECT_EQ(counting->builds, 3);
    app->tankChanged();
    app->settingsChanged();
    EXPECT_EQ(counting->tankRuns, 1);
    EXPECT_EQ(counting->settingsRuns, 1);
    EXPECT_EQ(app->onTank.size(), tankHooks);
    EXPECT_EQ(app->onSettings.size(), settingsHooks);
}

TEST_F(AppTest, OnlyTheSystemModeRebuildsWhenTheDesktopTurnsDark) {
    struct Case { const char* mode; bool rebuilds; const Palette* after; };
    for (const Case& c : {Case{"system", true, &NightPalette()}, Case{"day", false, &DayPalette()},
                          Case{"night", false, &NightPalette()}}) {
        SCOPED_TRACE(c.mode);
        Start("en-GB", c.mode);
        SelectTab("tab.links");
        auto before = app->tabs;
        driver->SetVariant(toolkit::Variant::Dark);
        Drain();
        EXPECT_EQ(app->tabs != before, c.rebuilds);
        EXPECT_EQ(app->built, *c.after);
        EXPECT_EQ(app->tabs->SelectedIndex(), tabIndex(app->tabList, "tab.links"));
        // Back to light: the system mode follows again, the fixed ones stay.
        before = app->tabs;
        driver->SetVariant(toolkit::Variant::Light);
        Drain();
        EXPECT_EQ(app->tabs != before, c.rebuilds);
        TearDown();
    }
}

TEST_F(AppTest, ThemeChangeInstallsTheNewPaletteAndSaves) {
    Start();
    app->SetThemeMode(settings::ThemeMode::Night);
    EXPECT_EQ(app->built, NightPalette());
    EXPECT_EQ(app->Pal(), NightPalette());
    EXPECT_EQ(driver->App().CurrentTheme()->Color("background", toolkit::Variant::Light), hex("#0d1b1e"));
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves.back().Theme, settings::ThemeMode::Night);
}

TEST_F(AppTest, AReadOnlyStoreNeverReceivesASave) {
    Make("en-GB", "day", /*readOnly=*/true);
    app->Rebuild();
    app->SetLanguage("hr-HR");
    app->SetThemeMode(settings::ThemeMode::Night);
    app->settingsChanged();
    app->SaveSettings();
    EXPECT_TRUE(store.saves.empty());
    // The record in memory follows the user all the same.
    EXPECT_EQ(app->Settings().Language, "hr-HR");
    EXPECT_EQ(driver->OpenDialog(), nullptr);
}

TEST_F(AppTest, OnlyTheFirstFailingSaveOfARunIsShown) {
    Start();
    store.fail = true;
    app->Settings().SolutionML = 750;
    app->SaveSettings();
    app->SaveSettings();
    EXPECT_EQ(store.saves.size(), 2u);
    auto dialog = driver->OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Title(), "Error");
    EXPECT_EQ(dialog->Message(), "Data cannot be saved. Check the location and available space.");
    EXPECT_TRUE(driver->Dismiss());
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    app->SaveSettings();
    EXPECT_EQ(driver->OpenDialog(), nullptr);
    EXPECT_EQ(app->Settings().SolutionML, 750);
}

TEST_F(AppTest, TheLoadReportIsShownInOneDialog) {
    struct Case {
        std::string backup;
        bool readOnly;
        domain::Err err;
        std::string title, message;
    };
    const std::vector<Case> cases = {
        {"", true, domain::NewError(domain::codes::STORAGE_UNAVAILABLE, ""), "Error",
         "Data cannot be saved. Check the location and available space."},
        {"/cfg/settings.json.corrupt-20261214-154502", false, std::nullopt, "Tidewell - Planted Aquarium Calculator",
         "The settings file was damaged. It has been kept as:\n/cfg/settings.json.corrupt-20261214-154502\n"
         "The program is using default settings."},
        {"", true, std::nullopt, "Tidewell - Planted Aquarium Calculator",
         "The settings file comes from a newer version or cannot be accessed. It will not be overwritten; changes "
         "are not saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        toolkit::SetMetadata({});
        driver = std::make_unique<toolkit::Driver>();
        app = newApp(driver->App(), store, c.backup, c.readOnly, settings::Defaults("en-GB"));
        app->Rebuild();
        app->reportLoad(c.err);
        auto dialog = driver->OpenDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Title(), c.title);
        EXPECT_EQ(dialog->Message(), c.message);
        driver->Dismiss();
        EXPECT_EQ(driver->OpenDialog(), nullptr);
        TearDown();
    }
    // A clean load shows nothing.
    Start();
    app->reportLoad(std::nullopt);
    EXPECT_EQ(driver->OpenDialog(), nullptr);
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
    app = newApp(driver->App(), store, "/cfg/settings.json.corrupt-20261214-154502", false, settings::Defaults("en-GB"));
    app->diary = std::move(opened.store);
    app->diaryReport = opened.report;
    app->Rebuild();
    app->reportLoad(std::nullopt);
    ASSERT_TRUE(driver->OpenDialog());
    EXPECT_THAT(driver->OpenDialog()->Message(), ::testing::StartsWith("The settings file was damaged."));
    driver->Dismiss();
    ASSERT_TRUE(driver->OpenDialog());
    EXPECT_EQ(driver->OpenDialog()->Message(),
              "The diary database was damaged. It has been kept as:\n" + backup + "\nA new diary has been started.");
    driver->Dismiss();
    EXPECT_EQ(driver->OpenDialog(), nullptr);

    // The next entry starts the new diary in the same place.
    ASSERT_FALSE(app->Diary().Add({0, "sample", diary::Kind::Dose, 1, "", 0, {{"NO3", 1}}}).err);
    EXPECT_EQ(diary::Store::Open(dir.File("diary.db")).store->Events("sample").events.size(), 1u);

    // Settings kept in memory keep the diary in memory too.
    settings::MemStore mem;
    diary::Opened inMemory = OpenDiary(mem);
    EXPECT_EQ(inMemory.store->Path(), "");
    EXPECT_FALSE(inMemory.err);
}

TEST_F(AppTest, F1OpensTheGuideOfTheCurrentLanguageInsideAnEntryAndOutside) {
    Start();
    driver->PressKey(toolkit::Key::F1);
    EXPECT_THAT(driver->OpenedURLs(), ElementsAre(testing::site("/tidecalc_eng")));

    int changes = 0;
    auto entry = app->NumEntry("12", [&](const std::string&) { ++changes; });
    driver->PressKey(toolkit::Key::F1, entry.get());
    EXPECT_EQ(driver->OpenedURLs().size(), 2u);  // once: the window's handler does not run too
    EXPECT_EQ(entry->Text(), "12");
    EXPECT_EQ(changes, 0);

    app->SetLanguage("hr-HR");
    driver->PressKey(toolkit::Key::F1);
    auto croatian = app->NumEntry("", nullptr);
    driver->PressKey(toolkit::Key::F1, croatian.get());
    EXPECT_THAT(driver->OpenedURLs(),
                ElementsAre(testing::site("/tidecalc_eng"), testing::site("/tidecalc_eng"), testing::site("/tidecalc"),
                            testing::site("/tidecalc")));
}

TEST_F(AppTest, TheTankBarShowsOnlyOnTheDosingPages) {
    Start();
    int built = 0;
    app->tankBar = [&] {
        ++built;
        return toolkit::NewLabel("tank bar");
    };
    app->dosingTabs = {tabIndex(app->tabList, "tab.links")};
    SelectTab("tab.links");
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(app->top, "tank bar"));
    SelectTab("tab.help");
    EXPECT_FALSE(toolkit::Driver::Find<toolkit::Label>(app->top, "tank bar"));
    EXPECT_EQ(built, 1);
}

TEST_F(AppTest, TheDosingPagesAreTheNutrientAndLiquidPages) {
    Start();
    for (int i = 0; i < static_cast<int>(app->tabList.size()); ++i) {
        auto key = app->tabList[i]->TitleKey();
        EXPECT_EQ(app->dosingTabs.count(i) == 1, key == "tab.nutrients" || key == "tab.liquid") << key;
    }
}

// Every page in both languages and both palettes draws through ImGui without
// an assertion and gives it something to draw.
TEST_F(AppTest, EveryPageRendersInBothLanguagesAndSchemes) {
    for (const char* lang : {"en-GB", "hr-HR"}) {
        for (const char* theme : {"day", "night"}) {
            SCOPED_TRACE(std::string(lang) + " " + theme);
            Start(lang, theme);
            for (int i = 0; i < static_cast<int>(app->tabs->Items().size()); ++i) {
                app->tabs->SelectIndex(i);
                auto stats = toolkit::RenderCheck(Content());
                EXPECT_GT(stats.WidgetsDrawn, 10);
                EXPECT_GT(stats.Vertices, 100);
            }
            TearDown();
        }
    }
}

TEST_F(AppTest, VersionPrefersTheOverrideThenTheMetadataThenDev) {
    Make("en-GB", "day", false, "1.0.0");
    EXPECT_EQ(app->version(), "1.0.0");
    app->appVersion = "2.3.4";
    EXPECT_EQ(app->version(), "2.3.4");
    TearDown();
    Make("en-GB", "day", false, "");
    EXPECT_EQ(app->version(), "dev");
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
