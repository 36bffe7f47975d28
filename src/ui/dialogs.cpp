// Message dialogs in the catalogue's words, and addresses opened in the
// browser with their address shown when none opens.
#include "ui/dialogs.h"

#include "ui/help.h"
#include "ui/language.h"

namespace tidewell::ui {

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
        late = [post = post_, failed](const std::string&) { post->Do(failed); };
    }
    if (fa_.OpenURL(url, std::move(late))) failed();
}

void Dialogs::OpenHelp() {
    std::string url = HelpURL(language_.Lang());
    OpenURLOr(url, [this, url] {
        const auto& cat = language_.Cat();
        ShowInfo(cat.T("help.title"), cat.T("help.open_failed") + "\n" + url);
    });
}

void Dialogs::OpenSite() {
    std::string url = SiteURL("/");
    OpenURLOr(url, [this, url] { ShowInfo("Tidewell", url); });
}

void Dialogs::CopyToClipboard(const std::string& text) { fa_.SetClipboard(text); }

void Dialogs::Later(std::function<void()> fn) { post_->Do(std::move(fn)); }

}  // namespace tidewell::ui
