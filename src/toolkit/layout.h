// Containers: boxes, grid, form, border, stack, scroll, padding, centring
// and the tab container. Containers own their children; hidden children
// take no space.
//
// Sections: Containers · Single-child layouts · Tabs · Factories
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/types.h"
#include "toolkit/widget.h"

namespace tidewell::toolkit {

namespace detail {
struct Access;
}

// --- Containers ---

// A container with an ordered list of children.
class Container : public Widget {
public:
    using Widget::Widget;

    const std::vector<WidgetPtr>& Objects() const { return objects_; }
    void SetObjects(std::vector<WidgetPtr> objects);
    void Add(WidgetPtr object);
    void Remove(const WidgetPtr& object);
    void RemoveAll();

    std::vector<WidgetPtr> Children() const override { return objects_; }

private:
    std::vector<WidgetPtr> objects_;
};

// Children one under the other (vertical) or side by side, with the theme's
// padding between them when Padded.
class Box : public Container {
public:
    explicit Box(bool vertical, bool padded = true)
        : Container(WidgetKind::Box), vertical_(vertical), padded_(padded) {}
    bool Vertical() const { return vertical_; }
    bool Padded() const { return padded_; }
    // A vertical box whose first child is one line (an entry) and whose other
    // children hang below it (a hint): the lines of widgets that hold it keep
    // their one-line widgets level with that first line instead of centring
    // them on the whole box. The first child alone gives the box's width;
    // the others are measured and wrapped at it.
    void SetHanging(bool hanging) {
        hanging_ = hanging;
        changed();
    }
    bool Hanging() const { return hanging_; }

private:
    bool vertical_;
    bool padded_;
    bool hanging_ = false;
};

// Children side by side at their natural widths, going on in a new line
// below when the next one would pass the right edge (as words in a
// paragraph), with the theme's padding between them and between the lines.
// Each line is as high as its highest child, and each child gets the line's
// height, as in a horizontal box. One wider than the area has a line alone.
class Flow : public Container {
public:
    Flow() : Container(WidgetKind::Flow) {}
};

// Children fill rows of Columns cells; every column as wide as its widest
// cell (or an equal share of the width when Uniform), every row as high as
// its highest cell.
class Grid : public Container {
public:
    explicit Grid(int columns, bool uniform = false)
        : Container(WidgetKind::Grid), columns_(columns < 1 ? 1 : columns), uniform_(uniform) {}
    int Columns() const { return columns_; }
    bool Uniform() const { return uniform_; }

private:
    int columns_;
    bool uniform_;
};

// Label / widget pairs in two columns; the second column takes the rest of
// the width.
class Form : public Container {
public:
    Form() : Container(WidgetKind::Form) {}
    void Append(std::string label, WidgetPtr widget);
    // The label widget of each line is a bold Label in the first column.
};

// Top and bottom take their height across the whole width; left and right
// their width between them; the centre gets the rest.
class Border : public Container {
public:
    Border(WidgetPtr top, WidgetPtr bottom, WidgetPtr left, WidgetPtr right, std::vector<WidgetPtr> center);
    const WidgetPtr& Top() const { return top_; }
    const WidgetPtr& Bottom() const { return bottom_; }
    const WidgetPtr& Left() const { return left_; }
    const WidgetPtr& Right() const { return right_; }

private:
    WidgetPtr top_, bottom_, left_, right_;
};

// Children drawn over each other, each filling the whole area; the area is
// as large as the largest child.
class Stack : public Container {
public:
    Stack() : Container(WidgetKind::Stack) {}
};

// --- Single-child layouts ---

enum class ScrollDirection { Both, Vertical, Horizontal };

// Shows its content in a smaller area with scroll bars. The scrolled
// direction does not ask for the content's size.
class Scroll : public Widget {
public:
    Scroll(WidgetPtr content, ScrollDirection direction)
        : Widget(WidgetKind::Scroll), content_(std::move(content)), direction_(direction) {}
    const WidgetPtr& Content() const { return content_; }
    void SetContent(WidgetPtr content);
    ScrollDirection Direction() const { return direction_; }
    void ScrollToTop();
    Position Offset() const { return offset_; }
    void SetOffset(Position offset);

