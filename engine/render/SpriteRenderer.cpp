#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderScene.h"

namespace engine {

NL_REGISTER(SpriteRenderer) {
    c.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("lit", &SpriteRenderer::lit);
}

Bounds SpriteRenderer::bounds() const {
    Vector2 size = sprite ? sprite->worldSize() : Vector2{1, 1};
    Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
    Vector3 localCentre{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
    const Matrix4x4& w = transform().localToWorldMatrix();
    Bounds out{w.multiplyPoint3x4(localCentre), {}};
    for (int r = 0; r < 3; ++r)
        out.extents[r] = std::fabs(w(r, 0)) * size.x * 0.5f + std::fabs(w(r, 1)) * size.y * 0.5f;
    return out;
}

void SpriteRenderer::onEnable() { RenderScene::add(RenderScene::of(world()).spriteRenderers, this); }
void SpriteRenderer::onDisable() {
    if (auto* rs = RenderScene::find(world())) RenderScene::remove(rs->spriteRenderers, this);
}

}  // namespace engine
