/*
 * Finds the hover object under the pointer each frame, tells the old and new objects when it
 * changes, then sends a click to the current one. Hover is settled before the click, so a press
 * goes to what is under the pointer in this frame.
 */
#include "game/lab/HoverManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerRay.h"
#include "game/lab/HoverObject.h"
#include "game/lab/LabPointer.h"

using namespace engine;

NL_REGISTER(HoverManager) { c.field("currentlyHoveredObject", &HoverManager::currentlyHoveredObject); }

void HoverManager::onFrame() {
    // 1. hover: what the pointer is over, seen from the main camera
    HoverObject* over = nullptr;
    // With no main camera nothing counts as hovered, so the last object still gets its exit.
    if (Camera* cam = Camera::main()) {
        RaycastHit hit;
        if (ui::pointerRaycast(*cam, lab::pointerPosition(), hit, mathf::Infinity, physics::AllLayers) &&
            hit.collider)
            over = hit.collider->sceneObject().getComponent<HoverObject>();
    }
    // Exit goes out before enter, and neither repeats while the pointer rests on one object.
    if (over != currentlyHoveredObject.get()) {
        if (currentlyHoveredObject) currentlyHoveredObject->OnHoverExit();
        currentlyHoveredObject = over;
        if (over) over->OnHoverEnter();
    }
    // 2. click
    if ((lab::pointerPressed() || Input::getButtonDown("Interact")) && currentlyHoveredObject) {
        // The key also clicks, but only a pointer press needs the cursor kept free.
        if (lab::pointerPressed()) lab::keepCursorFree();
        currentlyHoveredObject->OnClick();
        log::info("currentlyHoveredObject");
    }
}
