/*
 * Shows or hides a hover object by testing every frame whether the pointer's ray hits this
 * object's collider. onFrame() passes the result to one of two handlers, which are also registered
 * as operations.
 */
#include "game/story/TriggerAction.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/PointerRay.h"

using namespace engine;

NL_REGISTER(TriggerAction) {
    c.field("raycastCamera", &TriggerAction::raycastCamera)
        .field("HoverOverObject", &TriggerAction::HoverOverObject)
        .op("OnCursorOverTrigger", &TriggerAction::OnCursorOverTrigger)
        .op("OnCursorNotOverTrigger", &TriggerAction::OnCursorNotOverTrigger);
}

void TriggerAction::onFrame() {
    if (!raycastCamera) {
        log::error("Raycast camera is not assigned!");
        return;
    }
    RaycastHit hit;
    bool over = ui::pointerRaycast(*raycastCamera, Input::mousePosition(), hit) && hit.collider &&
                &hit.collider->sceneObject() == &sceneObject();
    // One handler runs after each test, not just on a change, so a state set elsewhere lasts only
    // until the next one.
    if (over) OnCursorOverTrigger();
    else OnCursorNotOverTrigger();
}

void TriggerAction::OnCursorOverTrigger() {
    if (HoverOverObject) HoverOverObject->setActive(true);
}

void TriggerAction::OnCursorNotOverTrigger() {
    if (HoverOverObject) HoverOverObject->setActive(false);
}
