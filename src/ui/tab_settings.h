// The settings page: the saved aquariums with their form, the nutrient
// calculator's defaults and rounding steps, the CO2 table's axes and colours,
// and the language and theme. Every accepted change is saved at once and
// announced through the settings hooks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"
#include "ui/services.h"

namespace tidewell::ui {

// The page record. It keeps no copy of the settings: it edits the settings
// service's record in place.
class SettingsTab : public Tab {
public:
    explicit SettingsTab(const Services& s) : s_(s) {}

    // Row of the tank list that is selected, -1 when none.
    int64_t selected = -1;

    // Widgets of the current build.
    std::shared_ptr<toolkit::List> tankList;
    toolkit::WidgetPtr root;

    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.settings"; }

    // What the three buttons under the tank list do.
    void AddTank();
    void EditTank();
    void DeleteTank();

private:
    Services s_;

    toolkit::WidgetPtr tanksBox();
    toolkit::WidgetPtr nutrientsBox();
    toolkit::WidgetPtr co2Box();
    toolkit::WidgetPtr lookBox();
    // After every change of the tank list: no row selected, the list area
    // resized and redrawn, the settings saved and announced, the tank bar
    // refilled.
    void tanksChanged();
    void fitTankList();
};

// One numeric setting: its label, the entry (80 wide) holding the stored
// value, and its error line, which the page puts under the setting's line
// (hidden while empty). Typing stores a value that parses and that the setter
// accepts; otherwise the error line says why and nothing is stored.
struct NumRow {
    std::shared_ptr<toolkit::Label> label;
    std::shared_ptr<FieldEntry> entry;
    std::shared_ptr<toolkit::CanvasText> err;
    toolkit::WidgetPtr field;  // the entry at its width, with its hint under it
    // Runs after the error line was shown or hidden.
    std::shared_ptr<std::function<void()>> errorChanged = std::make_shared<std::function<void()>>();
};
NumRow NumSetting(const Services& s, const std::string& label, std::function<double()> get,
                  std::function<bool(double)> set);

// One setting chosen from a few values: its label and a select of the
// values' texts. The stored value (get) is shown without running set, one
// that is none of the choices as the first; choosing a value other than the
// stored one hands it to set.
template <class T>
struct Choice {
    T value;
    std::string text;
};
struct ChoiceRow {
    std::shared_ptr<toolkit::Label> label;
    std::shared_ptr<toolkit::Select> select;
};
template <class T>
ChoiceRow ChoiceSetting(const std::string& label, std::vector<Choice<T>> choices, std::function<T()> get,
                        std::function<void(T)> set) {
    std::vector<std::string> texts;
    for (const Choice<T>& c : choices) texts.push_back(c.text);
    ChoiceRow row{toolkit::NewLabel(label), toolkit::NewSelect(texts, nullptr)};
    const T stored = get();
    auto shown = std::find_if(choices.begin(), choices.end(), [&](const Choice<T>& c) { return c.value == stored; });
    row.select->SetSelectedSilently(shown != choices.end() ? shown->text : choices.front().text);
    row.select->OnChanged = [choices = std::move(choices), get = std::move(get),
                             set = std::move(set)](const std::string& chosen) {
        auto it = std::find_if(choices.begin(), choices.end(), [&](const Choice<T>& c) { return c.text == chosen; });
        if (it == choices.end() || it->value == get()) return;
        set(it->value);
    };
    return row;
}

// Width and height (units) of the tank list for n tanks: 420 wide, one to
// four whole rows high; more tanks scroll inside.
toolkit::Size ListSize(std::size_t tanks, float rowHeight);

// The modal form of one aquarium (without the dialog's own buttons): name,
// net volume with the dimensions dialog, Save and Cancel. onSave receives the
// ID, the name as typed and the volume in litres once every check passes.
using TankSaveFunc = std::function<void(const std::string& id, const std::string& name, double liters)>;
std::shared_ptr<toolkit::Dialog> TankForm(const Services& s, const std::string& id, const std::string& name,
                                          double liters, TankSaveFunc onSave);

// A new tank key: "t" and the time in nanoseconds since 1970 in base 36,
// moved on while a saved tank already has it.
std::string NewTankID(const settings::Settings& s, int64_t nowNanos);
// Nanoseconds since 1970 on the system clock, for newTankID.
int64_t NowNanos();

}  // namespace tidewell::ui
