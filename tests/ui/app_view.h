// The App's window as a person sees it, for the tests and the picture
// programs: the row of page tabs, the area above it, a page's content, and a
// page's record found by its type.
#pragma once

#include <memory>
#include <stdexcept>

#include "toolkit/testing.h"
#include "ui/app.h"

namespace tidewell::ui::testing {

inline std::shared_ptr<toolkit::Tabs> TabsOf(App& app) {
    return toolkit::Driver::Find<toolkit::Tabs>(app.Window()->Content());
}

// Header, update banner and tank bar, top to bottom.
inline std::shared_ptr<toolkit::Box> TopOf(App& app) {
    auto frame = std::dynamic_pointer_cast<toolkit::Border>(app.Window()->Content());
    return frame ? std::dynamic_pointer_cast<toolkit::Box>(frame->Top()) : nullptr;
}

inline toolkit::WidgetPtr PageContent(App& app, int page) {
    return TabsOf(app)->Items().at(static_cast<std::size_t>(page)).Content;
}

template <typename T>
T& PageOf(App& app) {
    for (const auto& page : app.Pages())
        if (auto* p = dynamic_cast<T*>(page.get())) return *p;
    throw std::runtime_error("no such page");
}

}  // namespace tidewell::ui::testing
