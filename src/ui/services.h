// What every page is given at construction (the services of the run, each
// with a small interface) and what every page gives the window (Tab).
#pragma once

#include <string>

#include "toolkit/toolkit.h"
#include "ui/dialogs.h"
#include "ui/diary_service.h"
#include "ui/language.h"
#include "ui/look.h"
#include "ui/settings_service.h"
#include "ui/shell.h"
#include "ui/tank_service.h"
#include "ui/update_service.h"

namespace tidewell::ui {

// The services of the run; they live as long as the window, longer than any
// page's widgets.
struct Services {
    Shell& shell;
    SettingsService& settings;
    Language& language;
    Look& look;
    Dialogs& dialogs;
    TankService& tank;
    DiaryService& diary;
    UpdateService& update;
};

// One page of the window. Pages live for the whole run; Build makes the
// page's widgets anew on every build of the window and registers the page's
// hooks again.
class Tab {
public:
    virtual ~Tab() = default;
    virtual toolkit::WidgetPtr Build() = 0;
    // The catalogue key of the page's title on its tab.
    virtual std::string TitleKey() const = 0;
    // Whether the tank bar shows above the page while it is selected.
    virtual bool ShowsTankBar() const { return false; }
    // The page became the selected one (true) or stopped being it (false).
    virtual void SetShown(bool /*shown*/) {}
};

}  // namespace tidewell::ui
