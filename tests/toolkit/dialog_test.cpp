// Dialogs answer through their callbacks, stack over each other, and take
// Enter and Escape as a keyboard user expects.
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
        auto dlg = NewConfirm("Delete", "Delete aquarium \"Nano\"?", "Delete", "Cancel",
                              [&](bool ok) { answers.push_back(ok); }, d.Win());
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

TEST(Dialog, LaterOnesGoOnTopAndTheOnesBelowComeBackInOrder) {
    Driver d;
    std::vector<std::string> log;
    auto first = NewInformation("Tidewell", "first", "OK", d.Win());
    auto second = NewConfirm("Delete", "second", "Delete", "Cancel", [&](bool ok) { log.push_back(ok ? "yes" : "no"); },
                             d.Win());
    auto third = NewCustomWithoutButtons("Aquarium", NewLabel("third"), d.Win());
    first->OnClosed = [&] { log.push_back("first closed"); };
    third->OnClosed = [&] { log.push_back("third closed"); };
    first->Show();
    second->Show();
    third->Show();
    d.Frame(2);
    EXPECT_EQ(d.Win()->Dialogs(), (std::vector<std::shared_ptr<Dialog>>{first, second, third}));
    EXPECT_EQ(d.OpenDialog(), third);
    EXPECT_FALSE(d.Dismiss());  // no buttons: closed from code or with Escape
    third->Hide();
    d.Frame(2);
    EXPECT_EQ(d.OpenDialog(), second);
    d.Confirm();
    d.Frame(2);
    EXPECT_EQ(d.OpenDialog(), first);
    EXPECT_FALSE(d.Confirm());  // information has no confirm button
    EXPECT_TRUE(d.Dismiss());
    d.Frame(2);
    EXPECT_EQ(d.OpenDialog(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"third closed", "yes", "first closed"}));
}

// The aquarium form opens the dimensions dialog over itself: the keys and the
// pointer go to the dialog on top, and when it is answered the form has them
// again with everything typed into it.
TEST(Dialog, ADialogOpenedFromAFormTakesTheKeysAndGivesThemBack) {
    Driver d;
    d.Win()->SetContent(NewLabel("page"));
    auto name = NewEntry();
    auto volume = NewEntry();
    std::vector<bool> dimsAnswers;
    std::vector<std::string> saved;
    std::shared_ptr<Dialog> dims;
    auto fromDims = NewButton("From dimensions", [&] {
        auto length = NewEntry();
        dims = NewCustomConfirm("Dimensions", "Apply", "Cancel", NewVBox({NewLabel("Length (cm)"), length}),
                                [&, length](bool ok) {
                                    dimsAnswers.push_back(ok);
                                    if (ok) volume->SetText(length->Text());
                                },
                                d.Win());
        dims->Show();
    });
    auto form = NewFormDialog("Aquarium", "Save", "Cancel", {{"Name", name}, {"Net volume", volume}, {"", fromDims}},
                              [&](bool ok) { saved.push_back(ok ? name->Text() + " | " + volume->Text() : "-"); },
                              d.Win());
    form->Show();
    d.Frame(3);
    // The form's first entry has the keys at once.
    d.SendText("Nano");
    d.SendKey(Key::Tab);
    d.SendKey(Key::Tab);
    ASSERT_EQ(d.Win()->Focused(), fromDims);
    d.SendKey(Key::Space);
    d.Frame(3);
    ASSERT_EQ(d.Win()->Dialogs(), (std::vector<std::shared_ptr<Dialog>>{form, dims}));
    d.SendText("60");
    // The pointer belongs to the dialog on top: the form's entry stays idle.
    d.Click(name);
    d.SendText("0");
    EXPECT_FALSE(name->Focused());
    EXPECT_EQ(name->Text(), "Nano");
    d.SendKey(Key::Enter);
    d.Frame(3);
    EXPECT_EQ(dimsAnswers, std::vector<bool>{true});
    ASSERT_EQ(d.OpenDialog(), form);
    EXPECT_EQ(name->Text(), "Nano");
    EXPECT_EQ(volume->Text(), "600");
    // The form has the keyboard again, at the control it had.
    EXPECT_EQ(d.Win()->Focused(), fromDims);
    d.SendKey(Key::Tab, false, true);
    d.SendKey(Key::Tab, false, true);
    d.SendText("Nano cube");  // typed over the whole name, selected by the key
    d.SendKey(Key::Enter);
    d.Frame(2);
    EXPECT_EQ(saved, std::vector<std::string>{"Nano cube | 600"});
    EXPECT_EQ(d.OpenDialog(), nullptr);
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

TEST(Dialog, ADialogWithoutButtonsIgnoresEnterAndClosesWithEscape) {
    Driver d;
    int closed = 0;
    auto dlg = NewCustomWithoutButtons("Aquarium", NewLabel("Name:"), d.Win());
    dlg->OnClosed = [&] { ++closed; };
    dlg->OnAnswer = [&](bool) { ADD_FAILURE() << "closing with Escape is no answer"; };
    dlg->Show();
    d.PressKey(Key::Enter);
    EXPECT_EQ(d.OpenDialog(), dlg);
    d.PressKey(Key::Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(d.OpenDialog(), nullptr);
}

TEST(Dialog, InformationClosesWithEnterAndKeepsNoCallback) {
    Driver d;
    int closed = 0;
    auto info = NewInformation("Tidewell", "https://tidewell.example/", "OK", d.Win());
    info->OnClosed = [&] { ++closed; };
    info->Show();
    info->Show();  // showing twice queues it once
    d.PressKey(Key::Enter);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(d.OpenDialog(), nullptr);
}

TEST(Dialog, StandardDialogsShowOnlyTheTextsTheyAreGiven) {
    Driver d;
    ShowError("Greška", "Podaci se ne mogu spremiti.", "U redu", d.Win());
    auto error = d.OpenDialog();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Kind(), DialogKind::Error);
    EXPECT_EQ(error->Title(), "Greška");
    EXPECT_EQ(error->Message(), "Podaci se ne mogu spremiti.");
    EXPECT_EQ(error->DismissText(), "U redu");
    EXPECT_FALSE(error->HasConfirm());
    ShowConfirm("Obriši", "Obrisati akvarij \"Nano\"?", "Obriši", "Odustani", {}, d.Win());
    auto confirm = d.OpenDialog();
    EXPECT_EQ(confirm->ConfirmText(), "Obriši");
    EXPECT_EQ(confirm->DismissText(), "Odustani");
    // Nothing English is left to show: the buttons drawn carry these texts,
    // and a select shows no words of its own while nothing is chosen.
    d.Frame(2);
    for (const auto& dlg : d.Win()->Dialogs()) {
        for (const auto& b : DialogButtons(*dlg)) {
            for (const char* english : {"OK", "Yes", "No", "Error", "Cancel"}) EXPECT_NE(b->Text(), english);
        }
    }
    EXPECT_EQ(NewSelect({"a"}, {})->Placeholder(), "");
}

}  // namespace
}  // namespace tidewell::toolkit
