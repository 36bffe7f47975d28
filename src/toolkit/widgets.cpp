// State and handlers of the input and display widgets. Setters record a
// change (new layout, a frame soon); handlers run only when a value changes.
//
// Sections: Label · Button · Select · RadioGroup · Check · Hyperlink · Entry ·
// Factories
#include "toolkit/widgets.h"

#include <algorithm>

#include "toolkit/internal.h"

namespace tidewell::toolkit {

// --- Label ---

void Label::SetText(std::string text) {
    // Each Label setter compares before storing, so setting the value it already has reports no
    // change and costs no new layout.
    if (text_ == text) return;
    text_ = std::move(text);
    changed();
}
void Label::SetStyle(TextStyle style) {
    if (style_ == style) return;
    style_ = style;
    changed();
}
void Label::SetWrapping(Wrapping wrapping) {
    if (wrapping_ == wrapping) return;
    wrapping_ = wrapping;
    changed();
}
void Label::SetAlignment(Align align) {
    if (align_ == align) return;
    align_ = align;
    changed();
}
void Label::SetImportance(Importance importance) {
    if (importance_ == importance) return;
    importance_ = importance;
    changed();
}

// --- Button ---

void Button::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    changed();
}
// The view is compared with the stored string and copied only when it differs; an empty view
// clears the icon.
void Button::SetIcon(std::string_view icon) {
    if (icon_ == icon) return;
    icon_ = std::string(icon);
    changed();
}
// Unlike the Label setters, importance, Enable and Disable report a change even when the value
// stays the same.
void Button::SetImportance(Importance importance) {
    importance_ = importance;
    changed();
}
void Button::Enable() {
    disabled_ = false;
    changed();
}
void Button::Disable() {
    disabled_ = true;
    changed();
}

// --- Select ---

void Select::SetOptions(std::vector<std::string> options) {
    // The chosen text is read before the options are replaced, because the old index may
    // afterwards point at another option or past the end. Example: "b" chosen at 1 in {a,b,c}; new
    // options {b,c} give 0, new options {x} give -1.
    std::string current = Selected();
    options_ = std::move(options);
    // An empty MeasuredWidth has a null font, so the widest option is measured again for the new
    // texts.
    optionsWidth_ = {};
    selected_ = -1;
    // With no choice there is nothing to look for, so selected_ stays -1. When a text occurs
    // twice, find keeps the first one.
    if (!current.empty()) {
        auto it = std::find(options_.begin(), options_.end(), current);
        if (it != options_.end()) selected_ = static_cast<int>(it - options_.begin());
    }
    // No OnChanged here, even when the choice is cleared.
    changed();
}

void Select::choose(int index, bool notify) {
    // The valid range is -1 (no choice) to size-1; anything else is ignored without a change or a
    // handler.
    if (index < -1 || index >= static_cast<int>(options_.size())) return;
    // A silent choice of the shown option changes nothing; any other choice
    // runs the handler, also when the option is the one already shown (a
    // page reloads its form by choosing its option again).
    if (index == selected_ && !notify) return;
    // Only a different index is stored and laid out again. Choosing the shown option with notify
    // skips this and only runs the handler below.
    if (index != selected_) {
        selected_ = index;
        changed();
    }
    // The handler gets the text, not the index, and never runs for -1. Example: option 2 "c" is
    // shown and SetSelectedIndex(2) is called; the change is skipped and OnChanged("c") runs.
    if (notify && index >= 0 && OnChanged) OnChanged(Selected());
}

// A text that is not offered is dropped here, before choose.
void Select::SetSelected(const std::string& text) {
    auto it = std::find(options_.begin(), options_.end(), text);
    if (it != options_.end()) choose(static_cast<int>(it - options_.begin()), true);
}
void Select::SetSelectedIndex(int index) {
    // Negative indices are dropped here, so only ClearSelected reaches -1; indices that are too
    // large are refused in choose.
    if (index >= 0) choose(index, true);
}
void Select::SetSelectedSilently(const std::string& text) {
    auto it = std::find(options_.begin(), options_.end(), text);
    if (it != options_.end()) choose(static_cast<int>(it - options_.begin()), false);
}
void Select::SetSelectedIndexSilently(int index) {
    if (index >= 0) choose(index, false);
}
// A silent clear: when nothing is chosen, choose returns at once.
void Select::ClearSelected() { choose(-1, false); }
std::string Select::Selected() const {
    // The bounds check keeps an out-of-range selected_ from indexing past options_; it yields ""
    // instead.
    return selected_ >= 0 && selected_ < static_cast<int>(options_.size()) ? options_[selected_] : std::string();
}
// The stored options width is dropped so it is measured again after the placeholder changes.
void Select::SetPlaceholder(std::string text) {
    placeholder_ = std::move(text);
    optionsWidth_ = {};
    changed();
}
void Select::Enable() {
    disabled_ = false;
    changed();
}
void Select::Disable() {
    disabled_ = true;
    changed();
}

// --- RadioGroup ---

