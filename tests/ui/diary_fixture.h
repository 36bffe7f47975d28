// The whole App with two saved aquariums, opened on a page, with helpers for
// the diary: the diary page's record with its clock stopped, its list as the
// rows show it, the events stored, and the dialogs that record into it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "diary/stamp.h"
#include "diary/store.h"
#include "dosing_fixture.h"
#include "ui/tab_diary.h"

namespace tidewell::ui::testing {

// A wall-clock time in September 2025, on the hour.
inline diary::Stamp at(int day, int hour) { return *diary::StampOf({2025, 9, day, hour, 0}); }

class DiaryTest : public DosingPage {
protected:
    std::string PageKey() const override { return page; }
    std::shared_ptr<toolkit::Label> ErrLine() override { return nullptr; }
    toolkit::WidgetPtr ResultBox() override { return Page(); }

    // Living room (100 L) and Shrimp cube (30 L), the tank bar on manual entry.
    static void twoTanks(settings::Settings& s) {
        s.Tanks = {{"t-1", "Living room", 100}, {"t-2", "Shrimp cube", 30}};
    }
    // The App on the page with the title key, the diary page's clock at `now`.
    void OpenOn(const std::string& titleKey, const std::string& lang = "en-GB",
                const std::function<void(settings::Settings&)>& adjust = twoTanks) {
        page = titleKey;
        Open(lang, "day", adjust);
        Diary().now = [this] { return now; };
        Diary().offsetAt = [](diary::Stamp) { return 0; };  // the events here are all at UTC
        Diary().Reload();
        // Shown on this clock: its minutes are counted from now.
        if (page == "nav.diary") Diary().SetShown(true);
    }

    DiaryTab& Diary() { return PageOf<DiaryTab>(); }
    // The events of an aquarium as stored, in time order.
    std::vector<diary::Event> Stored(const std::string& tankID) { return DiaryStore().Events(tankID).events; }
    // Stores the events for the page to read.
    void Store(const std::vector<diary::Event>& events) {
        for (const auto& e : events) ASSERT_FALSE(DiaryStore().Add(e).err);
        app->Services().diary.Changed();
    }

    // The list as its rows show it, newest first: "when | kind | detail".
    std::vector<std::string> Rows() {
        auto& tab = Diary();
        std::vector<std::string> out;
        for (std::size_t i = 0; i < tab.m.RowCount(); ++i) {
            const vm::DiaryRow r = tab.m.Row(tab.view, i, Cat());
            out.push_back(r.When + " | " + r.What + " | " + r.Detail);
        }
        return out;
    }
    // The page's labels that are shown, in reading order.
    std::vector<std::string> Shown() { return Lines(Page()); }

    // --- dialogs -----------------------------------------------------------
    toolkit::WidgetPtr DialogContent() {
        auto d = driver->OpenDialog();
        if (!d) throw std::runtime_error("no dialog");
        return d->Content();
    }
    std::string DialogTitle() {
        auto d = driver->OpenDialog();
        return d ? d->Title() : std::string();
    }
    // The entry after the visible label with this text in the open dialog.
    toolkit::Entry& DialogEntry(const std::string& label) {
        bool seen = false;
        for (const auto& w : Driver::All(DialogContent())) {
            if (!w->Visible()) continue;
            if (auto l = std::dynamic_pointer_cast<toolkit::Label>(w); l && l->Text() == label) seen = true;
            if (auto e = std::dynamic_pointer_cast<toolkit::Entry>(w); e && seen) return *e;
        }
        throw std::runtime_error("no entry after " + label);
    }
    std::vector<std::string> DialogLines() { return Lines(DialogContent()); }

    std::string page = "nav.diary";
    // Monday 15 September 2025, noon.
    diary::Stamp now = *diary::StampOf({2025, 9, 15, 12, 0});
};

}  // namespace tidewell::ui::testing
