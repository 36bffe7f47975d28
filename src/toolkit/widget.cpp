// The widget base: visibility, minimum size, refresh and the layout epoch.
#include "toolkit/widget.h"

#include "toolkit/app.h"
#include "toolkit/internal.h"

namespace tidewell::toolkit {

namespace detail {

namespace {
unsigned epoch = 1;
unsigned lastFrame = 0;
}

unsigned LayoutEpoch() { return epoch; }
void BumpLayoutEpoch() { ++epoch; }
unsigned LastFrameDrawn() { return lastFrame; }
void SetLastFrameDrawn(unsigned frame) { lastFrame = frame; }

}  // namespace detail

std::string_view KindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Label: return "Label";
        case WidgetKind::Button: return "Button";
        case WidgetKind::Select: return "Select";
        case WidgetKind::RadioGroup: return "RadioGroup";
        case WidgetKind::Check: return "Check";
        case WidgetKind::Hyperlink: return "Hyperlink";
        case WidgetKind::Entry: return "Entry";
        case WidgetKind::Separator: return "Separator";
        case WidgetKind::Spacer: return "Spacer";
        case WidgetKind::List: return "List";
        case WidgetKind::Table: return "Table";
        case WidgetKind::Text: return "Text";
        case WidgetKind::Rectangle: return "Rectangle";
        case WidgetKind::LinearGradient: return "LinearGradient";
        case WidgetKind::RadialGradient: return "RadialGradient";
        case WidgetKind::Image: return "Image";
        case WidgetKind::Chart: return "Chart";
        case WidgetKind::Box: return "Box";
        case WidgetKind::Grid: return "Grid";
        case WidgetKind::Form: return "Form";
        case WidgetKind::Border: return "Border";
        case WidgetKind::Stack: return "Stack";
        case WidgetKind::Scroll: return "Scroll";
        case WidgetKind::Padded: return "Padded";
        case WidgetKind::Center: return "Center";
        case WidgetKind::Tabs: return "Tabs";
    }
    return "Widget";
}

void Widget::changed() {
    detail::BumpLayoutEpoch();
    if (auto* app = Application::Current(); app && app->OnEventThread()) app->RequestFrame();
}

void Widget::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    changed();
}

void Widget::Refresh() { changed(); }

void Widget::SetMinSize(Size size) {
    if (minSize_ == size) return;
    minSize_ = size;
    changed();
}

void Widget::SetMinWidth(float width) { SetMinSize({width, minSize_.Height}); }

}  // namespace tidewell::toolkit
