/*
 * Checks the About page in both languages: the photo, title, version line, two field sets and
 * licence text. It also checks the third-party licences dialog and the manual update check, each
 * reached through the fixture's driver and the embedded resources.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "resources.h"
#include "ui/tabs.h"
#include "ui/theme.h"
#include "ui_fixture.h"

namespace tidewell::ui {
namespace {

using testing::AppTest;

// Drops spaces and line breaks, so a label whose paragraphs were rejoined for wrapping still
// matches the file it came from.
std::string withoutBlanks(std::string s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
    return s;
}

// The licence label: the whole text of the licence file, its paragraphs
// joined into lines that the label wraps itself.
std::shared_ptr<toolkit::Label> licenceLabel(const toolkit::WidgetPtr& page) {
    std::string file = withoutBlanks(std::string(*resources::Find("licenses/LICENSE.txt")));
    // Returns the first label whose text, ignoring blanks, is the whole licence file, or null when
    // there is none.
    for (const auto& l : toolkit::Driver::FindAll<toolkit::Label>(page))
        if (withoutBlanks(l->Text()) == file) return l;
    return nullptr;
}

// The titles of the field sets on a page, in order.
std::vector<std::string> legends(const toolkit::WidgetPtr& page, Color legend) {
    std::vector<std::string> out;
    // Field-set titles are told apart from other canvas text by all three marks: the legend colour
    // passed in, bold, and the theme's base text size.
    for (const auto& t : toolkit::Driver::FindAll<toolkit::CanvasText>(page))
        if (t->Color() == legend && t->Style().Bold && t->TextSize() == ThemeTextSize()) out.push_back(t->Text());
    return out;
}

TEST_F(AppTest, AboutShowsPhotoTitleVersionAndTheTwoFieldSets) {
    Start();
    auto page = Page();
    auto photo = toolkit::Driver::Find<toolkit::Image>(page);
    ASSERT_TRUE(photo);
    ASSERT_TRUE(photo->Data());
    EXPECT_GT(photo->Data()->Width, 0);
    // The photo keeps at least 340 × 314 and is scaled to fit within its area.
    EXPECT_EQ(photo->MinSize(), (toolkit::Size{340, 314}));
    EXPECT_EQ(photo->Fill(), toolkit::ImageFill::Contain);
    auto credit = toolkit::Driver::Find<toolkit::Label>(page, "Photo: © Tidewell");
    ASSERT_TRUE(credit);
    EXPECT_TRUE(credit->Style().Italic);
    auto title = toolkit::Driver::Find<toolkit::CanvasText>(page, "Tidewell - Planted Aquarium Calculator");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Color(), DayPalette().BigNumber);
    EXPECT_FLOAT_EQ(title->TextSize(), 1.5f * ThemeTextSize());
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(page, "Version 1.0.0"));
    auto disclaimer =
        toolkit::Driver::Find<toolkit::Label>(page, "Calculations are theoretical and do not replace measurement.");
    ASSERT_TRUE(disclaimer);
    EXPECT_TRUE(disclaimer->Style().Italic);
    // Exactly these two field sets, in this order, drawn in the day palette's legend colour.
    EXPECT_THAT(legends(page, DayPalette().Legend), ::testing::ElementsAre("New versions", "Licence"));
    auto lic = licenceLabel(page);
    ASSERT_TRUE(lic);
    EXPECT_EQ(lic->GetWrapping(), toolkit::Wrapping::Word);
    // The label keeps the file's paragraph breaks, unlike the blank-insensitive match used to find
    // it.
    EXPECT_THAT(lic->Text(), ::testing::StartsWith("MIT License\n\nCopyright (c) 2026 The Tidewell developers\n\n"
                                                   "Permission is hereby granted, free of charge, to any person "
                                                   "obtaining a copy of this software"));
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Button>(page, "Check for new versions"));
}

TEST_F(AppTest, AboutInCroatianKeepsTheLicenceAndTheTitle) {
    Start();
    auto page = Page();
    auto english = licenceLabel(page);
    ASSERT_TRUE(english);
    std::string text = english->Text();
    app->Services().language.Set("hr-HR");
    // The page is looked up again, so the search runs on what is shown after the change.
    page = Page();
    auto croatian = licenceLabel(page);
    ASSERT_TRUE(croatian);
    // The licence is not translated: the Croatian page carries the same text, while the version
    // line and the legends change.
    EXPECT_EQ(croatian->Text(), text);
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(page, "Verzija 1.0.0"));
    EXPECT_THAT(legends(page, DayPalette().Legend), ::testing::ElementsAre("Nove verzije", "Licenca"));
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::CanvasText>(page, "Tidewell - Planted Aquarium Calculator"));
}

TEST_F(AppTest, AboutShowsDevWithoutAVersionInTheMetadata) {
    // An empty fourth argument leaves the metadata without a version, which the page shows as
    // "dev".
    Make("en-GB", "day", false, "");
    app->Rebuild();
    EXPECT_TRUE(toolkit::Driver::Find<toolkit::Label>(Page(), "Version dev"));
}

TEST_F(AppTest, ThirdPartyLicencesOpenInAScrollingDialog) {
    Start();
    driver->Tap(*toolkit::Driver::Find<toolkit::Button>(Page(), "Third-party licences"));
    auto dialog = driver->OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Title(), "Third-party licences");
    EXPECT_EQ(dialog->DismissText(), "OK");
    EXPECT_FALSE(dialog->HasConfirm());
    auto scroll = std::dynamic_pointer_cast<toolkit::Scroll>(dialog->Content());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->MinSize(), (toolkit::Size{640, 420}));
    auto text = toolkit::Driver::Find<toolkit::Label>(scroll);
    ASSERT_TRUE(text);
    // Unlike the licence label, this text must match the file exactly.
    EXPECT_EQ(text->Text(), std::string(*resources::Find("licenses/THIRD_PARTY.txt")));
    EXPECT_EQ(text->GetWrapping(), toolkit::Wrapping::Word);
    // Every library the program links is named.
    for (const char* lib : {"GLFW", "Dear ImGui", "FreeType", "curl", "nlohmann", "stb", "DejaVu", "GLib"})
        EXPECT_THAT(text->Text(), ::testing::HasSubstr(lib)) << lib;
    EXPECT_TRUE(driver->Dismiss());
}

TEST_F(AppTest, CheckForNewVersionsStartsAManualRequestEachTime) {
    Start();
    // The feed answers with version 1.0.0, the same as the running version, so each reply gives
    // the latest-version message.
    feed.answer = {update::Info{"1.0.0", "", "", ""}, std::nullopt};
    auto button = toolkit::Driver::Find<toolkit::Button>(Page(), "Check for new versions");
    driver->Tap(*button);
    driver->Tap(*button);
    // Waits for both queued tasks, so both answers are in before the dialogs are read.
    ASSERT_TRUE(WaitForTasks(2));
    EXPECT_EQ(feed.calls(), 2u);
    // Each answer gives its own dialog.
    ASSERT_TRUE(driver->OpenDialog());
    EXPECT_EQ(driver->OpenDialog()->Message(), "You have the latest version (1.0.0).");
    // Dismissing the first dialog uncovers the second, one dialog per tap.
    EXPECT_TRUE(driver->Dismiss());
    ASSERT_TRUE(driver->OpenDialog());
    EXPECT_EQ(driver->OpenDialog()->Message(), "You have the latest version (1.0.0).");
}

}  // namespace
}  // namespace tidewell::ui
