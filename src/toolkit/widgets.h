// Input and display widgets: Label, Button, Select, RadioGroup, Check,
// Hyperlink, Entry, Separator and Spacer.
//
// Handlers run on the event thread, after the frame in which the user
// changed the value, and only when the value really changed. Setting a value
// from code runs the same handler when the value changes; the *Silently
// setters change the value without running it (for initial choices).
//
// Sections: Kept between frames · Text and buttons · Choices · Entry ·
// Separator and spacer · Factories
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/types.h"
#include "toolkit/widget.h"

namespace tidewell::toolkit {

namespace detail {
struct Access;

// --- Kept between frames ---

// A text width measured once for a font: measured again when the font or the
// texts change.
struct MeasuredWidth {
    const void* font = nullptr;  // null: to be measured
    float px = 0;
    float width = 0;
};
// A select's open list of options as last drawn: in which frame, its area
// and the rows in view (option index and area).
struct DrawnList {
    unsigned frame = 0;
    Bounds area;
    std::vector<std::pair<int, Bounds>> rows;
};
}

// --- Text and buttons ---

class Label : public Widget {
public:
    explicit Label(std::string text = {}) : Widget(WidgetKind::Label), text_(std::move(text)) {}

    void SetText(std::string text);
    const std::string& Text() const { return text_; }
    void SetStyle(TextStyle style);
    TextStyle Style() const { return style_; }
    void SetBold(bool bold) { SetStyle({bold, style_.Italic}); }
    void SetItalic(bool italic) { SetStyle({style_.Bold, italic}); }
    // Word wrapping fits the text to the width the label gets, re-wrapping
    // when the window is resized (a word too long for a line is broken
    // between characters); a wrapped label asks for little width.
    void SetWrapping(Wrapping wrapping);
    Wrapping GetWrapping() const { return wrapping_; }
    void SetAlignment(Align align);
    Align Alignment() const { return align_; }
    void SetImportance(Importance importance);
    Importance GetImportance() const { return importance_; }

    std::string DumpText() const override { return text_; }

private:
    std::string text_;
    TextStyle style_;
    Wrapping wrapping_ = Wrapping::Off;
    Align align_ = Align::Leading;
    Importance importance_ = Importance::Medium;
};

class Button : public Widget {
public:
    explicit Button(std::string text = {}, std::function<void()> onTapped = {})
        : Widget(WidgetKind::Button), text_(std::move(text)), OnTapped(std::move(onTapped)) {}

    void SetText(std::string text);
    const std::string& Text() const { return text_; }
    // A theme icon name (see toolkit::icons); empty for none.
    void SetIcon(std::string_view icon);
    const std::string& Icon() const { return icon_; }
    void SetImportance(Importance importance);
    Importance GetImportance() const { return importance_; }
    void Enable();
    void Disable();
    bool Disabled() const { return disabled_; }

    std::string DumpText() const override { return text_.empty() ? "[" + icon_ + "]" : text_; }

private:
    std::string text_;
    std::string icon_;
    Importance importance_ = Importance::Medium;
    bool disabled_ = false;

public:
    std::function<void()> OnTapped;
};

// --- Choices ---

// A drop-down choice of texts.
class Select : public Widget {
public:
    explicit Select(std::vector<std::string> options = {},
                    std::function<void(const std::string&)> onChanged = {})
        : Widget(WidgetKind::Select), options_(std::move(options)), OnChanged(std::move(onChanged)) {}

    // Replacing the options keeps the choice when its text is still offered,
    // otherwise clears it; no handler runs.
    void SetOptions(std::vector<std::string> options);
    const std::vector<std::string>& Options() const { return options_; }

    // Chooses the option with that text (the first one) and runs OnChanged,
    // also when that option was already chosen. A text that is not offered
    // changes nothing.
    void SetSelected(const std::string& text);
    void SetSelectedIndex(int index);
    void SetSelectedSilently(const std::string& text);
    void SetSelectedIndexSilently(int index);
    void ClearSelected();
    // The chosen text, "" when none.
    std::string Selected() const;
    // Position of the choice, -1 when none.
    int SelectedIndex() const { return selected_; }

