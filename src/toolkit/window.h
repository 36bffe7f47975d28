// The main window: title, size, content, key handler and modal dialogs.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/types.h"
#include "toolkit/widget.h"

namespace tidewell::toolkit {

class Application;
class Dialog;

class Window : public std::enable_shared_from_this<Window> {
public:
    explicit Window(Application& app, std::string title);

    void SetTitle(std::string title);
    const std::string& Title() const { return title_; }
    // Asks for a content area of this size in units.
    void Resize(Size size);
    // Size of the content area in units: as the window system shows it while
    // the window is open (the user may have resized it), else as asked for.
    Size CanvasSize() const;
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

    // The dialog on top, or null. Later dialogs wait until it closes.
    std::shared_ptr<Dialog> CurrentDialog() const;

    Application& App() { return app_; }

private:
    friend class Dialog;
    friend struct detail_window;
    friend class Application;
    void queueDialog(std::shared_ptr<Dialog> dialog);
    void removeDialog(const Dialog* dialog);
    Size requestedSize() const { return size_; }

    Application& app_;
    std::string title_;
    Size size_{800, 600};
    WidgetPtr content_;
    bool closed_ = false;
    std::deque<std::shared_ptr<Dialog>> dialogs_;
};

}  // namespace tidewell::toolkit
