/*
 * Casts a ray through the pointer each frame and turns the result into a highlight and a click on
 * this object. A pointer click and the prompt's Use both end in onClick, and the latch they share
 * keeps one press from raising it twice.
 */
#include "game/lab/ClickAction.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/PointerRay.h"
#include "game/lab/LabPointer.h"

using namespace engine;

NL_REGISTER(ClickAction) {
    c.field("raycastCamera", &ClickAction::raycastCamera)
        .field("hoverOverObject", &ClickAction::hoverOverObject)
        .field("onClick", &ClickAction::onClick)
        .op("OnCursorOverTrigger", &ClickAction::OnCursorOverTrigger)
        .op("OnCursorNotOverTrigger", &ClickAction::OnCursorNotOverTrigger)
        .op("Use", &ClickAction::Use);
}

void ClickAction::onFrame() {
    // 1. a camera to cast from
    if (!raycastCamera) {
        // Without a camera this logs every frame and leaves the highlight as it last was.
        log::error("Raycast camera is not assigned!");
        return;
    }
    // 2. through the pointer, unlimited, every layer
    RaycastHit hit;
    // The collider must sit on this very object: a hit on a child, or on something in front,
    // counts as not over.
    bool over = ui::pointerRaycast(*raycastCamera, lab::pointerPosition(), hit, mathf::Infinity, physics::AllLayers) &&
                hit.collider && &hit.collider->sceneObject() == &sceneObject();
    // 3. over this object: highlight, and a press clicks
    if (!over) {
        OnCursorNotOverTrigger();
        return;
    }
    OnCursorOverTrigger();
    if (lab::pointerPressed()) {
        lab::keepCursorFree();
        // Latched before the event is raised, so a Use that comes from one of the handlers already
        // sees the click.
        latch_.clicked();
        onClick.invoke();
        log::info("点击时间");
    }
}

void ClickAction::OnCursorOverTrigger() { lab::setShown(hoverOverObject, true); }
void ClickAction::OnCursorNotOverTrigger() { lab::setShown(hoverOverObject, false); }

void ClickAction::Use() {
    if (latch_.allowsPrompt()) onClick.invoke();
}
