// The liquid fertiliser page: layout and handlers, the computation on every
// edit and tank change, the result cards, and saving, loading and deleting
// the user's products in the settings, and the dose recorded into the diary.
//
// Sections: tables · layout · saved products · computation and results ·
// recording into the diary.
#include "ui/tab_liquid.h"

#include <array>

#include "domain/declaration.h"
#include "diary/stamp.h"
#include "domain/parse.h"
#include "i18n/format.h"
#include "ui/recommend.h"

namespace tidewell::ui {

// --- tables ---------------------------------------------------------------------

namespace {

// The basis select's options, in order, with the unit shown beside every
// declaration entry. The last unit is a catalogue text.
struct BasisOption {
    const char* key;
    const domain::Basis& basis;
    const char* unit;
    bool unitIsKey;
};
const std::array<BasisOption, 4>& basisOptions() {
    static const std::array<BasisOption, 4> options{{
        {"liq.basis_wv", domain::bases::PERCENT_WV, "% w/v", false},
        {"liq.basis_ww", domain::bases::PERCENT_WW, "% w/w", false},
        {"liq.basis_mgml", domain::bases::MG_ML, "mg/mL", false},
        {"liq.basis_mgl", domain::bases::MG_L_PRODUCT, "liq.unit_mgl", true},
    }};
    return options;
}

// Position of the basis in the select, -1 for one it does not offer (only an
// edited settings file holds such a basis).
int basisIndex(const domain::Basis& basis) {
    const auto& options = basisOptions();
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].basis == basis) return static_cast<int>(i);
    return -1;
}

// The declaration entries in display order, each bound to one model text
// and named as its errors name it: as typed (reading the text) and as
// declared (converting the value).
struct DeclField {
    const char* key;
    std::string vm::LiquidVM::*text;
    const char* field;
    const char* declared;
};
constexpr std::array<DeclField, 6> kDeclFields{{
    {"liq.n_no3", &vm::LiquidVM::NNO3, "n_no3", "N_NO3"},
    {"liq.n_total", &vm::LiquidVM::NTotal, "n_total", "N_total"},
    {"liq.p2o5", &vm::LiquidVM::P2O5, "p2o5", "P2O5"},
    {"liq.k2o", &vm::LiquidVM::K2O, "k2o", "K2O"},
    {"liq.mg", &vm::LiquidVM::Mg, "mg", "Mg"},
    {"liq.fe", &vm::LiquidVM::Fe, "fe", "Fe"},
}};

// The result rows, in order; PO4 eq. is named by the catalogue.
constexpr std::array<const char*, 6> kShown{"NO3", "P", "PO4_eq", "K", "Mg", "Fe"};

std::string displayName(const i18n::Catalog& cat, const std::string& nutrient) {
    return nutrient == "PO4_eq" ? cat.T("liq.po4_eq") : nutrient;
}

// What the recommended-values card calls the page's nutrients.
struct RecName {
    const char* nutrient;
    const char* rec;
};
constexpr std::array<RecName, 6> kRecNames{{
    {"NO3", "NO3"},
    {"PO4_eq", "PO4"},
    {"K", "K"},
    {"Mg", "Mg"},
    {"Fe", "Fe"},
    {"NO3_eq_total_N", "N_total"},
}};

// The value when it is known, else null.
const domain::Known* known(const domain::KnownAmounts& amounts, const std::string& nutrient) {
    auto it = amounts.find(nutrient);
    return it != amounts.end() && it->second.OK ? &it->second : nullptr;
}

}  // namespace

// --- layout ---------------------------------------------------------------------

toolkit::WidgetPtr LiquidTab::Build() {
    const auto& cat = s_.language.Cat();
    // Widgets of an earlier build must not receive this build's updates.
    results.reset();
    fieldErrors_.clear();

    auto product = productBox();
    auto declaration = declarationBox();
    auto dose = doseBox();

    // The error line takes no room while empty.
    errLine = ErrorLabel("");
    errLine->Hide();
    results = toolkit::NewVBox();
    auto record = RecordLine(s_, cat.T("action.record_dose"), [this](const std::string& tankID, RecordedFunc done) {
        RecordDose(tankID, std::move(done));
    }, /*dialogChooses=*/true);
    recordButton = record.Button;
    root = PadTab(toolkit::NewVBox({product, declaration, dose, errLine, results, record.Line}));

    s_.tank.OnChanged([this] { Recompute(); });
    Recompute();
    return root;
}

