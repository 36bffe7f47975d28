// The widget base: visibility, minimum size, refresh and the layout epoch.
#include "toolkit/widget.h"

#include <atomic>

#include "toolkit/app.h"
#include "toolkit/internal.h"
#include "toolkit/kinds.h"

namespace tidewell::toolkit {

namespace detail {

namespace {
// Starts at 1 while LayoutCache::epoch starts at 0, so a fresh cache never matches the current
// epoch and is always measured.
unsigned epoch = 1;
unsigned lastFrame = 0;
}

unsigned LayoutEpoch() { return epoch; }
void BumpLayoutEpoch() { ++epoch; }
unsigned LastFrameDrawn() { return lastFrame; }
void SetLastFrameDrawn(unsigned frame) { lastFrame = frame; }

}  // namespace detail

std::string_view KindName(WidgetKind kind) { return detail::OpsOf(kind).name; }

std::uint64_t NextAccessSerial() {
    // The low 24 bits number what the object shows inside itself (options,
    // cells, tabs).
    static std::atomic<std::uint64_t> serial{0};
    // Incrementing before the shift makes the first serial 1<<24, never 0. The low 24 bits stay
    // zero; the second call gives 0x2000000.
    return ++serial << 24;
}

// The epoch is global, so any change makes every widget's cache stale. A frame is requested only
// from the event thread of a current application.
void Widget::changed() {
    detail::BumpLayoutEpoch();
    if (auto* app = Application::Current(); app && app->OnEventThread()) app->RequestFrame();
}

void Widget::SetVisible(bool visible) {
    // An unchanged value returns early, leaving layout untouched.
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

// Keeps the current minimum height.
void Widget::SetMinWidth(float width) { SetMinSize({width, minSize_.Height}); }

}  // namespace tidewell::toolkit

namespace tidewell::toolkit {

void Widget::SetAccessName(std::string name) { access_.name = std::move(name); }
void Widget::SetAccessDescription(std::string description) { access_.description = std::move(description); }
void Widget::SetLabelledBy(const std::shared_ptr<Widget>& label) { access_.labelledBy = label; }

void Widget::SetDescribedBy(const std::shared_ptr<Widget>& widget) {
    // Cleared first, so a null widget leaves the list empty.
    access_.describedBy.clear();
    if (widget) access_.describedBy.push_back(widget);
}

void Widget::AddDescribedBy(const std::shared_ptr<Widget>& widget) {
    // A null widget is ignored.
    if (widget) access_.describedBy.push_back(widget);
}

void Widget::SetLive(platform::AccessLive live) { access_.live = live; }

}  // namespace tidewell::toolkit
