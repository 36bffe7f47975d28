// The caret's blinking: ImGui shows the caret of the text being edited by a
// clock of its own (see EditedTextCaretClock); before drawing, the clock is
// set so that ImGui shows or hides the caret as the desktop blinks it.
#include "toolkit/caret_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "toolkit/imgui_internals.h"

namespace tidewell::toolkit::detail {

namespace {

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

double CaretClock::step(const platform::CaretBlinking& blink, bool beforeDrawing) {
    ImGuiID edited = 0;
    float* clock = EditedTextCaretClock(&edited);
    if (!clock) {
        entry_ = 0;
        return -1;
    }
    float& anim = *clock;
    double now = secondsNow();
    if (entry_ != edited) {
        entry_ = edited;
        since_ = now;
    } else if (!beforeDrawing && std::fabs(anim - set_) > 1e-3f) {
        since_ = now;
    }
    double age = now - since_;
    double cycle = blink.On + blink.Off;
    bool blinking = blink.On > 0 && blink.Off > 0 && (blink.StopAfter <= 0 || age < blink.StopAfter);
    double phase = blinking ? std::fmod(age, cycle) : 0;
    bool shown = !blinking || phase < blink.On;
    if (beforeDrawing) {
        // ImGui adds the frame's time before it looks at the clock.
        set_ = shown ? -1.0f : 1.0f;
        anim = set_ - ImGui::GetIO().DeltaTime;
        return -1;
    }
    if (!blinking) return -1;
    double next = shown ? blink.On - phase : cycle - phase;
    if (blink.StopAfter > 0) next = std::min(next, blink.StopAfter - age);
    return std::max(0.01, next + 0.005);
}

}  // namespace tidewell::toolkit::detail
