// The whole App opened on one of the two dosing pages, with helpers that find
// what a user sees there: the tank bar, buttons and entries by their labels,
// and result cards as lines of text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/testing.h"
#include "ui/tabs.h"
#include "ui_fixture.h"

namespace tidewell::ui::testing {

using toolkit::Driver;

// The visible lines of a widget tree as a reader takes them in: a row of
// labels (a table row) is one line with its texts joined by single spaces;
// any other label or text is a line of its own. Empty texts are skipped.
inline void collectLines(const toolkit::WidgetPtr& w, std::vector<std::string>& out) {
    if (!w || !w->Visible()) return;
    if (auto box = std::dynamic_pointer_cast<toolkit::Box>(w); box && !box->Vertical()) {
        std::string line;
        bool allLabels = !box->Objects().empty();
        for (const auto& c : box->Objects()) {
            auto l = std::dynamic_pointer_cast<toolkit::Label>(c);
            if (!l) {
                allLabels = false;
                break;
            }
            if (!l->Visible() || l->Text().empty()) continue;
            if (!line.empty()) line += ' ';
            line += l->Text();
        }
        if (allLabels) {
            if (!line.empty()) out.push_back(line);
            return;
        }
    }
    if (auto l = std::dynamic_pointer_cast<toolkit::Label>(w)) {
        if (!l->Text().empty()) out.push_back(l->Text());
        return;
    }
    if (auto t = std::dynamic_pointer_cast<toolkit::CanvasText>(w)) {
        if (!t->Text().empty()) out.push_back(t->Text());
        return;
    }
    for (const auto& c : w->Children()) collectLines(c, out);
}

inline std::vector<std::string> Lines(const toolkit::WidgetPtr& w) {
    std::vector<std::string> out;
    collectLines(w, out);
    return out;
}

// The visible box (field set or result card) whose coloured title is `title`,
// or null.
inline toolkit::WidgetPtr Card(const toolkit::WidgetPtr& root, const std::string& title) {
    for (const auto& stack : Driver::FindAll<toolkit::Stack>(root)) {
        if (stack->Objects().size() != 2) continue;
        auto padded = std::dynamic_pointer_cast<toolkit::Padded>(stack->Objects()[1]);
        if (!padded) continue;
        auto box = std::dynamic_pointer_cast<toolkit::Box>(padded->Content());
        if (!box || box->Objects().empty()) continue;
        auto legend = std::dynamic_pointer_cast<toolkit::CanvasText>(box->Objects()[0]);
        if (legend && legend->Text() == title) return stack;
    }
    return nullptr;
}

// A card's lines without its title.
inline std::vector<std::string> CardLines(const toolkit::WidgetPtr& root, const std::string& title) {
    auto card = Card(root, title);
    if (!card) return {};
    auto lines = Lines(card);
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

// A fresh folder under the system's temporary folder for a settings file,
// removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        std::mt19937_64 rng(std::random_device{}());
        path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(rng()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The App on a page with the tank bar above it.
class DosingPage : public AppTest {
protected:
    // The title key of the page to open, its error line and result box.
    virtual std::string PageKey() const = 0;
    virtual std::shared_ptr<toolkit::Label> ErrLine() = 0;
    virtual toolkit::WidgetPtr ResultBox() = 0;

    // The App in the language and theme, with the settings adjusted by
    // `adjust`, on the page.
    void Open(const std::string& lang = "en-GB", const std::string& theme = "day",
              const std::function<void(settings::Settings&)>& adjust = {}) {
        auto s = settings::Defaults(lang);
        s.Theme = settings::testutil::ThemeRead(theme);
        if (adjust) adjust(s);
        OpenWith(store, s);
    }

    // The App over another store (a settings file) with these settings.
    void OpenWith(settings::Store& st, const settings::Settings& s) {
        toolkit::Metadata meta;
        meta.ID = "example.tidewell.test";
        meta.Name = "Tidewell";
        meta.Version = "1.0.0";
        toolkit::SetMetadata(meta);
        app.reset();
        driver = std::make_unique<toolkit::Driver>();
        app = NewApp(driver->App(), st, "", false, s);
        Update().SetFetch(feed.func());
        app->Rebuild();
        SelectTab(PageKey());
    }

    // --- the tank bar -----------------------------------------------------
    // The bar's entries: litres, then gallons.
    toolkit::Entry& Liters() { return *Driver::FindAll<toolkit::Entry>(Top()).at(0); }
    toolkit::Entry& Gallons() { return *Driver::FindAll<toolkit::Entry>(Top()).at(1); }
    // The tank select: the first select of the area above the tabs.
    std::shared_ptr<toolkit::Select> TankSelect() { return Driver::Find<toolkit::Select>(Top()); }
    // The bar's error line: the only canvas text in the bar in the error colour.
    std::string TankError() {
        for (const auto& t : Driver::FindAll<toolkit::CanvasText>(Top()))
            if (t->Color() == Pal().ErrorFg) return t->Text();
        return "";  // hidden while empty
    }
    void SetTankLiters(const std::string& text) { driver->Retype(Liters(), text); }

    // --- the page --------------------------------------------------------
    // The error line's text; empty while it is hidden.
    std::string ErrorLine() {
        auto l = ErrLine();
        return l->Visible() ? l->Text() : std::string();
    }
    std::vector<std::string> Results() { return Lines(ResultBox()); }
    std::vector<std::string> CardOf(const std::string& title) { return CardLines(ResultBox(), title); }
    bool HasCard(const std::string& title) { return Card(ResultBox(), title) != nullptr; }
    toolkit::Button& ButtonText(const std::string& text) {
        auto b = Driver::Find<toolkit::Button>(Page(), text);
        if (!b) throw std::runtime_error("no button " + text);
        return *b;
    }
    void Tap(const std::string& buttonText) { driver->Tap(ButtonText(buttonText)); }
    toolkit::Entry& EntryAfterLabel(const std::string& label) {
        // The entry that follows the label in its line.
        bool seen = false;
        for (const auto& w : Driver::All(Page())) {
            if (!w->Visible()) continue;
            if (auto l = std::dynamic_pointer_cast<toolkit::Label>(w); l && l->Text() == label) seen = true;
            if (auto e = std::dynamic_pointer_cast<toolkit::Entry>(w); e && seen) return *e;
        }
        throw std::runtime_error("no entry after " + label);
    }
};

}  // namespace tidewell::ui::testing
