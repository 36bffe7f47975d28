// The window's modal dialogs as ImGui's popups: which popup shows which
// dialog, bottom first, so that a dialog closed below others, or new ones on
// top, close and open only the popups that changed. Internal to the toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/dialog.h"

namespace tidewell::toolkit::detail {

class DialogStack {
public:
    // Keeps the popups still showing the same dialogs from the bottom; from
    // the first that differs up, ImGui's popups are closed (and opened again
    // as each level is drawn).
    void Follow(const std::vector<std::shared_ptr<Dialog>>& stack);
    // The popup's name for the dialog of a level (named uniquely the first
    // time the level is drawn), and whether ImGui is yet to open it (true
    // once: it is then taken as open).
    std::string PopupName(std::size_t level, const std::shared_ptr<Dialog>& dialog);
    bool TakeOpening(std::size_t level);
    // ImGui closed the popup of a level: it is opened again next frame.
    void Forget(std::size_t level);

private:
    // Held weakly: a dialog freed and a new one made at the same address
    // must not pass for the old.
    struct Shown {
        std::weak_ptr<const Dialog> dialog;
        std::uint64_t serial = 0;  // names the popup uniquely
        bool opened = false;
    };
    std::vector<Shown> shown_;
    std::uint64_t serial_ = 0;
};

}  // namespace tidewell::toolkit::detail
