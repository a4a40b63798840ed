/*
 * Recolours an object's material at random moments. The first frame starts an endless routine,
 * provided there is a renderer and a colour to pick; each round waits, then calls ChangeColor.
 */
#include "game/effects/BlinkingObject.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"

using namespace engine;

NL_REGISTER(BlinkingObject) {
    c.field("minBlinkTime", &BlinkingObject::minBlinkTime)
        .field("maxBlinkTime", &BlinkingObject::maxBlinkTime)
        .field("colors", &BlinkingObject::colors)
        .field("objectRenderer", &BlinkingObject::objectRenderer)
        .op("ChangeColor", &BlinkingObject::ChangeColor);
}

void BlinkingObject::onFirstFrame() {
    objectRenderer = getComponent<Renderable>();
    if (!objectRenderer) {
        log::error("BlinkingObject: " + sceneObject().path() + " has no renderer.");
        return;
    }
    // Tested only on the first frame, so colours added later do not start the routine.
    if (colors.empty()) return;
    startRoutine(BlinkRoutine());
}

Routine BlinkingObject::BlinkRoutine() {
    for (;;) {
        co_await seconds(engine::random().range(minBlinkTime, maxBlinkTime));
        ChangeColor();
    }
}

void BlinkingObject::ChangeColor() {
    // Checked again because ChangeColor is also a registered op and can be called without the
    // routine.
    if (!objectRenderer || colors.empty()) {
        log::error("Cannot change color. Either objectRenderer or colors is null, or colors array is empty.");
        return;
    }
    // The index relies on the range leaving out its upper bound: with 3 colours, i must be 0, 1 or
    // 2.
    int i = engine::random().range(0, static_cast<int>(colors.size()));
    objectRenderer->material().setColor("_Color", colors[static_cast<std::size_t>(i)]);
}

NL_REGISTER(BlinkingManager) { c.field("objectsToBlink", &BlinkingManager::objectsToBlink); }

void BlinkingManager::onFirstFrame() {
    for (auto& o : objectsToBlink)
        if (o) o->addComponent<BlinkingObject>();
}
