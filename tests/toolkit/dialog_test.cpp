// Dialogs answer through their callbacks, one at a time, with Enter and
// Escape as a keyboard user expects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing.h"

namespace tidewell::toolkit {
namespace {

TEST(Dialog, ConfirmationAnswersYesOrNoThroughTheCallback) {
    Driver d;
    std::vector<bool> answers;
    int closed = 0;
    for (bool yes : {true, false}) {
        auto dlg = NewConfirm("Delete", "Delete aquarium \"Nano\"?", [&](bool ok) { answers.push_back(ok); }, d.Win());
        dlg->OnClosed = [&] { ++closed; };
        dlg->Show();
        ASSERT_EQ(d.OpenDialog(), dlg);
        EXPECT_EQ(dlg->Message(), "Delete aquarium \"Nano\"?");
        EXPECT_TRUE(yes ? d.Confirm() : d.Dismiss());
        EXPECT_EQ(d.OpenDialog(), nullptr);
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(closed, 2);
}

TEST(Dialog, OneAtATimeLaterOnesWaitInOrder) {
    Driver d;
    std::vector<std::string> log;
    auto first = NewInformation("Tidewell", "first", d.Win());
    auto second = NewConfirm("Delete", "second", [&](bool ok) { log.push_back(ok ? "yes" : "no"); }, d.Win());
    auto third = NewCustomWithoutButtons("Aquarium", NewLabel("third"), d.Win());
    first->OnClosed = [&] { log.push_back("first closed"); };
    third->OnClosed = [&] { log.push_back("third closed"); };
    first->Show();
    second->Show();
    third->Show();
    d.Frame(2);
    EXPECT_EQ(d.OpenDialog(), first);
    EXPECT_FALSE(d.Confirm());  // information has no confirm button
    EXPECT_TRUE(d.Dismiss());
    d.Frame(2);
    EXPECT_EQ(d.OpenDialog(), second);
    d.Confirm();
    d.Frame(2);
    EXPECT_EQ(d.OpenDialog(), third);
    EXPECT_FALSE(d.Dismiss());  // no buttons: closed from code only
    third->Hide();
    d.Frame(2);
    EXPECT_EQ(d.OpenDialog(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first closed", "yes", "third closed"}));
}

TEST(Dialog, EnterConfirmsAndEscapeDismissesThroughImGui) {
    struct Case {
        Key key;
        bool expected;
    };
    for (const Case& c : {Case{Key::Enter, true}, Case{Key::Escape, false}}) {
        Driver d;
        d.Win()->SetContent(NewLabel("page"));
        std::vector<bool> answers;
        auto name = NewEntry();
        ShowFormDialog("Save mix", "Save mix", "Cancel", {{"Name", name}}, [&](bool ok) { answers.push_back(ok); }, d.Win());
        d.Frame(2);
        d.SendKey(c.key);
        d.Frame(1);
        EXPECT_EQ(answers, std::vector<bool>{c.expected}) << KeyName(c.key);
        EXPECT_EQ(d.OpenDialog(), nullptr);
    }
}

TEST(Dialog, EnterInAFocusedEntryConfirmsWithTheTypedText) {
    Driver d;
    auto name = NewEntry();
    std::string saved;
    ShowFormDialog("Save mix", "Save mix", "Cancel", {{"Name", name}}, [&](bool ok) { saved = ok ? name->Text() : "-"; },
             d.Win());
    d.Frame(2);
    ASSERT_TRUE(d.Click(name));
    d.SendText("PPS Pro");
    d.SendKey(Key::Enter);
    d.Frame(1);
    EXPECT_EQ(saved, "PPS Pro");
}

TEST(Dialog, KeysOnADialogWithoutButtonsDoNothing) {
    Driver d;
    int closed = 0;
    auto dlg = NewCustomWithoutButtons("Aquarium", NewLabel("Name:"), d.Win());
    dlg->OnClosed = [&] { ++closed; };
    dlg->Show();
    d.PressKey(Key::Enter);
    d.PressKey(Key::Escape);
    EXPECT_EQ(d.OpenDialog(), dlg);
    dlg->Hide();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(d.OpenDialog(), nullptr);
}

TEST(Dialog, InformationClosesWithEnterAndKeepsNoCallback) {
    Driver d;
    int closed = 0;
    auto info = NewInformation("Tidewell", "https://tidewell.example/", d.Win());
    info->OnClosed = [&] { ++closed; };
    info->Show();
    info->Show();  // showing twice queues it once
    d.PressKey(Key::Enter);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(d.OpenDialog(), nullptr);
}

TEST(Dialog, StandardErrorDialog) {
    Driver d;
    ShowError("Data cannot be saved.", d.Win());
    auto dlg = d.OpenDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Kind(), DialogKind::Error);
    EXPECT_EQ(dlg->Title(), "Error");
    EXPECT_EQ(dlg->Message(), "Data cannot be saved.");
    EXPECT_EQ(dlg->DismissText(), "OK");
}

}  // namespace
}  // namespace tidewell::toolkit