// The saved products with Save and Delete, and the product's name.
toolkit::WidgetPtr LiquidTab::productBox() {
    const auto& cat = s_.language.Cat();
    productSel_ = toolkit::NewSelect(productOptions(), nullptr);
    productSel_->SetMinWidth(260);
    productSel_->SetSelectedIndexSilently(0);
    const auto& products = s_.settings.Record().LiquidProducts;
    for (std::size_t i = 0; i < products.size(); ++i)
        if (products[i].Name == m.Name) productSel_->SetSelectedIndexSilently(static_cast<int>(i + 1));
    std::weak_ptr<toolkit::Select> weakProduct = productSel_;
    productSel_->OnChanged = [this, weakProduct](const std::string&) {
        // By position: two saved products may share a name in an edited file.
        if (auto s = weakProduct.lock()) ChooseProduct(s->SelectedIndex());
    };
    auto save = toolkit::NewButton(cat.T("liq.save"), [this] { SaveProduct(); });
    auto remove = toolkit::NewButton(cat.T("settings.tank_delete"), [this] { DeleteProduct(); });

    nameEntry_ = s_.look.NewEntry(nullptr);
    nameEntry_->SetText(m.Name);
    nameEntry_->OnChanged = [this](const std::string& text) { m.Name = text; };

    // Forms keep the labels of a box in one column; the name entry fills the rest.
    auto productForm = toolkit::NewForm();
    productForm->Append(cat.T("liq.saved"), toolkit::NewHBox({productSel_, save, remove}));
    productForm->Append(cat.T("liq.name"), nameEntry_);
    return s_.look.Fieldset(cat.T("liq.product"), toolkit::NewVBox({productForm, Muted(cat.T("liq.no_catalog"))}));
}

// The declaration: the basis, the density for % w/w, the six declared values.
toolkit::WidgetPtr LiquidTab::declarationBox() {
    const auto& cat = s_.language.Cat();
    std::vector<std::string> basisTexts;
    for (const auto& o : basisOptions()) basisTexts.push_back(cat.T(o.key));
    basisSel_ = toolkit::NewSelect(std::move(basisTexts), nullptr);
    basisSel_->SetMinWidth(240);
    basisSel_->SetSelectedIndexSilently(basisIndex(m.Basis));
    std::weak_ptr<toolkit::Select> weakBasis = basisSel_;
    basisSel_->OnChanged = [this, weakBasis](const std::string&) {
        auto s = weakBasis.lock();
        int at = s ? s->SelectedIndex() : -1;
        if (at < 0) return;
        m.Basis = basisOptions().at(static_cast<std::size_t>(at)).basis;
        showBasis();
        relayout();
        Recompute();
    };

    densityEntry_ = s_.look.NumEntry(m.DensityText, [this](const std::string& text) {
        m.DensityText = text;
        Recompute();
    });
    densityEntry_->SetPlaceholder(i18n::FormatNumber(1, 2, cat.Lang()));

    // The basis and the density share the declared values' label column.
    auto form = toolkit::NewForm();
    form->Append(cat.T("liq.basis"), toolkit::NewHBox({basisSel_}));
    form->Append(cat.T("liq.density"), toolkit::NewHBox({Sized(densityEntry_, 90), toolkit::NewLabel("g/mL")}));
    densityLine_ = {form->Objects().end()[-2], form->Objects().end()[-1]};
    errorRow(*form, "density");
    for (std::size_t i = 0; i < kDeclFields.size(); ++i) {
        auto field = kDeclFields[i].text;
        declEntries_[i] = s_.look.NumEntry(m.*field, [this, field](const std::string& text) {
            m.*field = text;
            Recompute();
        });
        declEntries_[i]->SetPlaceholder(cat.T("liq.unknown_ph"));
        unitLabels_[i] = toolkit::NewLabel("");
        form->Append(cat.T(kDeclFields[i].key), toolkit::NewHBox({Sized(declEntries_[i], 120), unitLabels_[i]}));
        errorRow(*form, kDeclFields[i].field);
        fieldErrors_[kDeclFields[i].declared] = fieldErrors_[kDeclFields[i].field];
    }
    showBasis();
    return s_.look.Fieldset(cat.T("liq.declaration"), toolkit::NewVBox({form, Muted(cat.T("liq.blank_unknown"))}));
}

