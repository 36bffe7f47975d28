// Modal dialogs over the main window: information, error, confirmation,
// form, custom (with a dismiss and an optional confirm button) and custom
// without buttons (closed from code). One dialog is shown at a time; later
// ones wait in order. Enter confirms (or dismisses a dialog without a
// confirm button) and Escape dismisses.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/types.h"
#include "toolkit/widget.h"

namespace tidewell::toolkit {

class Window;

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

    void SetConfirmText(std::string text) { confirmText_ = std::move(text); }
    void SetDismissText(std::string text) { dismissText_ = std::move(text); }
    const std::string& ConfirmText() const { return confirmText_; }
    const std::string& DismissText() const { return dismissText_; }
    bool HasConfirm() const { return !confirmText_.empty(); }
    bool HasDismiss() const { return !dismissText_.empty(); }

    // Width and height in units; 0 in a dimension means as the content needs.
    void Resize(Size size) { size_ = size; }
    Size RequestedSize() const { return size_; }

    // Puts the dialog on the window (or in the queue behind the one shown).
    void Show();
    // Closes the dialog without running the callback.
    void Hide();
    bool Showing() const { return showing_; }

    // What the buttons do: close and run the callback with true / false.
    void Confirm();
    void Dismiss();

    // Runs with true for confirm, false for dismiss (and Escape).
    std::function<void(bool)> OnAnswer;
    // Runs whenever the dialog closes, after OnAnswer.
    std::function<void()> OnClosed;

private:
    void close(int answer);  // -1 hide, 0 dismiss, 1 confirm

    DialogKind kind_;
    std::string title_;
    WidgetPtr content_;
    std::weak_ptr<Window> parent_;
    std::string message_;
    std::string confirmText_;
    std::string dismissText_;
    Size size_;
    bool showing_ = false;
    bool closed_ = false;
};

struct FormItem {
    std::string Text;
    WidgetPtr Widget;
};

// Information: a message and an "OK" button.
std::shared_ptr<Dialog> NewInformation(std::string title, std::string message, std::shared_ptr<Window> parent);
void ShowInformation(std::string title, std::string message, std::shared_ptr<Window> parent);
// The standard error dialog: titled "Error", the message and "OK".
std::shared_ptr<Dialog> NewError(std::string message, std::shared_ptr<Window> parent);
void ShowError(std::string message, std::shared_ptr<Window> parent);
// Yes / No; the callback gets true for yes.
std::shared_ptr<Dialog> NewConfirm(std::string title, std::string message, std::function<void(bool)> callback,
                                   std::shared_ptr<Window> parent);
void ShowConfirm(std::string title, std::string message, std::function<void(bool)> callback,
                 std::shared_ptr<Window> parent);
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
