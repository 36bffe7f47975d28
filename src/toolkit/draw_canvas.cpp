// Drawing of shapes: rectangles, gradients, images with their textures, and
// the vector icons a theme leaves to the toolkit.
#include "toolkit/painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tidewell::toolkit::detail {

// Fills first and strokes over it, both with the same corner radius scaled by u. Either part is
// skipped when its colour has zero alpha, and the stroke is also skipped when its scaled width is
// not positive.
void Painter::drawRect(Rectangle& rc, Rect r) {
    auto* dl = ImGui::GetWindowDrawList();
    float radius = u(rc.CornerRadius());
    if (rc.FillColor().A > 0) dl->AddRectFilled(r.min(), r.max(), u32(rc.FillColor()), radius);
    float sw = u(rc.StrokeWidth());
    if (sw > 0 && rc.StrokeColor().A > 0) {
        // The stroke's path is inset by half its width because ImGui centres a line on its path,
        // so the whole stroke stays inside r. For example, width 4 on an area at x = 10 puts the
        // path at x = 12, covering 10 to 14.
        float h = sw / 2;
        dl->AddRect(ImVec2(r.x + h, r.y + h), ImVec2(r.x + r.w - h, r.y + r.h - h), u32(rc.StrokeColor()), radius,
                    0, sw);
    }
}

void Painter::drawLinear(LinearGradient& g, Rect r) {
    ImU32 a = u32(g.StartColor()), b = u32(g.EndColor());
    // AddRectFilledMultiColor takes its colours as upper-left, upper-right, lower-right,
    // lower-left. Vertical gives the top edge the start colour and the bottom edge the end colour;
    // otherwise the left edge takes the start colour and the right edge the end colour.
    if (g.Vertical())
        ImGui::GetWindowDrawList()->AddRectFilledMultiColor(r.min(), r.max(), a, a, b, b);
    else
        ImGui::GetWindowDrawList()->AddRectFilledMultiColor(r.min(), r.max(), a, b, b, a);
}

// A fan of triangles from the centre (start colour) to a circle through
// the farthest corner (end colour), clipped to the area.
void Painter::drawRadial(RadialGradient& g, Rect r) {
    auto* dl = ImGui::GetWindowDrawList();
    // The centre offsets are fractions of the area's size: an offset of 0.25 on a 200-wide area
    // puts the centre at x + 150.
    ImVec2 center(r.x + r.w / 2 + g.CenterOffsetX() * r.w, r.y + r.h / 2 + g.CenterOffsetY() * r.h);
    float radius = 0;
    for (ImVec2 corner : {r.min(), r.max(), ImVec2(r.x + r.w, r.y), ImVec2(r.x, r.y + r.h)})
        radius = std::max(radius, std::hypot(corner.x - center.x, corner.y - center.y));
    // An area with no size and the centre on it gives radius 0, and then nothing at all is drawn.
    if (radius <= 0) return;
    // The plain end-colour fill covers the slivers between the 96-sided fan and the true circle,
    // where the farthest corner can fall outside the fan.
    dl->AddRectFilled(r.min(), r.max(), u32(g.EndColor()));
    dl->PushClipRect(r.min(), r.max(), true);
    constexpr int segments = 96;
    // Every vertex samples the atlas's white pixel, so only the vertex colours show.
    ImVec2 uv = dl->_Data->TexUvWhitePixel;
    ImU32 inner = u32(g.StartColor()), outer = u32(g.EndColor());
    // Reserves one centre vertex plus 96 rim vertices, and three indices per triangle, for the raw
    // PrimWrite calls to fill.
    dl->PrimReserve(segments * 3, segments + 1);
    // The base index is taken before any vertex is written, so it names the centre vertex.
    auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(center, uv, inner);
    for (int i = 0; i < segments; ++i) {
        float a = static_cast<float>(i) / segments * 2.0f * IM_PI;
        dl->PrimWriteVtx(ImVec2(center.x + std::cos(a) * radius, center.y + std::sin(a) * radius), uv, outer);
    }
    for (int i = 0; i < segments; ++i) {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        // The modulo closes the fan: the last triangle (i = 95) joins rim vertex 96 back to rim
        // vertex 1.
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % segments));
    }
    dl->PopClipRect();
}

// Textures are cached by image address. An entry whose image has expired may be for a freed image
// whose address is now reused, so its texture is destroyed and a new one is made. Any newly
// created texture sets mustPresent.
std::uintptr_t Painter::texture(const std::shared_ptr<const ImageData>& img) {
    auto it = textures.find(img.get());
    if (it != textures.end() && !it->second.image.expired()) return it->second.id;
    if (it != textures.end()) backend.DestroyTexture(it->second.id);
    std::uintptr_t id = backend.CreateTexture(*img);
    textures[img.get()] = Texture{img, id};
    mustPresent = true;
    return id;
}

void Painter::fontTexture(ImFontAtlas& atlas) {
    // try_emplace reports whether the atlas is new, so the texture of each atlas is created only
    // once.
    auto [it, made] = fontTextures.try_emplace(&atlas, 0);
    if (made) {
        mustPresent = true;
        if (backend.UploadsTextures()) {
            // Pixels let go of after an earlier upload are rasterised again.
            unsigned char* pixels = nullptr;
            int w = 0, h = 0;
            atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
            it->second = backend.CreateAlphaTexture(w, h, pixels);
            atlas.ClearTexData();
        } else {
            // A backend that does not upload textures gets one made with no size and no pixels.
            it->second = backend.CreateAlphaTexture(0, 0, nullptr);
        }
    }
    // Another renderer of the process may have named its own texture.
    atlas.SetTexID(reinterpret_cast<ImTextureID>(it->second));
}

