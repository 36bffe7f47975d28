// The base of every widget: kind, visibility, minimum size and refresh.
// Widgets hold state and handlers only; the drawing module turns a tree of
// them into Dear ImGui calls each frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

class Widget : public std::enable_shared_from_this<Widget> {
public:
    explicit Widget(WidgetKind kind) : kind_(kind) {}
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

    detail::LayoutCache layoutCache;  // drawing module's cache

protected:
    // Records that something shown changed: layout is redone and a frame is
    // drawn soon.
    static void changed();

private:
    WidgetKind kind_;
    bool visible_ = true;
    Size minSize_;
};

using WidgetPtr = std::shared_ptr<Widget>;

}  // namespace tidewell::toolkit