    std::vector<WidgetPtr> Children() const override { return {content_}; }

private:
    friend struct detail::Access;
    WidgetPtr content_;
    ScrollDirection direction_;
    Position offset_;
    bool setOffset_ = false;
};

// Content inset by the theme's padding, or by the given amounts.
class Padded : public Widget {
public:
    Padded(WidgetPtr content, float top, float bottom, float left, float right, bool themePadding)
        : Widget(WidgetKind::Padded), content_(std::move(content)),
          top_(top), bottom_(bottom), left_(left), right_(right), theme_(themePadding) {}
    const WidgetPtr& Content() const { return content_; }
    bool ThemePadding() const { return theme_; }
    float Top() const { return top_; }
    float Bottom() const { return bottom_; }
    float Left() const { return left_; }
    float Right() const { return right_; }
    // The content at most this wide (units), at the area's left, however
    // wide the area; 0: as wide as the area.
    void SetMaxContentWidth(float units) { maxContentWidth_ = units; }
    float MaxContentWidth() const { return maxContentWidth_; }

    std::vector<WidgetPtr> Children() const override { return {content_}; }

private:
    WidgetPtr content_;
    float top_, bottom_, left_, right_;
    bool theme_;
    float maxContentWidth_ = 0;
};

// Content at its natural size in the middle of the area.
class Center : public Widget {
public:
    explicit Center(WidgetPtr content) : Widget(WidgetKind::Center), content_(std::move(content)) {}
    const WidgetPtr& Content() const { return content_; }
    std::vector<WidgetPtr> Children() const override { return {content_}; }

private:
    WidgetPtr content_;
};

// --- Tabs ---

struct TabItem {
    std::string Text;
    WidgetPtr Content;
};

enum class TabLocation { Top, Bottom };

// Pages with a row of tabs; only the selected page is drawn. When the tabs
// do not fit the width, the row scrolls (mouse wheel over it, or the arrow
// buttons at its end) and always brings the selected tab into view.
class Tabs : public Widget {
public:
    explicit Tabs(std::vector<TabItem> items) : Widget(WidgetKind::Tabs), items_(std::move(items)) {
        if (!items_.empty()) selected_ = 0;
    }
    const std::vector<TabItem>& Items() const { return items_; }
    void SetLocation(TabLocation location);
    TabLocation Location() const { return location_; }
    // Selects the tab at the position and runs OnSelected when the
    // selection changes; positions outside the list change nothing.
    void SelectIndex(int index);
    // The selected position, -1 when there are no items.
    int SelectedIndex() const { return selected_; }

    std::string DumpText() const override;
    std::vector<WidgetPtr> Children() const override;

    std::function<void(int)> OnSelected;

private:
    friend struct detail::Access;
    std::vector<TabItem> items_;
    int selected_ = -1;
    TabLocation location_ = TabLocation::Top;
    // The row as last drawn: how far it is scrolled (pixels), the selection
    // and width it was scrolled for, and where each tab is (pixels of the
    // window; x and width).
    float scroll_ = 0;
    int scrolledFor_ = -1;
    float stripWidth_ = 0;
    std::vector<std::pair<float, float>> tabSpans_;
    std::pair<float, float> strip_;
    std::pair<float, float> bar_;  // y and height of the row
};

// --- Factories ---

std::shared_ptr<Box> NewVBox(std::vector<WidgetPtr> objects = {});
std::shared_ptr<Box> NewHBox(std::vector<WidgetPtr> objects = {});
std::shared_ptr<Box> NewVBoxWithoutPadding(std::vector<WidgetPtr> objects = {});
std::shared_ptr<Box> NewHBoxWithoutPadding(std::vector<WidgetPtr> objects = {});
std::shared_ptr<Flow> NewFlow(std::vector<WidgetPtr> objects = {});
// Columns as wide as their widest cell; spare width stays to the right.
std::shared_ptr<Grid> NewGrid(int columns, std::vector<WidgetPtr> objects = {});
// Columns of equal width.
std::shared_ptr<Grid> NewUniformGrid(int columns, std::vector<WidgetPtr> objects = {});
std::shared_ptr<Form> NewForm();
std::shared_ptr<Border> NewBorder(WidgetPtr top, WidgetPtr bottom, WidgetPtr left, WidgetPtr right,
                                  std::vector<WidgetPtr> center = {});
std::shared_ptr<Stack> NewStack(std::vector<WidgetPtr> objects = {});
std::shared_ptr<Scroll> NewScroll(WidgetPtr content);
std::shared_ptr<Scroll> NewVScroll(WidgetPtr content);
std::shared_ptr<Scroll> NewHScroll(WidgetPtr content);
std::shared_ptr<Padded> NewPadded(WidgetPtr content);
std::shared_ptr<Padded> NewCustomPadded(WidgetPtr content, float top, float bottom, float left, float right);
std::shared_ptr<Center> NewCenter(WidgetPtr content);
std::shared_ptr<Tabs> NewTabs(std::vector<TabItem> items);

}  // namespace tidewell::toolkit
