// What the program shows over the window or hands to the desktop, in the
// catalogue's words: message dialogs, the parent of the pages' own dialogs,
// addresses opened in the browser (the address offered for copying when none
// opens)
// and the clipboard.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "domain/errors.h"
#include "toolkit/toolkit.h"
#include "ui/shell.h"

namespace tidewell::ui {

class Language;

class Dialogs {
public:
    Dialogs(toolkit::Application& fa, const Language& language, Shell& shell, std::shared_ptr<detail::EventPost> post)
        : fa_(fa), language_(language), shell_(shell), post_(std::move(post)) {}
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // The window, the parent of a page's own dialogs.
    const std::shared_ptr<toolkit::Window>& Window() const { return shell_.Window(); }

    // A calculation error in the program's own words; any other in the
    // toolkit's error dialog.
    void ShowError(const domain::Error& err);
    void ShowError(const std::string& message);
    // An information dialog whose button is the catalogue's OK.
    void ShowInfo(const std::string& title, const std::string& message);
    // A question whose buttons say what they do: confirmText and Cancel; the
    // answer is true for confirmText.
    void ShowConfirm(const std::string& title, const std::string& message, const std::string& confirmText,
                     std::function<void(bool)> answer);

    // Opens the address in the browser; failed runs when it cannot, at once
    // or (on the event thread) once the launcher has given up.
    void OpenURLOr(const std::string& url, std::function<void()> failed);
    // Opens the address in the browser; when it cannot, offers it in a
    // dialog titled `title` whose Copy button puts it on the clipboard.
    void OpenURLOrOffer(const std::string& url, const std::string& title);
    // The address that no browser opened, with a Copy button that puts it on
    // the clipboard and keeps the dialog open until OK.
    void OfferAddress(const std::string& title, const std::string& url);
    // Opens the web user guide of the catalogue's language.
    void OpenHelp();
    // Opens the maker's home page (a tap on the header logo).
    void OpenSite();

    void CopyToClipboard(const std::string& text);

    // Runs fn on the event thread; callable from any thread (a desktop
    // dialog answering from its own).
    void Later(std::function<void()> fn);

private:
    toolkit::Application& fa_;
    const Language& language_;
    Shell& shell_;
    std::shared_ptr<detail::EventPost> post_;
};

}  // namespace tidewell::ui