    void SetPlaceholder(std::string text);
    const std::string& Placeholder() const { return placeholder_; }
    // At most this wide (in units) however long its options; a chosen text
    // wider than that is cut with "…" and shown whole on hover. 0: as wide
    // as the widest option.
    void SetMaxWidth(float units) { maxWidth_ = units; }
    float MaxWidth() const { return maxWidth_; }
    void Enable();
    void Disable();
    bool Disabled() const { return disabled_; }

    std::string DumpText() const override { return Selected(); }

private:
    friend struct detail::Access;
    void choose(int index, bool notify);

    std::vector<std::string> options_;
    int selected_ = -1;
    std::string placeholder_;  // shown while nothing is chosen; the program gives it
    bool disabled_ = false;
    float maxWidth_ = 0;
    bool openList_ = false;          // open the list at the next frame (keyboard)
    bool closeList_ = false;         // close it at the next frame
    detail::MeasuredWidth optionsWidth_;  // the widest option, for the font it was measured with
    detail::DrawnList drawnList_;

public:
    std::function<void(const std::string&)> OnChanged;
};

// Mutually exclusive options shown side by side or one under the other.
class RadioGroup : public Widget {
public:
    explicit RadioGroup(std::vector<std::string> options = {},
                        std::function<void(const std::string&)> onChanged = {})
        : Widget(WidgetKind::RadioGroup), options_(std::move(options)), OnChanged(std::move(onChanged)) {}

    void SetOptions(std::vector<std::string> options);
    const std::vector<std::string>& Options() const { return options_; }
    void SetHorizontal(bool horizontal);
    bool Horizontal() const { return horizontal_; }
    // With a required choice a tap on the chosen option keeps it chosen;
    // otherwise it clears the choice.
    void SetRequired(bool required) { required_ = required; }
    bool Required() const { return required_; }

    void SetSelected(const std::string& text);  // "" clears; runs OnChanged on change
    void SetSelectedSilently(const std::string& text);
    const std::string& Selected() const { return selected_; }
    void Enable();
    void Disable();
    bool Disabled() const { return disabled_; }

    std::string DumpText() const override { return selected_; }

private:
    friend struct detail::Access;
    void choose(const std::string& text, bool notify);

    std::vector<std::string> options_;
    std::string selected_;
    bool horizontal_ = false;
    bool required_ = false;
    bool disabled_ = false;

public:
    std::function<void(const std::string&)> OnChanged;
};

class Check : public Widget {
public:
    explicit Check(std::string text = {}, std::function<void(bool)> onChanged = {})
        : Widget(WidgetKind::Check), text_(std::move(text)), OnChanged(std::move(onChanged)) {}

    void SetText(std::string text);
    const std::string& Text() const { return text_; }
    void SetChecked(bool checked);  // runs OnChanged on change
    void SetCheckedSilently(bool checked);
    bool Checked() const { return checked_; }
    void Enable();
    void Disable();
    bool Disabled() const { return disabled_; }

    std::string DumpText() const override { return (checked_ ? "[x] " : "[ ] ") + text_; }

private:
    friend struct detail::Access;
    void set(bool checked, bool notify);

    std::string text_;
    bool checked_ = false;
    bool disabled_ = false;

public:
    std::function<void(bool)> OnChanged;
};

// Underlined text in the hyperlink colour with the pointing-hand cursor.
// A tap runs OnTapped when set; otherwise it opens URL through the
// application (http and https only).
class Hyperlink : public Widget {
public:
    Hyperlink(std::string text = {}, std::string url = {})
        : Widget(WidgetKind::Hyperlink), text_(std::move(text)), url_(std::move(url)) {}

    void SetText(std::string text);
    const std::string& Text() const { return text_; }
    void SetURL(std::string url) { url_ = std::move(url); }
    const std::string& URL() const { return url_; }
    void SetStyle(TextStyle style);
    TextStyle Style() const { return style_; }
    void SetAlignment(Align align);
    Align Alignment() const { return align_; }

