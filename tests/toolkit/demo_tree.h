// A demonstration tree with every kind of widget, shared by the render check
// and the real-window test.
#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "toolkit/toolkit.h"

namespace tidewell::toolkit::demo {

// A small image made in code: a diagonal blend with a light ring.
inline std::shared_ptr<const ImageData> SampleImage(int w = 96, int h = 64) {
    // This builds a row-major RGBA buffer of w × h × 4 bytes.
    auto img = std::make_shared<ImageData>();
    img->Width = w;
    img->Height = h;
    img->Pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The size_t casts come before the multiplication, so the index does not overflow int
            // for large images.
            auto* p = &img->Pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            double d = std::hypot(x - w / 2.0, y - h / 2.0);
            // The ring is where the distance from the centre is within 3 px of h/3. With the 96 ×
            // 64 default, the centre is (48, 32) and the radius is about 21.3, so the ring covers
            // distances of about 18.3 to 24.3.
            bool ring = std::fabs(d - h / 3.0) < 3;
            // Off the ring, integer division makes red run from 30 at the left edge to 227 at x =
            // 95, and green run from 120 at the top to 218 at y = 63.
            p[0] = static_cast<std::uint8_t>(ring ? 250 : 30 + 200 * x / w);
            p[1] = static_cast<std::uint8_t>(ring ? 250 : 120 + 100 * y / h);
            p[2] = static_cast<std::uint8_t>(ring ? 250 : 90);
            p[3] = 255;
        }
    }
    return img;
}

// Holds the root of the demo tree and the widgets a test drives or reads. tableUpdates counts
// calls to the table's update function.
struct Tree {
    WidgetPtr root;
    std::shared_ptr<Tabs> tabs;
    std::shared_ptr<Entry> mass;
    std::shared_ptr<Entry> volume;
    std::shared_ptr<RadioGroup> mode;
    std::shared_ptr<Label> result;
    std::shared_ptr<Table> table;
    std::shared_ptr<List> list;
    int tableUpdates = 0;
};

