// The pieces the diary's recording dialogs share: the aquarium and time at
// their head, the grid of the diary's parameters, the hidden error line,
// keeping a dialog open with the reason, and the dialog that stores what a
// draft makes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/toolkit.h"
#include "ui/diary_record.h"
#include "ui/services.h"
#include "vm/diary.h"

namespace tidewell::ui {

// The dialog's form: the aquarium and the time, first in each dialog.
std::shared_ptr<toolkit::Form> HeadForm(const Services& s, const std::string& tankID, const std::string& when,
                                        std::function<void(const std::string&)> onWhen);

// Entries for the diary's parameters, two to a line, writing into texts:
// the estimated ones, or with allMeasured every one a test reads.
toolkit::WidgetPtr ParamGrid(const Services& s, std::shared_ptr<vm::ParamTexts> texts, const std::string& placeholder,
                             std::function<void()> changed, bool allMeasured = false);

// An error line that takes no room until it has something to say.
std::shared_ptr<toolkit::Label> HiddenError();

// A dialog whose confirm found a problem: it shows the reason and stays open.
void KeepOpenWith(const std::shared_ptr<toolkit::Label>& err, const std::weak_ptr<toolkit::Dialog>& dialog,
                  const std::string& problem);

// Shows the dialog; a confirm stores the draft's event, or shows why not and
// stays open.
void RecordDialog(const Services& s, const std::string& title, toolkit::WidgetPtr body,
                  std::shared_ptr<toolkit::Label> err, std::function<vm::Draft()> draft, RecordedFunc done);

}  // namespace tidewell::ui
