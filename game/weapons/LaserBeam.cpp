#include "game/weapons/LaserBeam.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

namespace holvane {

NL_REGISTER(LaserBeam) { c.field("range", &LaserBeam::range).field("hitLayer", &LaserBeam::hitLayer); }

// After the frame: the weapon motion has moved the emitter by then.
void LaserBeam::onAfterFrame() {
    auto* line = getComponent<LineRenderer>();
    if (!line) return;
    Vector3 from = transform().position();
    Vector3 dir = transform().forward();
    RaycastHit h;
    Vector3 to = physics::raycast(from, dir, h, range, hitLayer, QueryTriggers::Ignore) ? h.point : from + dir * range;
    line->useWorldSpace = true;
    line->setPositions({from, to});
}

}  // namespace holvane
