// Textures of images and font atlases, made once and destroyed when their
// image is gone.
#include "toolkit/texture_cache.h"

namespace tidewell::toolkit::detail {

std::uintptr_t TextureCache::Of(const std::shared_ptr<const ImageData>& image) {
    auto it = images_.find(image.get());
    if (it != images_.end() && !it->second.image.expired()) return it->second.id;
    if (it != images_.end()) backend_.DestroyTexture(it->second.id);
    std::uintptr_t id = backend_.CreateTexture(*image);
    images_[image.get()] = Texture{image, id};
    made_ = true;
    return id;
}

void TextureCache::NameFontTexture(ImFontAtlas& atlas) {
    auto [it, made] = fonts_.try_emplace(&atlas, 0);
    if (made) {
        made_ = true;
        if (backend_.UploadsTextures()) {
            // Pixels let go of after an earlier upload are rasterised again.
            unsigned char* pixels = nullptr;
            int w = 0, h = 0;
            atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
            it->second = backend_.CreateAlphaTexture(w, h, pixels);
            atlas.ClearTexData();
        } else {
            it->second = backend_.CreateAlphaTexture(0, 0, nullptr);
        }
    }
    // Another renderer of the process may have named its own texture.
    atlas.SetTexID(reinterpret_cast<ImTextureID>(it->second));
}

void TextureCache::Purge() {
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.image.expired()) {
            backend_.DestroyTexture(it->second.id);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::DestroyAll() {
    for (auto& [image, texture] : images_) backend_.DestroyTexture(texture.id);
    for (auto& [atlas, id] : fonts_) backend_.DestroyTexture(id);
    images_.clear();
    fonts_.clear();
}

bool TextureCache::TakeMade() {
    bool made = made_;
    made_ = false;
    return made;
}

}  // namespace tidewell::toolkit::detail
