// Recording into the diary from the pages: the choice of a saved aquarium
// while the tank bar has none, and the dialogs that record a dose, a water
// change or a measurement at a time the user may change, or change a
// stored event. One file per dialog; the pieces they share are in
// record_parts.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "diary/event.h"
#include "toolkit/toolkit.h"
#include "ui/services.h"
#include "vm/diary.h"

namespace tidewell::ui {

// The saved aquarium's name, or its key when none has it.
std::string TankName(const Services& s, const std::string& id);

// Runs then with the tank bar's saved aquarium. With "(manual entry)" it
// first asks for one: a saved aquarium, or the volume typed saved as a new
// one; the choice becomes the tank bar's.
void WithAquarium(const Services& s, std::function<void(const std::string& tankID)> then);

// Runs after an event was stored, with the event as stored.
using RecordedFunc = std::function<void(const diary::Event&)>;

// The dialogs that record into the aquarium: each shows the aquarium, the
// time (now, editable) and what is recorded, and keeps itself open with the
// reason while something is wrong.
// A dose that adds nothing says why instead: the page's error `why`, or that
// nothing is added. The dose dialog chooses the aquarium itself (DoseTank
// at first) and records what the dose adds to its volume.
void ShowDoseDialog(const Services& s, vm::DoseForm form, const domain::Err& why, RecordedFunc done);
// The aquarium a dose computed for volumeL litres is recorded into at
// first: the tank bar's saved aquarium, else the first saved one of that
// volume, else none (empty: a new aquarium of that volume).
std::string DoseTank(const std::vector<settings::Tank>& tanks, const std::string& barID, double volumeL);
void ShowWaterChangeDialog(const Services& s, const std::string& tankID, vm::WaterChangeForm form, RecordedFunc done);
void ShowMeasurementDialog(const Services& s, const std::string& tankID, vm::MeasurementForm form, RecordedFunc done);
// Changes a stored event: its time, note, share and values.
void ShowEditDialog(const Services& s, const diary::Event& e, RecordedFunc done);

// A record button's note after a recording: "Recorded for Living room: 14/12/2026 15:45".
std::string RecordedNote(const Services& s, const diary::Event& e);

// A page's record button and, beside it, the note of its last recording.
// A tap makes sure of the aquarium (WithAquarium), then runs record with it
// and the function that writes the note once the event is stored; with
// dialogChooses, record runs at once with no aquarium (its dialog asks).
// The button is given out too, for a page that enables it by its state.
using RecordFunc = std::function<void(const std::string& tankID, RecordedFunc done)>;
struct RecordLineParts {
    toolkit::WidgetPtr Line;
    std::shared_ptr<toolkit::Button> Button;
};
RecordLineParts RecordLine(const Services& s, const std::string& buttonText, RecordFunc record,
                           bool dialogChooses = false);

}  // namespace tidewell::ui
