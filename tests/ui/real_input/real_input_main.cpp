// The program's real window used as a person uses it: every click goes
// through XTest (the pointer arrives and rests, the button goes down and up
// 80 ms later, the pointer stays still; or down and up in the same instant),
// and what the window shows is read back from the X server. Checked on every
// page in both directions of each action:
//   - a tab click shows its page;
//   - every select opens on a click (also right after a click into an
//     entry), an option clicked is chosen and the list closes;
//   - every dialog a button opens appears with its dimming layer, and its
//     button closes it;
//   - a click right after typing lands where it points;
//   - a test recorded on the diary page shows in its estimate and list;
//   - F1 in an entry shows the help of its page, and its back button the
//     page again with what was typed;
// and after each of them, with the pointer still, the picture on the screen
// is the settled one: frames the program draws once more show nothing new.
// The time from the input to the changed screen is printed for each kind.
//
// Usage: ui_real_input [--quick] [--verbose] [--shots <folder>] <program> [arguments...]
// where the program is the input agent (tests/ui/real_input/agent_main.cpp)
// or the same under Wine. Needs an X display with XTest.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <X11/keysym.h>

#include "tests/ui/real_input/x_session.h"

using namespace tidewell::realinput;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// How long the screen may take to answer before the answer counts as
// missing (what is reported is the time it took: the benchmark holds the
// goal, this only that an answer comes without another event).
constexpr auto kDeadline = 3000ms;
// A picture unchanged for this long is taken as the settled one.
constexpr auto kQuiet = 300ms;

class Session {
public:
    Session(XSession& x, Agent& a, std::string shots) : x_(x), a_(a), shots_(std::move(shots)) {}

    int failures = 0;
    bool verbose = false;
    std::map<std::string, std::vector<double>> latencies;  // kind -> ms

    void fail(const char* fmt, ...) {
        va_list ap;
        va_start(ap, fmt);
        std::fprintf(stderr, "FAIL: ");
        std::vfprintf(stderr, fmt, ap);
        std::fprintf(stderr, "\n");
        va_end(ap);
        ++failures;
    }

    json describe() {
        auto d = a_.Ask("describe");
        if (!d) {
            fail("the program did not answer");
            return json::object();
        }
        return *d;
    }

    Area window(const json& d) const {
        return {static_cast<int>(d["origin"][0]), static_cast<int>(d["origin"][1]), static_cast<int>(d["size"][0]),
                static_cast<int>(d["size"][1])};
    }

