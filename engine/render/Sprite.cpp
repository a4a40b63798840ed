#include "engine/render/Sprite.h"

namespace engine {

NL_REGISTER(Sprite) {
    c.field("texture", &Sprite::texture)
        .field("rect", &Sprite::rect)
        .field("pivot", &Sprite::pivot)
        .field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Vector4 rect, Vector2 pivot, float ppu) {
    auto s = std::make_shared<Sprite>();
    if (texture && (rect.z <= 0 || rect.w <= 0))
        rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = ppu > 0 ? ppu : 100.f;
    return s;
}

Vector2 Sprite::uvMin() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0};
    return {rect.x / texture->width(), rect.y / texture->height()};
}

Vector2 Sprite::uvMax() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {1, 1};
    return {(rect.x + rect.z) / texture->width(), (rect.y + rect.w) / texture->height()};
}

Vector2 Sprite::worldSize() const {
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
    return {rect.z / ppu, rect.w / ppu};
}

namespace {
// A sprite file is either an image (the whole of it) or a JSON record naming one.
[[maybe_unused]] const bool g_spriteLoader = [] {
    assets::registerLoader(Sprite::staticClass(), [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        if (file.extension() == ".json") {
            error = file.string() + ": sprites are images (.png); name the image itself";
            return nullptr;
        }
        auto tex = Texture::loadPng(file.string(), error);
        if (!tex) return nullptr;
        return Sprite::create(std::move(tex));
    });
    return true;
}();
}  // namespace

}  // namespace engine
