// The whole App opened on one calculator page, with the page record and the
// page's entries in page order; the line helpers of nutrients_fixture.h read
// what the page shows.
#pragma once

#include <memory>
#include <string>

#include "nutrients_fixture.h"

namespace tidewell::ui::testing {

// T is the page record.
template <typename T>
class PageTest : public AppTest {
protected:
    void Open(const std::string& lang = "en-GB") {
        Start(lang);
        SelectTab(Tab().TitleKey());
    }
    T& Tab() { return PageOf<T>(); }
    toolkit::Entry& At(std::size_t i) { return *toolkit::Driver::FindAll<toolkit::Entry>(Page()).at(i); }
    // The one line of a result area that shows an error in place of its
    // card, or "" while the card titled `card` is there.
    static std::string ErrorInPlaceOf(const toolkit::WidgetPtr& area, const std::string& card) {
        auto lines = Lines(area);
        if (lines.size() != 1 || Card(area, card)) return "";
        return lines[0];
    }
};

}  // namespace tidewell::ui::testing
