/*
 * Combines a press flag and a gaze flag into hold and release events: whichever comes second fires
 * the hold, and whichever ends first fires the release.
 */
#include "game/lab/OnHold.h"

#include "engine/input/Input.h"
#include "game/lab/LabPointer.h"

using namespace engine;

NL_REGISTER(OnHold) {
    c.field("onInteractHold", &OnHold::onInteractHold)
        .field("onInteractRelease", &OnHold::onInteractRelease)
        .field("isInteracting", &OnHold::isInteracting)
        .field("isGazedAt", &OnHold::isGazedAt)
        .op("OnGazeEnter", &OnHold::OnGazeEnter)
        .op("OnGazeExit", &OnHold::OnGazeExit);
}

void OnHold::onFrame() {
    // 1. a press starts interacting
    if (Input::getButtonDown("Interact") || lab::pointerPressed()) {
        // Set even with the gaze elsewhere, so a press begun off the object starts the hold once
        // the gaze arrives.
        isInteracting = true;
        if (isGazedAt) onInteractHold.invoke();
    }
    // 2. a release ends it
    if (Input::getButtonUp("Interact") || lab::pointerReleased()) {
        isInteracting = false;
        if (isGazedAt) onInteractRelease.invoke();
    }
}

void OnHold::OnGazeEnter() {
    isGazedAt = true;
    if (isInteracting) onInteractHold.invoke();
}

void OnHold::OnGazeExit() {
    isGazedAt = false;
    // isInteracting stays set, so looking back during the same press fires the hold again.
    if (isInteracting) onInteractRelease.invoke();
}
