// What a person's hand does to a control — a tap, a choice, a toggle, a
// text typed over the whole entry — in one place for the test driver and
// for the actions of assistive technology. Handlers run as when the user
// does it. Internal to the toolkit; event thread.
#pragma once

#include <string>

#include "toolkit/canvas.h"
#include "toolkit/widgets.h"

namespace tidewell::toolkit {
class Application;
}

namespace tidewell::toolkit::detail {

void TapButton(Button& button);
void TapLink(Application& app, Hyperlink& link);
void TapImage(Image& image);
// Chooses an offered option; false when there is none such or the control
// is disabled. A tap on a radio group's chosen option clears it unless a
// choice is required.
bool ChooseOption(Select& select, int index);
bool TapRadio(RadioGroup& group, const std::string& option);
void ToggleCheck(Check& check);
// The whole text replaced at once, as by typing over a selection of
// everything; nothing when disabled.
void ReplaceText(Entry& entry, std::string text);

}  // namespace tidewell::toolkit::detail
