/*
 * Stateless helpers for weapon code: a randomly offset aim direction, a search up the parents for
 * something damageable, and an animator trigger.
 */
#include "game/weapons/HolvaneUtilities.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/weapons/IDamageable.h"

using namespace engine;

namespace holvane {

Vector3 HolvaneUtilities::GetSpreadDirection(float amount, const Camera& camera) {
    // The axes are drawn separately, so the offsets fill a square: with `amount` 0.1, a corner
    // draw of (0.1, 0.1) is about 0.14 long.
    float rx = engine::random().range(-amount, amount);
    float ry = engine::random().range(-amount, amount);
    const Transform& t = camera.transform();
    return t.inverseTransformDirection(Vector3(rx, ry, 0)) + t.forward();
}

IDamageable* HolvaneUtilities::GatherDamageableParent(const Transform& child) {
    for (Transform* t = child.parent(); t; t = t->parent())
        for (const auto& c : t->sceneObject().components())
            if (auto* d = dynamic_cast<IDamageable*>(c.get())) return d;
    return nullptr;
}

void HolvaneUtilities::PlayAnim(std::string_view anim, Animator& animated) { animated.setTrigger(anim); }

}  // namespace holvane
