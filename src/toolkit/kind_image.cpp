// Image: pixels scaled into the area (contained, stretched or at their own
// size) from a texture made once; with a tap handler it takes clicks, Space
// and Enter, and shows the pointing hand.
#include <algorithm>

#include "toolkit/canvas.h"
#include "toolkit/kinds.h"
#include "toolkit/painter.h"

namespace tidewell::toolkit::detail {

namespace image_kind {

// Draws image pixels into the given area and, when a tap handler is set, makes that area clickable
// and focusable. Only the Original fill with data has a size of its own, its pixel size scaled by
// p.u; the other fills report an empty size and take whatever area the layout gives. A click runs
// the handler later through p.defer, while an activating key runs it at once.
Size natural(Painter& p, Widget& w, float) {
    auto& i = static_cast<Image&>(w);
    if (i.Fill() == ImageFill::Original && i.Data())
        return {p.u(static_cast<float>(i.Data()->Width)), p.u(static_cast<float>(i.Data()->Height))};
    return {};
}

void draw(Painter& p, Widget& w, Rect r) {
    auto& im = static_cast<Image&>(w);
    const auto& data = im.Data();
    if (data && data->Width > 0 && data->Height > 0) {
        Rect d = r;
        float iw = static_cast<float>(data->Width), ih = static_cast<float>(data->Height);
        if (im.Fill() == ImageFill::Contain) {
            // Contain scales by the smaller ratio and centres: a 200×100 area with a 400×100 image
            // gives k = 0.5, so a 200×50 image 25 below the top.
            float k = std::min(r.w / iw, r.h / ih);
            d = {r.x + (r.w - iw * k) / 2, r.y + (r.h - ih * k) / 2, iw * k, ih * k};
        } else if (im.Fill() == ImageFill::Original) {
            d = {r.x + (r.w - p.u(iw)) / 2, r.y + (r.h - p.u(ih)) / 2, p.u(iw), p.u(ih)};
        }
        ImGui::GetWindowDrawList()->AddImage(reinterpret_cast<ImTextureID>(p.textures.Of(data)), d.min(), d.max());
    }
    if (im.OnTapped) {
        ImGui::PushID(&im);
        ImGui::SetCursorScreenPos(r.min());
        // Each side is kept at least 1, since ImGui rejects a zero-size invisible button.
        if (ImGui::InvisibleButton("##img", ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)))) {
            p.defer([self = std::static_pointer_cast<Image>(im.shared_from_this())] {
                if (self->OnTapped) self->OnTapped();
            });
        }
        if (ImGui::IsItemActivated()) p.focus.Pointed(im);
        if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::PopID();
    }
}

bool actOnKey(Window&, Widget& w, Key key) {
    auto& i = static_cast<Image&>(w);
    if (!Activates(key)) return false;
    if (i.OnTapped) i.OnTapped();
    return true;
}

}  // namespace image_kind

const KindOps kImageOps{
    .name = "Image",
    .natural = image_kind::natural,
    .draw = image_kind::draw,
    .takesFocus = [](const Widget& w) { return static_cast<bool>(static_cast<const Image&>(w).OnTapped); },
    .actOnKey = image_kind::actOnKey,
};

}  // namespace tidewell::toolkit::detail
