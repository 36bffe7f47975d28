// The time from a person's input to the changed picture on the screen: XTest
// input to the program's real window, and the X server's reports of what
// changed in it (XDamage) until it has settled. Each kind is measured `count` times (median and
// worst), beside the bare GLFW + Dear ImGui window's answer to a click
// (bench/latency_floor.cpp) in the same run.
//
// Usage: input_latency <latency_floor> <ui_input_agent> [count]
// under an X display (bench/input_latency.sh starts Xvfb and gives the
// program a settings file of its own).
#include <algorithm>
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

constexpr auto kDeadline = 3000ms;
// A window unchanged for this long has settled.
constexpr auto kQuiet = 250ms;

struct Figures {
    std::vector<double> ms;
    int missing = 0;  // inputs the screen never answered
};

// The time from input given at `since` to the settled picture of the
// watched window, as the X server reports its changes.
void record(XSession& x, Clock::time_point since, Figures& f) {
    auto answer = x.WaitForDamage(since, kQuiet, kDeadline);
    if (!answer) {
        ++f.missing;
        return;
    }
    f.ms.push_back(Ms(answer->settled));
}

// A click as a person makes it, timed from the release: the pointer rests
// on the place, the button goes down and, 80 ms later, up.
void click(XSession& x, const Area& r, Figures& f) {
    x.MoveTo(r.cx(), r.cy());
    std::this_thread::sleep_for(150ms);
    x.Button(1, true);
    std::this_thread::sleep_for(80ms);
    x.WaitForDamage(Clock::now(), 50ms, 50ms);  // what the press showed
    x.ForgetDamage();
    x.Button(1, false);
    record(x, Clock::now(), f);
}

const json* find(const json& d, const std::string& kind, const std::string& text, int layer = 0) {
    for (const auto& w : d["widgets"])
        if (w["kind"] == kind && w["layer"] == layer && (text.empty() || w["text"] == text)) return &w;
    return nullptr;
}

Area at(const json* w) { return Area::FromJSON((*w)["rect"]); }

void floorClicks(XSession& x, const std::string& program, int count, Figures& f) {
    Agent floor;
    std::string err;
    if (!floor.Start({program}, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return;
    }
    auto ready = floor.Ask("", 30s);
    if (!ready) {
        std::fprintf(stderr, "the bare window did not open\n");
        return;
    }
    int ox = (*ready)["origin"][0], oy = (*ready)["origin"][1];
    Area b = Area::FromJSON((*ready)["button"]);
    b.x += ox;
    b.y += oy;
    x.WatchDamage(x.FindWindow("floor"));
    for (int i = 0; i < count; ++i) click(x, b, f);
    floor.Stop();
}

void programInputs(XSession& x, Agent& a, int count, std::map<std::string, Figures>& figs) {
    auto d = a.Ask("describe");
    if (!d) return;
    auto clickOn = [&](const Area& r, const std::string& kind) { click(x, r, figs[kind]); };
    // Tabs: the nutrient calculator and the water page in turn.
    for (int i = 0; i < count; ++i) {
        d = a.Ask("describe");
        int to = (*d)["page"] == 0 ? 2 : 0;
        clickOn(Area::FromJSON((*d)["tabs"][to]["rect"]), "tab click");
    }
    d = a.Ask("describe");
    if ((*d)["page"] != 0) clickOn(Area::FromJSON((*d)["tabs"][0]["rect"]), "(to the first page)");
    // The first salt's select: opened, then an option chosen (the two
    // potassium salts in turn).
    for (int i = 0; i < count; ++i) {
        d = a.Ask("describe");
        std::vector<const json*> selects;
        for (const auto& w : (*d)["widgets"])
            if (w["kind"] == "Select" && w["layer"] == 0) selects.push_back(&w);
        if (selects.size() < 2) return;
        clickOn(at(selects[1]), "open a select");
        d = a.Ask("describe");
        if (!d->contains("list")) {
            ++figs["open a select"].missing;
            continue;
        }
        int chosen = (*d)["list"]["index"];
        for (const auto& r : (*d)["list"]["rows"])
            if (r["index"] == (chosen == 0 ? 1 : 0)) {
                clickOn(Area::FromJSON(r["rect"]), "choose an option");
                break;
            }
    }
    // A dialog: "Show calculation" opens it, its button closes it.
    for (int i = 0; i < count; ++i) {
        d = a.Ask("describe");
        const json* b = find(*d, "Button", "Show calculation");
        if (!b) return;
        clickOn(at(b), "open a dialog");
        d = a.Ask("describe");
        const json* close = nullptr;
        for (const auto& w : (*d)["widgets"])
            if (w.value("dialogButton", false)) close = &w;
        if (!close) return;
        clickOn(at(close), "close a dialog");
    }
    // Keystrokes in the purity entry of the first salt: a digit, then
    // Backspace.
    d = a.Ask("describe");
    std::vector<const json*> entries;
    for (const auto& w : (*d)["widgets"])
        if (w["kind"] == "Entry" && w["layer"] == 0) entries.push_back(&w);
    if (entries.size() < 2) return;
    Area e = at(entries[1]);
    x.MoveTo(e.x + e.w - 4, e.cy());
    std::this_thread::sleep_for(100ms);
    x.Button(1, true);
    x.Button(1, false);
    std::this_thread::sleep_for(400ms);
    for (int i = 0; i < count; ++i) {
        unsigned long key = i % 2 == 0 ? XK_5 : XK_BackSpace;
        x.ForgetDamage();
        x.Key(key, true);
        auto since = Clock::now();
        x.Key(key, false);
        record(x, since, figs["keystroke"]);
    }
}

void print(const std::string& kind, const Figures& f, double floorMedian) {
    if (f.ms.empty()) {
        std::printf("  %-18s no answer (%d missing)\n", kind.c_str(), f.missing);
        return;
    }
    auto v = f.ms;
    std::sort(v.begin(), v.end());
    double median = v[v.size() / 2];
    std::printf("  %-18s n=%3zu  median %6.1f ms  worst %6.1f ms", kind.c_str(), v.size(), median, v.back());
    if (floorMedian > 0) std::printf("  median − floor %+6.1f ms", median - floorMedian);
    if (f.missing) std::printf("  (%d never answered)", f.missing);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: input_latency <latency_floor> <ui_input_agent> [count]\n");
        return 2;
    }
    int count = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100;
    XSession x;
    std::string err;
    if (!x.Open(&err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    Figures floor;
    floorClicks(x, argv[1], count, floor);

    Agent agent;
    if (!StartWindow(agent, x, {argv[2]}, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    x.WatchDamage(x.FindWindow("Tidewell"));
    std::map<std::string, Figures> figs;
    programInputs(x, agent, count, figs);
    agent.Stop();

    std::sort(floor.ms.begin(), floor.ms.end());
    double floorMedian = floor.ms.empty() ? 0 : floor.ms[floor.ms.size() / 2];
    std::printf("from the X input event to the settled picture on the screen (%d each):\n", count);
    print("bare window click", floor, 0);
    for (const char* kind : {"keystroke", "tab click", "open a select", "choose an option", "open a dialog", "close a dialog"})
        print(kind, figs[kind], floorMedian);
    return 0;
}
