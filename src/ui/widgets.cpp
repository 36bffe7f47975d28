// The shared input and display pieces of the pages, coloured from the current
// palette and worded from the current catalogue.
#include "ui/widgets.h"

#include "domain/parse.h"
#include "i18n/format.h"
#include "ui/app.h"

namespace tidewell::ui {

Entry::Entry() {
    OnKey = [this](toolkit::Key key) {
        if (key == toolkit::Key::F1 && onF1) {
            onF1();
            return true;
        }
        return false;
    };
}

void Entry::updateHint() {
    if (!hint || !app) return;
    const std::string& text = Text();
    bool show = false;
    if (domain::ThreeDigitHint(text)) {
        auto parsed = domain::ParseDecimal(text);
        if (!parsed.err) {
            show = true;
            const auto& cat = app->Cat();
            hint->SetText(cat.Tp("input.three_digit",
                                 {{"value", i18n::FormatNumber(parsed.value, 3, cat.Lang())}}));
        }
    }
    // Showing or hiding changes the layout, which the toolkit redoes for the
    // whole window; otherwise only the hint's text is redrawn.
    if (show != hint->Visible()) hint->SetVisible(show);
    hint->Refresh();
}

float themeTextSize() {
    auto* fa = toolkit::Application::Current();
    auto theme = fa ? fa->CurrentTheme() : toolkit::DefaultTheme();
    if (!theme) theme = toolkit::DefaultTheme();
    return theme->Size(toolkit::sizes::Text);
}

std::shared_ptr<Entry> App::NewEntry(std::function<void(const std::string&)> onChanged) {
    auto e = std::make_shared<Entry>();
    e->onF1 = [this] { OpenHelp(); };
    e->app = this;
    e->OnChanged = std::move(onChanged);
    return e;
}

std::shared_ptr<Entry> App::NumEntry(const std::string& initial, std::function<void(const std::string&)> onChanged) {
    auto e = NewEntry(nullptr);
    e->SetMaxLength(kNumberTextLimit);
    e->hint = toolkit::NewText("", Pal().Muted);
    e->hint->SetTextSize(0.85f * themeTextSize());
    e->hint->Hide();
    e->SetText(initial);
    // Set only now, so that the initial text never reaches the handler.
    e->OnChanged = std::move(onChanged);
    return e;
}

std::pair<std::shared_ptr<Entry>, toolkit::WidgetPtr> App::Num(const std::string& initial,
                                                               std::function<void(const std::string&)> onChanged) {
    auto e = NumEntry(initial, std::move(onChanged));
    return {e, sized(e, 90)};
}

toolkit::WidgetPtr sized(toolkit::WidgetPtr object, float width) {
    auto strut = toolkit::NewRectangle({0, 0, 0, 0});
    strut->SetMinSize({width, 0});
    auto entry = std::dynamic_pointer_cast<Entry>(object);
    auto stack = toolkit::NewStack({strut, std::move(object)});
    if (entry && entry->hint) {
        auto box = toolkit::NewVBox({stack, entry->hint});
        box->SetHanging(true);
        return box;
    }
    return stack;
}

toolkit::WidgetPtr App::Fieldset(const std::string& title, toolkit::WidgetPtr content) {
    return groupBox(title, std::move(content), Pal().FieldsetBg);
}

toolkit::WidgetPtr App::ResultCard(const std::string& title, toolkit::WidgetPtr content) {
    return groupBox(title, std::move(content), Pal().ResultBg);
}

toolkit::WidgetPtr App::groupBox(const std::string& title, toolkit::WidgetPtr content, Color fill) {
    const Palette& p = Pal();
    auto frame = toolkit::NewRectangle(fill);
    frame->SetStrokeColor(p.FieldsetBorder);
    frame->SetStrokeWidth(1);
    auto legend = toolkit::NewText(title, p.Legend);
    legend->SetTextSize(themeTextSize());
    legend->SetStyle({.Bold = true});
    return toolkit::NewStack({frame, toolkit::NewPadded(toolkit::NewVBox({legend, std::move(content)}))});
}

std::shared_ptr<toolkit::CanvasText> App::BigNumber(const std::string& text) {
    auto t = toolkit::NewText(text, Pal().BigNumber);
    t->SetStyle({.Bold = true});
    t->SetTextSize(2 * themeTextSize());
    // A figure wider than its card goes on over more lines.
    t->SetWrapping(toolkit::Wrapping::Word);
    return t;
}

std::shared_ptr<toolkit::Box> App::NutrientTable(const std::vector<amountRow>& rows) {
    auto row = [](const std::string& name, const std::string& value, const std::string& unit, bool bold) {
        auto n = toolkit::NewLabel(name);
        n->SetMinWidth(140);
        auto v = toolkit::NewLabel(value);
        v->SetAlignment(toolkit::Align::Trailing);
        v->SetMinWidth(110);
        // A value wider than the table's room wraps, its unit beside it.
        v->SetWrapping(toolkit::Wrapping::Word);
        auto u = toolkit::NewLabel(unit);
        for (auto* l : {n.get(), v.get(), u.get()}) l->SetBold(bold);
        return toolkit::NewHBox({n, v, u});
    };
    auto box = toolkit::NewVBox({row(cat.T("table.nutrient"), cat.T("table.value"), "", true),
                                 toolkit::NewSeparator()});
    for (const auto& r : rows) box->Add(row(r.Name, r.Value, r.Unit, false));
    return box;
}

toolkit::WidgetPtr padTab(toolkit::WidgetPtr content) {
    return toolkit::NewVScroll(toolkit::NewPadded(std::move(content)));
}

std::shared_ptr<toolkit::CanvasText> App::ErrorLine() {
    auto t = toolkit::NewText("", Pal().ErrorFg);
    t->SetTextSize(themeTextSize());
    t->SetWrapping(toolkit::Wrapping::Word);
    return t;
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
    return l;
}

std::shared_ptr<toolkit::Label> Muted(const std::string& text) {
    auto l = Wrapped(text);
    l->SetItalic(true);
    return l;
}

std::string knownText(const domain::Known& value, int decimals, std::string_view lang) {
    return value.OK ? i18n::FormatNumber(value.V, decimals, lang) : "-";
}

std::string formatPlain(std::string_view lang, double value) {
    return i18n::DropTrailingZeros(i18n::FormatNumber(value, 4, lang));
}

std::shared_ptr<toolkit::Image> newLinkImage(std::shared_ptr<toolkit::Image> img, std::function<void()> onTap) {
    // Always tappable, so the pointer shows a hand; without onTap a tap does nothing.
    img->OnTapped = [onTap = std::move(onTap)] {
        if (onTap) onTap();
    };
    return img;
}

}  // namespace tidewell::ui
