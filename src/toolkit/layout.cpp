// Containers' child lists and the tab container's selection.
#include "toolkit/layout.h"

#include <algorithm>

#include "toolkit/widgets.h"

namespace tidewell::toolkit {

void Container::SetObjects(std::vector<WidgetPtr> objects) {
    objects_ = std::move(objects);
    // Null entries are dropped from the new list before listeners hear of the change.
    std::erase(objects_, nullptr);
    changed();
}
void Container::Add(WidgetPtr object) {
    // A null widget is ignored without any change notice.
    if (!object) return;
    objects_.push_back(std::move(object));
    changed();
}
void Container::Remove(const WidgetPtr& object) {
    // Every copy of the pointer is removed; the change notice is sent even when none was found.
    std::erase(objects_, object);
    changed();
}
void Container::RemoveAll() {
    objects_.clear();
    changed();
}

void Form::Append(std::string label, WidgetPtr widget) {
    auto l = NewLabel(std::move(label));
    l->SetBold(true);
    Add(l);
    // A null widget is replaced by a spacer, so every label is followed by its widget and the
    // children keep coming in pairs.
    Add(widget ? std::move(widget) : NewSpacer());
}

Border::Border(WidgetPtr top, WidgetPtr bottom, WidgetPtr left, WidgetPtr right, std::vector<WidgetPtr> center)
    : Container(WidgetKind::Border), top_(std::move(top)), bottom_(std::move(bottom)), left_(std::move(left)),
      right_(std::move(right)) {
    // The edges are children too (drawn after the centre), so dumps and
    // searches see them.
    std::vector<WidgetPtr> all = std::move(center);
    // Null edges are skipped; the resulting order is the centre objects, then top, bottom, left
    // and right.
    for (const auto& w : {top_, bottom_, left_, right_})
        if (w) all.push_back(w);
    SetObjects(std::move(all));
}

void Scroll::SetContent(WidgetPtr content) {
    content_ = std::move(content);
    changed();
}
// Scrolling to the top is only a request for the offset (0, 0), with the same change notice as any
// other offset.
void Scroll::ScrollToTop() { SetOffset({0, 0}); }
void Scroll::SetOffset(Position offset) {
    offset_ = offset;
    // setOffset_ records that this offset was asked for, besides storing it.
    setOffset_ = true;
    changed();
}

void Tabs::SetLocation(TabLocation location) {
    location_ = location;
    changed();
}
void Tabs::SelectIndex(int index) {
    // An index out of range or the one already selected changes nothing: no change notice and no
    // OnSelected call; with three tabs, SelectIndex(3) is ignored.
    if (index < 0 || index >= static_cast<int>(items_.size()) || index == selected_) return;
    selected_ = index;
    changed();
    // The callback runs after the change notice and receives the new index.
    if (OnSelected) OnSelected(index);
}
std::string Tabs::DumpText() const {
    // With no tab selected (a negative index) the dump text is empty.
    return selected_ >= 0 ? items_[selected_].Text : std::string();
}
std::vector<WidgetPtr> Tabs::Children() const {
    // Only the selected page is part of what is shown.
    if (selected_ < 0 || !items_[selected_].Content) return {};
    return {items_[selected_].Content};
}

std::shared_ptr<Box> NewVBox(std::vector<WidgetPtr> objects) {
    auto b = std::make_shared<Box>(true);
    b->SetObjects(std::move(objects));
    return b;
}
std::shared_ptr<Box> NewHBox(std::vector<WidgetPtr> objects) {
    auto b = std::make_shared<Box>(false);
    b->SetObjects(std::move(objects));
    return b;
}
std::shared_ptr<Box> NewVBoxWithoutPadding(std::vector<WidgetPtr> objects) {
    // The WithoutPadding builders differ from NewVBox and NewHBox only in passing false as the
    // box's second argument.
    auto b = std::make_shared<Box>(true, false);
    b->SetObjects(std::move(objects));
    return b;
}
std::shared_ptr<Box> NewHBoxWithoutPadding(std::vector<WidgetPtr> objects) {
    auto b = std::make_shared<Box>(false, false);
    b->SetObjects(std::move(objects));
    return b;
}
std::shared_ptr<Grid> NewGrid(int columns, std::vector<WidgetPtr> objects) {
    auto g = std::make_shared<Grid>(columns, false);
    g->SetObjects(std::move(objects));
    return g;
}
std::shared_ptr<Grid> NewUniformGrid(int columns, std::vector<WidgetPtr> objects) {
    // NewGrid and NewUniformGrid differ only in the grid's second argument.
    auto g = std::make_shared<Grid>(columns, true);
    g->SetObjects(std::move(objects));
    return g;
}
std::shared_ptr<Form> NewForm() { return std::make_shared<Form>(); }
std::shared_ptr<Border> NewBorder(WidgetPtr top, WidgetPtr bottom, WidgetPtr left, WidgetPtr right,
                                  std::vector<WidgetPtr> center) {
    return std::make_shared<Border>(std::move(top), std::move(bottom), std::move(left), std::move(right),
                                    std::move(center));
}
std::shared_ptr<Stack> NewStack(std::vector<WidgetPtr> objects) {
    auto s = std::make_shared<Stack>();
    s->SetObjects(std::move(objects));
    return s;
}
std::shared_ptr<Scroll> NewScroll(WidgetPtr content) {
    return std::make_shared<Scroll>(std::move(content), ScrollDirection::Both);
}
std::shared_ptr<Scroll> NewVScroll(WidgetPtr content) {
    return std::make_shared<Scroll>(std::move(content), ScrollDirection::Vertical);
}
std::shared_ptr<Scroll> NewHScroll(WidgetPtr content) {
    return std::make_shared<Scroll>(std::move(content), ScrollDirection::Horizontal);
}
std::shared_ptr<Padded> NewPadded(WidgetPtr content) {
    // Plain padding passes four zero insets with the last flag true; NewCustomPadded passes the
    // given insets with the flag false.
    return std::make_shared<Padded>(std::move(content), 0, 0, 0, 0, true);
}
std::shared_ptr<Padded> NewCustomPadded(WidgetPtr content, float top, float bottom, float left, float right) {
    return std::make_shared<Padded>(std::move(content), top, bottom, left, right, false);
}
std::shared_ptr<Center> NewCenter(WidgetPtr content) { return std::make_shared<Center>(std::move(content)); }
std::shared_ptr<Flow> NewFlow(std::vector<WidgetPtr> objects) {
    auto f = std::make_shared<Flow>();
    f->SetObjects(std::move(objects));
    return f;
}
std::shared_ptr<Tabs> NewTabs(std::vector<TabItem> items) { return std::make_shared<Tabs>(std::move(items)); }

}  // namespace tidewell::toolkit
