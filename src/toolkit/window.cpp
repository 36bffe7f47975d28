// The main window's state and its queue of modal dialogs.
#include "toolkit/window.h"

#include <algorithm>

#include "toolkit/app.h"
#include "toolkit/backend.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"

namespace tidewell::toolkit {

Window::Window(Application& app, std::string title) : app_(app), title_(std::move(title)) {}

void Window::SetTitle(std::string title) {
    title_ = std::move(title);
    app_.windowTitleChanged();
}

void Window::Resize(Size size) {
    size_ = size;
    app_.windowResized();
}

Size Window::CanvasSize() const { return app_.windowOpen() ? app_.GetBackend().WindowSize() : size_; }

bool Window::Shown() const { return app_.windowOpen(); }

void Window::SetContent(WidgetPtr content) {
    content_ = std::move(content);
    detail::BumpLayoutEpoch();
    app_.RequestFrame();
}

void Window::Show() { app_.showWindow(); }

void Window::ShowAndRun() {
    Show();
    app_.Run();
}

void Window::Close() {
    closed_ = true;
    app_.Quit();
}

std::shared_ptr<Dialog> Window::CurrentDialog() const { return dialogs_.empty() ? nullptr : dialogs_.front(); }

void Window::queueDialog(std::shared_ptr<Dialog> dialog) {
    if (std::find(dialogs_.begin(), dialogs_.end(), dialog) != dialogs_.end()) return;
    dialogs_.push_back(std::move(dialog));
    app_.RequestFrame();
}

void Window::removeDialog(const Dialog* dialog) {
    std::erase_if(dialogs_, [dialog](const std::shared_ptr<Dialog>& d) { return d.get() == dialog; });
    app_.RequestFrame();
}

namespace detail {

void RouteKey(Window& window, Entry* focused, Key key) {
    if (focused && focused->OnKey && focused->OnKey(key)) return;
    if (auto d = window.CurrentDialog()) {
        if (key == Key::Enter) {
            if (d->HasConfirm())
                d->Confirm();
            else if (d->HasDismiss())
                d->Dismiss();
            return;
        }
        if (key == Key::Escape) {
            if (d->HasDismiss()) d->Dismiss();
            return;
        }
    }
    bool functionKey = key >= Key::F1 && key <= Key::F12;
    if (focused && !functionKey) return;
    if (window.OnTypedKey) window.OnTypedKey(key);
}

}  // namespace detail

}  // namespace tidewell::toolkit
