#pragma once
// The pointer's ray into the world, cast once a frame (for each camera, screen point,
// layer mask and trigger rule) and shared by everything the pointer drives: the
// interface's world hits, click and hover behaviours. Each reads it with its own reach and
// gets what a ray of its own would have hit.
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"

namespace engine {

class Camera;

namespace ui {
// False (and the hit cleared) when nothing within `reach` matches.
bool pointerRaycast(const Camera& camera, Vector2 screen, RaycastHit& hit, float reach = mathf::Infinity,
                    int layerMask = physics::DefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::UseGlobal);
// How many casts the shared ray made this frame (benchmarks and tests read it).
int pointerRayCasts();
}  // namespace ui

}  // namespace engine
