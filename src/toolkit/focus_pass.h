// The keyboard focus as one frame draws it: the window, the layer being
// drawn (0 the content, n the n-th dialog) and the top one, the focused
// control, whether it is marked, and the widgets down to it while it is to
// be scrolled into view. Internal to the toolkit.
#pragma once

#include <vector>

#include "toolkit/widget.h"
#include "toolkit/window.h"

namespace tidewell::toolkit::detail {

struct FocusPass {
    Window* window = nullptr;
    int layer = 0, topLayer = 0;
    const Widget* target = nullptr;
    bool mark = false;
    std::vector<const Widget*> path;

    // At the start of a frame: the focus of the window's top layer.
    void Begin(Window& win);
    // After the frame: clicks no longer focus.
    void End() { window = nullptr; }
    bool OnTopLayer() const { return layer == topLayer; }
    // The focused control of the top layer is w.
    bool IsTarget(const Widget& w) const { return &w == target && layer == topLayer; }
    // True while w is on the way down to the control to be scrolled into
    // view: it is drawn even out of sight.
    bool OnPath(const Widget& w) const;
    // A click or press on a control of the top layer focuses it, unmarked.
    void Pointed(Widget& w);
};

}  // namespace tidewell::toolkit::detail
