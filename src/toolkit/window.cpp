// The main window's state, its stack of modal dialogs and the keyboard focus
// of each layer.
#include "toolkit/window.h"

#include <algorithm>

#include "toolkit/app.h"
#include "toolkit/backend.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/keyboard.h"

namespace tidewell::toolkit {

// app_ is a reference, so the application must outlive the window.
Window::Window(Application& app, std::string title) : app_(app), title_(std::move(title)) {}

void Window::SetTitle(std::string title) {
    title_ = std::move(title);
    app_.windowTitleChanged();
}

void Window::Resize(Size size) {
    // Each dimension is clamped separately. Example: with a minimum of {640,480},
    // Resize({500,700}) asks for {640,700}.
    size_ = {std::max(size.Width, min_.Width), std::max(size.Height, min_.Height)};
    app_.windowResized();
}

void Window::SetMinimumSize(Size size) {
    min_ = size;
    app_.windowMinimumChanged();
    // A minimum above the current size re-applies Resize, which raises the size. A lower minimum
    // leaves the size as it is.
    if (size_.Width < min_.Width || size_.Height < min_.Height) Resize(size_);
}

// While the window is open, the backend's size counts, because the user may have resized it.
Size Window::CanvasSize() const { return app_.windowOpen() ? app_.GetBackend().WindowSize() : size_; }

bool Window::Shown() const { return app_.windowOpen(); }

void Window::RestorePlacement(std::optional<WindowPlacement> placement) {
    app_.GetBackend().RestorePlacement(std::move(placement));
}

std::optional<WindowPlacement> Window::Placement() const {
    return app_.windowOpen() ? app_.GetBackend().Placement() : std::nullopt;
}

void Window::SetContent(WidgetPtr content) {
    // A rebuilt content keeps the focus where it was in the focus order.
    int index = -1;
    // The old widget's position is looked up in the old content's focus order, only if that widget
    // still exists and there was content.
    if (auto old = contentFocus_.widget.lock(); old && content_) {
        auto order = detail::FocusOrder(content_);
        auto it = std::find(order.begin(), order.end(), old);
        if (it != order.end()) index = static_cast<int>(it - order.begin());
    }
    content_ = std::move(content);
    if (index >= 0) {
        auto order = detail::FocusOrder(content_);
        contentFocus_.widget.reset();
        if (!order.empty()) {
            // The position is clamped to the last control. Example: the old focus at position 5
            // with 3 controls in the new order lands on position 2.
            auto w = order[std::min<std::size_t>(static_cast<std::size_t>(index), order.size() - 1)];
            contentFocus_.widget = w;
            // An entry starts editing only when no dialog is open; otherwise the top dialog has
            // the keyboard.
            if (auto e = std::dynamic_pointer_cast<Entry>(w); e && dialogs_.empty()) detail::Access::WantFocus(*e) = true;
        }
    }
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

std::shared_ptr<Dialog> Window::CurrentDialog() const { return dialogs_.empty() ? nullptr : dialogs_.back(); }

void Window::pushDialog(std::shared_ptr<Dialog> dialog) {
    // Pushing a dialog that is already shown changes nothing and does not move the focus.
    if (std::find(dialogs_.begin(), dialogs_.end(), dialog) != dialogs_.end()) return;
    dialogs_.push_back(dialog);
    // The dialog's first control takes the focus (an entry can be typed
    // into at once), unmarked until a key moves it.
    if (auto first = detail::FirstFocusable(dialog->Content())) {
        // This runs after push_back, so focusState() already is the new dialog's own state.
        Focus(first, false);
    }
    app_.RequestFrame();
}

void Window::removeDialog(const Dialog* dialog) {
    // The dialog is removed first, so Focused() below reads the layer that is now on top.
    std::erase_if(dialogs_, [dialog](const std::shared_ptr<Dialog>& d) { return d.get() == dialog; });
    // The layer below has the keyboard again: an entry that was being edited
    // there goes on.
    if (auto e = std::dynamic_pointer_cast<Entry>(Focused())) detail::Access::WantFocus(*e) = true;
    app_.RequestFrame();
}

detail::FocusState& Window::focusState() {
    // The top dialog's focus state is used when there is a dialog; the content's is used
    // otherwise.
    return dialogs_.empty() ? contentFocus_ : detail::Access::Focus(*dialogs_.back());
}
// The const overload reuses the same choice of layer.
const detail::FocusState& Window::focusState() const { return const_cast<Window*>(this)->focusState(); }

WidgetPtr Window::Focused() const { return focusState().widget.lock(); }
// A focus whose widget no longer exists is reported as not visible.
bool Window::FocusVisible() const { return focusState().visible && !focusState().widget.expired(); }

void Window::Focus(const WidgetPtr& widget, bool visible) {
    auto& f = focusState();
    f.widget = widget;
    // A null widget is never marked, and only a marked focus is scrolled into view.
    f.visible = widget && visible;
    f.scroll = f.visible;
    // An entry that is already editing is left alone. Its text is selected whole only when the
    // keyboard moved the focus.
    if (auto e = std::dynamic_pointer_cast<Entry>(widget); e && !e->Focused()) {
        detail::Access::WantFocus(*e) = true;
        detail::Access::SelectAllOnFocus(*e) = visible;
    }
    app_.RequestFrame();
}

}  // namespace tidewell::toolkit
