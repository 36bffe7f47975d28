// The main window: title, size, content, key handler, modal dialogs stacked
// over it, and the keyboard focus.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/placement.h"
#include "toolkit/types.h"
#include "toolkit/widget.h"

namespace tidewell::toolkit {

namespace detail {
struct Access;
}
class Application;
class Dialog;

namespace detail {
// The focused control of one layer (the content, or one dialog).
struct FocusState {
    std::weak_ptr<Widget> widget;
    bool visible = false;  // marked: the focus came from the keyboard
    bool scroll = false;   // to be scrolled into view at the next frame
};
}  // namespace detail

class Window : public std::enable_shared_from_this<Window> {
public:
    explicit Window(Application& app, std::string title);

    void SetTitle(std::string title);
    const std::string& Title() const { return title_; }
    // Asks for a content area of this size in units (no smaller than the
    // minimum size).
    void Resize(Size size);
    // The smallest content area in units the user can make the window (the
    // window system keeps it no smaller); zero: no limit.
    void SetMinimumSize(Size size);
    Size MinimumSize() const { return min_; }
    // Size of the content area in units: as the window system shows it while
    // the window is open (the user may have resized it), else as asked for.
    Size CanvasSize() const;
    // Opens the window where and as large as the user left it in an earlier
    // run, kept inside a monitor's work area (placement.h); before Show.
    void RestorePlacement(std::optional<WindowPlacement> placement);
    // Where the window is on the desktop, its size before any maximising
    // and whether it is maximised: what RestorePlacement takes in the next
    // run. None while the window is not open.
    std::optional<WindowPlacement> Placement() const;
    // True once the window is open on the screen.
    bool Shown() const;
    void SetContent(WidgetPtr content);
    const WidgetPtr& Content() const { return content_; }
    void Show();
    void ShowAndRun();
    void Close();
    bool Closed() const { return closed_; }

    // Keys pressed while no entry consumes them (F1 anywhere, for example).
    std::function<void(Key)> OnTypedKey;

    // The dialogs shown, bottom first. A dialog shown while another is open
    // goes on top of it and takes the keyboard and the pointer until it
    // closes; then the one below has them again.
    const std::vector<std::shared_ptr<Dialog>>& Dialogs() const { return dialogs_; }
    // The dialog on top, or null.
    std::shared_ptr<Dialog> CurrentDialog() const;

    // The control that keys go to: in the dialog on top or, without a dialog,
    // in the content; null when none. Each dialog keeps its own focus, so a
    // dialog that closes gives the focus back to the control below.
    WidgetPtr Focused() const;
    // Focuses a control of the top layer; an entry starts editing. With
    // `visible` (the keyboard moved the focus) the control is marked in the
    // theme's focus colour and scrolled into view; a click focuses unmarked.
    void Focus(const WidgetPtr& widget, bool visible = true);
    bool FocusVisible() const;

    Application& App() { return app_; }

    // The window's id in the accessible tree (see Widget::AccessId).
    std::uint64_t AccessId() const { return accessId_; }

private:
    friend class Dialog;
    friend struct detail_window;
    friend class Application;
    friend struct detail::Access;
    void pushDialog(std::shared_ptr<Dialog> dialog);
    void removeDialog(const Dialog* dialog);
    detail::FocusState& focusState();
    const detail::FocusState& focusState() const;
    Size requestedSize() const { return size_; }

    Application& app_;
    std::uint64_t accessId_ = NextAccessSerial();
    std::string title_;
    Size size_{800, 600};
    Size min_;
    WidgetPtr content_;
    bool closed_ = false;
    std::vector<std::shared_ptr<Dialog>> dialogs_;
    detail::FocusState contentFocus_;
};

}  // namespace tidewell::toolkit
