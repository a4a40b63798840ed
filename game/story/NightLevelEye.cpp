/*
 * Attaches the object to the main camera once, on its first frame.
 */
#include "game/story/NightLevelEye.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

NL_REGISTER(NightLevelEye) {}

void NightLevelEye::onFirstFrame() {
    Camera* cam = Camera::main();
    if (!cam) {
        log::error(sceneObject().path() + ": NightLevelEye found no main camera to ride on");
        return;
    }
    Transform& t = transform();
    // The parent is set first, because the zero position and identity rotation below are relative
    // to it.
    t.setParent(&cam->transform(), false);
    t.setLocalPosition(Vector3(0, 0, 0));
    t.setLocalRotation(Quaternion::identity());
}