    std::string DumpText() const override { return text_ + " <" + url_ + ">"; }

private:
    std::string text_;
    std::string url_;
    TextStyle style_;
    Align align_ = Align::Leading;

public:
    std::function<void()> OnTapped;
};

// --- Entry ---

// A single-line text entry with Dear ImGui's editing: caret, selection,
// clipboard (Ctrl+C/X/V), undo (Ctrl+Z), select all (Ctrl+A).
//
// May be subclassed: AfterTextChange runs after every change of the text,
// from the user or from code, once OnChanged has run.
class Entry : public Widget {
public:
    Entry() : Widget(WidgetKind::Entry) {}

    // Replaces the text; runs OnChanged when it differs from the current
    // text. When the user is editing this entry, the edit buffer follows
    // (caret at the end); the undo history is kept.
    virtual void SetText(std::string text);
    // The same without running OnChanged: for a page that writes into its
    // own entry (AfterTextChange still runs, so what hangs on the text follows).
    // Typing never goes through either.
    void SetTextSilently(std::string text);
    const std::string& Text() const { return text_; }
    void SetPlaceholder(std::string text);
    const std::string& Placeholder() const { return placeholder_; }
    // The most bytes the user can type or paste in (0: no limit). A paste
    // that does not fit is refused whole. Text set from code is kept whole,
    // even when longer.
    void SetMaxLength(std::size_t bytes) { maxLength_ = bytes; }
    std::size_t MaxLength() const { return maxLength_; }
    void Enable();
    void Disable();
    bool Disabled() const { return disabled_; }
    // True while the user is editing the entry (it has the keyboard focus
    // and the caret). Window::Focus gives it the focus.
    bool Focused() const { return focused_; }

    std::string DumpText() const override { return text_.empty() ? "(" + placeholder_ + ")" : text_; }

protected:
    virtual void AfterTextChange() {}

private:
    void replaceText(std::string text);
    friend struct detail::Access;
    // A change typed by the user: stores the text, runs the handlers.
    void userChanged(std::string text);

    std::string text_;
    std::string placeholder_;
    bool disabled_ = false;
    bool focused_ = false;
    std::size_t maxLength_ = 0;
    bool wantFocus_ = false;        // start editing at the next frame
    bool selectAllOnFocus_ = false;  // ... with the whole text selected (focus by key)
    bool reloadBuffer_ = false;  // code changed the text while the user edits

public:
    std::function<void(const std::string&)> OnChanged;
    // Enter pressed in the entry.
    std::function<void(const std::string&)> OnSubmitted;
    // Keys pressed while the entry has the focus (not characters). Return
    // true to consume the key: it then reaches neither the entry nor the
    // window's key handler. F1 is never typed into the text either way.
    std::function<bool(Key)> OnKey;
};

// --- Separator and spacer ---

class Separator : public Widget {
public:
    Separator() : Widget(WidgetKind::Separator) {}
};

// Empty space that takes whatever room a box has left over.
class Spacer : public Widget {
public:
    Spacer() : Widget(WidgetKind::Spacer) {}
};

// --- Factories ---

std::shared_ptr<Label> NewLabel(std::string text);
std::shared_ptr<Label> NewLabelWithStyle(std::string text, Align align, TextStyle style);
std::shared_ptr<Button> NewButton(std::string text, std::function<void()> onTapped);
std::shared_ptr<Button> NewButtonWithIcon(std::string text, std::string_view icon, std::function<void()> onTapped);
std::shared_ptr<Select> NewSelect(std::vector<std::string> options,
                                  std::function<void(const std::string&)> onChanged);
std::shared_ptr<RadioGroup> NewRadioGroup(std::vector<std::string> options,
                                          std::function<void(const std::string&)> onChanged);
std::shared_ptr<Check> NewCheck(std::string text, std::function<void(bool)> onChanged);
std::shared_ptr<Hyperlink> NewHyperlink(std::string text, std::string url);
std::shared_ptr<Entry> NewEntry();
std::shared_ptr<Separator> NewSeparator();
std::shared_ptr<Spacer> NewSpacer();

}  // namespace tidewell::toolkit
