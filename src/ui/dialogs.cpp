// Message dialogs in the catalogue's words, and addresses opened in the
// browser with their address offered for copying when none opens.
#include "ui/dialogs.h"

#include "ui/help.h"
#include "ui/language.h"
#include "ui/widgets.h"

namespace tidewell::ui {

// This overload goes through ShowInfo, an information dialog with the error title; only the string
// overload uses the toolkit's error dialog.
void Dialogs::ShowError(const domain::Error& err) {
    const auto& cat = language_.Cat();
    ShowInfo(cat.T("dialog.error_title"), cat.ErrorText(err));
}

void Dialogs::ShowError(const std::string& message) {
    const auto& cat = language_.Cat();
    toolkit::ShowError(cat.T("dialog.error_title"), message, cat.T("dialog.ok"), Window());
}

void Dialogs::ShowInfo(const std::string& title, const std::string& message) {
    toolkit::ShowInformation(title, message, language_.Cat().T("dialog.ok"), Window());
}

void Dialogs::ShowConfirm(const std::string& title, const std::string& message, const std::string& confirmText,
                          std::function<void(bool)> answer) {
    toolkit::ShowConfirm(title, message, confirmText, language_.Cat().T("action.cancel"), std::move(answer), Window());
}

void Dialogs::OpenURLOr(const std::string& url, std::function<void()> failed) {
    toolkit::Application::LateFailure late;
    if (failed) {
        // The launcher's reason is dropped; failed is posted through the shared EventPost, so it
        // runs on the event thread and not at all once the window's post has been detached.
        late = [post = post_, failed](const std::string&) { post->Do(failed); };
    }
    // A true return from OpenURL runs failed at once, on the calling thread.
    if (fa_.OpenURL(url, std::move(late))) failed();
}

void Dialogs::OpenURLOrOffer(const std::string& url, const std::string& title) {
    // The fallback captures this and the two strings by value, so the offer dialog is built from
    // them whenever the failure arrives.
    OpenURLOr(url, [this, url, title] { OfferAddress(title, url); });
}

void Dialogs::OfferAddress(const std::string& title, const std::string& url) {
    const auto& cat = language_.Cat();
    // Wrapped, so that a long address shows whole for reading it out.
    auto address = Wrapped(url);
    address->SetBold(true);
    auto copied = Muted(cat.T("help.copied"));
    copied->Hide();
    auto content = toolkit::NewVBox({Wrapped(cat.T("help.open_failed_copy")), address, copied});
    auto dialog = toolkit::NewCustomConfirm(title, cat.T("help.copy"), cat.T("dialog.ok"), content, nullptr, Window());
    // Returning false keeps the dialog open after Copy, so each press copies again and shows the
    // note; only OK closes it.
    dialog->OnConfirming = [this, url, copied] {
        CopyToClipboard(url);
        copied->Show();
        copied->Refresh();
        return false;
    };
    dialog->Resize({560, 0});
    dialog->Show();
}

void Dialogs::OpenHelp() { OpenURLOrOffer(HelpURL(language_.Lang()), language_.Cat().T("help.title")); }

void Dialogs::OpenSite() { OpenURLOrOffer(SiteURL("/"), "Tidewell"); }

void Dialogs::CopyToClipboard(const std::string& text) { fa_.SetClipboard(text); }

// Uses the same EventPost as the posted URL failures, so these calls are likewise dropped after
// Detach.
void Dialogs::Later(std::function<void()> fn) { post_->Do(std::move(fn)); }

}  // namespace tidewell::ui