// The Tree is created on the heap because the table's update function keeps a raw pointer to it.
// The Tree must therefore outlive any use of that table.
inline std::shared_ptr<Tree> Build() {
    auto t = std::make_shared<Tree>();
    RGBA dark{0x14, 0x53, 0x2d, 255}, mid{0x1f, 0x7a, 0x5a, 255}, white{255, 255, 255, 255};

    // Header: a radial gradient over a rectangle, a clickable image and a title.
    auto bg = NewRectangle(mid);
    auto glow = NewRadialGradient(dark, mid);
    glow->SetCenterOffset(-0.3f, -0.5f);
    auto logo = NewImage(SampleImage());
    logo->SetMinSize({72, 46});
    logo->OnTapped = [] {};
    auto title = NewText("Tidewell – toolkit demonstration · ± × ÷ “Σ” • ©", white);
    title->SetStyle({true, false});
    title->SetTextSize(21);
    // The rectangle, the gradient and the padded logo-and-title row are layered in one Stack,
    // which makes up the header.
    auto header = NewStack({bg, glow, NewCustomPadded(NewHBox({logo, title}), 4, 4, 12, 12)});

    // Inputs page.
    t->mass = NewEntry();
    t->mass->SetPlaceholder("0");
    t->volume = NewEntry();
    t->volume->SetText("500");
    t->result = NewLabel("Each mL adds: NO3 1.01 mg/L, K 0.638 mg/L");
    t->result->SetBold(true);
    auto salt = NewSelect({"KNO3 - Potassium nitrate", "K2SO4 - Potassium sulfate", "MgSO4+7H2O - Epsom salt"}, {});
    salt->SetSelectedSilently("KNO3 - Potassium nitrate");
    salt->SetMinWidth(330);
    // The radio group is kept in the Tree and also in a local alias used to set it up.
    auto mode = t->mode = NewRadioGroup({"Prepare a solution", "Dry salt straight into the aquarium"}, {});
    mode->SetHorizontal(true);
    mode->SetRequired(true);
    mode->SetSelectedSilently("Prepare a solution");
    auto reverse = NewCheck("Calculate the dose needed for a desired nutrient addition", {});
    reverse->SetCheckedSilently(true);
    // An icon-only button with an empty label, shown disabled.
    auto remove = NewButtonWithIcon("", icons::ContentRemove, [] {});
    remove->Disable();
    auto add = NewButtonWithIcon("Add salt", icons::ContentAdd, [] {});
    auto copy = NewButton("Copy result", [] {});
    copy->SetImportance(Importance::High);
    auto wrapped = NewLabel(
        "Chelates and CSM+B use the usual label content. If your product has a different percentage, enter "
        "purity as your label percentage divided by the nominal one, times 100. Čćžšđ ČĆŽŠĐ αβγ Σ ± × ÷.");
    wrapped->SetWrapping(Wrapping::Word);
    wrapped->SetItalic(true);
    auto warning = NewLabel("Potassium phosphate and calcium chloride precipitate in one bottle.");
    warning->SetImportance(Importance::Warning);
    warning->SetWrapping(Wrapping::Word);
    auto error = NewLabel("Row 2: Use one decimal separator without thousands separators.");
    error->SetImportance(Importance::Danger);
    auto hidden = NewLabel("never shown");
    hidden->Hide();
    auto link = NewHyperlink("Open the user guide", "https://tidewell.example/guide");
    link->SetStyle({true, false});

    auto form = NewForm();
    form->Append("Mass (g)", t->mass);
    form->Append("Final volume (mL)", t->volume);

    // An immediately invoked lambda builds the card's white rectangle with a 1 px border. A padded
    // column goes over it and reuses t->result, so the label the Tree exposes is the one inside
    // the card.
    auto card = NewStack({[&] {
                              auto r = NewRectangle(RGBA{255, 255, 255, 255});
                              r->SetStrokeColor(RGBA{0xb9, 0xc6, 0xc3, 255});
                              r->SetStrokeWidth(1);
                              return r;
                          }(),
                          NewPadded(NewVBox({[] {
                                                 auto l = NewText("Required dose", RGBA{0x1f, 0x6f, 0x52, 255});
                                                 l->SetStyle({true, false});
                                                 return l;
                                             }(),
                                             [] {
                                                 auto b = NewText("2.5 mL", RGBA{0x14, 0x53, 0x2d, 255});
                                                 b->SetStyle({true, false});
                                                 b->SetTextSize(28);
                                                 return b;
                                             }(),
                                             t->result, NewSeparator(), error}))});

    // The inputs page is one padded column in a vertical scroll, so it can grow taller than the
    // window.
    auto inputs = NewVScroll(NewPadded(NewVBox({
        NewHBox({NewLabel("Salt:"), salt, remove, add}),
        form,
        mode,
        reverse,
        NewHBox({NewLabel("Grid:"), NewUniformGrid(3, {NewLabel("Inner length"), NewEntry(), NewLabel("cm"),
                                                            NewLabel("Inner width"), NewEntry(), NewLabel("cm")})}),
        hidden,
        card,
        warning,
        wrapped,
        NewFlow({NewHBox({NewLabel("Flow:"), NewEntry()}), NewHBox({NewLabel("goes on"), NewEntry()}),
                 NewButton("in lines when narrow", nullptr)}),
        NewHBox({copy, NewSpacer(), link}),
    })));

    // Table page: a 100 × 100 virtual table.
    t->table = NewTable([] { return TableSize{100, 100}; },
                        [] {
                            auto txt = NewText("000,0", RGBA{0x1f, 0x2b, 0x2a, 255});
                            txt->SetAlignment(Align::Center);
                            return NewStack({NewRectangle(RGBA{0xe2, 0xf1, 0xea, 255}), txt});
                        },
                        [tree = t.get()](TableCellID id, const WidgetPtr& cell) {
                            ++tree->tableUpdates;
                            // These casts rely on the cell being the Stack made by the function
                            // above, with the rectangle first and the text second. Changing that
                            // template means changing them too.
                            auto& stack = static_cast<Stack&>(*cell);
                            auto& rect = static_cast<Rectangle&>(*stack.Objects()[0]);
                            auto& txt = static_cast<CanvasText&>(*stack.Objects()[1]);
                            // g ranges from 120 to 239. For cell (2, 5), (14 + 15) % 120 = 29, so
                            // g = 149 and the fill is (181, 149, 140).
                            auto g = static_cast<std::uint8_t>(120 + (id.Row * 7 + id.Col * 3) % 120);
                            rect.SetFillColor(RGBA{static_cast<std::uint8_t>(255 - g / 2), g, 140, 255});
                            txt.SetText(std::to_string(id.Row) + "," + std::to_string(id.Col));
                            // Row 0 and column 0 are drawn bold, like headers.
                            txt.SetStyle({id.Row == 0 || id.Col == 0, false});
                        });
    t->table->SetColumnWidth(0, 90);

    // List page.
    t->list = NewList([] { return 40; }, [] { return NewLabel("template"); },
                      [](int i, const WidgetPtr& w) {
                          // List item i reads, for example, "Aquarium 4 - 35.0 L" when i is 3.
                          static_cast<Label&>(*w).SetText("Aquarium " + std::to_string(i + 1) + " - " +
                                                          std::to_string(20 + i * 5) + ".0 L");
                      });

    // Canvas page.
    auto canvas = NewUniformGrid(2, {
        [] {
            auto r = NewRectangle(RGBA{0xe2, 0xf1, 0xea, 255});
            r->SetStrokeColor(RGBA{0x14, 0x53, 0x2d, 255});
            r->SetStrokeWidth(2);
            r->SetCornerRadius(6);
            r->SetMinSize({200, 120});
            return r;
        }(),
        [] {
            auto g = NewHorizontalGradient(RGBA{0x14, 0x53, 0x2d, 255}, RGBA{0x7e, 0xf0, 0xc0, 255});
            g->SetMinSize({200, 120});
            return g;
        }(),
        [] {
            auto g = NewRadialGradient(RGBA{0xff, 0xcc, 0x66, 255}, RGBA{0x0d, 0x1b, 0x1e, 255});
            g->SetMinSize({200, 120});
            return g;
        }(),
        [] {
            auto i = NewImage(SampleImage(120, 80));
            i->SetMinSize({200, 120});
            return i;
        }(),
    });

    // Chart page: four weeks of a value that rises with doses and falls
    // with changes, two readings, and marks for both kinds of event.
    auto chart = NewChart();
    {
        const double day = 86400, from = 20340 * day;  // Tuesday 9 September 2025
        std::vector<ChartPoint> line, dots, doses, changes;
        double v = 10;
        // Each day gets two points at 09:00, one before its event and one after, so changes show
        // as vertical jumps. Days 6, 13, 20 and 27 halve the value; other even days add 3. From
        // 10, days 0, 2 and 4 give 13, 16 and 19, and day 6 gives 9.5. Each mark's ID is its day
        // number.
        for (int d = 0; d < 28; ++d) {
            const double at = from + d * day + 9 * 3600;
            line.push_back({at, v});
            if (d % 7 == 6) {
                v *= 0.5;
                changes.push_back({at, 0, d});
            } else if (d % 2 == 0) {
                v += 3;
                doses.push_back({at, 0, d});
            }
            line.push_back({at, v});
        }
        // The readings get IDs 100 and 101, apart from the marks' day numbers 0 to 27, so
        // HoverText can tell every event apart.
        dots = {{from + 9.4 * day, 14, 100}, {from + 20.4 * day, 11, 101}};
        chart->SetTimeRange(from, from + 28 * day);
        chart->SetUnit("mg/L");
        chart->SetSeries({{"Estimated", std::string(colors::ChartLine), ChartShape::Line, line, true},
                          {"Measured", std::string(colors::ChartPoint), ChartShape::Dots, dots},
                          {"Dose", std::string(colors::ChartMark), ChartShape::MarksUp, doses},
                          {"Water change", std::string(colors::ChartMarkAlt), ChartShape::MarksDown, changes}});
        chart->TimeLabel = [](double t, TimeUnit) {
            // Subtracting 20339 makes the first day of the range, day 20340, read as "day 1".
            return "day " + std::to_string(static_cast<long long>(t / 86400) - 20339);
        };
        chart->ValueLabel = [](double v, int decimals) {
            char text[32];
            // The value is printed with as many decimals as the tick step asks for.
            std::snprintf(text, sizeof text, "%.*f", decimals, v);
            return std::string(text);
        };
        chart->HoverText = [](int id) { return "Event " + std::to_string(id) + "\nsecond line"; };
        chart->SetMinSize({700, 320});
    }

    t->tabs = NewTabs({{"Inputs", inputs},
                       {"Table", t->table},
                       {"List", t->list},
                       {"Canvas", NewCenter(canvas)},
                       {"Chart", NewPadded(chart)}});
    // The five pages are tabbed along the bottom, and the header is passed to the border alongside
    // the tabs.
    t->tabs->SetLocation(TabLocation::Bottom);
    t->root = NewBorder(header, nullptr, nullptr, nullptr, {t->tabs});
    return t;
}

}  // namespace tidewell::toolkit::demo
