#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioSource;
class Rigidbody;
}

// Ending 2: the vent crawlspace. Whatever enters the lair's volume is held; the ambience
// dies away, "help me" is whispered, the text, the credits.
class Caught : public engine::Behaviour {
    NL_CLASS(Caught, engine::Behaviour)
public:
    engine::Ref<engine::Rigidbody> targetBody;
    bool makeKinematicOnEnter = true;  // false: only lets the body go, no ending
    engine::Ref<engine::SceneObject> objectToActivate;
    float activateTime = 5;
    engine::Ref<engine::SceneObject> OtherEndings;
    engine::Ref<engine::SceneObject> SCIFISOUND;
    engine::Ref<engine::SceneObject> HelpMeSOUND;
    engine::Ref<engine::AudioSource> soundToFadeOut;
    float fadeOutDuration = 2;

    void onTriggerEnter(engine::Collider& other) override;

    engine::Routine ActivateObjectAfterTime();
    engine::Routine FadeOutSoundAndPlayAnother();
};
