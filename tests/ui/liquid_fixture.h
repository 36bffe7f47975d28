// The whole App opened on the liquid fertiliser page, with helpers that find
// what a user sees there: the product and basis selects, the entries by their
// labels, the unit labels, the result card and the open dialog.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dosing_fixture.h"
#include "ui/tab_liquid.h"

namespace tidewell::ui::testing {

// What a dialog shows and offers.
struct DialogSeen {
    std::string title, message, confirm, dismiss;
    friend bool operator==(const DialogSeen&, const DialogSeen&) = default;
};
inline void PrintTo(const DialogSeen& d, std::ostream* os) {
    *os << "{" << d.title << " | " << d.message << " | " << d.confirm << " | " << d.dismiss << "}";
}

class LiquidPage : public DosingPage {
protected:
    std::string PageKey() const override { return "tab.liquid"; }
    LiquidTab& Tab() { return PageOf<LiquidTab>(); }
    std::shared_ptr<toolkit::Label> ErrLine() override { return Tab().errLine; }
    toolkit::WidgetPtr ResultBox() override { return Tab().results; }

    // The page's two selects: saved products first, then the basis.
    toolkit::Select& ProductSelect() { return *Driver::FindAll<toolkit::Select>(Page()).at(0); }
    toolkit::Select& BasisSelect() { return *Driver::FindAll<toolkit::Select>(Page()).at(1); }
    // The name entry is the page's first entry.
    toolkit::Entry& NameEntry() { return *Driver::Find<toolkit::Entry>(Page()); }
    // The entry labelled with the catalogue text of `key` ("liq.fe", ...).
    toolkit::Entry& Field(const std::string& key) { return EntryAfterLabel(Cat().T(key)); }
    void Fill(const std::string& key, const std::string& text) { driver->Retype(Field(key), text); }
    // The texts of the six declaration entries, in display order.
    std::vector<std::string> Declaration() {
        std::vector<std::string> out;
        for (const char* key : {"liq.n_no3", "liq.n_total", "liq.p2o5", "liq.k2o", "liq.mg", "liq.fe"})
            out.push_back(Field(key).Text());
        return out;
    }
    // How many visible labels of the page read `text`.
    int Shown(const std::string& text) { return static_cast<int>(VisibleLabels(text).size()); }
    std::vector<std::shared_ptr<toolkit::Label>> VisibleLabels(const std::string& text) {
        std::vector<std::shared_ptr<toolkit::Label>> out;
        for (const auto& l : Driver::FindAll<toolkit::Label>(Page()))
            if (l->Text() == text) out.push_back(l);
        return out;
    }
    bool DensityShown() { return Shown(Cat().T("liq.density")) == 1; }
    // The error shown in the row right under the entry labelled `label` (its
    // form's next row), or "" when that row shows none.
    std::string ErrorUnder(const std::string& label) {
        for (const auto& form : Driver::FindAll<toolkit::Form>(Page())) {
            const auto& objs = form->Objects();
            for (std::size_t i = 0; i + 3 < objs.size(); i += 2) {
                auto l = std::dynamic_pointer_cast<toolkit::Label>(objs[i]);
                if (!l || l->Text() != label) continue;
                auto err = std::dynamic_pointer_cast<toolkit::Label>(objs[i + 3]);
                if (!err || !err->Visible() || err->GetImportance() != toolkit::Importance::Danger) return "";
                return err->Text();
            }
        }
        return "";
    }
    toolkit::Button& RecordButton() { return *Driver::Find<toolkit::Button>(Page(), Cat().T("action.record_dose")); }

    void Save() { Tap(Cat().T("liq.save")); }
    void Delete() { Tap(Cat().T("settings.tank_delete")); }
    void SaveAs(const std::string& name) {
        driver->Retype(NameEntry(), name);
        Save();
    }

    std::vector<std::string> ProductNames() {
        std::vector<std::string> out;
        for (const auto& p : Settings().LiquidProducts) out.push_back(p.Name);
        return out;
    }
    // The dialog on top, or empty texts when none is open.
    DialogSeen Dialog() {
        auto d = driver->OpenDialog();
        if (!d) return {};
        return {d->Title(), d->Message(), d->ConfirmText(), d->DismissText()};
    }

    static constexpr const char* kAdds = "This dose adds";
    static constexpr const char* kRecommended = "Recommended values";
};

}  // namespace tidewell::ui::testing
