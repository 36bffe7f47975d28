// The diary page's export and import through the headless driver: our own
// path dialog where the desktop has no file chooser (as under Xvfb), the
// desktop's answer arriving from another thread, a cancel, a file that
// exists, a bad file refused whole with its line, and events already there skipped.
#include "ui/diary_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "diary/csv.h"
#include "diary_fixture.h"
#include "platform/scratch_dir.h"

namespace tidewell::ui {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using platform::FileDialogRequest;
using platform::FileDialogResult;
using platform::FileDialogStatus;
using platform::testutil::ScratchDir;
using platform::testutil::Slurp;

using testing::at;

std::vector<diary::Event> threeEvents(const std::string& tank = "t-1") {
    using diary::Kind;
    return {{0, tank, Kind::Measurement, at(12, 8), "", 0, {{"NO3", 10}}},
            {0, tank, Kind::Dose, at(13, 9), "KNO3, 5 mL", 0, {{"NO3", 5}}, 0,
             diary::DoseAmount{5, diary::DoseUnit::Millilitre}},
            {0, tank, Kind::WaterChange, at(14, 18), "", 50, {{"NO3", 2}}}};
}

class DiaryCSVTest : public testing::DiaryTest {
protected:
    // The desktop has no file chooser: the page asks with its own dialog.
    void NoFileChooser() {
        auto none = [this](const FileDialogRequest& r, platform::FileDialogDone done) {
            asked.push_back(r);
            done({FileDialogStatus::Unavailable, "", "no portal"});
        };
        Diary().files.Save = none;
        Diary().files.Open = none;
    }
    // The desktop's chooser answers from a thread of its own, as the portal does.
    void ChooserAnswers(FileDialogResult answer) {
        auto reply = [this, answer](const FileDialogRequest& r, platform::FileDialogDone done) {
            asked.push_back(r);
            std::thread([done, answer] { done(answer); }).join();
        };
        Diary().files.Save = reply;
        Diary().files.Open = reply;
    }
    // Taps the button and runs what the answer queued for the event thread.
    void TapAndDrain(const std::string& button) {
        Tap(button);
        Drain();
    }
    std::string Message() {
        auto d = driver->OpenDialog();
        return d ? d->Message() : std::string();
    }
    // Types the path into our own dialog and presses its button.
    void ConfirmPath(const std::string& path) {
        driver->Retype(DialogEntry("File:"), path);
        ASSERT_TRUE(driver->Confirm());
    }
    // The events as a file has them, with the stored ones' IDs left out.
    static std::vector<diary::Event> WithoutIDs(std::vector<diary::Event> events, const std::string& tank) {
        for (auto& e : events) e.ID = 0, e.TankID = tank;
        return events;
    }

