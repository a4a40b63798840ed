#pragma once
// A sprite standing in the world on its object's x/y plane, facing -z like a quad.
#include <memory>

#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderable {
    NL_CLASS(SpriteRenderer, Renderable)
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();  // multiplies the sprite and the material colour
    bool flipX = false, flipY = false;
    bool lit = false;              // false: shown at full brightness (signs, screens, decals)

    Bounds bounds() const override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