toolkit::WidgetPtr LiquidTab::doseBox() {
    const auto& cat = s_.language.Cat();
    auto doseEntry = s_.look.NumEntry(m.DoseText, [this](const std::string& text) {
        m.DoseText = text;
        Recompute();
    });
    auto doseForm = toolkit::NewForm();
    doseForm->Append(cat.T("liq.dose_label"), toolkit::NewHBox({Sized(doseEntry, 90), toolkit::NewLabel("mL")}));
    errorRow(*doseForm, "dose_ml");
    return s_.look.Fieldset(cat.T("liq.dose"), doseForm);
}

void LiquidTab::errorRow(toolkit::Form& form, const std::string& field) {
    auto err = ErrorLabel("");
    err->Hide();
    form.Append("", err);
    // No label of its own: the row is the error alone, and takes no room
    // while the error is hidden.
    form.Objects().end()[-2]->Hide();
    fieldErrors_[field] = err;
}

void LiquidTab::showBasis() {
    int at = basisIndex(m.Basis);
    // A basis the select does not offer shows as % w/v without the density.
    const BasisOption& o = basisOptions().at(at < 0 ? 0 : static_cast<std::size_t>(at));
    std::string unit = o.unitIsKey ? s_.language.Cat().T(o.unit) : o.unit;
    for (const auto& label : unitLabels_) label->SetText(unit);
    for (const auto& w : densityLine_) w->SetVisible(m.Basis == domain::bases::PERCENT_WW);
}

void LiquidTab::relayout() {
    if (root) root->Refresh();
}

// --- saved products -------------------------------------------------------------

std::vector<std::string> LiquidTab::productOptions() const {
    std::vector<std::string> options{s_.language.Cat().T("liq.new_product")};
    for (const auto& p : s_.settings.Record().LiquidProducts) options.push_back(p.Name);
    return options;
}

void LiquidTab::ChooseProduct(int option) {
    const auto& products = s_.settings.Record().LiquidProducts;
    if (option < 1 || static_cast<std::size_t>(option) > products.size()) return;
    m.Load(products[static_cast<std::size_t>(option - 1)], s_.language.Lang());
    // Each changed text goes through its entry's handler, so the model and
    // the form stay one.
    nameEntry_->SetText(m.Name);
    densityEntry_->SetText(m.DensityText);
    for (std::size_t i = 0; i < kDeclFields.size(); ++i) declEntries_[i]->SetText(m.*kDeclFields[i].text);
    int at = basisIndex(m.Basis);
    if (at >= 0) {
        basisSel_->SetSelectedIndex(at);  // runs the basis handler
    } else {
        basisSel_->ClearSelected();
        showBasis();
        relayout();
    }
    Recompute();
}

void LiquidTab::SaveProduct() {
    const auto& cat = s_.language.Cat();
    if (domain::TrimBlanks(m.Name).empty()) {
        s_.dialogs.ShowInfo(cat.T("liq.save"), cat.T("settings.name_required"));
        return;
    }
    vm::ProductResult made = m.ToProduct();
    if (made.err) {
        s_.dialogs.ShowError(*made.err);
        return;
    }
    auto& products = s_.settings.Record().LiquidProducts;
    int option = -1;
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (products[i].Name != made.product.Name) continue;
        products[i] = made.product;
        if (option < 0) option = static_cast<int>(i + 1);
    }
    if (option < 0) {
        products.push_back(made.product);
        option = static_cast<int>(products.size());
    }
    s_.settings.Save();
    productSel_->SetOptions(productOptions());
    productSel_->Refresh();
    // Loads the stored product back, so the form shows the numbers as saved.
    productSel_->SetSelectedIndex(option);
}

