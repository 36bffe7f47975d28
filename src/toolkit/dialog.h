// Modal dialogs over the main window: information, error, confirmation,
// form, custom (with a dismiss and an optional confirm button) and custom
// without buttons (closed from code). A dialog shown while another is open
// goes on top of it. Enter confirms (or dismisses a dialog without a confirm
// button), Escape dismisses (or closes a dialog without buttons).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/types.h"
#include "toolkit/widget.h"
#include "toolkit/window.h"

namespace tidewell::toolkit {

class Button;

enum class DialogKind { Information, Error, Confirm, Form, Custom, CustomConfirm, CustomWithoutButtons };

class Dialog : public std::enable_shared_from_this<Dialog> {
public:
    Dialog(DialogKind kind, std::string title, WidgetPtr content, std::shared_ptr<Window> parent);

    DialogKind Kind() const { return kind_; }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const WidgetPtr& Content() const { return content_; }
    // Text of the message for information, error and confirmation dialogs.
    const std::string& Message() const { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }

    // Texts of the two buttons; an empty text means no such button.
    void SetConfirmText(std::string text);
    void SetDismissText(std::string text);
    const std::string& ConfirmText() const { return confirmText_; }
    const std::string& DismissText() const { return dismissText_; }
    bool HasConfirm() const { return !confirmText_.empty(); }
    bool HasDismiss() const { return !dismissText_.empty(); }

    // Width and height in units; 0 in a dimension means as the content needs.
    void Resize(Size size) { size_ = size; }
    Size RequestedSize() const { return size_; }

    // Puts the dialog on the window, on top of any dialog shown.
    void Show();
    // Closes the dialog without running the callback.
    void Hide();
    bool Showing() const { return showing_; }

    // What the buttons do: close and run the callback with true / false.
    void Confirm();
    void Dismiss();

    // Runs when the confirm button (or Enter) is pressed, before the dialog
    // closes: false keeps it open as it is, all its entries' texts kept (the
    // handler shows why, a message shown now goes on top of it).
    std::function<bool()> OnConfirming;
    // Runs with true for confirm, false for dismiss (and Escape).
    std::function<void(bool)> OnAnswer;
    // Runs whenever the dialog closes, after OnAnswer.
    std::function<void()> OnClosed;

    // The dialog's id in the accessible tree (see Widget::AccessId).
    std::uint64_t AccessId() const { return accessId_; }

private:
    friend struct detail::Access;
    void close(int answer);  // -1 hide, 0 dismiss, 1 confirm
    void makeButtons();

    DialogKind kind_;
    std::uint64_t accessId_ = NextAccessSerial();
    std::string title_;
    WidgetPtr content_;
    std::weak_ptr<Window> parent_;
    std::string message_;
    std::string confirmText_;
    std::string dismissText_;
    Size size_;
    bool showing_ = false;
    bool closed_ = false;
    // The buttons along the bottom, made when the dialog is shown.
    std::shared_ptr<Button> confirmButton_, dismissButton_;
    detail::FocusState focus_;
    Bounds drawn_;  // where it was last drawn, pixels of the window
};

struct FormItem {
    std::string Text;
    WidgetPtr Widget;
};

// The standard dialogs take every text they show from the caller (the
// program's catalogue): the toolkit has no words of its own.

// Information: a message and one button (ok) that dismisses it.
std::shared_ptr<Dialog> NewInformation(std::string title, std::string message, std::string ok,
                                       std::shared_ptr<Window> parent);
void ShowInformation(std::string title, std::string message, std::string ok, std::shared_ptr<Window> parent);
// The error dialog: like information, of kind Error.
std::shared_ptr<Dialog> NewError(std::string title, std::string message, std::string ok,
                                 std::shared_ptr<Window> parent);
void ShowError(std::string title, std::string message, std::string ok, std::shared_ptr<Window> parent);
// A question with two buttons that say what they do ("Delete" / "Cancel");
// the callback gets true for confirm.
std::shared_ptr<Dialog> NewConfirm(std::string title, std::string message, std::string confirm, std::string dismiss,
                                   std::function<void(bool)> callback, std::shared_ptr<Window> parent);
void ShowConfirm(std::string title, std::string message, std::string confirm, std::string dismiss,
                 std::function<void(bool)> callback, std::shared_ptr<Window> parent);
// Labelled widgets in a form with confirm / dismiss.
std::shared_ptr<Dialog> NewFormDialog(std::string title, std::string confirm, std::string dismiss,
                                      std::vector<FormItem> items, std::function<void(bool)> callback,
                                      std::shared_ptr<Window> parent);
void ShowFormDialog(std::string title, std::string confirm, std::string dismiss, std::vector<FormItem> items,
                    std::function<void(bool)> callback, std::shared_ptr<Window> parent);
// Any content with one dismiss button.
std::shared_ptr<Dialog> NewCustom(std::string title, std::string dismiss, WidgetPtr content,
                                  std::shared_ptr<Window> parent);
void ShowCustom(std::string title, std::string dismiss, WidgetPtr content, std::shared_ptr<Window> parent);
// Any content with confirm and dismiss buttons.
std::shared_ptr<Dialog> NewCustomConfirm(std::string title, std::string confirm, std::string dismiss,
                                         WidgetPtr content, std::function<void(bool)> callback,
                                         std::shared_ptr<Window> parent);
void ShowCustomConfirm(std::string title, std::string confirm, std::string dismiss, WidgetPtr content,
                       std::function<void(bool)> callback, std::shared_ptr<Window> parent);
// Any content and no buttons: the content's own buttons close it with Hide.
std::shared_ptr<Dialog> NewCustomWithoutButtons(std::string title, WidgetPtr content,
                                                std::shared_ptr<Window> parent);

}  // namespace tidewell::toolkit
