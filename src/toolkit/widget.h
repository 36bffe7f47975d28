// The base of every widget: kind, visibility, minimum size and refresh.
// Widgets hold state and handlers only; the drawing module turns a tree of
// them into Dear ImGui calls each frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/access.h"
#include "toolkit/types.h"

namespace tidewell::toolkit {

enum class WidgetKind {
    // inputs and display
    Label, Button, Select, RadioGroup, Check, Hyperlink, Entry, Separator, Spacer,
    List, Table,
    // canvas
    Text, Rectangle, LinearGradient, RadialGradient, Image, Chart,
    // layouts
    Box, Grid, Form, Border, Stack, Scroll, Padded, Center, Tabs, Flow,
};

// The kind's name as the tree dump writes it ("Label", "VBox" is written for
// a vertical Box by the dump itself).
std::string_view KindName(WidgetKind kind);

namespace detail {
// Cached measurement; owned by the drawing module. Two widths are kept:
// layouts measure most widgets both unconstrained and at the width they
// give them, in every frame.
struct LayoutCache {
    unsigned epoch = 0;
    float forWidth = -1;  // the latest measurement
    Size size;
    float otherWidth = -1;  // the one before it, at another width
    Size otherSize;
    // Where the widget was last drawn, in pixels of the window.
    Position drawnAt;
    Size drawnSize;
    unsigned drawnFrame = 0;
};
}  // namespace detail

class Widget;

// What assistive technology is told about a widget beyond what its kind
// shows: a name, the widgets that label and describe it, and how changes of
// its text are announced.
struct AccessInfo {
    std::string name;
    std::string description;
    std::weak_ptr<Widget> labelledBy;
    std::vector<std::weak_ptr<Widget>> describedBy;
    platform::AccessLive live = platform::AccessLive::Off;
};

// A new serial for a widget, a dialog or another object described to
// assistive technology: never 0, never given twice in a run, its low 24 bits
// 0 (the ids of what the object shows inside itself).
std::uint64_t NextAccessSerial();

class Widget : public std::enable_shared_from_this<Widget> {
public:
    explicit Widget(WidgetKind kind) : kind_(kind), accessId_(NextAccessSerial()) {}
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    WidgetKind Kind() const { return kind_; }

    // A hidden widget takes no space and receives no input.
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }

    // Asks for the widget to be measured and drawn again with its current
    // state. Cheap; safe to call often. Event thread only.
    virtual void Refresh();

    // The smallest size the widget may get; 0 in a dimension means "its
    // natural size". The natural size is never reduced by this.
    void SetMinSize(Size size);
    void SetMinWidth(float width);
    Size MinSize() const { return minSize_; }

    // The text shown in a tree dump ("" when the widget shows none).
    virtual std::string DumpText() const { return {}; }
    // Direct children, in drawing order (containers only).
    virtual std::vector<std::shared_ptr<Widget>> Children() const { return {}; }

    // --- Assistive technology ---
    // The widget's id in the accessible tree: given at construction, never
    // reused. The objects a widget shows inside itself (a select's options,
    // a table's cells, a tab) get ids of their own derived from it.
    std::uint64_t AccessId() const { return accessId_; }
    // The name a screen reader says for the control ("KNO3 mass"); without
    // one, a control takes the text of the label that labels it, or of the
    // label right before it in its row. A plain layout given a name is read
    // as a group with that name (a titled box).
    void SetAccessName(std::string name);
    // A description for what the widget shows that is not text (an image).
    void SetAccessDescription(std::string description);
    // The label whose text names this control.
    void SetLabelledBy(const std::shared_ptr<Widget>& label);
    // What describes the control (an error line, a hint): its text is read
    // as the control's description while it shows. Null clears the list.
    void SetDescribedBy(const std::shared_ptr<Widget>& widget);
    void AddDescribedBy(const std::shared_ptr<Widget>& widget);
    // How changes of the widget's text are announced (results: Polite, an
    // error line: Assertive).
    void SetLive(platform::AccessLive live);
    const AccessInfo& Access() const { return access_; }

    detail::LayoutCache layoutCache;  // drawing module's cache

protected:
    // Records that something shown changed: layout is redone and a frame is
    // drawn soon.
    static void changed();

private:
    WidgetKind kind_;
    std::uint64_t accessId_;
    AccessInfo access_;
    bool visible_ = true;
    Size minSize_;
};

using WidgetPtr = std::shared_ptr<Widget>;

}  // namespace tidewell::toolkit
