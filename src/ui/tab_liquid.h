// The liquid fertiliser page: a label's declaration as typed, what one dose
// adds to the selected tank, and the user's own saved products.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"
#include "ui/diary_record.h"
#include "ui/services.h"
#include "vm/liquid.h"

namespace tidewell::ui {

// The page record: lives for the whole run, so the model (every typed text)
// survives each rebuild; the widget references belong to the current build.
class LiquidTab : public Tab {
public:
    explicit LiquidTab(const Services& s) : s_(s) {}

    vm::LiquidVM m = vm::NewLiquidVM();
    vm::LiquidView view;  // of the last computation

    std::shared_ptr<toolkit::Box> results;  // null before the first Build
    std::shared_ptr<toolkit::Label> errLine;  // an error of no entry of the page
    std::shared_ptr<toolkit::Button> recordButton;
    toolkit::WidgetPtr root;

    toolkit::WidgetPtr Build() override;
    std::string TitleKey() const override { return "tab.liquid"; }
    bool ShowsTankBar() const override { return true; }

    // Reads the tank, computes the model and redraws the results.
    void Recompute();
    void Render();

    // --- saved products -------------------------------------------------------
    // Loads product k−1 into the form for option k of the product select;
    // option 0 ("(new product)") keeps the form as it is.
    void ChooseProduct(int option);
    // Stores the form under its name (replacing a product of that name in
    // place, or appending) and loads it back.
    void SaveProduct();
    // Asks, then removes the chosen product; the form keeps its values.
    void DeleteProduct();

    // Opens the dialog that records what the dose adds into the aquarium.
    void RecordDose(const std::string& tankID, RecordedFunc done);

private:
    Services s_;
    std::shared_ptr<toolkit::Select> productSel_;
    std::shared_ptr<toolkit::Select> basisSel_;
    std::shared_ptr<FieldEntry> nameEntry_;
    std::shared_ptr<FieldEntry> densityEntry_;
    std::array<toolkit::WidgetPtr, 2> densityLine_;  // label and field of the form
    std::array<std::shared_ptr<FieldEntry>, 6> declEntries_;
    std::array<std::shared_ptr<toolkit::Label>, 6> unitLabels_;
    // Under each entry, its error (hidden while it has none), by the field
    // name errors carry.
    std::map<std::string, std::shared_ptr<toolkit::Label>> fieldErrors_;
    bool tankErr_ = false;  // the last computation lacked the aquarium's volume

    // The three field sets of the page: product, declaration and dose.
    toolkit::WidgetPtr productBox();
    toolkit::WidgetPtr declarationBox();
    toolkit::WidgetPtr doseBox();
    std::vector<std::string> productOptions() const;
    // A row under the last one of the form for the error of `field`.
    void errorRow(toolkit::Form& form, const std::string& field);
    // Shows the density row and the unit labels of the model's basis.
    void showBasis();
    // Lays the page out again after what it shows changed.
    void relayout();
};

}  // namespace tidewell::ui