    ScratchDir dir;
    std::vector<FileDialogRequest> asked;
};

TEST_F(DiaryCSVTest, TheButtonsAndTheDecimalPointNote) {
    OpenOn("nav.diary");
    EXPECT_NO_THROW(ButtonText("Export CSV…"));
    EXPECT_NO_THROW(ButtonText("Import CSV…"));
    EXPECT_THAT(Shown(), Contains("CSV files always use a decimal point (1.5), in every language."));
}

TEST_F(DiaryCSVTest, TheButtonsAndTheNoteInCroatian) {
    OpenOn("nav.diary", "hr-HR");
    EXPECT_NO_THROW(ButtonText("Izvezi CSV…"));
    EXPECT_NO_THROW(ButtonText("Uvezi CSV…"));
    EXPECT_THAT(Shown(), Contains("CSV datoteke uvijek koriste decimalnu točku, a ne zarez, na svakom jeziku."));
}

TEST_F(DiaryCSVTest, ExportsThroughOurOwnPathDialogWithoutAFileChooser) {
    OpenOn("nav.diary");
    Store(threeEvents());
    NoFileChooser();
    TapAndDrain("Export CSV…");
    // The desktop was asked first, for a CSV file named after the aquarium.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Title, "Export the diary of Living room");
    EXPECT_EQ(asked[0].AcceptLabel, "Export");
    EXPECT_EQ(asked[0].SuggestedName, "Living room.csv");
    EXPECT_EQ(asked[0].FilterName, "CSV files");
    EXPECT_EQ(asked[0].Extension, "csv");

    EXPECT_EQ(DialogTitle(), "Export the diary of Living room");
    EXPECT_THAT(DialogLines(), Contains("This desktop offers no file chooser. Type the full path of the file."));
    EXPECT_THAT(DialogLines(), Contains("CSV files always use a decimal point (1.5), in every language."));
    EXPECT_THAT(DialogEntry("File:").Text(), HasSubstr("Living room.csv"));

    // A path that is not whole keeps the dialog open with the reason.
    ConfirmPath("");
    EXPECT_THAT(DialogLines(), Contains("Type the path of a file."));
    ConfirmPath("diary.csv");
    EXPECT_THAT(DialogLines(), Contains("Type the full path, from the top folder down."));

    const std::string path = dir / "Living room.csv";
    ConfirmPath(path);
    EXPECT_EQ(DialogTitle(), "Diary exported");
    EXPECT_EQ(Message(), "Events written: 3\n" + path);
    ASSERT_TRUE(driver->Dismiss());

    const std::string bytes = Slurp(path);
    EXPECT_THAT(bytes, HasSubstr("\r\n2025-09-13T09:00:00+00:00,Living room,dose,5,"));
    EXPECT_THAT(bytes, HasSubstr(",5,mL,\"KNO3, 5 mL\"\r\n"));
    const diary::CSVRead back = diary::ReadCSV(bytes, "t-1");
    ASSERT_FALSE(back.problem);
    EXPECT_EQ(back.events, WithoutIDs(Stored("t-1"), "t-1"));
}

TEST_F(DiaryCSVTest, ReplacingAFileInOurOwnDialogTakesASecondPress) {
    OpenOn("nav.diary");
    Store(threeEvents());
    NoFileChooser();
    const std::string path = dir / "old.csv";
    platform::testutil::Put(path, "keep me");
    TapAndDrain("Export CSV…");
    ConfirmPath(path);
    EXPECT_THAT(DialogLines(), Contains(path + " already exists. Press the button again to replace it."));
    EXPECT_EQ(Slurp(path), "keep me");
    ASSERT_TRUE(driver->Confirm());
    EXPECT_EQ(DialogTitle(), "Diary exported");
    EXPECT_THAT(Slurp(path), HasSubstr("time,aquarium,kind,"));
}

TEST_F(DiaryCSVTest, TheDesktopsAnswerFromAnotherThreadIsActedOnAndACancelDoesNothing) {
    OpenOn("nav.diary");
    Store(threeEvents());
    ChooserAnswers({FileDialogStatus::Cancelled, "", ""});
    TapAndDrain("Export CSV…");
    EXPECT_EQ(driver->OpenDialog(), nullptr);

    const std::string path = dir / "chosen.csv";
    ChooserAnswers({FileDialogStatus::Chosen, path, ""});
    TapAndDrain("Export CSV…");
    EXPECT_EQ(DialogTitle(), "Diary exported");
    EXPECT_EQ(Message(), "Events written: 3\n" + path);
    ASSERT_TRUE(driver->Dismiss());
    EXPECT_EQ(diary::ReadCSV(Slurp(path), "t-1").events.size(), 3u);

    // A folder where the file should go: the error names it and its cause.
    const std::string folder = dir / "a folder";
    std::filesystem::create_directories(platform::PathFromUTF8(folder));
    ChooserAnswers({FileDialogStatus::Chosen, folder, ""});
    TapAndDrain("Export CSV…");
    EXPECT_EQ(DialogTitle(), "Error");
    EXPECT_EQ(Message(), Cat().T("error.STORAGE_UNAVAILABLE") + "\n" + folder +
                             " is not a regular file (a folder, a device or a pipe stands in its place).");
}

// Export, then import into the other aquarium's empty diary: the same
// events; a second import skips them all.
TEST_F(DiaryCSVTest, ImportsAnExportedDiaryIntoAnotherAquariumAndSkipsEventsAlreadyThere) {
    OpenOn("nav.diary");
    Store(threeEvents());
    const std::string path = dir / "export.csv";
    ChooserAnswers({FileDialogStatus::Chosen, path, ""});
    TapAndDrain("Export CSV…");
    ASSERT_TRUE(driver->Dismiss());

    ASSERT_TRUE(driver->Choose(*Diary().tankSel, "Shrimp cube"));
    EXPECT_TRUE(Rows().empty());
    NoFileChooser();
    TapAndDrain("Import CSV…");
    EXPECT_EQ(asked.back().Title, "Import into the diary of Shrimp cube");
    EXPECT_EQ(DialogTitle(), "Import into the diary of Shrimp cube");
    ConfirmPath(path);
    EXPECT_EQ(DialogTitle(), "Diary imported");
    EXPECT_EQ(Message(), "Events added to the diary of Shrimp cube: 3\nAlready in the diary, skipped: 0");
    ASSERT_TRUE(driver->Dismiss());
    EXPECT_EQ(WithoutIDs(Stored("t-2"), "t-1"), WithoutIDs(Stored("t-1"), "t-1"));
    EXPECT_EQ(Rows().size(), 3u);  // the page shows them at once
    EXPECT_EQ(Rows().at(1), "13/09/2025 09:00 | Dose | 5 mL · KNO3, 5 mL · NO3 +5.00 mg/L");

    ChooserAnswers({FileDialogStatus::Chosen, path, ""});
    TapAndDrain("Import CSV…");
    EXPECT_EQ(Message(), "Events added to the diary of Shrimp cube: 0\nAlready in the diary, skipped: 3");
    EXPECT_EQ(Stored("t-2").size(), 3u);
}

TEST_F(DiaryCSVTest, ABadFileIsRefusedWholeWithItsLine) {
    OpenOn("nav.diary");
    const std::string path = dir / "bad.csv";
    platform::testutil::Put(path,
                            "time,kind,NO3 (mg/L),note\n"
                            "2025-09-12T08:00:00+02:00,measurement,10,fine\n"
                            "2025-09-13T08:00:00+02:00,measurement,\"7,5\",comma\n");
    NoFileChooser();
    TapAndDrain("Import CSV…");
    ConfirmPath(path);
    // Our own dialog stays open with the reason; nothing was stored.
    EXPECT_EQ(DialogTitle(), "Import into the diary of Living room");
    EXPECT_THAT(DialogLines(), Contains("Nothing was imported from " + path +
                                        ".\nLine 3: “7,5” in “NO3 (mg/L)” has a decimal comma; a diary file "
                                        "uses a decimal point (1.5)."));
    EXPECT_TRUE(Stored("t-1").empty());
    ASSERT_TRUE(driver->Dismiss());

    // From the desktop's chooser the same reason comes in an error dialog,
    // and a missing file is named.
    ChooserAnswers({FileDialogStatus::Chosen, path, ""});
    TapAndDrain("Import CSV…");
    EXPECT_EQ(DialogTitle(), "Error");
    EXPECT_THAT(Message(), HasSubstr("Line 3: “7,5”"));
    ASSERT_TRUE(driver->Dismiss());
    ChooserAnswers({FileDialogStatus::Chosen, dir / "none.csv", ""});
    TapAndDrain("Import CSV…");
    EXPECT_EQ(Message(), (dir / "none.csv") + " does not exist.");
    EXPECT_TRUE(Stored("t-1").empty());
}

}  // namespace
}  // namespace tidewell::ui