void Painter::addText(ImDrawList* dl, const ImFont* f, float px, ImVec2 pos, ImU32 col, const char* begin,
                      const char* end) {
    ImTextureID tex = f->ContainerAtlas->TexID;
    // The atlas texture is pushed only when it differs from the draw list's current texture, and
    // it is popped again after the text.
    bool other = tex != dl->_CmdHeader.TextureId;
    if (other) dl->PushTextureID(tex);
    dl->AddText(f, px, pos, col, begin, end);
    if (other) dl->PopTextureID();
}

void Painter::purgeTextures() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.image.expired()) {
            backend.DestroyTexture(it->second.id);
            // erase returns the next iterator, so the walk goes on past the removed entry.
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void Painter::drawImage(Image& im, Rect r) {
    const auto& data = im.Data();
    if (data && data->Width > 0 && data->Height > 0) {
        Rect d = r;
        float iw = static_cast<float>(data->Width), ih = static_cast<float>(data->Height);
        if (im.Fill() == ImageFill::Contain) {
            // Contain scales by the smaller ratio and centres the result. A 100x50 image in a
            // 200x200 area gets k = 2, so it is drawn 200x100 at y + 50.
            float k = std::min(r.w / iw, r.h / ih);
            d = {r.x + (r.w - iw * k) / 2, r.y + (r.h - ih * k) / 2, iw * k, ih * k};
        } else if (im.Fill() == ImageFill::Original) {
            // Original draws the image at its pixel size scaled by u, centred, and the image may
            // overrun r. Any other fill keeps d = r and stretches the image to it.
            d = {r.x + (r.w - u(iw)) / 2, r.y + (r.h - u(ih)) / 2, u(iw), u(ih)};
        }
        ImGui::GetWindowDrawList()->AddImage(reinterpret_cast<ImTextureID>(texture(data)), d.min(), d.max());
    }
    if (im.OnTapped) {
        ImGui::PushID(&im);
        ImGui::SetCursorScreenPos(r.min());
        // The button is at least 1x1, because ImGui does not accept a zero-size item.
        if (ImGui::InvisibleButton("##img", ImVec2(std::max(r.w, 1.0f), std::max(r.h, 1.0f)))) {
            defer([w = std::static_pointer_cast<Image>(im.shared_from_this())] {
                // The handler runs after the frame and holds the image by shared pointer. It
                // checks OnTapped again because the callback may have been cleared before then.
                if (w->OnTapped) w->OnTapped();
            });
        }
        if (ImGui::IsItemActivated()) pointed(im);
        if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::PopID();
    }
}

// Vector drawings of the icons a theme leaves to the toolkit.
void Painter::drawIcon(const std::string& name, ImVec2 p, float s, ImU32 col) {
    auto* dl = ImGui::GetWindowDrawList();
    IconResource res = theme->Icon(name);
    if (!res.Image.empty()) {
        // Decoded images live for the whole process, keyed by the address of the theme's bytes, so
        // each resource is decoded once. A failed decode leaves null, and decoding is tried again
        // at the next draw.
        static std::unordered_map<const char*, std::shared_ptr<const ImageData>> decoded;
        auto& img = decoded[res.Image.data()];
        if (!img) img = DecodeImage(res.Image).Image;
        if (img) dl->AddImage(reinterpret_cast<ImTextureID>(texture(img)), p, ImVec2(p.x + s, p.y + s));
        return;
    }
    // The stroke thickness is 12% of the size but never below 1.5: for s = 20 it is 2.4, and for s
    // = 10 it is 1.5.
    float t = std::max(1.5f, s * 0.12f);
    ImVec2 m(p.x + s / 2, p.y + s / 2);
    // q is the half-length of the strokes, so each mark spans 60% of the box around its centre m.
    float q = s * 0.3f;
    if (name == icons::ContentAdd) {
        dl->AddLine(ImVec2(m.x - q, m.y), ImVec2(m.x + q, m.y), col, t);
        dl->AddLine(ImVec2(m.x, m.y - q), ImVec2(m.x, m.y + q), col, t);
    } else if (name == icons::ContentRemove) {
        dl->AddLine(ImVec2(m.x - q, m.y), ImVec2(m.x + q, m.y), col, t);
    } else if (name == icons::Cancel || name == icons::Delete || name == icons::Error) {
        dl->AddLine(ImVec2(m.x - q, m.y - q), ImVec2(m.x + q, m.y + q), col, t);
        dl->AddLine(ImVec2(m.x - q, m.y + q), ImVec2(m.x + q, m.y - q), col, t);
    } else if (name == icons::Confirm) {
        dl->AddLine(ImVec2(m.x - q, m.y), ImVec2(m.x - q * 0.3f, m.y + q * 0.7f), col, t);
        dl->AddLine(ImVec2(m.x - q * 0.3f, m.y + q * 0.7f), ImVec2(m.x + q, m.y - q * 0.7f), col, t);
    } else if (name == icons::MenuDropDown) {
        dl->AddTriangleFilled(ImVec2(m.x - q, m.y - q * 0.5f), ImVec2(m.x + q, m.y - q * 0.5f),
                              ImVec2(m.x, m.y + q * 0.6f), col);
    } else {
        // Any other name draws a circle with a centred glyph: "?" for Help, "!" for Warning, "i"
        // otherwise.
        const char* glyph = name == icons::Help ? "?" : name == icons::Warning ? "!" : "i";
        dl->AddCircle(m, s * 0.42f, col, 0, t * 0.8f);
        float px;
        ImFont* f = font({true, false}, s * 0.7f, &px);
        ImVec2 ts = f->CalcTextSizeA(px, FLT_MAX, 0, glyph);
        addText(dl, f, px, ImVec2(m.x - ts.x / 2, m.y - ts.y / 2), col, glyph);
    }
}

}  // namespace tidewell::toolkit::detail
