/*
 * Runs ending 2 from a trigger volume. An entry claims the level through EndingsContoller::begin,
 * holds the body and starts two routines side by side: one shows the text, records the ending and
 * loads the credits, the other fades a sound out. With makeKinematicOnEnter off, an entry claims
 * nothing.
 */
#include "game/story/Caught.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/shell/SceneRefs.h"
#include "game/story/EndingsContoller.h"

using namespace engine;

NL_REGISTER(Caught) {
    c.field("targetBody", &Caught::targetBody)
        .field("makeKinematicOnEnter", &Caught::makeKinematicOnEnter)
        .field("objectToActivate", &Caught::objectToActivate)
        .field("activateTime", &Caught::activateTime)
        .field("OtherEndings", &Caught::OtherEndings)
        .field("SCIFISOUND", &Caught::SCIFISOUND)
        .field("HelpMeSOUND", &Caught::HelpMeSOUND)
        .field("soundToFadeOut", &Caught::soundToFadeOut)
        .field("fadeOutDuration", &Caught::fadeOutDuration);
}

void Caught::onTriggerEnter(Collider&) {
    // Any collider counts, not only the player's.
    if (!makeKinematicOnEnter) {
        if (targetBody) targetBody->isKinematic = false;
        else shell::missingReference(*this, "targetBody");
        return;
    }
    // The claim comes before any change, so a refused entry leaves the body, OtherEndings and the
    // sounds as they were.
    if (!EndingsContoller::begin(*this)) return;
    if (targetBody) targetBody->isKinematic = true;
    else shell::missingReference(*this, "targetBody");
    if (OtherEndings) world().destroy(*OtherEndings);
    else shell::missingReference(*this, "OtherEndings");
    startRoutine(ActivateObjectAfterTime());
    startRoutine(FadeOutSoundAndPlayAnother());
    shell::setActive(SCIFISOUND, true, *this, "SCIFISOUND");
    shell::setActive(HelpMeSOUND, true, *this, "HelpMeSOUND");
}

Routine Caught::ActivateObjectAfterTime() {
    co_await seconds(activateTime);
    shell::setActive(objectToActivate, true, *this, "objectToActivate");
    EndingsContoller::record(2);
    // With the default activateTime of 5, the text shows at 5 s and the credits load at 15 s.
    co_await seconds(10.f);
    world().loadScene("Credits");
}

Routine Caught::FadeOutSoundAndPlayAnother() {
    if (!soundToFadeOut) {
        shell::missingReference(*this, "soundToFadeOut");
        co_return;
    }
    // Linear over fadeOutDuration whatever the start volume; starts in this very frame.
    const float startVolume = soundToFadeOut->volume;
    while (soundToFadeOut && soundToFadeOut->volume > 0) {
        // Example: start volume 0.8, a 2 s fade and 0.1 s frames take off 0.04 per step, so about
        // 20 steps reach zero.
        soundToFadeOut->volume =
            std::max(0.f, soundToFadeOut->volume - startVolume * Time::deltaTime() / fadeOutDuration);
        co_await nextFrame();
    }
    // The loop also ends when the source disappears during a wait, so the reference is tested
    // again before use.
    if (!soundToFadeOut) co_return;
    soundToFadeOut->stop();
    // Restored only after the stop, so the old level is not heard again but is there for a later
    // play.
    soundToFadeOut->volume = startVolume;
}
