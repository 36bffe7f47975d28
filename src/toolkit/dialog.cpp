// Modal dialogs: showing and closing them on the window's stack, their
// buttons, and the standard kinds.
#include "toolkit/dialog.h"

#include "toolkit/app.h"
#include "toolkit/layout.h"
#include "toolkit/widgets.h"
#include "toolkit/window.h"

namespace tidewell::toolkit {

// parent is kept as a weak pointer, so the dialog does not keep its window alive.
Dialog::Dialog(DialogKind kind, std::string title, WidgetPtr content, std::shared_ptr<Window> parent)
    : kind_(kind), title_(std::move(title)), content_(std::move(content)), parent_(std::move(parent)) {}

void Dialog::SetConfirmText(std::string text) {
    confirmText_ = std::move(text);
    // Before the first Show no button exists yet, and makeButtons then takes the stored text.
    if (confirmButton_) confirmButton_->SetText(confirmText_);
}

void Dialog::SetDismissText(std::string text) {
    dismissText_ = std::move(text);
    if (dismissButton_) dismissButton_->SetText(dismissText_);
}

// Each button is made only once, then reused on later Shows. The lambdas hold a weak pointer
// because the dialog owns its buttons; a strong one would keep the dialog alive forever. A press
// that comes after the dialog is gone does nothing.
void Dialog::makeButtons() {
    std::weak_ptr<Dialog> self = weak_from_this();
    if (!confirmButton_) {
        confirmButton_ = NewButton(confirmText_, [self] {
            if (auto d = self.lock()) d->Confirm();
        });
        confirmButton_->SetImportance(Importance::High);
    }
    if (!dismissButton_) {
        dismissButton_ = NewButton(dismissText_, [self] {
            if (auto d = self.lock()) d->Dismiss();
        });
    }
}

// Does nothing without a living parent or while already showing. closed_ is reset so a dialog that
// was hidden or answered can be shown again.
void Dialog::Show() {
    auto parent = parent_.lock();
    if (!parent || showing_) return;
    closed_ = false;
    showing_ = true;
    makeButtons();
    parent->pushDialog(shared_from_this());
}

void Dialog::Hide() { close(-1); }
void Dialog::Confirm() { close(1); }
void Dialog::Dismiss() { close(0); }

// answer is -1 for Hide, 0 for Dismiss and 1 for Confirm. A second close, or a close while not
// showing, returns at once.
void Dialog::close(int answer) {
    if (closed_ || !showing_) return;
    if (answer == 1 && OnConfirming) {
        auto self = shared_from_this();  // the handler may drop the last owner
        // A false result leaves the dialog open and untouched.
        if (!OnConfirming()) return;
        // The handler may already have closed the dialog itself, for example with Hide, so the
        // state is checked again.
        if (closed_ || !showing_) return;
    }
    // The flags are set before removal and callbacks, so a close called again from within a
    // callback returns early.
    closed_ = true;
    showing_ = false;
    // Keep this dialog alive while its callbacks run.
    auto self = shared_from_this();
    if (auto parent = parent_.lock()) parent->removeDialog(this);
    // Hide (-1) runs no OnAnswer, but OnClosed runs for every way of closing.
    if (answer >= 0 && OnAnswer) OnAnswer(answer == 1);
    if (OnClosed) OnClosed();
}

namespace {

WidgetPtr messageLabel(const std::string& message) {
    auto l = NewLabel(message);
    // Word wrapping lets a long message fit the dialog's width rather than widening it.
    l->SetWrapping(Wrapping::Word);
    return l;
}

std::shared_ptr<Dialog> make(DialogKind kind, std::string title, WidgetPtr content, std::string confirm,
                             std::string dismiss, std::function<void(bool)> callback,
                             std::shared_ptr<Window> parent) {
    // make_shared is needed because Show and close call shared_from_this.
    auto d = std::make_shared<Dialog>(kind, std::move(title), std::move(content), std::move(parent));
    d->SetConfirmText(std::move(confirm));
    d->SetDismissText(std::move(dismiss));
    d->OnAnswer = std::move(callback);
    return d;
}

}  // namespace

std::shared_ptr<Dialog> NewInformation(std::string title, std::string message, std::string ok,
                                       std::shared_ptr<Window> parent) {
    // An empty confirm text means no confirm button, so ok becomes the dismiss button and there is
    // no callback.
    auto d = make(DialogKind::Information, std::move(title), messageLabel(message), "", std::move(ok), {},
                  std::move(parent));
    d->SetMessage(std::move(message));
    return d;
}
void ShowInformation(std::string title, std::string message, std::string ok, std::shared_ptr<Window> parent) {
    NewInformation(std::move(title), std::move(message), std::move(ok), std::move(parent))->Show();
}

std::shared_ptr<Dialog> NewError(std::string title, std::string message, std::string ok,
                                 std::shared_ptr<Window> parent) {
    auto d = make(DialogKind::Error, std::move(title), messageLabel(message), "", std::move(ok), {}, std::move(parent));
    d->SetMessage(std::move(message));
    return d;
}
void ShowError(std::string title, std::string message, std::string ok, std::shared_ptr<Window> parent) {
    NewError(std::move(title), std::move(message), std::move(ok), std::move(parent))->Show();
}

std::shared_ptr<Dialog> NewConfirm(std::string title, std::string message, std::string confirm, std::string dismiss,
                                   std::function<void(bool)> callback, std::shared_ptr<Window> parent) {
    auto d = make(DialogKind::Confirm, std::move(title), messageLabel(message), std::move(confirm), std::move(dismiss),
                  std::move(callback), std::move(parent));
    // The message is stored both as the label's text and as Message().
    d->SetMessage(std::move(message));
    return d;
}
void ShowConfirm(std::string title, std::string message, std::string confirm, std::string dismiss,
                 std::function<void(bool)> callback, std::shared_ptr<Window> parent) {
    NewConfirm(std::move(title), std::move(message), std::move(confirm), std::move(dismiss), std::move(callback),
               std::move(parent))
        ->Show();
}

std::shared_ptr<Dialog> NewFormDialog(std::string title, std::string confirm, std::string dismiss,
                                std::vector<FormItem> items, std::function<void(bool)> callback,
                                std::shared_ptr<Window> parent) {
    // Items go into the form in the order given; no message is set for this kind.
    auto form = NewForm();
    for (auto& item : items) form->Append(std::move(item.Text), std::move(item.Widget));
    return make(DialogKind::Form, std::move(title), form, std::move(confirm), std::move(dismiss),
                std::move(callback), std::move(parent));
}
void ShowFormDialog(std::string title, std::string confirm, std::string dismiss, std::vector<FormItem> items,
              std::function<void(bool)> callback, std::shared_ptr<Window> parent) {
    NewFormDialog(std::move(title), std::move(confirm), std::move(dismiss), std::move(items), std::move(callback),
            std::move(parent))
        ->Show();
}

std::shared_ptr<Dialog> NewCustom(std::string title, std::string dismiss, WidgetPtr content,
                                  std::shared_ptr<Window> parent) {
    // Only a dismiss button and no callback, so closing runs OnAnswer only if the caller sets one.
    return make(DialogKind::Custom, std::move(title), std::move(content), "", std::move(dismiss), {},
                std::move(parent));
}
void ShowCustom(std::string title, std::string dismiss, WidgetPtr content, std::shared_ptr<Window> parent) {
    NewCustom(std::move(title), std::move(dismiss), std::move(content), std::move(parent))->Show();
}

std::shared_ptr<Dialog> NewCustomConfirm(std::string title, std::string confirm, std::string dismiss,
                                         WidgetPtr content, std::function<void(bool)> callback,
                                         std::shared_ptr<Window> parent) {
    return make(DialogKind::CustomConfirm, std::move(title), std::move(content), std::move(confirm),
                std::move(dismiss), std::move(callback), std::move(parent));
}
void ShowCustomConfirm(std::string title, std::string confirm, std::string dismiss, WidgetPtr content,
                       std::function<void(bool)> callback, std::shared_ptr<Window> parent) {
    NewCustomConfirm(std::move(title), std::move(confirm), std::move(dismiss), std::move(content),
                     std::move(callback), std::move(parent))
        ->Show();
}

std::shared_ptr<Dialog> NewCustomWithoutButtons(std::string title, WidgetPtr content,
                                                std::shared_ptr<Window> parent) {
    // Both texts are empty, so neither button exists and the dialog closes only by Hide or Escape.
    return make(DialogKind::CustomWithoutButtons, std::move(title), std::move(content), "", "", {},
                std::move(parent));
}

}  // namespace tidewell::toolkit
