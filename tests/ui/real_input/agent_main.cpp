// The program's own window, started as the program starts it, for tests that
// drive it from outside as a person does (XTest input, the screen read back
// from the X server). It only tells where things are: each line read on the
// standard input is a command, answered with one line of JSON.
//
//   describe  what the last frame drew: the window's place on the screen,
//             the selected page, the tab headers, every widget drawn (kind,
//             text, area, state), the dialogs and an open list of options;
//             areas are [x, y, width, height] in pixels of the screen
//   settle    draws as the event loop does after input, until the picture
//             settles, then answers with the frames drawn and presented
//   quit      closes the window; the program ends
//
// The settings come from the usual file (the test gives the program a
// configuration folder of its own).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "toolkit/testing.h"
#include "toolkit/toolkit.h"
#include "ui/app.h"

using namespace tidewell;
using nlohmann::json;

namespace {

json area(toolkit::Bounds b, toolkit::Position origin) {
    return json::array({origin.X + b.X, origin.Y + b.Y, b.Width, b.Height});
}

std::string kindName(const toolkit::Widget& w) {
    if (w.Kind() == toolkit::WidgetKind::Box)
        return static_cast<const toolkit::Box&>(w).Vertical() ? "VBox" : "HBox";
    return std::string(toolkit::KindName(w.Kind()));
}

void addWidgets(const toolkit::WidgetPtr& root, int layer, toolkit::Window& win, toolkit::Position origin,
                json& out) {
    for (const auto& w : toolkit::Driver::FindAll<toolkit::Widget>(root)) {
        auto b = toolkit::DrawnBounds(*w);
        if (!b) continue;
        json j{{"kind", kindName(*w)}, {"text", w->DumpText()}, {"rect", area(*b, origin)}, {"layer", layer},
               {"focused", win.Focused() == w}};
        if (auto s = std::dynamic_pointer_cast<toolkit::Select>(w)) {
            j["disabled"] = s->Disabled();
            j["chosen"] = s->Selected();
            j["index"] = s->SelectedIndex();
            j["options"] = s->Options();
        } else if (auto e = std::dynamic_pointer_cast<toolkit::Entry>(w)) {
            j["disabled"] = e->Disabled();
        } else if (auto bt = std::dynamic_pointer_cast<toolkit::Button>(w)) {
            j["disabled"] = bt->Disabled();
        }
        out.push_back(std::move(j));
    }
}

json describe(toolkit::Application& fa, toolkit::Window& win) {
    toolkit::Position origin = fa.GetBackend().ScreenPosition().value_or(toolkit::Position{});
    json d{{"origin", json::array({origin.X, origin.Y})},
           {"size", json::array({win.CanvasSize().Width, win.CanvasSize().Height})},
           {"frames", json::array({fa.Frames().Drawn, fa.Frames().Presented})}};
    json widgets = json::array();
    addWidgets(win.Content(), 0, win, origin, widgets);
    json dialogs = json::array();
    int layer = 0;
    for (const auto& dialog : win.Dialogs()) {
        ++layer;
        dialogs.push_back({{"title", dialog->Title()}, {"rect", area(toolkit::DialogBounds(*dialog), origin)}});
        if (dialog->Content()) addWidgets(dialog->Content(), layer, win, origin, widgets);
        for (const auto& b : toolkit::DialogButtons(*dialog)) {
            if (auto r = toolkit::DrawnBounds(*b))
                widgets.push_back({{"kind", "Button"}, {"text", b->Text()}, {"rect", area(*r, origin)},
                                   {"layer", layer}, {"focused", win.Focused() == b}, {"disabled", b->Disabled()},
                                   {"dialogButton", true}});
        }
    }
    d["widgets"] = std::move(widgets);
    d["dialogs"] = std::move(dialogs);
    if (auto tabs = toolkit::Driver::Find<toolkit::Tabs>(win.Content())) {
        d["page"] = tabs->SelectedIndex();
        json headers = json::array();
        auto bounds = toolkit::TabHeaderBounds(*tabs);
        for (std::size_t i = 0; i < bounds.size() && i < tabs->Items().size(); ++i)
            headers.push_back({{"text", tabs->Items()[i].Text}, {"rect", area(bounds[i], origin)}});
        d["tabs"] = std::move(headers);
    }
    // An open list of options, of the page or of the top dialog.
    auto roots = {win.Content(), win.Dialogs().empty() ? toolkit::WidgetPtr() : win.Dialogs().back()->Content()};
    for (const auto& root : roots)
        for (const auto& s : toolkit::Driver::FindAll<toolkit::Select>(root)) {
            auto list = toolkit::OpenListOf(*s);
            if (!list) continue;
            json rows = json::array();
            for (const auto& [i, r] : list->Rows)
                rows.push_back(
                    {{"index", i}, {"text", s->Options()[static_cast<std::size_t>(i)]}, {"rect", area(r, origin)}});
            d["list"] = {{"rect", area(list->Area, origin)},
                         {"rows", std::move(rows)},
                         {"chosen", s->Selected()},
                         {"index", s->SelectedIndex()}};
        }
    return d;
}

void answer(const json& j) {
    std::string line = j.dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main() {
    toolkit::SetMetadata(ui::AppMetadata());
    auto store = ui::OpenStore(platform::SystemLocale());
    auto s = ui::StartApp(*store);
    if (!s.app) return 1;
    s.fa->RenderFrame();
    auto* fa = s.fa.get();
    auto win = s.app->Window();
    // Commands are read on a thread of their own and answered on the event
    // thread, between two of the loop's waits.
    static std::atomic<bool> told{false};
    std::thread reader([fa, win] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line == "describe") {
                fa->Do([fa, win] { answer(describe(*fa, *win)); });
            } else if (line == "settle") {
                fa->Do([fa] {
                    fa->RequestFrame();
                    int drawn = fa->RunPendingFrames();
                    answer({{"drawn", drawn}, {"frames", json::array({fa->Frames().Drawn, fa->Frames().Presented})}});
                });
            } else if (line == "quit") {
                break;
            } else {
                answer({{"error", "unknown command: " + line}});
            }
        }
        told = true;
        fa->Do([fa] { fa->Quit(); });
    });
    s.fa->Run();
    if (!told) {
        // Closed from the window while the reader still waits for a line.
        std::fflush(stdout);
        std::_Exit(0);
    }
    reader.join();
    return 0;
}
