// What a person's hand does to a control, for the driver and for assistive
// technology.
#include "toolkit/user_acts.h"

#include <algorithm>

#include "toolkit/app.h"
#include "toolkit/internal.h"

namespace tidewell::toolkit::detail {

void TapButton(Button& button) {
    if (!button.Disabled() && button.OnTapped) button.OnTapped();
}

void TapLink(Application& app, Hyperlink& link) {
    if (link.OnTapped)
        link.OnTapped();
    else if (!link.URL().empty())
        app.OpenURL(link.URL());
}

void TapImage(Image& image) {
    if (image.OnTapped) image.OnTapped();
}

bool ChooseOption(Select& select, int index) {
    if (select.Disabled() || index < 0 || index >= static_cast<int>(select.Options().size())) return false;
    Access::Choose(select, index);
    return true;
}

bool TapRadio(RadioGroup& group, const std::string& option) {
    if (group.Disabled()) return false;
    const auto& opts = group.Options();
    if (std::find(opts.begin(), opts.end(), option) == opts.end()) return false;
    Access::TapOption(group, option);
    return true;
}

void ToggleCheck(Check& check) {
    if (!check.Disabled()) Access::SetChecked(check, !check.Checked());
}

void ReplaceText(Entry& entry, std::string text) {
    if (entry.Disabled()) return;
    Access::UserEdit(entry, std::move(text));
    // Text put in from outside the keyboard (a screen reader, a test)
    // while the entry is being edited: the edit buffer takes it at the next
    // frame instead of writing the old text back.
    if (Access::Focused(entry)) Access::ReloadBuffer(entry) = true;
}

}  // namespace tidewell::toolkit::detail
