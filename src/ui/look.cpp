// The stored theme handed to the toolkit, and the shared pieces of the pages
// coloured from the current palette and worded from the current catalogue.
#include "ui/look.h"

#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/settings_service.h"
#include "ui/theme.h"

namespace tidewell::ui {

const Palette& Look::Pal() const { return CurrentPalette(settings_.Record().Theme); }

void Look::Install() {
    const ThemeMode mode = settings_.Record().Theme;
    fa_.SetTheme(NewTheme(mode));
    built_ = CurrentPalette(mode);
}

void Look::SetMode(ThemeMode mode) {
    settings_.Record().Theme = mode;
    settings_.Save();
    shell_.Rebuild();
}

// --- builders ---------------------------------------------------------------------

std::shared_ptr<FieldEntry> Look::NewEntry(std::function<void(const std::string&)> onChanged) const {
    auto e = std::make_shared<FieldEntry>([&dialogs = dialogs_] { dialogs.OpenHelp(); });
    e->OnChanged = std::move(onChanged);
    return e;
}

std::shared_ptr<FieldEntry> Look::NumEntry(const std::string& initial,
                                           std::function<void(const std::string&)> onChanged) const {
    auto e = NewEntry(nullptr);
    e->SetMaxLength(kNumberTextLimit);
    auto hint = toolkit::NewText("", Pal().Muted);
    hint->SetTextSize(0.85f * ThemeTextSize());
    hint->SetWrapping(toolkit::Wrapping::Word);
    hint->Hide();
    e->SetHint(std::move(hint), language_);
    e->SetText(initial);
    // Set only now, so that the initial text never reaches the handler.
    e->OnChanged = std::move(onChanged);
    return e;
}

std::pair<std::shared_ptr<FieldEntry>, toolkit::WidgetPtr> Look::Num(
    const std::string& initial, std::function<void(const std::string&)> onChanged) const {
    auto e = NumEntry(initial, std::move(onChanged));
    return {e, Sized(e, 90)};
}

toolkit::WidgetPtr Look::Fieldset(const std::string& title, toolkit::WidgetPtr content) const {
    return groupBox(title, std::move(content), Pal().FieldsetBg);
}

toolkit::WidgetPtr Look::ResultCard(const std::string& title, toolkit::WidgetPtr content) const {
    // A screen reader says a result as it changes, without leaving the field typed in.
    auto card = groupBox(title, std::move(content), Pal().ResultBg);
    card->SetLive(platform::AccessLive::Polite);
    return card;
}

toolkit::WidgetPtr Look::groupBox(const std::string& title, toolkit::WidgetPtr content, Color fill) const {
    const Palette& p = Pal();
    auto frame = toolkit::NewRectangle(fill);
    frame->SetStrokeColor(p.FieldsetBorder);
    frame->SetStrokeWidth(1);
    auto legend = toolkit::NewText(title, p.Legend);
    legend->SetTextSize(ThemeTextSize());
    legend->SetStyle({.Bold = true});
    auto box = toolkit::NewStack({frame, toolkit::NewPadded(toolkit::NewVBox({legend, std::move(content)}))});
    // Read as a group named by its title.
    box->SetAccessName(title);
    return box;
}

std::shared_ptr<toolkit::CanvasText> Look::BigNumber(const std::string& text) const {
    auto t = toolkit::NewText(text, Pal().BigNumber);
    t->SetStyle({.Bold = true});
    t->SetTextSize(2 * ThemeTextSize());
    // A figure wider than its card goes on over more lines.
    t->SetWrapping(toolkit::Wrapping::Word);
    return t;
}

std::shared_ptr<toolkit::Box> Look::NutrientTable(const std::vector<AmountRow>& rows) const {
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
    const auto& cat = language_.Cat();
    auto box =
        toolkit::NewVBox({row(cat.T("table.nutrient"), cat.T("table.value"), "", true), toolkit::NewSeparator()});
    for (const auto& r : rows) box->Add(row(r.Name, r.Value, r.Unit, false));
    return box;
}

std::shared_ptr<toolkit::CanvasText> Look::ErrorLine() const {
    auto t = toolkit::NewText("", Pal().ErrorFg);
    t->SetTextSize(ThemeTextSize());
    t->SetWrapping(toolkit::Wrapping::Word);
    // Said at once when it shows, even while the user types elsewhere.
    t->SetLive(platform::AccessLive::Assertive);
    return t;
}

}  // namespace tidewell::ui
