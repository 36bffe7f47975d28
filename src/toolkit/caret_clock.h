// The caret of the entry being edited, blinking as the desktop blinks
// carets: ImGui blinks it on a fixed clock of its own, which this sets in
// every frame. Internal to the toolkit.
#pragma once

#include "platform/platform.h"

namespace tidewell::toolkit::detail {

class CaretClock {
public:
    // Before drawing: ImGui's clock set so that ImGui shows or hides the
    // caret as the desktop's blinking does now.
    void BeforeDrawing(const platform::CaretBlinking& blink) { step(blink, true); }
    // After drawing: a clock that ImGui set back means an edit, from which
    // the blinking starts again. Gives the seconds until the caret is next
    // shown or hidden (< 0: never).
    double AfterDrawing(const platform::CaretBlinking& blink) { return step(blink, false); }

private:
    double step(const platform::CaretBlinking& blink, bool beforeDrawing);

    // The entry being edited, since when its caret blinks (the last edit,
    // click or caret move), and the value its clock was set to for the frame.
    unsigned int entry_ = 0;
    double since_ = 0;
    float set_ = 0;
};

}  // namespace tidewell::toolkit::detail
