// The table of what each widget and layout kind does, in the order of
// WidgetKind: the one place where the toolkit goes from a widget's kind to
// its work.
#include "toolkit/kinds.h"

#include <iterator>

namespace tidewell::toolkit::detail {

namespace {

const KindOps* const kTable[] = {
    &kLabelOps,  &kButtonOps,     &kSelectOps,         &kRadioGroupOps,     &kCheckOps, &kHyperlinkOps,
    &kEntryOps,  &kSeparatorOps,  &kSpacerOps,         &kListOps,           &kTableOps, &kTextOps,
    &kRectangleOps, &kLinearGradientOps, &kRadialGradientOps, &kImageOps, &kChartOps, &kBoxOps,
    &kGridOps,   &kFormOps,       &kBorderOps,         &kStackOps,          &kScrollOps, &kPaddedOps,
    &kCenterOps, &kTabsOps,    &kFlowOps,
};
static_assert(std::size(kTable) == static_cast<std::size_t>(WidgetKind::Flow) + 1,
              "every widget kind has its line in the table, in the order of WidgetKind");

}  // namespace

const KindOps& OpsOf(WidgetKind kind) { return *kTable[static_cast<std::size_t>(kind)]; }

Size NoNaturalSize(Painter&, Widget&, float) { return {}; }

bool AlwaysTakesFocus(const Widget&) { return true; }

void OneFocusStop(const WidgetPtr& w, std::vector<WidgetPtr>& out) { out.push_back(w); }

}  // namespace tidewell::toolkit::detail
