// The textures a renderer has made through its back-end: one per image
// drawn, let go of once the image is freed, and one per font atlas.
// Internal to the toolkit.
#pragma once

#include "toolkit/imgui_setup.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "toolkit/backend.h"
#include "toolkit/canvas.h"

namespace tidewell::toolkit::detail {

class TextureCache {
public:
    explicit TextureCache(Backend& backend) : backend_(backend) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an image, made on its first use.
    std::uintptr_t Of(const std::shared_ptr<const ImageData>& image);
    // Makes the atlas's texture for this renderer (once) and names it in the
    // atlas; the atlas's pixels are let go of once the back-end has them.
    void NameFontTexture(ImFontAtlas& atlas);
    // Destroys the textures of images that are gone.
    void Purge();
    // Destroys every texture (before the back-end shuts down).
    void DestroyAll();
    // True when a texture was made since the last call: a frame that made
    // one is presented whatever it looks like (a texture name may be reused
    // for other pixels).
    bool TakeMade();

private:
    struct Texture {
        std::weak_ptr<const ImageData> image;
        std::uintptr_t id = 0;
    };
    Backend& backend_;
    std::unordered_map<const ImageData*, Texture> images_;
    std::unordered_map<const ImFontAtlas*, std::uintptr_t> fonts_;
    bool made_ = false;
};

}  // namespace tidewell::toolkit::detail