    // Whether every pixel that differs lies in one upright run at most two
    // pixels wide and as tall as a line of text: a caret's place.
    static bool caretOnly(const Picture& a, const Picture& b) {
        int left = a.area.x + a.area.w, right = -1, top = a.area.y + a.area.h, bottom = -1;
        for (int y = a.area.y; y < a.area.y + a.area.h; ++y) {
            for (int x = a.area.x; x < a.area.x + a.area.w; ++x) {
                if (a.At(x, y) == b.At(x, y)) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        return right >= 0 && right - left < 2 && bottom - top < 40;
    }

    // The program draws as it would after input, once more: nothing on the
    // screen may change (what was shown was the settled picture).
    void checkSettled(const Picture& shown, const std::string& what) {
        if (!a_.Ask("settle")) {
            fail("%s: the program did not answer", what.c_str());
            return;
        }
        std::this_thread::sleep_for(50ms);
        Picture again = x_.Grab(shown.area);
        long n = again.Differing(shown);
        // A text caret that turned on or off between the two pictures is the
        // blinking's own timed change, not a picture left unsettled by the
        // input: a difference no wider than a caret is let through.
        if (n > 0 && caretOnly(shown, again)) n = 0;
        if (n > 0) {
            fail("%s: the picture on the screen was not the settled one (%ld pixels changed when drawn again)",
                 what.c_str(), n);
            save(shown, what + "-shown");
            save(again, what + "-settled");
        }
    }

    void save(const Picture& p, const std::string& name) {
        if (shots_.empty()) return;
        std::string file = name;
        for (char& c : file)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
        p.SavePNG(shots_ + "/" + file + ".png");
    }

    // After input at `since`: waits for the screen to change and settle;
    // records the time to the settled picture. False when nothing changed.
    bool answered(const Area& area, const Picture& before, Clock::time_point since, const std::string& kind,
                  const std::string& what, Picture* settled) {
        auto first = x_.WaitForChange(before, since, kDeadline);
        if (!first) {
            fail("%s: nothing changed on the screen within %lld ms with the pointer still", what.c_str(),
                 static_cast<long long>(kDeadline.count()));
            save(before, what + "-unchanged");
            return false;
        }
        std::chrono::microseconds last{};
        *settled = x_.WaitForQuiet(area, since, kQuiet, kDeadline + 2000ms, &last);
        double ms = Ms(std::max(last, *first));
        latencies[kind].push_back(ms);
        if (verbose) std::printf("%8.1f ms  %s\n", ms, what.c_str());
        return true;
    }

    XSession& x() { return x_; }

    // --- tabs --------------------------------------------------------------

    bool showPage(int index) {
        json d = describe();
        if (!d.contains("tabs")) return false;
        if (d["page"] == index) return true;
        Area win = window(d);
        Area header = Area::FromJSON(d["tabs"][index]["rect"]);
        std::string what = "tab " + d["tabs"][index]["text"].get<std::string>();
        Picture before = x_.Grab(win);
        auto since = x_.Click(header.cx(), header.cy());
        Picture after;
        if (!answered(win, before, since, "tab click", what, &after)) return false;
        d = describe();
        if (d["page"] != index) {
            fail("%s: the page shown is %d", what.c_str(), d["page"].get<int>());
            return false;
        }
        checkSettled(after, what);
        return true;
    }

    // --- selects -----------------------------------------------------------

    static std::vector<json> widgets(const json& d, const std::string& kind, int layer = 0) {
        std::vector<json> out;
        for (const auto& w : d["widgets"])
            if (w["kind"] == kind && w["layer"] == layer && !w.value("disabled", false)) out.push_back(w);
        return out;
    }

    // Clicks (or taps) the select at `index` among the page's selects; true
    // when its list is open on the screen.
    bool openSelect(std::size_t index, bool tap, const std::string& label) {
        json d = describe();
        auto selects = widgets(d, "Select");
        if (index >= selects.size()) return false;
        const json& s = selects[index];
        Area win = window(d);
        Area r = Area::FromJSON(s["rect"]);
        std::string what = label + " select \"" + s["chosen"].get<std::string>() + "\"" + (tap ? " (tap)" : "");
        Picture before = x_.Grab(win);
        auto since = tap ? x_.Tap(r.cx(), r.cy()) : x_.Click(r.cx(), r.cy());
        Picture after;
        if (!answered(win, before, since, "open a select", what, &after)) return false;
        d = describe();
        if (!d.contains("list")) {
            fail("%s: no list of options is open", what.c_str());
            save(after, what);
            return false;
        }
        Area list = Area::FromJSON(d["list"]["rect"]).Within(win);
        Picture was = x_.Grab(list);  // what the settled screen shows there
        Picture old;
        old.area = list;
        for (int y = list.y; y < list.y + list.h; ++y)
            for (int xx = list.x; xx < list.x + list.w; ++xx) old.px.push_back(before.At(xx, y));
        long changed = was.Differing(old);
        if (changed * 3 < static_cast<long>(list.w) * list.h) {
            fail("%s: the list is open but not on the screen (%ld of %d pixels changed)", what.c_str(), changed,
                 list.w * list.h);
            save(after, what);
            return false;
        }
        checkSettled(after, what);
        return true;
    }

    // Clicks the option of the open list at this index; true when it is
    // chosen and the list is gone from the screen.
    bool chooseOption(int option, std::size_t selectIndex, bool tap, const std::string& label) {
        json d = describe();
        if (!d.contains("list")) return false;
        Area win = window(d);
        const json* row = nullptr;
        for (const auto& r : d["list"]["rows"])
            if (r["index"] == option) row = &r;
        if (!row) return false;
        Area r = Area::FromJSON((*row)["rect"]);
        std::string what = label + " option \"" + (*row)["text"].get<std::string>() + "\"" + (tap ? " (tap)" : "");
        Picture before = x_.Grab(win);
        auto since = tap ? x_.Tap(r.cx(), r.cy()) : x_.Click(r.cx(), r.cy());
        Picture after;
        if (!answered(win, before, since, "choose an option", what, &after)) return false;
        d = describe();
        if (d.contains("list")) {
            fail("%s: the list stays open", what.c_str());
            return false;
        }
        // The choice may rebuild the page in another language: the select is
        // found at the same place among the selects.
        auto selects = widgets(d, "Select");
        if (dialogs(d) == 0 && (selectIndex >= selects.size() || selects[selectIndex]["index"] != option)) {
            fail("%s: not chosen", what.c_str());
            return false;
        }
        checkSettled(after, what);
        return true;
    }

    // --- dialogs -----------------------------------------------------------

    static std::size_t dialogs(const json& d) { return d.contains("dialogs") ? d["dialogs"].size() : 0; }

    // Clicks a button that opens a dialog; true when the dialog is on the
    // screen with its dimming layer over the window.
    bool openDialog(const json& button, bool tap, const std::string& label) {
        json d = describe();
        Area win = window(d);
        std::size_t had = dialogs(d);
        Area r = Area::FromJSON(button["rect"]);
        std::string what = label + " button \"" + button["text"].get<std::string>() + "\"" + (tap ? " (tap)" : "");
        Picture before = x_.Grab(win);
        auto since = tap ? x_.Tap(r.cx(), r.cy()) : x_.Click(r.cx(), r.cy());
        Picture after;
        if (!answered(win, before, since, "open a dialog", what, &after)) return false;
        d = describe();
        if (dialogs(d) <= had) {
            fail("%s: no dialog opened", what.c_str());
            return false;
        }
        // Outside the dialog the window is shaded: every colour turns into
        // its dimmed colour. Inside it the dialog is drawn: most pixels are
        // not just the window behind, dimmed.
        Area box = Area::FromJSON(d["dialogs"].back()["rect"]).Within(win);
        auto inside = [&box](int px, int py) {
            return px >= box.x && px < box.x + box.w && py >= box.y && py < box.y + box.h;
        };
        std::map<std::uint32_t, std::uint32_t> dimmedColour;
        long outside = 0, shaded = 0;
        for (int y = win.y; y < win.y + win.h; ++y)
            for (int xx = win.x; xx < win.x + win.w; ++xx) {
                if (inside(xx, y)) continue;
                ++outside;
                shaded += after.At(xx, y) != before.At(xx, y);
                dimmedColour.emplace(before.At(xx, y), after.At(xx, y));
            }
        if (had == 0 && shaded * 10 < outside * 9) {
            fail("%s: the window behind the dialog is not dimmed (%ld of %ld pixels shaded)", what.c_str(), shaded,
                 outside);
            save(after, what);
            return false;
        }
        long known = 0, justDimmed = 0;
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int xx = box.x; xx < box.x + box.w; ++xx) {
                auto it = dimmedColour.find(before.At(xx, y));
                if (it == dimmedColour.end()) continue;
                ++known;
                justDimmed += after.At(xx, y) == it->second;
            }
        if (known > 0 && justDimmed * 2 > known) {
            fail("%s: the dialog is open but not on the screen (%ld of %ld pixels are the window dimmed)",
                 what.c_str(), justDimmed, known);
            save(after, what);
            return false;
        }
        checkSettled(after, what);
        return true;
    }

    // Closes the top dialog with its last button (the one that dismisses).
    bool closeDialog(bool tap, const std::string& label) {
        json d = describe();
        std::size_t had = dialogs(d);
        if (had == 0) return true;
        Area win = window(d);
        // The dialog's own last button, else a button of its content that
        // dismisses it.
        const json* last = nullptr;
        for (const auto& w : d["widgets"])
            if (w.value("dialogButton", false) && w["layer"] == static_cast<int>(had)) last = &w;
        if (!last)
            for (const auto& w : d["widgets"])
                if (w["kind"] == "Button" && w["layer"] == static_cast<int>(had) &&
                    (w["text"] == "Cancel" || w["text"] == "Close"))
                    last = &w;
        if (!last) {
            fail("%s: the dialog has no button drawn", label.c_str());
            return false;
        }
        Area r = Area::FromJSON((*last)["rect"]);
        std::string what = label + " dialog button \"" + (*last)["text"].get<std::string>() + "\"" + (tap ? " (tap)" : "");
        Picture before = x_.Grab(win);
        auto since = tap ? x_.Tap(r.cx(), r.cy()) : x_.Click(r.cx(), r.cy());
        Picture after;
        if (!answered(win, before, since, "close a dialog", what, &after)) return false;
        d = describe();
        if (dialogs(d) >= had) {
            fail("%s: the dialog stays open", what.c_str());
            return false;
        }
        checkSettled(after, what);
        return true;
    }

    void closeAllDialogs(const std::string& label) {
        for (int guard = 0; guard < 4 && dialogs(describe()) > 0; ++guard)
            if (!closeDialog(false, label)) break;
    }

    // --- typing and clicking -------------------------------------------------

    // Clicks into the entry, goes to the end of its text and types; gives the
    // entry's text before.
    std::string typeInto(const json& entry, const std::string& text, std::chrono::milliseconds rest) {
        Area r = Area::FromJSON(entry["rect"]);
        x_.Click(r.x + r.w - 4, r.cy(), rest);
        x_.Key(XK_End, true);
        x_.Key(XK_End, false);
        x_.Type(text, 15ms);
        return entry["text"];
    }

private:
    XSession& x_;
    Agent& a_;
    std::string shots_;
};

std::string page(const json& d, int i) { return d["tabs"][i]["text"]; }

// Every select of every page: opened, another option chosen, opened again
// and the first option chosen back.
void everySelect(Session& s, bool quick) {
    json d = s.describe();
    int pages = static_cast<int>(d["tabs"].size());
    for (int p = 0; p < pages; ++p) {
        if (!s.showPage(p)) continue;
        std::string label = page(s.describe(), p);
        std::size_t count = Session::widgets(s.describe(), "Select").size();
        for (std::size_t i = 0; i < count; ++i) {
            json sel = Session::widgets(s.describe(), "Select")[i];
            int first = sel["index"];
            if (!s.openSelect(i, false, label)) {
                s.closeAllDialogs(label);
                continue;
            }
            // Another option in view, else the one shown (the list closes).
            int other = first;
            const json open = s.describe();
            for (const auto& r : open["list"]["rows"])
                if (r["index"] != first) {
                    other = r["index"];
                    break;
                }
            if (!s.chooseOption(other, i, false, label)) continue;
            s.closeAllDialogs(label);
            if (quick || other == first || first < 0) continue;
            if (s.openSelect(i, false, label)) s.chooseOption(first, i, false, label);
            s.closeAllDialogs(label);
        }
    }
}

// The buttons that open a dialog on each page, by their English text.
void everyDialog(Session& s) {
    const std::map<int, std::vector<std::string>> buttons = {
        {0, {"Save mix", "Calculate from dimensions…", "Show calculation", "Record dose"}},
        {1, {"Save", "Record dose"}},
        {2, {"Record water change"}},
        {6, {"Add measurement"}},
        {7, {"Add…"}},
    };
    for (const auto& [p, texts] : buttons) {
        if (!s.showPage(p)) continue;
        std::string label = page(s.describe(), p);
        for (const auto& text : texts) {
            json target;
            for (const auto& b : Session::widgets(s.describe(), "Button"))
                if (b["text"] == text) target = b;
            if (target.is_null()) {
                s.fail("%s: no button \"%s\"", label.c_str(), text.c_str());
                continue;
            }
            if (s.openDialog(target, false, label)) s.closeDialog(false, label);
            s.closeAllDialogs(label);
        }
    }
}

// A select opened by a click that follows a click into an entry at once.
void selectAfterEntry(Session& s) {
    if (!s.showPage(0)) return;
    json d = s.describe();
    auto entries = Session::widgets(d, "Entry");
    if (entries.empty()) return;
    Area e = Area::FromJSON(entries[0]["rect"]);
    s.x().Click(e.cx(), e.cy(), 150ms);
    std::this_thread::sleep_for(20ms);
    if (s.openSelect(0, false, "right after a click into an entry"))
        s.chooseOption(s.describe()["list"]["index"], 0, false, "right after a click into an entry");
}

// Press and release in the same instant: a select, an option, a dialog.
void taps(Session& s) {
    if (!s.showPage(0)) return;
    if (s.openSelect(0, true, "tap")) s.chooseOption(s.describe()["list"]["index"], 0, true, "tap");
    json target;
    for (const auto& b : Session::widgets(s.describe(), "Button"))
        if (b["text"] == "Show calculation") target = b;
    if (!target.is_null() && s.openDialog(target, true, "tap")) s.closeDialog(true, "tap");
    s.closeAllDialogs("tap");
}

// Typing into one entry, then at once a click into the next and typing
// there: each text ends with what was typed into it, ten times over.
void clickAfterTyping(Session& s) {
    if (!s.showPage(2)) return;
    json d = s.describe();
    auto entries = Session::widgets(d, "Entry");
    if (entries.size() < 3) {
        s.fail("water page: fewer entries than expected");
        return;
    }
    // The old and new value of the first parameter, side by side.
    const json a = entries[1], b = entries[2];
    std::string typedA, typedB;
    for (int round = 0; round < 10; ++round) {
        std::string da(1, static_cast<char>('1' + round % 9)), db(1, static_cast<char>('9' - round % 9));
        s.typeInto(a, da, round == 0 ? 150ms : 10ms);
        typedA += da;
        s.typeInto(b, db, 10ms);
        typedB += db;
    }
    std::this_thread::sleep_for(400ms);
    d = s.describe();
    entries = Session::widgets(d, "Entry");
    std::string gotA = entries[1]["text"], gotB = entries[2]["text"];
    if (gotA != typedA || gotB != typedB)
        s.fail("click after typing: the entries hold \"%s\" and \"%s\", typed \"%s\" and \"%s\"", gotA.c_str(),
               gotB.c_str(), typedA.c_str(), typedB.c_str());
}

// F1 as a person presses it while typing: a mass typed on the nutrient page,
// F1, the Help page shows; its back button returns to the page, which still
// holds the mass.
void helpKey(Session& s) {
    if (!s.showPage(0)) return;
    json d = s.describe();
    auto entries = Session::widgets(d, "Entry");
    // The first salt's mass, first on the page; empty, it shows its "(0)".
    json mass = entries.empty() || entries[0]["text"] != "(0)" ? json() : entries[0];
    int helpPage = -1;
    for (std::size_t i = 0; i < d["tabs"].size(); ++i)
        if (d["tabs"][i]["text"] == "Help") helpPage = static_cast<int>(i);
    if (mass.is_null() || helpPage < 0) {
        s.fail("help key: no empty mass entry or no Help tab on the nutrient page");
        return;
    }
    s.typeInto(mass, "33", 150ms);
    Area win = s.window(d);
    Picture before = s.x().Grab(win);
    s.x().Key(XK_F1, true);
    auto since = Clock::now();
    s.x().Key(XK_F1, false);
    Picture after;
    if (!s.answered(win, before, since, "help key", "F1 in the mass entry", &after)) return;
    d = s.describe();
    if (d["page"] != helpPage) {
        s.fail("F1 in the mass entry: the page shown is %d, not Help", d["page"].get<int>());
        return;
    }
    json back;
    for (const auto& b : Session::widgets(d, "Button"))
        if (b["text"].get<std::string>().rfind("\u2190", 0) == 0) back = b;
    if (back.is_null()) {
        s.fail("F1 in the mass entry: the Help page has no button back to the page");
        return;
    }
    Area r = Area::FromJSON(back["rect"]);
    before = s.x().Grab(win);
    since = s.x().Click(r.cx(), r.cy());
    if (!s.answered(win, before, since, "tab click", "back from help", &after)) return;
    d = s.describe();
    entries = Session::widgets(d, "Entry");
    bool kept = !entries.empty() && entries[0]["text"] == "33";
    if (d["page"] != 0 || !kept)
        s.fail("back from help: page %d, the typed mass %s", d["page"].get<int>(), kept ? "kept" : "lost");
}

// The diary kept as a person keeps it: on the diary page a click on "Add
// measurement", a click into the NO3 entry of the dialog and 12 typed, a
// click on "Record"; the dialog goes and the page shows the estimate now
// and the test in its list.
void diaryMeasurement(Session& s) {
    if (!s.showPage(6)) return;
    json add;
    for (const auto& b : Session::widgets(s.describe(), "Button"))
        if (b["text"] == "Add measurement") add = b;
    if (add.is_null()) {
        s.fail("diary: no button \"Add measurement\"");
        return;
    }
    if (!s.openDialog(add, false, "diary")) return s.closeAllDialogs("diary");
    // The entry beside the label "NO3 (mg/L)" in the dialog.
    json d = s.describe();
    json label, entry;
    for (const auto& w : Session::widgets(d, "Label", 1))
        if (w["text"] == "NO3 (mg/L)") label = w;
    if (!label.is_null()) {
        const Area l = Area::FromJSON(label["rect"]);
        for (const auto& e : Session::widgets(d, "Entry", 1)) {
            const Area r = Area::FromJSON(e["rect"]);
            if (r.x > l.x && r.cy() >= l.y && r.cy() <= l.y + l.h && (entry.is_null() || r.x < Area::FromJSON(entry["rect"]).x))
                entry = e;
        }
    }
    if (entry.is_null()) {
        s.fail("diary: the measurement dialog has no NO3 entry");
        return s.closeAllDialogs("diary");
    }
    s.typeInto(entry, "12", 150ms);
    std::this_thread::sleep_for(200ms);
    json record;
    for (const auto& b : Session::widgets(s.describe(), "Button", 1))
        if (b["text"] == "Record") record = b;
    if (record.is_null()) {
        s.fail("diary: the measurement dialog has no \"Record\" button");
        return s.closeAllDialogs("diary");
    }
    d = s.describe();
    const Area win = s.window(d);
    const Area r = Area::FromJSON(record["rect"]);
    Picture before = s.x().Grab(win);
    auto since = s.x().Click(r.cx(), r.cy());
    Picture after;
    if (!s.answered(win, before, since, "record a test", "diary button \"Record\"", &after)) return;
    d = s.describe();
    if (Session::dialogs(d) != 0) {
        s.fail("diary: the measurement dialog stays open after \"Record\"");
        return s.closeAllDialogs("diary");
    }
    // The estimate now, and in the table beside the chart the test as the
    // last one measured; the list has events now.
    bool estimate = false, noEvents = false;
    int twelve = 0;
    for (const auto& w : d["widgets"]) {
        if (w["kind"] != "Label") continue;
        const std::string text = w["text"];
        estimate = estimate || text == "Estimated now: 12.00 mg/L";
        twelve += text == "12.00 mg/L";
        noEvents = noEvents || text.rfind("No events yet", 0) == 0;
    }
    if (!estimate) s.fail("diary: after recording 12 mg/L NO3 the page does not show \"Estimated now: 12.00 mg/L\"");
    if (twelve < 2) s.fail("diary: the table beside the chart does not show the test as the last measured");
    if (noEvents) s.fail("diary: the list still says there are no events");
    s.checkSettled(after, "diary button \"Record\"");
}

// A key typed into an entry: the time until the screen shows it.
void keystrokes(Session& s, int count) {
    if (!s.showPage(0)) return;
    json d = s.describe();
    auto entries = Session::widgets(d, "Entry");
    if (entries.size() < 2) return;
    // The purity of the first salt: typing grows it, Backspace takes it back.
    json e = entries[1];
    Area r = Area::FromJSON(e["rect"]);
    s.x().Click(r.x + r.w - 4, r.cy());
    std::this_thread::sleep_for(300ms);
    Area win = s.window(d);
    for (int i = 0; i < count; ++i) {
        unsigned long key = i % 2 == 0 ? XK_5 : XK_BackSpace;
        Picture before = s.x().Grab(r);
        s.x().Key(key, true);
        auto since = Clock::now();
        auto first = s.x().WaitForChange(before, since, kDeadline);
        s.x().Key(key, false);
        if (!first) {
            s.fail("a key typed into an entry did not show");
            return;
        }
        std::chrono::microseconds last{};
        s.x().WaitForQuiet(win, since, kQuiet, kDeadline, &last);
        s.latencies["keystroke"].push_back(Ms(std::max(last, *first)));
    }
}

void report(const Session& s) {
    std::printf("time from the input to the settled picture on the screen (ms):\n");
    for (const auto& [kind, v] : s.latencies) {
        auto sorted = v;
        std::sort(sorted.begin(), sorted.end());
        std::printf("  %-18s n=%3zu  median %7.1f  worst %7.1f\n", kind.c_str(), sorted.size(),
                    sorted[sorted.size() / 2], sorted.back());
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false, verbose = false;
    std::string shots;
    int i = 1;
    for (; i < argc && std::string(argv[i]).rfind("--", 0) == 0; ++i) {
        std::string opt = argv[i];
        if (opt == "--") {
            ++i;
            break;
        }
        if (opt == "--quick") quick = true;
        if (opt == "--verbose") verbose = true;
        if (opt == "--shots" && i + 1 < argc) shots = argv[++i];
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: ui_real_input [--quick] [--verbose] [--shots <folder>] <program> [arguments...]\n");
        return 2;
    }
    XSession x;
    std::string err;
    if (!x.Open(&err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    Agent agent;
    auto shown = StartWindow(agent, x, std::vector<std::string>(argv + i, argv + argc), &err);
    if (!shown) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    std::printf("window at %s, %s units\n", (*shown)["origin"].dump().c_str(), (*shown)["size"].dump().c_str());
    std::this_thread::sleep_for(500ms);

    Session s(x, agent, shots);
    s.verbose = verbose;
    // The selects last: their choices change what the pages show.
    everyDialog(s);
    selectAfterEntry(s);
    taps(s);
    clickAfterTyping(s);
    keystrokes(s, 20);
    helpKey(s);
    diaryMeasurement(s);
    everySelect(s, quick);
    report(s);
    int status = agent.Stop();
    if (status != 0) s.fail("the program ended with status %d", status);
    if (s.failures) {
        std::fprintf(stderr, "%d failures\n", s.failures);
        return 1;
    }
    std::printf("every click was answered on the screen with the pointer still\n");
    return 0;
}
