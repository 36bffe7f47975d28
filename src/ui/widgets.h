// The pieces every page is built from that need neither the palette nor the
// catalogue: the entry with its F1 and thousands hint, the placing of an
// entry at its width, the page frame, wrapped and muted labels, plain number
// texts and the clickable logo image. The builders that need the palette or
// the catalogue belong to Look.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "domain/known.h"
#include "toolkit/toolkit.h"

namespace tidewell::ui {

class Language;

// A text entry that opens the user guide on F1 and, when it has a hint,
// shows under itself how a number such as 1,234 is read (a decimal, not
// thousands).
class FieldEntry : public toolkit::Entry {
public:
    explicit FieldEntry(std::function<void()> onF1);

    // Gives the entry its hint, worded in the language's catalogue.
    void SetHint(std::shared_ptr<toolkit::CanvasText> hint, const Language& language);
    // The hint under the entry, or null.
    const std::shared_ptr<toolkit::CanvasText>& Hint() const { return hint_; }

    // Shows the hint when the text has one separator followed by three digits
    // and reads as a number; hides it otherwise, and for a text the program
    // worked out (SetComputed): the hint is about how a typed text is read.
    void UpdateHint();
    // Shows a value the program worked out (never typed): without OnChanged
    // and without the hint, which comes back when the user types here.
    void SetComputed(std::string text);

protected:
    void AfterTextChange() override { UpdateHint(); }

private:
    std::function<void()> onF1_;
    const Language* language_ = nullptr;
    std::shared_ptr<toolkit::CanvasText> hint_;
    bool computed_ = false;  // the text is one SetComputed wrote
};

// The most bytes a number entry takes from the keyboard or a paste: room for
// any number written out in full (the largest has 309 digits) with its
// separator and blanks, and a paste of a long text cannot make typing slow.
inline constexpr std::size_t kNumberTextLimit = 400;

// One row of the nutrient table; the value is already formatted.
struct AmountRow {
    std::string Name;
    std::string Value;
    std::string Unit;
};

// The widest a choice of aquarium names grows (units): a longer name is cut
// with "…" and shown whole on hover.
constexpr float kNameSelectWidth = 260;

// The object at least `width` wide; an entry with a hint gets its hint under
// it, wrapped at the entry's width (a shown hint never widens its entry).
toolkit::WidgetPtr Sized(toolkit::WidgetPtr object, float width);

// How wide a page's content grows with the window: a form keeps lines short
// enough to read (kReadableWidth units at most); a page with a chart takes
// the whole width.
enum class PageWidth { Readable, Whole };
constexpr float kReadableWidth = 1280;

// The frame of a page: padded content in a vertical scroll area.
toolkit::WidgetPtr PadTab(toolkit::WidgetPtr content, PageWidth width = PageWidth::Readable);

// An italic note wrapped at word boundaries.
std::shared_ptr<toolkit::Label> Muted(const std::string& text);
// A label wrapped at word boundaries; in the theme's warning or error colour
// (an error a screen reader says at once when its text changes).
std::shared_ptr<toolkit::Label> Wrapped(const std::string& text);
std::shared_ptr<toolkit::Label> WarningLabel(const std::string& text);
std::shared_ptr<toolkit::Label> ErrorLabel(const std::string& text);
// A bold label.
std::shared_ptr<toolkit::Label> BoldLabel(const std::string& text);

// The value with up to four decimals, trailing zeros (and a bare separator)
// removed: 12.5, 100, 0.6667; "12,5" in Croatian.
std::string FormatPlain(std::string_view lang, double value);

// A figure that may be unknown: the value with `decimals` decimals in the
// language, or "-" when it is unknown (never 0).
std::string KnownText(const domain::Known& value, int decimals, std::string_view lang);

// The image reacting to a tap with onTap; without onTap taps are ignored.
std::shared_ptr<toolkit::Image> NewLinkImage(std::shared_ptr<toolkit::Image> img, std::function<void()> onTap);

// The theme's body text size (the toolkit's default before an application exists).
float ThemeTextSize();

}  // namespace tidewell::ui
