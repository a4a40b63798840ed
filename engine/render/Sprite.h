#pragma once
// A rectangle of a texture shown as a picture: by sprite renderers in the world and by
// interface images. Loading a PNG as a sprite gives the whole image.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Asset {
    NL_CLASS(Sprite, Asset)
public:
    std::shared_ptr<Texture> texture;
    Vector4 rect;                   // x, y, width, height in pixels; y counts down from the top row
    Vector2 pivot{0.5f, 0.5f};      // 0..1 of the rectangle, (0, 0) at its bottom-left
    float pixelsPerUnit = 100.f;    // world size = rect size / pixelsPerUnit

    // The whole texture when rect's size is zero.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Vector4 rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f);
    // Texture coordinates of the rectangle (uv (0, 0) = top-left of the texture).
    Vector2 uvMin() const;
    Vector2 uvMax() const;
    Vector2 worldSize() const;
};

}  // namespace engine
