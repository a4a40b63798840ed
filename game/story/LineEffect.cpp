/*
 * Draws a straight line between two transforms, updating both ends every frame so that it follows
 * them.
 */
#include "game/story/LineEffect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

using namespace engine;

NL_REGISTER(LineEffect) {
    c.field("startTransform", &LineEffect::startTransform)
        .field("targetTransform", &LineEffect::targetTransform)
        .field("lineRenderer", &LineEffect::lineRenderer);
}

void LineEffect::onFirstFrame() {
    // This lookup replaces whatever was assigned to the field.
    lineRenderer = getComponent<LineRenderer>();
    if (!lineRenderer) log::error("LineEffect: " + sceneObject().path() + " has no line renderer.");
    else lineRenderer->setPositionCount(2);
    // An unset start falls back to this object's own transform; the target has no fallback.
    if (!startTransform) startTransform = &transform();
}

void LineEffect::onFrame() {
    // Until all three references are set, the line is left as it is.
    if (!lineRenderer || !startTransform || !targetTransform) return;
    lineRenderer->useWorldSpace = true;
    lineRenderer->setPositionCount(2);
    lineRenderer->setPosition(0, startTransform->position());
    lineRenderer->setPosition(1, targetTransform->position());
}
