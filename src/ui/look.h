// How the pages look: the palette of the stored theme, the theme handed to
// the toolkit at every build, and the builders of the pieces every page is
// made of in that palette and the catalogue's words (entries, boxes with a
// coloured title, big numbers, the nutrient table, error lines).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/toolkit.h"
#include "ui/palette.h"
#include "ui/shell.h"
#include "ui/widgets.h"

namespace tidewell::ui {

class Dialogs;
class Language;
class SettingsService;

class Look {
public:
    Look(toolkit::Application& fa, SettingsService& settings, const Language& language, Dialogs& dialogs, Shell& shell)
        : fa_(fa), settings_(settings), language_(language), dialogs_(dialogs), shell_(shell) {}
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;

    // The palette of the stored theme under the desktop's current variant.
    const Palette& Pal() const;
    // The palette the current build was made with.
    const Palette& Built() const { return built_; }
    // Hands the stored theme to the toolkit (at the start of a build).
    void Install();
    // Stores the theme, saves the settings and builds the window in it.
    void SetMode(ThemeMode mode);

    // --- builders ---------------------------------------------------------------
    // An entry whose F1 opens the user guide.
    std::shared_ptr<FieldEntry> NewEntry(std::function<void(const std::string&)> onChanged) const;
    // A number entry: at most kNumberTextLimit bytes from the user, with its
    // thousands hint; the initial text never reaches onChanged.
    std::shared_ptr<FieldEntry> NumEntry(const std::string& initial,
                                         std::function<void(const std::string&)> onChanged) const;
    // The entry and the object to place: the entry at least 90 wide, its hint under it.
    std::pair<std::shared_ptr<FieldEntry>, toolkit::WidgetPtr> Num(
        const std::string& initial, std::function<void(const std::string&)> onChanged) const;
    // Boxes with a bold coloured title: inputs on the field set colour,
    // results on the result card colour. Screen readers read each as a group
    // named by its title, and say a result card's new text when it changes.
    toolkit::WidgetPtr Fieldset(const std::string& title, toolkit::WidgetPtr content) const;
    toolkit::WidgetPtr ResultCard(const std::string& title, toolkit::WidgetPtr content) const;
    // A bold figure twice the body size, wrapped when wider than its card.
    std::shared_ptr<toolkit::CanvasText> BigNumber(const std::string& text) const;
    // Nutrient, value and unit columns under a bold heading and a separator.
    std::shared_ptr<toolkit::Box> NutrientTable(const std::vector<AmountRow>& rows) const;
    // An empty wrapped line in the error colour; a screen reader says its
    // text at once when it changes.
    std::shared_ptr<toolkit::CanvasText> ErrorLine() const;

private:
    toolkit::WidgetPtr groupBox(const std::string& title, toolkit::WidgetPtr content, Color fill) const;

    toolkit::Application& fa_;
    SettingsService& settings_;
    const Language& language_;
    Dialogs& dialogs_;
    Shell& shell_;
    Palette built_{};
};

}  // namespace tidewell::ui
