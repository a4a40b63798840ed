#pragma once
// Plain Bullet queries on a world's physics, without the layer's filtering or bookkeeping:
// the baseline the benchmarks measure the query layer against.
#include "engine/math/Vector.h"

namespace engine {
class World;
namespace physics::detail {
// Bullet's own closest-hit ray test between two points.
bool rawBulletRaycast(World& world, const Vector3& from, const Vector3& to, Vector3& point);
}  // namespace physics::detail
}  // namespace engine

namespace engine::physics::detail {
// Reads the contact manifolds and delivers the notifications of the last step once more
// (as stays): what notifications cost, apart from the step.
void notifyAgain(World& world);
}  // namespace engine::physics::detail
