#pragma once
// Small helpers of the kit, without state.
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {
class Camera;
class Transform;
class Animator;
}  // namespace engine

namespace holvane {

class IDamageable;

class HolvaneUtilities {
public:
    // The camera's forward axis plus a random offset of up to `amount` in its view plane.
    // Not normalised; `amount` 0 gives the forward axis.
    static engine::Vector3 GetSpreadDirection(float amount, const engine::Camera& camera);
    // The first damageable behaviour from the child's parent up to the root (the child
    // itself is not examined); null when none.
    static IDamageable* GatherDamageableParent(const engine::Transform& child);
    static void PlayAnim(std::string_view anim, engine::Animator& animated);
};

}  // namespace holvane
