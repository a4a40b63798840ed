/*
 * Keeps a screen element over a world point and switches it off while that point is out of view.
 * The first frame settles which element to move and schedules removal if there is a lifetime.
 * After that, onAfterFrame works out the point, projects it through the main camera, tests it and
 * moves the element only if it passed.
 */
#include "game/creatures/WorldPin.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace holvane {

NL_REGISTER(WorldPin) {
    c.field("target", &WorldPin::target)
        .field("offset", &WorldPin::offset)
        .field("element", &WorldPin::element)
        .field("maxDistance", &WorldPin::maxDistance)
        .field("rise", &WorldPin::rise)
        .field("lifetime", &WorldPin::lifetime)
        .field("hideBehindWalls", &WorldPin::hideBehindWalls);
}

void WorldPin::onFirstFrame() {
    if (!element)
        if (Transform* first = transform().child(0))
            element = Ref<RectTransform>(first->sceneObject().getComponent<RectTransform>());
    if (lifetime > 0) world().destroy(sceneObject(), lifetime);
}

void WorldPin::onAfterFrame() {
    age_ += Time::deltaTime();
    if (!element) return;
    Camera* cam = Camera::main();
    const Transform& t = target ? *target : transform();
    Vector3 at = t.position() + offset + Vector3(0, rise * age_, 0);
    // With no camera, the z of -1 makes seen false, which also keeps the wall test below from
    // using a null cam.
    Vector3 s = cam ? cam->worldToScreenPoint(at) : Vector3(0, 0, -1);
    bool seen = s.z > 0 && (maxDistance <= 0 || s.z <= maxDistance);
    if (seen && hideBehindWalls) {
        // Static, so the mask is looked up once and shared by every pin.
        static const int walls = LayerMask::getMask({"Default", "Ground", "Wall", "Metal", "Wood"});
        Vector3 from = cam->transform().position();
        Vector3 d = at - from;
        float len = d.magnitude();
        // The ray stops 0.2 short of the point, at 9.8 for a distance of 10, so a surface right at
        // the point does not hide it.
        seen = !physics::raycast(from, d / len, len - 0.2f, walls, QueryTriggers::Ignore);
    }
    // Out of sight it is switched off: the interface skips it (a crowd of creatures has a
    // crowd of bars); the values behind it keep being updated by their owners.
    SceneObject& e = element->sceneObject();
    if (e.activeSelf() != seen) e.setActive(seen);
    if (seen) element->setScreenPosition(Vector2(s.x, s.y));
}

}  // namespace holvane
