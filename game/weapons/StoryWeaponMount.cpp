/*
 * Hangs its object under the main camera once; without a camera it stays put and logs a warning.
 */
#include "game/weapons/StoryWeaponMount.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

NL_REGISTER(StoryWeaponMount) {}

void StoryWeaponMount::onFirstFrame() {
    Camera* cam = Camera::main();
    if (!cam) {
        log::warning("StoryWeaponMount on " + sceneObject().path() + ": no main camera to carry the weapons");
        return;
    }
    // Read before the parent changes and written back afterwards, so the same numbers become an
    // offset from the camera.
    Vector3 p = transform().localPosition();
    Quaternion q = transform().localRotation();
    transform().setParent(&cam->transform(), false);
    transform().setLocalPosition(p);
    transform().setLocalRotation(q);
}
