// The shared input and display pieces of the pages that need neither the
// palette nor the catalogue, and the entry's thousands hint.
#include "ui/widgets.h"

#include "domain/parse.h"
#include "i18n/format.h"
#include "ui/language.h"

namespace tidewell::ui {

// Builds the small widgets that pages share. FieldEntry sends F1 to its callback and, once SetHint
// has given it both a hint text and a language, keeps that hint up to date after every text
// change. Sized enforces a minimum width through an invisible strut and places an entry's hint
// below it. Every wrapped label helper starts from Wrapped and adds one style, while the number
// texts format in the given language.
FieldEntry::FieldEntry(std::function<void()> onF1) : onF1_(std::move(onF1)) {
    // Only F1 with a callback counts as handled; returning false for any other key leaves it to
    // the entry.
    OnKey = [this](toolkit::Key key) {
        if (key == toolkit::Key::F1 && onF1_) {
            onF1_();
            return true;
        }
        return false;
    };
}

void FieldEntry::SetHint(std::shared_ptr<toolkit::CanvasText> hint, const Language& language) {
    hint_ = std::move(hint);
    language_ = &language;
}

void FieldEntry::SetComputed(std::string text) {
    // The flag is raised only around this write, so UpdateHint hides the hint for this text and
    // the next typed change sees it lowered again.
    computed_ = true;
    SetTextSilently(std::move(text));
    UpdateHint();  // also when the text was already there
    computed_ = false;
}

void FieldEntry::UpdateHint() {
    if (!hint_ || !language_) return;
    const std::string& text = Text();
    bool show = false;
    // Both tests must pass, so a three-digit group that fails to parse also hides the hint; the
    // value is shown with three decimals, e.g. 1,234 reads as 1.234.
    if (!computed_ && domain::ThreeDigitHint(text)) {
        auto parsed = domain::ParseDecimal(text);
        if (!parsed.err) {
            show = true;
            const auto& cat = language_->Cat();
            hint_->SetText(cat.Tp("input.three_digit", {{"value", i18n::FormatNumber(parsed.value, 3, cat.Lang())}}));
        }
    }
    // Showing or hiding changes the layout, which the toolkit redoes for the
    // whole window; otherwise only the hint's text is redrawn.
    if (show != hint_->Visible()) hint_->SetVisible(show);
    hint_->Refresh();
}

float ThemeTextSize() {
    auto* fa = toolkit::Application::Current();
    // Falls back to the default theme when there is no application yet or it reports no theme.
    auto theme = fa ? fa->CurrentTheme() : toolkit::DefaultTheme();
    if (!theme) theme = toolkit::DefaultTheme();
    return theme->Size(toolkit::sizes::Text);
}

toolkit::WidgetPtr Sized(toolkit::WidgetPtr object, float width) {
    // The strut has zero height, so it widens the stack without making it taller.
    auto strut = toolkit::NewRectangle({0, 0, 0, 0});
    strut->SetMinSize({width, 0});
    // The cast comes first because moving object into the stack leaves it null.
    auto entry = std::dynamic_pointer_cast<FieldEntry>(object);
    auto stack = toolkit::NewStack({strut, std::move(object)});
    if (entry && entry->Hint()) {
        auto box = toolkit::NewVBox({stack, entry->Hint()});
        box->SetHanging(true);
        return box;
    }
    return stack;
}

toolkit::WidgetPtr PadTab(toolkit::WidgetPtr content, PageWidth width) {
    auto padded = toolkit::NewPadded(std::move(content));
    // Whole pages get no cap and grow with the window.
    if (width == PageWidth::Readable) padded->SetMaxContentWidth(kReadableWidth);
    return toolkit::NewVScroll(padded);
}

std::shared_ptr<toolkit::Label> Wrapped(const std::string& text) {
    auto l = toolkit::NewLabel(text);
    l->SetWrapping(toolkit::Wrapping::Word);
    return l;
}

std::shared_ptr<toolkit::Label> WarningLabel(const std::string& text) {
    auto l = Wrapped(text);
    l->SetImportance(toolkit::Importance::Warning);
    return l;
}

std::shared_ptr<toolkit::Label> ErrorLabel(const std::string& text) {
    auto l = Wrapped(text);
    l->SetImportance(toolkit::Importance::Danger);
    l->SetLive(platform::AccessLive::Assertive);
    return l;
}

std::shared_ptr<toolkit::Label> Muted(const std::string& text) {
    auto l = Wrapped(text);
    l->SetItalic(true);
    return l;
}

std::shared_ptr<toolkit::Label> BoldLabel(const std::string& text) {
    auto l = toolkit::NewLabel(text);
    l->SetBold(true);
    return l;
}

std::string KnownText(const domain::Known& value, int decimals, std::string_view lang) {
    return value.OK ? i18n::FormatNumber(value.V, decimals, lang) : "-";
}

std::string FormatPlain(std::string_view lang, double value) {
    return i18n::DropTrailingZeros(i18n::FormatNumber(value, 4, lang));
}

std::shared_ptr<toolkit::Image> NewLinkImage(std::shared_ptr<toolkit::Image> img, std::function<void()> onTap) {
    // Always tappable, so the pointer shows a hand; without onTap a tap does nothing.
    img->OnTapped = [onTap = std::move(onTap)] {
        if (onTap) onTap();
    };
    return img;
}

}  // namespace tidewell::ui