void RadioGroup::SetOptions(std::vector<std::string> options) {
    // The choice is kept by its text, not by its position. A choice that is no longer offered is
    // cleared without running OnChanged.
    options_ = std::move(options);
    if (std::find(options_.begin(), options_.end(), selected_) == options_.end()) selected_.clear();
    changed();
}
void RadioGroup::SetHorizontal(bool horizontal) {
    horizontal_ = horizontal;
    changed();
}
void RadioGroup::choose(const std::string& text, bool notify) {
    // "" is always accepted and clears the choice; any other text must be one of the options.
    if (!text.empty() && std::find(options_.begin(), options_.end(), text) == options_.end()) return;
    // Unlike Select, choosing the current option again never runs the handler, even with notify.
    if (text == selected_) return;
    selected_ = text;
    changed();
    // The handler runs after the change is recorded and gets "" when the choice was cleared.
    if (notify && OnChanged) OnChanged(selected_);
}
void RadioGroup::SetSelected(const std::string& text) { choose(text, true); }
void RadioGroup::SetSelectedSilently(const std::string& text) { choose(text, false); }
void RadioGroup::Enable() {
    disabled_ = false;
    changed();
}
void RadioGroup::Disable() {
    disabled_ = true;
    changed();
}

// --- Check ---

void Check::SetText(std::string text) {
    // There is no equality check, so every call reports a change.
    text_ = std::move(text);
    changed();
}
void Check::set(bool checked, bool notify) {
    // Example: SetChecked(true) on a checked box returns here, with no layout and no handler.
    if (checked == checked_) return;
    checked_ = checked;
    changed();
    if (notify && OnChanged) OnChanged(checked_);
}
void Check::SetChecked(bool checked) { set(checked, true); }
void Check::SetCheckedSilently(bool checked) { set(checked, false); }
void Check::Enable() {
    disabled_ = false;
    changed();
}
void Check::Disable() {
    disabled_ = true;
    changed();
}

// --- Hyperlink ---

void Hyperlink::SetText(std::string text) {
    // The Hyperlink setters store and report a change unconditionally.
    text_ = std::move(text);
    changed();
}
void Hyperlink::SetStyle(TextStyle style) {
    style_ = style;
    changed();
}
void Hyperlink::SetAlignment(Align align) {
    align_ = align;
    changed();
}

// --- Entry ---

void Entry::SetText(std::string text) {
    // Equal text returns before replaceText, so neither OnChanged nor AfterTextChange runs.
    // Otherwise the order is: store, OnChanged, then AfterTextChange.
    if (text == text_) return;
    replaceText(std::move(text));
    if (OnChanged) OnChanged(text_);
    AfterTextChange();
}

// Like SetText, but only AfterTextChange runs.
void Entry::SetTextSilently(std::string text) {
    if (text == text_) return;
    replaceText(std::move(text));
    AfterTextChange();
}

// This is shared by the two code setters. userChanged stores directly and never sets
// reloadBuffer_.
void Entry::replaceText(std::string text) {
    text_ = std::move(text);
    // The user may be editing this entry: its edit buffer takes the new
    // text at the next frame instead of writing the old one back.
    if (focused_) reloadBuffer_ = true;
    changed();
}

void Entry::userChanged(std::string text) {
    // A keystroke that leaves the text as it was runs no handler. Otherwise it runs changed,
    // OnChanged, then AfterTextChange, in the same order as SetText.
    if (text == text_) return;
    text_ = std::move(text);
    changed();
    if (OnChanged) OnChanged(text_);
    AfterTextChange();
}

void Entry::SetPlaceholder(std::string text) {
    placeholder_ = std::move(text);
    changed();
}
void Entry::Enable() {
    disabled_ = false;
    changed();
}
void Entry::Disable() {
    disabled_ = true;
    changed();
}

// --- Factories ---

std::shared_ptr<Label> NewLabel(std::string text) { return std::make_shared<Label>(std::move(text)); }
// Alignment and style go through the setters, which report a change only when they differ from the
// Label defaults.
std::shared_ptr<Label> NewLabelWithStyle(std::string text, Align align, TextStyle style) {
    auto l = std::make_shared<Label>(std::move(text));
    l->SetAlignment(align);
    l->SetStyle(style);
    return l;
}
std::shared_ptr<Button> NewButton(std::string text, std::function<void()> onTapped) {
    return std::make_shared<Button>(std::move(text), std::move(onTapped));
}
// The icon is set after construction; an empty icon leaves the button without one.
std::shared_ptr<Button> NewButtonWithIcon(std::string text, std::string_view icon, std::function<void()> onTapped) {
    auto b = std::make_shared<Button>(std::move(text), std::move(onTapped));
    b->SetIcon(icon);
    return b;
}
// The options go to the constructor, so no option is chosen (index -1) and no handler runs.
std::shared_ptr<Select> NewSelect(std::vector<std::string> options,
                                  std::function<void(const std::string&)> onChanged) {
    return std::make_shared<Select>(std::move(options), std::move(onChanged));
}
std::shared_ptr<RadioGroup> NewRadioGroup(std::vector<std::string> options,
                                          std::function<void(const std::string&)> onChanged) {
    return std::make_shared<RadioGroup>(std::move(options), std::move(onChanged));
}
std::shared_ptr<Check> NewCheck(std::string text, std::function<void(bool)> onChanged) {
    return std::make_shared<Check>(std::move(text), std::move(onChanged));
}
std::shared_ptr<Hyperlink> NewHyperlink(std::string text, std::string url) {
    return std::make_shared<Hyperlink>(std::move(text), std::move(url));
}
std::shared_ptr<Entry> NewEntry() { return std::make_shared<Entry>(); }
std::shared_ptr<Separator> NewSeparator() { return std::make_shared<Separator>(); }
std::shared_ptr<Spacer> NewSpacer() { return std::make_shared<Spacer>(); }

}  // namespace tidewell::toolkit
