/*
 * Each press starts its own routine, so quick presses overlap and each one spawns its own effect
 * after its own wait.
 */
#include "game/effects/PlayFX.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

using namespace engine;

NL_REGISTER(PlayFX) {
    c.field("effectToPlay", &PlayFX::effectToPlay).field("effectPos", &PlayFX::effectPos).op("PlayEffect", &PlayFX::PlayEffect);
}

void PlayFX::onPointerDown(const PointerEventData&) { startRoutine(PlayEffect()); }

Routine PlayFX::PlayEffect() {
    co_await seconds(0.2f);
    // Tested after the wait, so a template assigned during those 0.2 s still counts.
    if (!effectToPlay) {
        log::warning("PlayFX on " + sceneObject().path() + ": no effectToPlay assigned.");
        co_return;
    }
    instantiate(*effectToPlay, effectPos, Quaternion::identity());
}
