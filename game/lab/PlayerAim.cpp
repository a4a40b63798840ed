#include "game/lab/PlayerAim.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/lab/DoorHandle.h"
#include "game/lab/KeypadKey.h"
#include "game/lab/LabPointer.h"
#include "game/story/DoorController.h"

using namespace engine;

NL_REGISTER(PlayerAim) { c.field("headPos", &PlayerAim::headPos); }

void PlayerAim::onFrame() {
    // Only a press can do anything, so the ray is cast only then.
    lab::Press press = lab::press();
    if (!headPos || !press.down) return;
    // 1. from the head, unlimited, every layer: through the spot pressed when the head is
    // the view (a tap or a free cursor), else straight ahead
    Ray ray{headPos->position(), headPos->forward()};
    if (auto* view = headPos->sceneObject().getComponent<Camera>()) ray = view->screenPointToRay(press.at);
    RaycastHit hit;
    if (!physics::raycast(ray, hit, mathf::Infinity, physics::AllLayers) || !hit.transform) return;
    // 2. within reach: pivot to pivot, not along the ray
    if (Vector3::distance(transform().position(), hit.transform->position()) > 3.f) return;
    SceneObject& target = hit.transform->sceneObject();
    if (auto* key = target.getComponent<KeypadKey>()) {
        key->Pressed();
        lab::keepCursorFree();
        log::info("111");
    } else if (target.name() == "DoorMesh") {
        // The controller sits on the door that carries the mesh (its hinge swings the mesh).
        auto* door = target.getComponentInParent<DoorController>();
        if (!door) {
            log::error("PlayerAim: " + target.path() + " has no DoorController on it or above it.");
            return;
        }
        door->OpenClose();
        if (auto* handle = target.getComponent<DoorHandle>()) handle->Clicked();
        lab::keepCursorFree();
        log::info("222");
    }
}