void LiquidTab::DeleteProduct() {
    int option = productSel_->SelectedIndex();
    auto& products = s_.settings.Record().LiquidProducts;
    if (option < 1 || static_cast<std::size_t>(option) > products.size()) return;
    const settings::LiquidProduct chosen = products[static_cast<std::size_t>(option - 1)];
    const auto& cat = s_.language.Cat();
    s_.dialogs.ShowConfirm(cat.T("settings.tank_delete"), cat.Tp("liq.delete_q", {{"name", chosen.Name}}),
                           cat.T("settings.tank_delete"), [this, option, chosen](bool yes) {
                               if (!yes) return;
                               auto& list = s_.settings.Record().LiquidProducts;
                               auto at = static_cast<std::size_t>(option - 1);
                               // The list cannot change under a modal question; if it
                               // did, remove nothing rather than another product.
                               if (at >= list.size() || !(list[at] == chosen)) return;
                               list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                               s_.settings.Save();
                               productSel_->SetOptions(productOptions());
                               productSel_->SetSelectedIndex(0);  // the form keeps its values
                               productSel_->Refresh();
                           });
}

// --- computation and results ----------------------------------------------------

void LiquidTab::Recompute() {
    if (!results) return;
    auto liters = s_.tank.Model().Liters();
    tankErr_ = static_cast<bool>(liters.err);
    if (liters.err) {
        view = vm::LiquidView{};
        view.Err = liters.err;
    } else {
        view = m.Compute(liters.value);
    }
    Render();
}

void LiquidTab::Render() {
    const auto& cat = s_.language.Cat();
    const auto& lang = cat.Lang();
    results->RemoveAll();
    for (const auto& [field, label] : fieldErrors_) {
        label->SetText("");
        label->Hide();
    }
    errLine->SetText("");
    errLine->Hide();
    // An error of the page's own entries shows under its entry, and the
    // dose cannot be recorded until it is mended; the aquarium's volume is
    // asked for by the record button itself.
    if (recordButton) {
        if (view.Err && !tankErr_)
            recordButton->Disable();
        else
            recordButton->Enable();
    }

    if (view.Err) {
        auto at = fieldErrors_.find(view.Err->Field);
        const auto& shown = at != fieldErrors_.end() && !tankErr_ ? at->second : errLine;
        shown->SetText(cat.ErrorText(*view.Err));
        shown->Show();
        relayout();
        return;
    }

    auto box = toolkit::NewVBox();
    std::vector<AmountRow> rows;
    for (const char* n : kShown) {
        if (const auto* v = known(view.MgL, n))
            rows.push_back({displayName(cat, n), i18n::FormatAuto(lang, v->V).text, "mg/L"});
    }
    box->Add(s_.look.NutrientTable(rows));
    if (const auto* totalN = known(view.MgL, "NO3_eq_total_N"))
        box->Add(Wrapped(cat.Tp("liq.total_n_eq", {{"value", i18n::FormatAuto(lang, totalN->V).text}})));
    if (view.Partial) {
        std::string names;
        for (const auto& n : view.Unknown) {
            if (!names.empty()) names += ", ";
            names += displayName(cat, n);
        }
        box->Add(WarningLabel(cat.T("state.partial") + " - " + cat.T("state.unknown") + ": " + names));
    }
    box->Add(Muted(cat.T("liq.po4_note")));
    results->Add(s_.look.ResultCard(cat.T("liq.adds"), box));

    std::vector<std::string> recNames;
    for (const auto& r : kRecNames)
        if (known(view.MgL, r.nutrient)) recNames.push_back(r.rec);
    if (auto card = RecCard(s_, recNames)) results->Add(card);
    relayout();
}

// --- recording into the diary ---------------------------------------------------

void LiquidTab::RecordDose(const std::string&, RecordedFunc done) {
    const auto& cat = s_.language.Cat();
    // The amounts for the volume in the tank bar, which recording leaves as it is.
    Recompute();
    vm::DoseForm form = vm::LiquidDoseForm(m, view, cat.Lang(), diary::Now());
    const auto liters = s_.tank.Model().Liters();
    form.VolumeL = liters.err ? 0 : liters.value;
    ShowDoseDialog(s_, std::move(form), view.Err, std::move(done));
}

}  // namespace tidewell::ui
